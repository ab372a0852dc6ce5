// A bitmap font: the glyph cells of a ".texcoord" file over a square font
// texture from the "Font" pack, drawn through the effect "Font.fx" as
// batches of textured quads, and measured for the interface's alignment,
// caret placement, scrolling and word wrapping.
//
// Metrics of a character c from 32 to 127, in pixels: cell width and height
// = the cell's texture-space size x texture size / texture divisor; advance =
// cell width - 2 x side trim, negative for a cell narrower than the trims.
// Other characters, and those past the records of a short glyph file, have
// no glyph: they measure nothing and are not drawn. The line height is the
// space's cell height.
//
// Threads: main thread (created under the device lock at start-up).
#pragma once

#include "core/text.h"
#include "render/font/texcoord_file.h"

#include <cstdint>
#include <vector>

// <windows.h> makes DrawText a macro; include this header after it so that
// the font's operation keeps its name.
#ifdef DrawText
#undef DrawText
#endif

struct IDirect3DDevice9;
struct IDirect3DTexture9;
struct IDirect3DVertexBuffer9;
class DXShaderEffect;
class DXCompiledEffect;

// Quads per draw: the vertex buffer holds this many unit quads, the slot
// index in each vertex's z.
constexpr int32_t FontBatchQuads = 100;
// 2D batches are drawn at this many quads.
constexpr int32_t FontBatch2DQuads = 99;

// Flags of DXFont::DrawText.
constexpr uint32_t FontAlignCentre = 1;
constexpr uint32_t FontAlignRight = 16;

// Indices of the effect holder's handles.
enum FontEffectHandle : int32_t {
    FontHandleCharPosition,
    FontHandleCharTexCoord,
    FontHandleColor,
    FontHandleSelection,
    FontHandleSelectionColor,
    FontHandleCursorColor,
    FontHandleWorldViewProj,
    FontHandleTextureFilter,
    FontHandleCullMode,
    FontHandleFontTexture,
    FontHandleDrawText2D,
    FontHandleDrawText3D,
    FontHandleCount
};

// Receives each batch of laid-out quads: n charPosition and charTexCoord
// vectors and the selection vector to draw them with.
class FontBatchSink {
public:
    virtual ~FontBatchSink() = default;
    virtual void DrawBatch(const float (*positions)[4], const float (*texCoords)[4], int32_t count,
                           const float (&selection)[4]) = 0;
};

class DXFont {
public:
    // name cut at 63 characters; nothing loaded.
    DXFont(const char* fontName, uint32_t pointSize, float trim);
    // Releases the texture, the vertex buffer and the effects.
    ~DXFont();
    DXFont(const DXFont&) = delete;
    DXFont& operator=(const DXFont&) = delete;

    // Reads name + ".texcoord" and name + ".tga" from the "Font" pack and
    // creates the texture, then the vertex buffer and effects (whose failure
    // leaves a font that draws nothing). False when an entry is missing or
    // the texture cannot be made.
    bool Load(IDirect3DDevice9* device);
    void LoadEffect();

    // 256 up to size 20, 512 up to 40, else 1024.
    static uint32_t TextureSizeFor(uint32_t pointSize);

    // Metrics (0 for a character without a glyph, and before loading).
    bool HasGlyph(uint8_t c) const;
    float CellWidth(uint8_t c) const;
    float CellHeight(uint8_t c) const;
    float Advance(uint8_t c) const;
    float LineHeight() const { return CellHeight(' '); }

    // Measuring; widths in pixels.
    // Sum of advances, "|" adding nothing; at a line break the first line's
    // width when allLines is false, else the widest line.
    float GetTextWidth(const char* text, bool allLines) const;
    // Sum of advances after the last line break, "|" adding nothing.
    float GetLastLineWidth(const char* text) const;
    // Widest line (every glyph counts, "|" too) and line height x lines,
    // truncated; false for a null text or output.
    bool GetTextExtent(const char* text, int32_t* width, int32_t* height) const;
    // Index of the character at a point relative to an origin.
    int32_t GetCharAtPoint(const char* text, float x, float y, float originX, float originY,
                           bool multiLine, bool centred) const;
    // count - the number of characters read until the running width reaches
    // x (that one included), or count - the text length.
    int32_t GetCharAtX(const char* text, int32_t count, float x) const;
    // Where a line of the given width should break: after the last space
    // before the first character that reaches the width; 0 when none does.
    int32_t FindWrapPoint(const char* text, float width) const;
    // Turns spaces into line breaks so that no line reaches the width.
    int32_t WrapText(char* buffer, float width) const;
    // How many leading characters to drop so that the end fits the width.
    int32_t GetOverflowFromEnd(const char* text, int32_t length, float width) const;
    // count - the start of the second line when the text is wrapped at width.
    int32_t GetRemainingAfterFirstLine(const char* text, int32_t count, float width) const;

    // Drawing. Screen pixels from the top-left corner of render target 0;
    // colour ARGB; blinkTime in ms (0: steady caret); flags FontAlignCentre
    // or FontAlignRight; column stops and centred-column flags optional.
    void DrawText(float x, float y, uint32_t colour, const char* text, uint32_t blinkTime = 0,
                  uint32_t flags = 0, int32_t selectionStart = -1, int32_t selectionEnd = -1,
                  const std::vector<float>* columnStops = nullptr,
                  const std::vector<uint8_t>* centredColumns = nullptr);
    // Centred at the origin of the current world transform, 30 pixels to a
    // world unit. E_FAIL without a device or text.
    int32_t DrawText3D(const char* text);

    // The quads of DrawText on a target of targetWidth x targetHeight
    // pixels, handed to sink in batches of FontBatch2DQuads.
    void LayoutText2D(float targetWidth, float targetHeight, float x, float y, const char* text,
                      uint32_t flags, int32_t selectionStart, int32_t selectionEnd,
                      const std::vector<float>* columnStops,
                      const std::vector<uint8_t>* centredColumns, FontBatchSink& sink);
    // The quads of DrawText3D in batches of FontBatchQuads.
    void LayoutText3D(const char* text, FontBatchSink& sink);

    YTextShort name;
    uint32_t size = 0;
    float sideTrim = 0.0f;
    IDirect3DDevice9* device = nullptr;
    IDirect3DTexture9* texture = nullptr;      // one reference
    uint32_t textureSize = 0;
    float textureDivisor = 0.0f;               // 1 once loaded
    float glyphs[FontGlyphCount][4] = {};      // left u, top v, right u, bottom v
    // Records read from the glyph file; the characters past them have no
    // glyph (none before loading).
    int32_t glyphRecords = 0;
    DXShaderEffect* sharedEffect = nullptr;    // one reference; not drawn with
    DXCompiledEffect* effect = nullptr;        // owned, with the handles
    float quadPositions[FontBatchQuads][4] = {};
    float quadTexCoords[FontBatchQuads][4] = {};
    IDirect3DVertexBuffer9* vertexBuffer = nullptr; // one reference

private:
    // Width of [begin, end) as GetTextWidth measures it, stopping at a line
    // break.
    float LineWidth(const char* begin, const char* end) const;
    // The device half of Load: the texture from the ".tga" entry.
    bool CreateTexture(const std::vector<uint8_t>& image);
};

// The vertex buffer's contents: FontBatchQuads quads of 6 vertices (x, y, z),
// quad k at z = k.
constexpr int32_t FontVertexCount = FontBatchQuads * 6;
void WriteFontQuadVertices(float (*vertices)[3]);

// The effect's colour vectors for a text colour and a blink time.
struct FontColours {
    float color[4];
    float cursorColor[4];
    float selectionColor[4];
};
FontColours FontColoursFor(uint32_t colour, uint32_t blinkTime);
