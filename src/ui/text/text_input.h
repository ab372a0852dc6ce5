// Editable texts. TextEditBuffer is 1024 characters with a cursor, a
// selection, limits on length and lines, and clipboard cut, copy and paste.
// DXTextInput is the window piece built on it: drawn with the bitmap font,
// focused by a click or by the interface, fed key-downs by the key routing,
// one-line or multi-line, password-masked, limited to a class of
// characters, bound to a number of its window, or given a label and a line
// history (the chat line).
//
// Main thread only: key editing runs in the window procedure, the mouse and
// the drawing in the frame (drawing under the UI lock of the draw pass).
#pragma once

#include "core/text.h"
#include "ui/input/mouse_state.h"
#include "ui/widgets/dx_rect.h"

#include <cstdint>

class DXFont;
class EditPlatform;
class KeyNameTable;
class TextSink;

// Character classes of an input.
constexpr int32_t TextClassAny = 0;       // any printable character
constexpr int32_t TextClassName = 1;      // letters, digits, '-' and the extras
constexpr int32_t TextClassNumber = 2;    // digits and '-'
constexpr int32_t TextClassLetters = 3;   // letters and the extras
// The extras: blanks, the apostrophe, '&', '_' and '~'.
bool IsTextExtraCharacter(char c);
// Whether a typed or pasted character may enter an input: printable, not
// the column mark '^', a blank only where blanks are allowed, and of the
// input's class.
bool IsTypeableCharacter(char c, int32_t characterClass, bool spacesAllowed);

// Inserts the caret mark "|" at position (clamped to the text).
void InsertCursorMark(YTextLong& text, int32_t position);

class TextEditBuffer {
public:
    TextEditBuffer() { InitBuffer(); }

    // Flags 0 except clipboard allowed; empty text; numbers 0 except one
    // line and 1024 characters at most.
    void InitBuffer();
    // Cursor and selection at the end.
    void MoveToEnd();
    // Cursor and selection end at the end; the selection start kept.
    void SelectToEnd();
    bool HasSelection() const { return selectionStart != selectionEnd; }

    // With the clipboard allowed and something selected: the selected
    // characters become the clipboard's text. Cut then removes them (only
    // when the clipboard took them).
    bool CopyToClipboard(EditPlatform& platform);
    bool CutToClipboard(EditPlatform& platform);
    // With the clipboard allowed: the clipboard's text, kept to the
    // characters typing would accept (line breaks become blanks first) and
    // shortened to the maximum length, replaces the selection or goes in at
    // the cursor; every line break of the text then becomes a blank.
    void PasteFromClipboard(void* ownerWindow, EditPlatform& platform, int32_t characterClass,
                            bool spacesAllowed);

    uint8_t visible;
    uint8_t focused;
    uint8_t clipboardAllowed;
    YTextLong text;
    int32_t value;
    int32_t value2;
    int32_t value3;
    uint32_t colour;
    DXRect rect;
    uint8_t marked;
    uint16_t highlight;
    // 0 idle, 1 button down on it without selecting, 2 selecting.
    int32_t mouseState;
    int32_t lineCount;
    int32_t maximumLines;
    int32_t maximumLength;
    float boxWidth;
    float lastLineWidth;
    int32_t cursor;
    int32_t anchor;
    // The selected characters: from start up to, not including, end.
    int32_t selectionStart;
    int32_t selectionEnd;

protected:
    int32_t Length() const { return text.Length(); }
    // Cursor and selection kept inside the text, the selection in order.
    void KeepPositionsInText();
    // Removes the selected characters; the cursor goes to where they were
    // when it stood at their end, and the selection collapses to it.
    void DeleteSelection();
    void CollapseSelection() { selectionStart = selectionEnd = cursor; }
};

class DXTextInput : public TextEditBuffer {
public:
    static constexpr int32_t HistorySize = 10;

    DXTextInput();

    // False without a font. The rectangle is top y, left x, twice the
    // font's size high and width wide; visible, unfocused, colour white,
    // channel 0.
    bool Init(DXFont* inputFont, float x, float y, float reserved, float width, int32_t maxLength, int32_t maxLines,
              int32_t textClass, bool spaces, bool centre, bool masked, bool clipboard, int32_t inputId,
              bool multiple);

    // One key-down: editing, cursor and selection keys, the clipboard keys
    // with Ctrl, and typed characters (by the key table's characters).
    // True when the line is finished (Enter in a one-line input, Esc, a
    // full multi-line input refusing a key).
    bool EditKey(uint32_t virtualKey, void* ownerWindow, bool multipleLines, int32_t textClass, bool spaces,
                 const KeyNameTable& keys, EditPlatform& platform);
    // Writes a number into an emptied input: "BackSpace" removes the last
    // character (with the cursor at the end); anything else is appended
    // while the text is shorter than the maximum length.
    void TypeKey(const char* typed);
    void ClearLine();
    void Clear();
    void ClearAndFocus();
    void ClearAndUnfocus();
    // Takes the text out into the history (newest first, ten lines).
    YTextLong TakeLine();
    void HistoryPrevious();
    void HistoryNext();
    // The window word a bound input edits: the text read as a whole number
    // (0 when empty or negative), lowered to maximum, is stored in word and
    // typed back as the text.
    void ApplyBoundValue(int32_t& word, int32_t maximum);

    // The mouse over the input: a press focuses it (2); dragging with the
    // button held selects (2); otherwise 1 over it, 0 away.
    int32_t HandleMouse(const MouseState& mouse);

    // The multi-line reflows after an edited key: breaking the last line
    // where it overflows, or wrapping at words.
    void ReflowBreak();
    void ReflowWords();

    // Drawn with the font (visible inputs with a font only); timeMs makes
    // the caret pulse.
    void Draw(uint32_t timeMs);
    void Draw(uint32_t timeMs, TextSink& sink);

    DXFont* font;
    int32_t rowIndex;
    uint8_t multiLine;
    uint8_t characterWrap;
    uint8_t centred;
    uint8_t password;
    int32_t historyIndex;
    // -1 while the history is empty, at most 9.
    int32_t historyCount;
    int32_t id;
    int32_t channel;
    YTextShort whisperTarget;
    YTextLong label;
    int32_t characterClass;
    uint8_t spacesAllowed;
    // -1 none; 0 or 1 the first or second word of the window.
    int32_t boundValue;
    YTextLong history[HistorySize];

private:
    // The character under a point, in the text (the label not counted).
    int32_t CharacterAt(float x, float y) const;
    void SelectFromAnchor();
    // A typed character, by the rules of the input.
    bool TypeCharacter(char c, int32_t textClass, bool spaces);
};
