/*
 * Turns a label's number, value and text into one string, picks its colour and sends it to a sink
 * line by line. Draw stores the string in shownText and breaks up a copy, so the stored text stays
 * whole. Draw does not test the enabled flag; that is left to the caller.
 */
#include "ui/widgets/label.h"

#include "core/math/numeric.h"
#include "render/font/font.h"
#include "ui/text/text_sink.h"

#include <cstring>

namespace {

constexpr uint32_t kLabelCentre = 1;
constexpr uint32_t kRightAlign = 16;

} // namespace

// Leaves the text, compareValue and the override, higher and lower colours as they were, so a
// reused label keeps them.
void DXLabel::Set(float x, float y, float width, float height, float anchor, DXFont* labelFont, bool centre,
                  uint32_t textColour, int32_t textFormat)
{
    rect = MakeRect(y, x, y + height, x + width);
    sideAnchor = anchor;
    font = labelFont;
    centred = centre ? 1 : 0;
    colour = textColour;
    format = textFormat;
    enabled = 1;
    sideAligned = 0;
    number = -1;
    value = 0.0f;
    referenceValue = 0.0f;
    showValue = 0;
}

bool DXLabel::FormatNumber(YTextLong& out) const
{
    if (number == -1 || format != LabelFormatDate)
        return false;
    YTextShort date;
    DateText(date, number);
    out = date.c_str();
    return true;
}

YTextLong DXLabel::BuildShownText() const
{
    // A number wins over the value: 5 with the text " gold" gives "5 gold", while a date drops the
    // text.
    if (number != -1) {
        YTextLong shown;
        if (FormatNumber(shown))
            return shown;
        shown.AppendInt(number);
        shown.Append(text);
        return shown;
    }
    if (showValue != 0) {
        YTextLong shown;
        shown.AppendFloat2(value);
        return shown;
    }
    return text;
}

uint32_t DXLabel::DrawColour() const
{
    uint32_t drawn = colour;
    if (showValue != 0 && compareValue != 0) {
        if (value > referenceValue)
            drawn = higherColour;
        else if (value < referenceValue)
            drawn = lowerColour;
    }
    return overrideColour != 0 ? overrideColour : drawn;
}

bool DXLabel::Draw()
{
    if (font == nullptr)
        return false;
    FontTextSink sink(*font);
    return Draw(sink);
}

bool DXLabel::Draw(TextSink& sink)
{
    if (font == nullptr)
        return false;
    shownText = BuildShownText();
    uint32_t flags = centred != 0 ? kLabelCentre : 0;
    // Side alignment replaces centring: with the anchor at 150, a label at x 192 gets the
    // right-align flag and one at 108 gets none.
    if (sideAligned != 0)
        flags = rect.left > sideAnchor ? kRightAlign : 0;
    const uint32_t drawColour = DrawColour();
    const float x = rect.left;
    float y = rect.top;
    auto drawLine = [&](const char* line) {
        sink.DrawLine(x, y, drawColour, line, 0, flags, -1, -1);
        y += LabelLineStep;
    };
    // Zero width means one unbroken line, which PlaceText relies on.
    if (rect.left == rect.right) {
        drawLine(shownText);
        return true;
    }
    const float width = rect.right - rect.left;
    char buffer[YTextLong::Capacity];
    TextCopy(buffer, shownText);

    if (format == LabelFormatWrapAtSpaces) {
        font->WrapText(buffer, width);
        char* line = buffer;
        for (char* end = std::strchr(line, '\n'); end != nullptr; end = std::strchr(line, '\n')) {
            *end = '\0';
            drawLine(line);
            line = end + 1;
        }
        drawLine(line);
        return true;
    }

    // Lines wider than the box are cut at the last blank before the
    // character that reaches its edge, or inside a word without one.
    char* rest = buffer;
    while (*rest != '\0' && font->GetTextWidth(rest, true) > width) {
        const int32_t length = static_cast<int32_t>(std::strlen(rest));
        int32_t reached = length;
        float sum = 0.0f;
        for (int32_t i = 0; i < length; ++i) {
            sum += font->Advance(static_cast<uint8_t>(rest[i]));
            if (sum >= width) {
                reached = i + 1;
                break;
            }
        }
        int32_t cut = reached;
        // With characters 10 wide and a width of 45, "abcd efgh" reaches the edge at index 4, so
        // reached is 5 and the blank at 4 becomes the cut; " efgh" goes on with its blank. Index 0
        // is never tried: a cut there would leave rest unchanged and the loop endless.
        for (int32_t j = reached; j >= 1; --j) {
            if (rest[j] == ' ') {
                cut = j;
                break;
            }
        }
        const char kept = rest[cut];
        rest[cut] = '\0';
        drawLine(rest);
        // The cut character begins the next line, so it must be restored before rest moves on.
        rest[cut] = kept;
        rest += cut;
    }
    drawLine(rest);
    return true;
}
