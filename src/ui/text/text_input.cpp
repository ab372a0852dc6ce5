/*
 * Manages an input's text, line history and bound number, and turns mouse positions into a cursor
 * and selection. Init supplies the font that hit testing needs; without one, each point maps to
 * character 0. During a drag the anchor stays where selecting began while the cursor follows the
 * mouse, and the selection is rebuilt from the two. Taken lines enter the history at the front,
 * and browsing copies them back into the text.
 */
#include "ui/text/text_input.h"

#include "render/font/font.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>

DXTextInput::DXTextInput()
    : font(nullptr),
      rowIndex(0),
      multiLine(0),
      characterWrap(1),
      centred(0),
      password(0),
      historyIndex(0),
      historyCount(-1),
      id(0),
      channel(0),
      characterClass(TextClassAny),
      spacesAllowed(1),
      boundValue(-1)
{
}

bool DXTextInput::Init(DXFont* inputFont, float x, float y, float, float width, int32_t maxLength,
                       int32_t maxLines, int32_t textClass, bool spaces, bool centre, bool masked, bool clipboard,
                       int32_t inputId, bool multiple)
{
    // Refused before any field is set, so a failed call leaves the input as it was.
    if (inputFont == nullptr)
        return false;
    font = inputFont;
    maximumLength = maxLength;
    maximumLines = maxLines;
    characterClass = textClass;
    spacesAllowed = spaces ? 1 : 0;
    centred = centre ? 1 : 0;
    password = masked ? 1 : 0;
    clipboardAllowed = clipboard ? 1 : 0;
    id = inputId;
    multiLine = multiple ? 1 : 0;
    // The top comes first: a font size of 12 at y 100 gives a bottom of 124.
    rect = MakeRect(y, x, y + 2.0f * static_cast<float>(inputFont->size), x + width);
    channel = 0;
    colour = 0xFFFFFFFFu;
    cursor = 0;
    mouseState = 0;
    focused = 0;
    visible = 1;
    return true;
}

void DXTextInput::TypeKey(const char* typed)
{
    if (typed == nullptr)
        return;
    KeepPositionsInText();
    const int32_t length = Length();
    if (TextEqualsNoCase("BackSpace", typed)) {
        // Away from the end, BackSpace removes nothing and only collapses the selection.
        if (cursor == length && length > 0) {
            text.Buffer()[length - 1] = '\0';
            cursor = length - 1;
        }
        CollapseSelection();
        return;
    }
    if (length >= maximumLength)
        return;
    const int32_t before = cursor;
    text.Append(typed);
    // The growth is measured, so the cursor advances by what really went in.
    const int32_t appended = Length() - length;
    cursor = selectionStart = selectionEnd = std::min(before + appended, Length());
}

void DXTextInput::ClearLine()
{
    text = "";
    cursor = anchor = selectionStart = selectionEnd = 0;
}

void DXTextInput::Clear()
{
    ClearLine();
    mouseState = 0;
    lastLineWidth = 0.0f;
}

void DXTextInput::ClearAndFocus()
{
    ClearLine();
    focused = 1;
}

void DXTextInput::ClearAndUnfocus()
{
    ClearLine();
    focused = 0;
}

YTextLong DXTextInput::TakeLine()
{
    const YTextLong line = text;
    cursor = anchor = selectionStart = selectionEnd = 0;
    // Shifting from the back reads each slot before it is overwritten; the oldest line drops out.
    for (int32_t i = HistorySize - 1; i > 0; --i)
        history[i] = history[i - 1];
    history[0] = line;
    // This is the highest filled index, not a count: 0 after the first line, 9 from the tenth on.
    historyCount = std::min(historyCount + 1, HistorySize - 1);
    historyIndex = 0;
    text = "";
    return line;
}

void DXTextInput::HistoryPrevious()
{
    if (historyCount == -1)
        return;
    historyIndex = std::clamp(historyIndex, 0, HistorySize - 1);
    text = history[historyIndex];
    cursor = Length();
    // The index moves on after showing a line and stops at the oldest: with three lines, repeated
    // calls from index 0 show 0, 1, 2, 2.
    historyIndex = std::min(historyIndex + 1, historyCount);
}

void DXTextInput::HistoryNext()
{
    if (historyCount == -1)
        return;
    // At index 0 the newest line is shown again; the index does not go below it.
    historyIndex = std::clamp(historyIndex - 1, 0, HistorySize - 1);
    text = history[historyIndex];
    cursor = Length();
}

void DXTextInput::ApplyBoundValue(int32_t& word, int32_t maximum)
{
    // strtol sets errno on overflow but never clears it, so an old ERANGE would be mistaken for a
    // new one.
    errno = 0;
    const long read = std::strtol(text.c_str(), nullptr, 10);
    int32_t number = 0;
    // Where long has 32 bits only ERANGE reveals an overflow; where it is wider the comparison
    // does. With a maximum of 99, "250" becomes 99 and "-5" becomes 0.
    if (read > 0)
        number = errno == ERANGE || read > INT32_MAX ? INT32_MAX : static_cast<int32_t>(read);
    if (number > maximum)
        number = maximum;
    word = number;
    // TypeKey appends, so the old text must go first.
    ClearLine();
    YTextShort digits;
    digits.AppendInt(number);
    TypeKey(digits);
}

int32_t DXTextInput::CharacterAt(float x, float y) const
{
    if (font == nullptr)
        return 0;
    YTextLong shown = label;
    shown.Append(text);
    if (centred != 0)
        return font->GetCharAtPoint(shown, x, y, (rect.left + rect.right) * 0.5f, rect.top, multiLine != 0, true);
    const int32_t at = font->GetCharAtPoint(shown, x, y, rect.left, rect.top, multiLine != 0, false);
    // The label is drawn before the text, so its length comes off: with a 5-character label, index
    // 7 becomes 2, and a point on the label gives 0.
    return std::max(at - label.Length(), 0);
}

void DXTextInput::SelectFromAnchor()
{
    // The cursor may lie on either side of the anchor: anchor 8 and cursor 3 select 3 to 8.
    selectionStart = std::min(anchor, cursor);
    selectionEnd = std::max(anchor, cursor);
}

int32_t DXTextInput::HandleMouse(const MouseState& mouse)
{
    const float x = static_cast<float>(mouse.x);
    const float y = static_cast<float>(mouse.y);
    if (!rect.Contains(x, y)) {
        // A drag that leaves the rectangle keeps selecting until the button is released.
        if (mouseState == 2) {
            cursor = CharacterAt(x, y);
            SelectFromAnchor();
            if (mouse.left == MouseReleased)
                mouseState = 0;
        } else {
            anchor = 0;
            mouseState = 0;
        }
        return mouseState;
    }
    if (focused == 0) {
        if (mouse.left == MousePressed) {
            focused = 1;
            // mouseState itself is not set here, so the first held frame can still place the
            // anchor.
            return 2;
        }
        return mouseState;
    }
    if (mouse.left == MouseHeld) {
        cursor = CharacterAt(x, y);
        // Only the first held frame of a drag sets the anchor; later ones move the cursor alone.
        if (mouseState != 2)
            anchor = selectionStart = selectionEnd = cursor;
        mouseState = 2;
        SelectFromAnchor();
    } else {
        // Releasing ends the drag but keeps the selection.
        mouseState = 1;
    }
    return mouseState;
}
