// Multi-line reflow and drawing of a text input.
#include "render/font/font.h"
#include "ui/text/text_input.h"
#include "ui/text/text_sink.h"

#include "core/math/numeric.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kCentre = 1;

std::vector<std::string> SplitLines(const char* text)
{
    // Starting with one empty line means an empty text still gives one line, and "a\n" gives "a"
    // and an empty line. Joining the lines with breaks restores the text exactly.
    std::vector<std::string> lines(1);
    for (const char* p = text; *p != '\0'; ++p) {
        if (*p == '\n')
            lines.emplace_back();
        else
            lines.back().push_back(*p);
    }
    return lines;
}

const char* LastLine(const char* text)
{
    // The result points into the given text and holds only until that text changes.
    const char* last = std::strrchr(text, '\n');
    return last != nullptr ? last + 1 : text;
}

} // namespace

void DXTextInput::ReflowBreak()
{
    // EditKey compares boxWidth with lastLineWidth to tell when the box is full, so both are
    // refreshed on each reflow that has a font.
    boxWidth = rect.right - rect.left;
    if (font == nullptr)
        return;
    for (;;) {
        // Looked up again on each pass because the appended break starts a new last line.
        const char* last = LastLine(text);
        if (font->GetOverflowFromEnd(last, static_cast<int32_t>(std::strlen(last)), boxWidth) <= 0)
            break;
        const int32_t before = Length();
        text.AppendChar('\n');
        // A text with no room left does not grow, and without this exit the loop would never end.
        if (Length() == before)
            break;
        ++cursor;
    }
    lastLineWidth = font->GetLastLineWidth(text);
}

void DXTextInput::ReflowWords()
{
    boxWidth = rect.right - rect.left;
    if (font == nullptr)
        return;
    const int32_t before = Length();
    std::vector<std::string> lines = SplitLines(text);
    for (size_t i = 0; i < lines.size(); ++i) {
        const int32_t at = font->FindWrapPoint(lines[i].c_str(), boxWidth);
        // A wrap point at either end leaves the line whole. Splitting at 0 would push the entire
        // line onward again and again without end.
        if (at <= 0 || at >= static_cast<int32_t>(lines[i].size()))
            continue;
        std::string rest = lines[i].substr(static_cast<size_t>(at));
        lines[i].resize(static_cast<size_t>(at));
        // The remainder goes in front of the next line, which the loop visits next, so one
        // overflow can ripple down. If "one two three" wraps at 8, "one two " stays and "three"
        // moves on. The list may grow here, so its size is read on each pass.
        if (i + 1 < lines.size())
            lines[i + 1] = rest + lines[i + 1];
        else
            lines.push_back(rest);
    }
    std::string joined;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            joined.push_back('\n');
        joined += lines[i];
    }
    text = joined.c_str();
    // Wrapping adds only breaks, so the growth in length is the number added: with one new break,
    // a cursor at 8 moves to 9.
    cursor = std::clamp(cursor + Length() - before, 0, Length());
    lastLineWidth = font->GetLastLineWidth(text);
}

void DXTextInput::Draw(uint32_t timeMs)
{
    if (font == nullptr)
        return;
    // The sink lives only for this call; layout stays in the other overload, which can draw to any
    // sink.
    FontTextSink sink(*font);
    Draw(timeMs, sink);
}

void DXTextInput::Draw(uint32_t timeMs, TextSink& sink)
{
    if (visible == 0 || font == nullptr)
        return;
    KeepPositionsInText();
    const uint32_t drawColour = channel == 0 ? colour : ColourFromIndex(channel);
    // Masking and the caret are applied to copies, so the stored text never contains them.
    YTextLong shown = text;
    if (password != 0) {
        char* p = shown.Buffer();
        // Masking comes before the caret is inserted, or the caret would turn into an asterisk
        // too.
        for (int32_t i = 0; p[i] != '\0'; ++i)
            p[i] = '*';
    }
    const bool wordWrap = characterWrap == 0;
    const int32_t labelLength = label.Length();
    YTextLong drawn = label;
    if (wordWrap) {
        if (focused != 0)
            InsertCursorMark(shown, cursor);
        drawn.Append(shown);
    } else {
        drawn.Append(shown);
        if (focused != 0)
            InsertCursorMark(drawn, labelLength + cursor);
    }
    // Selection positions count from the text, while the drawn line starts with the label: without
    // word wrap, a 4-character label turns 2 to 5 into 6 to 9.
    const int32_t shift = wordWrap ? std::max(labelLength - 1, 0) : labelLength;
    int32_t first = std::min(selectionStart, selectionEnd) + shift;
    int32_t last = std::max(selectionStart, selectionEnd) + shift;
    const float x = centred != 0 ? (rect.left + rect.right) * 0.5f : rect.left;
    const uint32_t flags = centred != 0 ? kCentre : 0;

    if (multiLine == 0 && !wordWrap) {
        // The end stays visible: leading characters that do not fit go.
        const int32_t dropped = std::max(
            font->GetOverflowFromEnd(drawn, drawn.Length(), rect.right - rect.left), 0);
        // The selection moves with the cut: with 3 characters dropped, 6 to 9 becomes 3 to 6.
        first -= dropped;
        last -= dropped;
        sink.DrawLine(x, rect.top, drawColour, drawn.c_str() + dropped, timeMs, flags, first, last);
        return;
    }
    // Word-wrapped lines stand a fifth further apart: at font size 10 the step is 12 pixels, so
    // the third line starts 24 below the top.
    const float step = static_cast<float>(font->size) * (wordWrap ? 1.2f : 1.0f);
    const std::vector<std::string> lines = SplitLines(drawn);
    for (size_t n = 0; n < lines.size(); ++n)
        sink.DrawLine(x, rect.top + step * static_cast<float>(n), drawColour, lines[n].c_str(), timeMs, flags,
                      first, last);
}
