// The textured screen rectangle every piece of a window is made of: plain
// images, window backgrounds, buttons and icon slots, switches, selectors,
// scroll bars and gauges. It owns its quad's vertex buffer, names the
// texture set of the interface's texture list it shows, has a draw and a
// hit rectangle, a visual state, a tint, a few render-state switches and
// three texts.
//
// Main thread (and message handlers), under the engine lock. The vertex
// buffer is released and made only under the UI lock, which the draw pass
// holds for the whole interface.
#pragma once

#include "core/math/vector3.h"
#include "core/text.h"
#include "ui/input/mouse_state.h"
#include "ui/widgets/dx_rect.h"
#include "ui/widgets/label.h"

#include <cstdint>
#include <utility>
#include <vector>

struct IDirect3DVertexBuffer9;
class DXFont;
class DXRectBuilder;

// Visual states.
constexpr int32_t OverlayNormal = 0;
constexpr int32_t OverlayHovered = 1;
constexpr int32_t OverlayPressed = 2;

// Where PlaceText puts the sub text, relative to the hit rectangle.
enum SubTextPlacement : int32_t {
    SubTextMiddle = 0,
    SubTextTop = 1,
    SubTextBottom = 2,
    SubTextTopLeft = 3,
    SubTextTopRight = 4,
    SubTextBottomLeft = 5,
    SubTextBottomRight = 6,
    SubTextAbove = 7,
    SubTextBelow = 8,
    SubTextRight = 9,
    SubTextRightHigh = 10,
};

// Releases a vertex buffer (the platform's reference counting).
void ReleaseVertexBuffer(IDirect3DVertexBuffer9*& buffer);

class DXOverlay {
public:
    DXOverlay() = default;
    // Releases the vertex buffer under the UI lock.
    virtual ~DXOverlay();
    DXOverlay(const DXOverlay&) = delete;
    DXOverlay& operator=(const DXOverlay&) = delete;

    // False, changing nothing, without a builder. Otherwise stores it, the
    // name (a null name empties it), both rectangles, the texture index,
    // the clamping flag and the tile size, makes the quad anew and shows
    // the overlay.
    bool Init(const char* overlayName, const DXRect& draw, const DXRect& hit, DXRectBuilder* builder,
              int32_t texture, bool keepInside, int32_t tile);
    // Makes the quad from the draw rectangle (see overlay.cpp); nothing
    // without a builder.
    void BuildVertexBuffer();
    // The draw rectangle only, then a new quad.
    void SetRect(float top, float left, float bottom, float right);
    // The draw rectangle, the hit rectangle moved to its top-left corner
    // keeping its size, then a new quad.
    void SetPosition(float top, float left, float bottom, float right);
    // Moves the hit rectangle, kept on the screen when keepOnScreen is set
    // (dx and dy then tell how far it really moved), then the draw
    // rectangle by the same amount, and makes a new quad.
    void Move(float& dx, float& dy, int32_t screenWidth, int32_t screenHeight);
    // Invisible: 0, state untouched. Otherwise the state becomes 1 over the
    // hit rectangle, 0 away from it, and is returned.
    int32_t HitTest(const MouseState& mouse);
    // Main text: enabled, centred, cut at 1023 characters.
    void SetText(const char* newText);
    void SetSubText(const char* newText, int32_t placement);
    // Lays out and draws the main text (the third text instead when that
    // is enabled) in the middle of the hit rectangle, one pixel lower while
    // pressed; nothing without a font.
    void CenterText(DXFont* textFont);
    void CenterText(DXFont* textFont, TextSink& sink);
    // Lays out and draws the sub text at its placement on one line; nothing
    // without a font, or when the sub text is disabled and force is false.
    void PlaceText(DXFont* textFont, bool force);
    void PlaceText(DXFont* textFont, bool force, TextSink& sink);

    YTextShort name;
    YTextShort secondName;
    DXRectBuilder* renderer = nullptr;  // not owned; none: no quad, never drawn
    uint8_t visible = 0;
    uint8_t keepOnScreen = 0;
    int32_t tileSize = 0;  // 0 stretches the texture over the quad once
    int32_t atlasX = 0;
    int32_t atlasY = 0;
    int32_t atlasSize = 0;  // 0: not an atlas
    float rotation = 0.0f;  // radians about the centre offset
    DXRect drawRect;
    DXRect hitRect;
    int32_t state = OverlayNormal;  // above 2 drawn as 2
    int32_t userValues[2] = {0, 0};
    uint8_t colourWriteMask = 0x0F;
    uint8_t alphaTest = 0;
    uint8_t alphaReference = 0x80;
    uint8_t stencilWrite = 0;
    uint8_t stencilTest = 0;
    uint8_t stencilReference = 0;
    float tint[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    uint32_t highlightColour = 0;
    DXLabel mainText;
    DXLabel subText;
    int32_t subTextPlacement = SubTextMiddle;
    DXLabel thirdText;  // drawn in place of the main text when enabled
    int32_t textureIndex = -1;  // into the interface's texture list
    IDirect3DVertexBuffer9* vertexBuffer = nullptr;  // owned
    // The draw rectangle's centre from the screen centre, y up.
    YVector3 centreOffset{0.0f, 0.0f, 0.0f};
    // Drawn once per (x, y) as a 32 x 32 quad instead of the normal quad.
    std::vector<std::pair<float, float>> stamps;

protected:
    // Releases the quad under the UI lock and makes it again.
    void RebuildVertexBuffer();
};
