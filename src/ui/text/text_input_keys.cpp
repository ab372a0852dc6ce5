// Key editing of a text input.
#include "ui/input/edit_platform.h"
#include "ui/input/key_name_table.h"
#include "ui/input/virtual_keys.h"
#include "ui/text/text_input.h"

#include <algorithm>
#include <cstring>

namespace {

int32_t CountLineBreaks(const char* text)
{
    int32_t count = 0;
    for (const char* p = text; *p != '\0'; ++p)
        count += *p == '\n' ? 1 : 0;
    return count;
}

} // namespace

bool DXTextInput::TypeCharacter(char c, int32_t textClass, bool spaces)
{
    // Returns false with the text unchanged when the character is not accepted or the text is
    // full.
    if (!IsTypeableCharacter(c, textClass, spaces))
        return false;
    if (Length() >= maximumLength)
        return false;
    if (HasSelection()) {
        TextEraseRange(text, selectionStart, selectionEnd - 1);
        // The new character replaces the selection, so it must go in where the selection began.
        cursor = selectionStart;
    }
    const char typed[2] = {c, '\0'};
    const int32_t before = Length();
    TextInsertAt(text, typed, cursor);
    // The cursor advances only if the text really grew, so it cannot run past the end.
    if (Length() > before)
        ++cursor;
    CollapseSelection();
    return true;
}

// Finishing keys are handled first, then cursor and deleting keys, then the full check, and last
// the clipboard and typed characters. A full input can therefore still be moved through and
// shortened.
bool DXTextInput::EditKey(uint32_t key, void* ownerWindow, bool multipleLines, int32_t textClass, bool spaces,
                          const KeyNameTable& keys, EditPlatform& platform)
{
    using namespace VirtualKey;
    KeepPositionsInText();
    // A text without breaks is one line, hence the plus one.
    lineCount = CountLineBreaks(text) + 1;
    const int32_t length = Length();

    if (key == Escape) {
        text = "";
        cursor = 0;
        CollapseSelection();
        return true;
    }
    if (key == Return) {
        if (!multipleLines)
            return true;
        // On the last allowed line Enter is ignored; otherwise the break goes in at the cursor and
        // the call returns true.
        if (lineCount >= maximumLines)
            return false;
        TextInsertAt(text, "\n", cursor);
        cursor = std::min(cursor + 1, Length());
        CollapseSelection();
        return true;
    }
    if (KeyNameTable::IsEditIgnoredKey(key))
        return false;

    const bool shift = platform.ShiftDown();
    switch (key) {
    case Home:
        cursor = 0;
        // With Shift the end stays: a selection of 3 to 5 becomes 0 to 5, and a bare cursor at 4
        // selects 0 to 4.
        selectionStart = 0;
        if (!shift)
            selectionEnd = 0;
        return false;
    case End:
        if (shift)
            SelectToEnd();
        else
            MoveToEnd();
        return false;
    case Left:
        cursor = std::max(cursor - 1, 0);
        if (!shift || (!HasSelection() && cursor == 0)) {
            CollapseSelection();
        } else if (!HasSelection()) {
            selectionStart = cursor;
            selectionEnd = cursor + 1;
        } else if (cursor + 1 == selectionEnd) {
            // The cursor stood at the selection's end, so that end follows it: 2 to 5 becomes 2 to
            // 4.
            selectionEnd = cursor;
        } else {
            // The cursor stood at the start, so the selection grows: 2 to 5 becomes 1 to 5.
            selectionStart = cursor;
        }
        return false;
    case Right:
        cursor = std::min(cursor + 1, length);
        if (!shift || (!HasSelection() && cursor == length)) {
            CollapseSelection();
        } else if (!HasSelection()) {
            selectionStart = cursor - 1;
            selectionEnd = cursor;
        } else if (cursor - 1 == selectionStart) {
            // The mirror of Left: from the start, 2 to 5 shrinks to 3 to 5; from the end it grows
            // to 2 to 6.
            selectionStart = cursor;
        } else {
            selectionEnd = cursor;
        }
        return false;
    case Back:
        if (HasSelection()) {
            DeleteSelection();
        } else if (cursor > 0) {
            // First and last index are both included, so equal ones erase a single character.
            TextEraseRange(text, cursor - 1, cursor - 1);
            --cursor;
            CollapseSelection();
        }
        return false;
    case Delete:
        if (HasSelection())
            DeleteSelection();
        else if (cursor < length)
            TextEraseRange(text, cursor, cursor);
        return false;
    default:
        break;
    }

    if (lineCount >= maximumLines) {
        const int32_t lastLine = TextLastLine(text).Length();
        // boxWidth is 0 until a reflow has run, which turns this test off. A box 200 wide is full
        // once its last line reaches 186.
        const bool boxFull = boxWidth > 0.0f && boxWidth <= lastLineWidth + 14.0f;
        // Each line gets an equal share of the length: 100 characters over 4 lines allow 25 on the
        // last. The lower bound of 1 prevents a division by zero.
        if (boxFull || lastLine >= maximumLength / std::max(maximumLines, 1))
            return true;
    }
    if (platform.ControlDown()) {
        // A masked input keeps its text off the clipboard.
        if (key == 'C' && password == 0)
            CopyToClipboard(platform);
        else if (key == 'X' && password == 0)
            CutToClipboard(platform);
        else if (key == 'V')
            PasteFromClipboard(ownerWindow, platform, textClass, spaces);
        return false;
    }
    // A key that yields a control character or zero is dropped by the printable test in
    // TypeCharacter.
    TypeCharacter(static_cast<char>(keys.Character(key, shift)), textClass, spaces);
    return false;
}
