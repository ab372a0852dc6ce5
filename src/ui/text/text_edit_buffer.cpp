/*
 * Filters characters and edits a text with a cursor and a half-open selection. Deleting, copying,
 * cutting and pasting begin by pulling the positions back inside the text, because the fields are
 * public and can be left stale after the text changes. A paste goes through the same character
 * filter that typed keys use.
 */
#include "ui/input/edit_platform.h"
#include "ui/text/text_input.h"

#include <algorithm>
#include <cctype>

bool IsTextExtraCharacter(char c)
{
    // The cast is needed because isspace is undefined for negative char values.
    return std::isspace(static_cast<unsigned char>(c)) != 0 || c == '\'' || c == '&' || c == '_' || c == '~';
}

bool IsTypeableCharacter(char c, int32_t characterClass, bool spacesAllowed)
{
    const unsigned char u = static_cast<unsigned char>(c);
    // This runs before the class test, so tabs and line breaks are refused here although the
    // extras would accept them as blanks.
    if (u < 0x20 || u > 0x7E || c == '^')
        return false;
    if (c == ' ' && !spacesAllowed)
        return false;
    const bool letter = std::isalpha(u) != 0;
    const bool digit = std::isdigit(u) != 0;
    switch (characterClass) {
    // Numbers have no extras, so a blank is refused here even when blanks are allowed.
    case TextClassNumber: return digit || c == '-';
    case TextClassName: return letter || digit || c == '-' || IsTextExtraCharacter(c);
    case TextClassLetters: return letter || IsTextExtraCharacter(c);
    default: return true;
    }
}

void InsertCursorMark(YTextLong& text, int32_t position)
{
    TextInsertAt(text, "|", std::clamp(position, 0, text.Length()));
}

void TextEditBuffer::InitBuffer()
{
    visible = 0;
    focused = 0;
    clipboardAllowed = 1;
    text = "";
    value = value2 = value3 = 0;
    colour = 0;
    rect = DXRect();
    marked = 0;
    highlight = 0;
    mouseState = 0;
    lineCount = 0;
    maximumLines = 1;
    maximumLength = YTextLong::Capacity;
    boxWidth = 0.0f;
    lastLineWidth = 0.0f;
    cursor = anchor = selectionStart = selectionEnd = 0;
}

void TextEditBuffer::MoveToEnd() { cursor = selectionStart = selectionEnd = Length(); }

void TextEditBuffer::SelectToEnd() { cursor = selectionEnd = Length(); }

void TextEditBuffer::KeepPositionsInText()
{
    const int32_t length = Length();
    cursor = std::clamp(cursor, 0, length);
    selectionStart = std::clamp(selectionStart, 0, length);
    selectionEnd = std::clamp(selectionEnd, 0, length);
    // The swap comes after clamping: with length 5, start 7 and end 2 become 5 and 2, then 2 and
    // 5.
    if (selectionStart > selectionEnd)
        std::swap(selectionStart, selectionEnd);
}

void TextEditBuffer::DeleteSelection()
{
    KeepPositionsInText();
    // With "abcdef", selection 2 to 4 and the cursor at 4, the cursor moves to 2 and "abef"
    // remains.
    if (cursor == selectionEnd)
        cursor = selectionStart;
    // The last index is inclusive, hence the minus one; callers check for a selection first, as an
    // empty one would put the last index below the first.
    TextEraseRange(text, selectionStart, selectionEnd - 1);
    cursor = std::min(cursor, Length());
    CollapseSelection();
}

bool TextEditBuffer::CopyToClipboard(EditPlatform& platform)
{
    KeepPositionsInText();
    if (clipboardAllowed == 0 || !HasSelection())
        return false;
    // The selection has no terminator at its end, so its length goes along.
    return platform.CopyText(text.c_str() + selectionStart, selectionEnd - selectionStart);
}

bool TextEditBuffer::CutToClipboard(EditPlatform& platform)
{
    // A failed copy leaves the text untouched, so nothing is lost.
    if (!CopyToClipboard(platform))
        return false;
    TextEraseRange(text, selectionStart, selectionEnd - 1);
    cursor = selectionEnd = selectionStart;
    return true;
}

void TextEditBuffer::PasteFromClipboard(void* ownerWindow, EditPlatform& platform, int32_t characterClass,
                                        bool spacesAllowed)
{
    if (clipboardAllowed == 0)
        return;
    KeepPositionsInText();
    const YTextLong clipboard = platform.PasteText(ownerWindow);
    char kept[YTextLong::Capacity];
    int32_t keptLength = 0;
    for (const char* p = clipboard.c_str(); *p != '\0'; ++p) {
        // Converting before filtering turns "a\nb" into "a b" where blanks are accepted and "ab"
        // where they are not.
        const char c = *p == '\n' ? ' ' : *p;
        if (IsTypeableCharacter(c, characterClass, spacesAllowed))
            kept[keptLength++] = c;
    }
    // With nothing selected, 8 characters present, 5 kept and a maximum of 10, the excess is 3 and
    // only the first 2 go in.
    const int32_t excess = Length() + keptLength - maximumLength;
    if (excess > 0)
        keptLength = std::max(keptLength - excess, 0);
    kept[keptLength] = '\0';

    if (HasSelection()) {
        TextEraseRange(text, selectionStart, selectionEnd - 1);
        cursor = selectionStart;
    }
    TextInsertAt(text, kept, cursor);
    cursor = std::min(cursor + keptLength, Length());
    CollapseSelection();
    // Pasted breaks are already blanks, so this changes breaks that stood in the text before.
    for (char* p = text.Buffer(); *p != '\0'; ++p) {
        if (*p == '\n')
            *p = ' ';
    }
}
