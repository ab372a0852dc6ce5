// Where the interface's texts go once laid out: each call draws one line at
// a position (screen pixels), in an ARGB colour, with the font's alignment
// flags, the caret's pulse time and a selection. The game draws with the
// font; tests record the lines.
#pragma once

#include <cstdint>
#include <vector>

class DXFont;

class TextSink {
public:
    virtual ~TextSink() = default;
    virtual void DrawLine(float x, float y, uint32_t colour, const char* text, uint32_t timeMs, uint32_t flags,
                          int32_t selectionStart, int32_t selectionEnd) = 0;
    // The same with column stops: at each "^" the text moves to the next
    // stop, centred on it when that column's centred flag is set.
    virtual void DrawColumnLine(float x, float y, uint32_t colour, const char* text, uint32_t timeMs,
                                uint32_t flags, int32_t selectionStart, int32_t selectionEnd,
                                const std::vector<float>* stops, const std::vector<uint8_t>* centredStops) = 0;
};

// Draws every line with the font.
class FontTextSink : public TextSink {
public:
    explicit FontTextSink(DXFont& font) : m_font(font) {}
    DXFont& Font() const { return m_font; }
    void DrawLine(float x, float y, uint32_t colour, const char* text, uint32_t timeMs, uint32_t flags,
                  int32_t selectionStart, int32_t selectionEnd) override;
    void DrawColumnLine(float x, float y, uint32_t colour, const char* text, uint32_t timeMs, uint32_t flags,
                        int32_t selectionStart, int32_t selectionEnd, const std::vector<float>* stops,
                        const std::vector<uint8_t>* centredStops) override;

private:
    DXFont& m_font;
};
