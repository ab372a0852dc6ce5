// Measuring text with a font's glyph metrics.
#include "render/font/font.h"

#include <cstdint>
#include <cstring>

namespace {

// Truncated toward zero; NaN gives 0 and values past the range its end
// (glyph cells come from a file).
int32_t Truncated(float value)
{
    // NaN is the one value that differs from itself.
    if (!(value == value))
        return 0;
    // This is the largest float below 2^31. Casting a float outside the integer's range is
    // undefined, so both ends are tested before the cast.
    if (value >= 2147483520.0f)
        return INT32_MAX;
    if (value <= -2147483648.0f)
        return INT32_MIN;
    return static_cast<int32_t>(value);
}

// Going through uint8_t keeps characters above 127 from becoming negative glyph numbers.
uint8_t At(const char* text, int32_t i) { return static_cast<uint8_t>(text[i]); }

int32_t Length(const char* text) { return static_cast<int32_t>(std::strlen(text)); }

} // namespace

float DXFont::GetTextWidth(const char* text, bool allLines) const
{
    if (text == nullptr)
        return 0.0f;
    float widest = 0.0f;
    float sum = 0.0f;
    for (const char* p = text; *p != '\0'; ++p) {
        if (*p == '\n') {
            if (!allLines)
                return sum;
            if (sum > widest)
                widest = sum;
            sum = 0.0f;
            continue;
        }
        if (*p != '|')
            sum += Advance(static_cast<uint8_t>(*p));
    }
    // The last line has no break to close it, so it is compared here. With widest starting at 0,
    // this result is not negative even if the advances are.
    return sum > widest ? sum : widest;
}

// Stops at whichever comes first: end, the terminator or a line break.
float DXFont::LineWidth(const char* begin, const char* end) const
{
    float sum = 0.0f;
    for (const char* p = begin; p < end && *p != '\0' && *p != '\n'; ++p)
        if (*p != '|')
            sum += Advance(static_cast<uint8_t>(*p));
    return sum;
}

float DXFont::GetLastLineWidth(const char* text) const
{
    if (text == nullptr)
        return 0.0f;
    // What follows the last break holds no further one, so measuring a single line is enough:
    // "ab\ncd" gives the width of "cd".
    const char* lastLine = std::strrchr(text, '\n');
    return GetTextWidth(lastLine != nullptr ? lastLine + 1 : text, false);
}

bool DXFont::GetTextExtent(const char* text, int32_t* width, int32_t* height) const
{
    if (text == nullptr || width == nullptr || height == nullptr)
        return false;
    float widest = 0.0f;
    float sum = 0.0f;
    // Counting starts at one, so an empty text is still one line high.
    int32_t lines = 1;
    for (const char* p = text; *p != '\0'; ++p) {
        if (*p == '\n') {
            ++lines;
            sum = 0.0f;
            continue;
        }
        sum += Advance(static_cast<uint8_t>(*p));
        if (sum > widest)
            widest = sum;
    }
    *width = Truncated(widest);
    *height = Truncated(LineHeight() * static_cast<float>(lines));
    return true;
}

int32_t DXFont::GetCharAtPoint(const char* text, float x, float y, float originX, float originY,
                               bool multiLine, bool centred) const
{
    if (text == nullptr)
        return 0;
    float px = x - originX;
    float py = y - originY;
    int32_t length = Length(text);

    if (multiLine) {
        // The line height here comes from the point size, not from the glyph cells: size 12 gives
        // 19 pixels.
        float lineHeight = static_cast<float>(size) / 12.0f * 19.0f;
        float bottom = lineHeight;
        float running = 0.0f;
        for (int32_t i = 0; i < length; ++i) {
            if (At(text, i) == '\n') {
                bottom += lineHeight;
                running = 0.0f;
            } else {
                running += Advance(At(text, i));
            }
            if (py <= bottom && px <= running)
                return i;
        }
        return length;
    }

    if (centred) {
        float total = 0.0f;
        for (int32_t i = 0; i < length; ++i)
            total += Advance(At(text, i));
        // With centred text the origin is its middle; adding half the width makes px count from
        // the left edge.
        px += total / 2.0f;
    }
    float running = 0.0f;
    for (int32_t i = 0; i < length; ++i) {
        float advance = Advance(At(text, i));
        running += advance;
        // The border lies in the middle of each character, so a point on its right half gives the
        // next index. With an advance of 10, px 4 gives 0 and px 6 gives 1.
        if (px + advance / 2.0f < running)
            return i;
    }
    return length;
}

int32_t DXFont::GetCharAtX(const char* text, int32_t count, float x) const
{
    if (text == nullptr || text[0] == '\0')
        return count;
    int32_t length = Length(text);
    float running = 0.0f;
    for (int32_t i = 0; i < length; ++i) {
        running += Advance(At(text, i));
        // With count 5, advances of 10 and x 25, the third character brings the sum to 30 and the
        // result is 5 - 3 = 2.
        if (running >= x)
            return count - (i + 1);
    }
    return count - length;
}

int32_t DXFont::FindWrapPoint(const char* text, float width) const
{
    if (text == nullptr)
        return 0;
    int32_t length = Length(text);
    float sum = 0.0f;
    for (int32_t i = 0; i < length; ++i) {
        sum += Advance(At(text, i));
        if (sum < width)
            continue;
        // Looks back for the space that starts the overflowing word. For "ab cd" with advances of
        // 10 and width 45, the sum reaches 50 at index 4, the space is at 2 and the result is 3.
        for (int32_t j = i; j > 0; --j)
            if (text[j] == ' ')
                return j + 1;
        return i - 1;
    }
    return 0;
}

// Works in place: a break replaces a space, so the buffer never grows.
int32_t DXFont::WrapText(char* buffer, float width) const
{
    if (buffer == nullptr)
        return 0;
    int32_t length = Length(buffer);
    float sum = 0.0f;
    for (int32_t i = 0; i < length; ++i) {
        if (buffer[i] == '\n') {
            sum = 0.0f;
            continue;
        }
        sum += Advance(At(buffer, i));
        if (sum < width)
            continue;
        int32_t j = i;
        while (j > 1 && buffer[j] != ' ')
            --j;
        // Without a space at index 2 or later to break at, wrapping ends here; breaks already
        // written stay.
        if (j <= 1)
            return j;
        buffer[j] = '\n';
        sum = 0.0f;
        // Going back to the break measures the moved word again as part of the new line. "ab cd
        // ef" with advances of 10 and width 45 becomes three lines.
        i = j;
    }
    return length - 1;
}

int32_t DXFont::GetOverflowFromEnd(const char* text, int32_t length, float width) const
{
    // The length is only tested for zero; the scan measures the text itself.
    if (text == nullptr || length == 0)
        return 0;
    float sum = 0.0f;
    for (int32_t k = Length(text) - 1; k >= 1; --k) {
        sum += Advance(At(text, k));
        if (sum >= width)
            return k - 1;
    }
    return 0;
}

int32_t DXFont::GetRemainingAfterFirstLine(const char* text, int32_t count, float width) const
{
    if (text == nullptr)
        return count;
    int32_t length = Length(text);
    int32_t n = length;
    bool reached = false;
    float sum = 0.0f;
    for (int32_t i = 0; i < length; ++i) {
        sum += Advance(At(text, i));
        if (sum >= width) {
            n = i + 1;
            reached = true;
            break;
        }
    }
    if (reached) {
        // Looks back at most 15 characters for a space; failing that, the line is cut behind the
        // character that reached the width. Index n may be the terminator, which is still
        // readable.
        for (int32_t j = n; j >= 0 && j >= n - 15; --j) {
            if (text[j] != ' ')
                continue;
            n = j;
            // The whole run of spaces is skipped, so the second line starts with a word; the
            // terminator ends the loop.
            while (text[n] == ' ')
                ++n;
            break;
        }
    }
    return count - n;
}
