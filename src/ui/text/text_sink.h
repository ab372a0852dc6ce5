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

// Forwards every line to another sink moved by (dx, dy) (column stops are
// relative to the line's start and move with it).
class ShiftedTextSink : public TextSink {
public:
    explicit ShiftedTextSink(TextSink& target) : m_target(target) {}
    void Shift(float dx, float dy)
    {
        m_dx = dx;
        m_dy = dy;
    }
    void DrawLine(float x, float y, uint32_t colour, const char* text, uint32_t timeMs, uint32_t flags,
                  int32_t selectionStart, int32_t selectionEnd) override
    {
        m_target.DrawLine(x + m_dx, y + m_dy, colour, text, timeMs, flags, selectionStart, selectionEnd);
    }
    void DrawColumnLine(float x, float y, uint32_t colour, const char* text, uint32_t timeMs, uint32_t flags,
                        int32_t selectionStart, int32_t selectionEnd, const std::vector<float>* stops,
                        const std::vector<uint8_t>* centredStops) override
    {
        m_target.DrawColumnLine(x + m_dx, y + m_dy, colour, text, timeMs, flags, selectionStart, selectionEnd, stops,
                                centredStops);
    }

private:
    TextSink& m_target;
    float m_dx = 0.0f;
    float m_dy = 0.0f;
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
