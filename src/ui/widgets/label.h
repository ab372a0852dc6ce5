// A text of the interface: the three texts of every overlay and a window's
// free-standing labels. Besides the text it keeps a number (drawn before
// the text, or as a date), a value with a reference (drawn as "%.2f" in a
// higher or lower colour), colours, alignment and a wrapping format.
//
// Plain record; laid out and drawn anew at every draw into fixed buffers.
#pragma once

#include "core/text.h"
#include "ui/widgets/dx_rect.h"

#include <cstdint>

class DXFont;
class TextSink;

// Formats of a label.
constexpr int32_t LabelFormatPlain = 0;
constexpr int32_t LabelFormatDate = 1;
constexpr int32_t LabelFormatWrapAtSpaces = 3;

// Lines of a label are this many pixels apart, whatever the font's size.
constexpr float LabelLineStep = 16.0f;

class DXLabel {
public:
    // Rectangle top y, left x, the given size; enabled, not side aligned,
    // number -1, value and reference 0, value not shown.
    void Set(float x, float y, float width, float height, float anchor, DXFont* labelFont, bool centre,
             uint32_t textColour, int32_t textFormat);
    // With a number and the date format: the number as a date ("January 5
    // 2021" for 510105); false otherwise.
    bool FormatNumber(YTextLong& out) const;
    void Assign(const DXLabel& other) { *this = other; }
    // The text as it is drawn: the date, the number followed by the text,
    // the value, or the text.
    YTextLong BuildShownText() const;
    // The colour it is drawn in.
    uint32_t DrawColour() const;
    // False without a font; otherwise draws (with the font, or into sink).
    bool Draw();
    bool Draw(TextSink& sink);

    int32_t number = -1;
    float value = 0.0f;
    float referenceValue = 0.0f;
    uint8_t showValue = 0;
    uint8_t compareValue = 0;
    YTextLong text;
    YTextLong shownText;
    DXRect rect;
    uint32_t colour = 0xFFFFFFFFu;
    uint32_t overrideColour = 0;
    uint32_t higherColour = 0xFF228B22u;
    uint32_t lowerColour = 0xFFDC143Cu;
    uint8_t enabled = 0;
    uint8_t centred = 0;
    uint8_t sideAligned = 0;
    float sideAnchor = 0.0f;
    DXFont* font = nullptr;  // not owned
    int32_t format = LabelFormatPlain;
};
