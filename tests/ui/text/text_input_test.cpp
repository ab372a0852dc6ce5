// Text editing by key sequences, with a key table of the US characters and
// a stand-in for the modifier keys and the clipboard; history, bound values,
// the mouse, the reflows and the drawn lines.
#include "render/font/font_test_support.h"
#include "ui/input/edit_platform.h"
#include "ui/input/key_name_table.h"
#include "ui/input/virtual_keys.h"
#include "ui/text/text_input.h"
#include "ui/ui_test_support.h"
#include "ui/text/typing_support.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

namespace {

using namespace VirtualKey;

// A key with its modifiers: "S" Shift, "C" Ctrl.
struct Key {
    // The virtual key code, which is also the index into the key table. Letters and digits use
    // their upper-case ASCII value, so {'X'} types x and {'X', "S"} types X.
    uint32_t code;
    const char* modifiers = "";
};

// GoogleTest builds a new fixture for each test, so the copy count, the clipboard and the modifier
// flags start fresh. They do carry over between the inputs made within one test.
struct Editing : ::testing::Test {
    // The box starts at x = 10, y = 20 and is 200 pixels wide; the expected positions in the
    // mouse, drawing and reflow tests are worked out from these numbers.
    DXTextInput MakeInput(int32_t maxLength = 1024, int32_t textClass = TextClassAny, bool spaces = true,
                          bool multiple = false, int32_t maxLines = 1)
    {
        DXTextInput input;
        input.Init(&font, 10.0f, 20.0f, 0.0f, 200.0f, maxLength, maxLines, textClass, spaces, false, false, true, 3,
                   multiple);
        return input;
    }
    // Both modifier flags are set again from the key's string on each press, so a Shift or Ctrl
    // from the previous key can't leak into this one. The answer is EditKey's own.
    bool Press(DXTextInput& input, Key key)
    {
        platform.shift = std::string(key.modifiers).find('S') != std::string::npos;
        platform.control = std::string(key.modifiers).find('C') != std::string::npos;
        return input.EditKey(key.code, &owner, input.multiLine != 0, input.characterClass, input.spacesAllowed != 0,
                             keys, platform);
    }
    // Turns text into key presses. Lower-case letters go in as upper-case codes without Shift,
    // because the table is indexed by those codes; digits and the blank are their own codes. Of
    // the signs, only - . and ' are translated, so keep the typed texts to letters, digits, blanks
    // and these three.
    void Type(DXTextInput& input, const char* text)
    {
        for (const char* p = text; *p != '\0'; ++p) {
            const char c = *p;
            if (std::isupper(static_cast<unsigned char>(c)))
                Press(input, {static_cast<uint32_t>(c), "S"});
            else if (std::islower(static_cast<unsigned char>(c)))
                Press(input, {static_cast<uint32_t>(std::toupper(c))});
            else if (c == '-')
                Press(input, {0xBD});
            else if (c == '.')
                Press(input, {0xBE});
            else if (c == '\'')
                Press(input, {0xDE});
            else
                Press(input, {static_cast<uint32_t>(c)});
        }
    }
    // The expected numbers rest on this font's measures: 8 pixels a glyph and 16 pixels from one
    // line to the next.
    TestFont font;
    KeyNameTable keys = UsKeys();
    FakePlatform platform;
    // Only its address matters: it is passed through EditKey and must turn up again in PasteText.
    int owner = 0;
};

TEST_F(Editing, KeySequencesMoveTheCursorAndTheSelection)
{
    struct Case {
        const char* what;
        const char* start;
        int32_t cursor;
        // Pressed in order on one input, so each key acts on what the last one left. From cursor
        // 4, three Shift+Left select 1 to 4 with the cursor at 1; X then replaces bcd, which gives
        // axef with the cursor at 2.
        std::vector<Key> keys;
        const char* text;
        int32_t endCursor, selectionStart, selectionEnd;
    } cases[] = {
        {"Shift+Left from 1 selects nothing", "abcd", 1, {{Left, "S"}}, "abcd", 0, 0, 0},
        {"Shift+Left from 3 selects the 3rd", "abcd", 3, {{Left, "S"}}, "abcd", 2, 2, 3},
        {"Shift+Left twice grows it", "abcd", 3, {{Left, "S"}, {Left, "S"}}, "abcd", 1, 1, 3},
        {"Shift+Right then back shrinks it", "abcd", 1, {{Right, "S"}, {Right, "S"}, {Left, "S"}}, "abcd", 2, 1, 2},
        {"Shift+Right at the end selects nothing", "abcd", 3, {{Right, "S"}}, "abcd", 4, 4, 4},
        {"Left collapses", "abcd", 3, {{Left, "S"}, {Left}}, "abcd", 1, 1, 1},
        {"Shift+Home selects to the start", "abcd", 4, {{End}, {Home, "S"}}, "abcd", 0, 0, 4},
        {"Shift+End keeps the start", "abcd", 1, {{Right, "S"}, {End, "S"}}, "abcd", 4, 1, 4},
        {"Home and End", "abcd", 2, {{Home}, {End}}, "abcd", 4, 4, 4},
        {"Backspace", "abcd", 2, {{Back}}, "acd", 1, 1, 1},
        {"Backspace at the start", "abcd", 0, {{Back}}, "abcd", 0, 0, 0},
        {"Delete", "abcd", 2, {{Delete}}, "abd", 2, 0, 0},
        {"Delete at the end", "abcd", 4, {{Delete}}, "abcd", 4, 0, 0},
        {"typing over a selection, cursor at its start", "abcdef", 4, {{Left, "S"}, {Left, "S"}, {Left, "S"}, {'X'}},
         "axef", 2, 2, 2},
        {"typing over a selection, cursor at its end", "abcdef", 1, {{Right, "S"}, {Right, "S"}, {Right, "S"}, {'X'}},
         "axef", 2, 2, 2},
        {"Shift types the shifted character", "", 0, {{'A', "S"}, {'1', "S"}, {'1'}}, "A!1", 3, 3, 3},
        {"ignored keys", "ab", 1, {{Tab}, {Up}, {Down}, {F1 + 4}, {Capital}}, "ab", 1, 0, 0},
    };
    for (const Case& c : cases) {
        DXTextInput input = MakeInput();
        input.text = c.start;
        // Cursor and both selection ends start at the same place, which is an empty selection at
        // the cursor.
        input.cursor = input.selectionStart = input.selectionEnd = c.cursor;
        for (const Key& key : c.keys)
            Press(input, key);
        EXPECT_STREQ(c.text, input.text.c_str()) << c.what;
        EXPECT_EQ(c.endCursor, input.cursor) << c.what;
        // A row with 0 for both ends skips the selection check, so "Delete" compares only the text
        // and the cursor.
        if (c.selectionEnd != 0 || c.selectionStart != 0) {
            EXPECT_EQ(c.selectionStart, input.selectionStart) << c.what;
            EXPECT_EQ(c.selectionEnd, input.selectionEnd) << c.what;
        }
    }

    DXTextInput input = MakeInput();
    Type(input, "hello");
    // The selection is set by hand here, with the cursor at its end. Backspace must then remove
    // the whole range, ell, instead of one character, and put the cursor at the range's start.
    input.selectionStart = 1;
    input.selectionEnd = 4;
    input.cursor = 4;
    Press(input, {Back});
    EXPECT_STREQ("ho", input.text.c_str());
    EXPECT_EQ(1, input.cursor);
}

TEST_F(Editing, TypedCharactersFollowTheClassTheBlankRuleAndTheLimit)
{
    struct Case {
        const char* what;
        int32_t textClass;
        // The class and the blank rule both apply: a number input drops the blank even with spaces
        // set to true, while the name and letter classes keep it.
        bool spaces;
        int32_t maxLength;
        const char* typed;
        const char* text;
    } cases[] = {
        {"any", TextClassAny, true, 1024, "Ab 1-.", "Ab 1-."},
        {"numbers", TextClassNumber, true, 1024, "a1-2.b 3", "1-23"},
        {"names", TextClassName, true, 1024, "Bob's-1 .", "Bob's-1 "},
        {"letters", TextClassLetters, true, 1024, "Ann 2-B", "Ann B"},
        {"no blanks", TextClassAny, false, 1024, "a b c", "abc"},
        {"sixteen at most", TextClassAny, true, 16, "abcdefghijklmnopq", "abcdefghijklmnop"},
    };
    for (const Case& c : cases) {
        DXTextInput input = MakeInput(c.maxLength, c.textClass, c.spaces);
        // A refused character leaves the text as it was and typing goes on after it. In "a1-2.b 3"
        // the a, the point, the b and the blank fall out one by one, leaving 1-23.
        Type(input, c.typed);
        EXPECT_STREQ(c.text, input.text.c_str()) << c.what;
    }
    DXTextInput input = MakeInput();
    // In a one-line input, false means that editing goes on and true that the key finished it.
    // Enter finishes and keeps the text; Escape finishes and empties it.
    EXPECT_FALSE(Press(input, {'A'}));
    EXPECT_TRUE(Press(input, {Return})) << "Enter finishes a one-line input";
    EXPECT_STREQ("a", input.text.c_str());
    EXPECT_TRUE(Press(input, {Escape}));
    EXPECT_STREQ("", input.text.c_str());
    EXPECT_EQ(0, input.cursor);
}

TEST_F(Editing, TheClipboardCopiesCutsAndPastesThroughTheTypingRules)
{
    DXTextInput input = MakeInput();
    Type(input, "abcdef");
    Press(input, {'C', "C"});
    EXPECT_EQ(0, platform.copies) << "nothing selected: the clipboard is left alone";

    // The end is exclusive: 1 to 4 in abcdef is bcd. The cut below then leaves both the cursor and
    // the selection end at 1, and the paste puts bcd back there with the cursor at 1 + 3 = 4.
    input.selectionStart = 1;
    input.selectionEnd = 4;
    Press(input, {'C', "C"});
    EXPECT_EQ("bcd", platform.clipboard);
    EXPECT_STREQ("abcdef", input.text.c_str());
    Press(input, {'X', "C"});
    EXPECT_STREQ("aef", input.text.c_str());
    EXPECT_EQ(1, input.cursor);
    EXPECT_EQ(1, input.selectionEnd);
    Press(input, {'V', "C"});
    EXPECT_STREQ("abcdef", input.text.c_str());
    EXPECT_EQ(4, input.cursor);
    EXPECT_EQ(&owner, platform.pasteOwner);

    struct Case {
        const char* what;
        int32_t textClass;
        bool spaces;
        // The room for a paste is the maximum less the full old length, selected part included.
        // With a maximum of 8 and abcdef, two characters fit, so wxyz over the selected abcd gives
        // wx + ef and the cursor at 2.
        int32_t maxLength;
        const char* before;
        int32_t selectionStart, selectionEnd;
        // Filtered as typing is, except that a line break turns into one blank, also when it is
        // \r\n: "one\r\ntwo\nthree" adds 13 characters after ab, hence the cursor at 15.
        const char* clipboard;
        const char* after;
        int32_t cursor;
    } cases[] = {
        {"line breaks become blanks", TextClassAny, true, 1024, "ab", 2, 2, "one\r\ntwo\nthree", "abone two three", 15},
        {"stops at the maximum length", TextClassAny, true, 16, "abcdefghij", 10, 10, "0123456789", "abcdefghij012345",
         16},
        {"counted before the selection goes", TextClassAny, true, 8, "abcdef", 0, 4, "wxyz", "wxef", 2},
        {"an empty clipboard removes the selection", TextClassAny, true, 1024, "abcdef", 1, 3, "", "adef", 1},
        {"a number input keeps digits", TextClassNumber, true, 1024, "", 0, 0, "12 ab-3.5", "12-35", 5},
        {"no blanks where none are allowed", TextClassAny, false, 1024, "", 0, 0, "a b\tc", "abc", 3},
        {"no column marks", TextClassAny, true, 1024, "x", 1, 1, "a^b", "xab", 3},
    };
    for (const Case& c : cases) {
        DXTextInput pasted = MakeInput(c.maxLength, c.textClass, c.spaces);
        pasted.text = c.before;
        pasted.selectionStart = c.selectionStart;
        pasted.selectionEnd = c.selectionEnd;
        pasted.cursor = c.selectionEnd;
        platform.clipboard = c.clipboard;
        Press(pasted, {'V', "C"});
        EXPECT_STREQ(c.after, pasted.text.c_str()) << c.what;
        EXPECT_EQ(c.cursor, pasted.cursor) << c.what;
    }

    // Several hundred characters copied and cut whole.
    DXTextInput big = MakeInput();
    const std::string many(700, 'q');
    big.text = many.c_str();
    // 650 - 50 = 600 characters must reach the clipboard in one piece, and 50 on either side stay
    // behind.
    big.selectionStart = 50;
    big.selectionEnd = 650;
    Press(big, {'X', "C"});
    EXPECT_EQ(std::string(600, 'q'), platform.clipboard);
    EXPECT_EQ(100, big.text.Length());

    DXTextInput closed = MakeInput();
    closed.clipboardAllowed = 0;
    closed.text = "abc";
    closed.selectionEnd = 3;
    platform.clipboard = "zz";
    // The copies made earlier in this test are still counted, so the check compares with this
    // value and not with zero.
    const int copies = platform.copies;
    Press(closed, {'C', "C"});
    Press(closed, {'V', "C"});
    EXPECT_EQ(copies, platform.copies);
    EXPECT_STREQ("abc", closed.text.c_str());
}

TEST_F(Editing, AMaskedInputNeverCopiesOrCutsButPastes)
{
    DXTextInput password;
    // Init is called directly because MakeInput passes false for the two flags after the blank
    // rule, and both are true here.
    password.Init(&font, 10.0f, 20.0f, 0.0f, 200.0f, 32, 1, TextClassAny, false, true, true, true, 3, false);
    Type(password, "secret");
    password.selectionStart = 0;
    password.selectionEnd = 6;
    // Known content in the clipboard first: a copy or cut that got through would overwrite it with
    // secret. The same word then serves the paste, which replaces the whole selection.
    platform.clipboard = "before";
    Press(password, {'C', "C"});
    Press(password, {'X', "C"});
    EXPECT_EQ(0, platform.copies);
    EXPECT_EQ("before", platform.clipboard);
    EXPECT_STREQ("secret", password.text.c_str());
    Press(password, {'V', "C"});
    EXPECT_STREQ("before", password.text.c_str());

    RecordingTextSink sink;
    password.text = "abcd";
    password.cursor = password.selectionStart = password.selectionEnd = 4;
    password.Draw(0, sink);
    // An assertion that ends the test, since the next line reads element 0.
    ASSERT_EQ(1u, sink.lines.size());
    EXPECT_EQ("****", sink.lines[0].text);
    // Focus adds the caret mark at the cursor. It is drawn as itself and not masked, so four
    // characters become four stars and a bar.
    password.focused = 1;
    sink.lines.clear();
    password.Draw(0, sink);
    EXPECT_EQ("****|", sink.lines[0].text);
}

TEST_F(Editing, AMultiLineInputRefusesEnterAndKeysWhenFull)
{
    DXTextInput input = MakeInput(1024, TextClassAny, true, true, 4);
    Type(input, "a");
    // For Enter in a multi-line input, true means that the break went in. Three breaks make the
    // four lines allowed, so the next Enter answers false and changes nothing, yet the last line
    // still takes characters.
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(Press(input, {Return}));
    EXPECT_STREQ("a\n\n\n", input.text.c_str());
    EXPECT_FALSE(Press(input, {Return})) << "a fourth break is refused";
    EXPECT_STREQ("a\n\n\n", input.text.c_str());
    Type(input, "b");
    EXPECT_STREQ("a\n\n\nb", input.text.c_str());

    // The last line full (maximum length / maximum lines characters).
    DXTextInput lines = MakeInput(8, TextClassAny, true, true, 2);
    Type(lines, "ab");
    Press(lines, {Return});
    Type(lines, "cdef");
    EXPECT_STREQ("ab\ncde", lines.text.c_str()) << "the line from its break holds four characters";
    // For a character key the answer reads the other way from Enter: true here means that the key
    // was not taken.
    EXPECT_TRUE(Press(lines, {'G'})) << "refused as finished";
}

TEST_F(Editing, HistoryKeepsTheLastTenLines)
{
    DXTextInput chat = MakeInput();
    chat.HistoryPrevious();
    EXPECT_STREQ("", chat.text.c_str()) << "nothing to recall";
    // One line more than the history holds. TakeLine hands back the text, stores it and empties
    // the input for the next round.
    for (int i = 1; i <= 11; ++i) {
        chat.text = ("line " + std::to_string(i)).c_str();
        EXPECT_STREQ(("line " + std::to_string(i)).c_str(), chat.TakeLine().c_str());
        EXPECT_STREQ("", chat.text.c_str());
    }
    // The count stands at 9 although ten lines, 2 to 11, can be recalled.
    EXPECT_EQ(9, chat.historyCount);
    std::vector<std::string> recalled;
    // Two steps more than there are lines: the recall goes from the newest to the oldest, then
    // stays on the oldest instead of wrapping round or emptying the text.
    for (int i = 0; i < 12; ++i) {
        chat.HistoryPrevious();
        recalled.push_back(chat.text.c_str());
    }
    EXPECT_EQ("line 11", recalled[0]);
    EXPECT_EQ("line 2", recalled[9]);
    EXPECT_EQ("line 2", recalled[11]) << "line 1 is gone";
    EXPECT_EQ(chat.text.Length(), chat.cursor);
    chat.HistoryNext();
    EXPECT_STREQ("line 3", chat.text.c_str());
}

TEST_F(Editing, BoundValuesAndTypedNumbers)
{
    struct Case {
        const char* text;
        int32_t maximum;
        int32_t word;
        const char* shown;
    } cases[] = {
        {"42", 100, 42, "42"}, {"420", 100, 100, "100"}, {"", 100, 0, "0"},
        {"-5", 100, 0, "0"},   {"99999999999", 7, 7, "7"}, {"12x", 100, 12, "12"},
    };
    for (const Case& c : cases) {
        DXTextInput amount = MakeInput(8, TextClassNumber);
        // Assigned directly, past the typing rules, so a row may hold a letter or more than the
        // eight characters allowed.
        amount.text = c.text;
        amount.cursor = amount.text.Length();
        // No row expects -1, so a value left unwritten would show. The number read is held between
        // 0 and the maximum: 420 with a maximum of 100 gives 100, and eleven nines, too big for 32
        // bits, give 7 with a maximum of 7.
        int32_t word = -1;
        amount.ApplyBoundValue(word, c.maximum);
        EXPECT_EQ(c.word, word) << c.text;
        EXPECT_STREQ(c.shown, amount.text.c_str()) << c.text;
        EXPECT_EQ(amount.text.Length(), amount.cursor);
    }
    DXTextInput amount = MakeInput(3);
    // TypeKey takes a key by name: "12" is appended whole, while "backspace" removes the last
    // character.
    amount.TypeKey("12");
    amount.TypeKey("3");
    amount.TypeKey("4");
    EXPECT_STREQ("123", amount.text.c_str()) << "appended only while shorter than the maximum";
    amount.TypeKey("backspace");
    EXPECT_STREQ("12", amount.text.c_str());
    EXPECT_EQ(2, amount.cursor);
}

TEST_F(Editing, TheMouseFocusesSelectsByDraggingAndEndsOnRelease)
{
    DXTextInput input = MakeInput();
    input.text = "abcdefgh";  // 8 pixels a glyph from x = 10
    // One row is one mouse frame on the same input, so the order matters: the first press only
    // focuses, and the drag starts with the first held frame.
    struct Frame {
        int32_t x;
        int32_t left;
        int32_t answer;
        int32_t selectionStart, selectionEnd;
    } frames[] = {
        {30, MouseUp, 0, 0, 0},
        {30, MousePressed, 2, 0, 0},  // focuses
        {30, MousePressed, 1, 0, 0},
        {31, MouseHeld, 2, 3, 3},     // drag starts at the glyph under the point
        {55, MouseHeld, 2, 3, 6},
        {300, MouseHeld, 2, 3, 8},    // outside: still selecting
        {300, MouseReleased, 0, 3, 8},
        {300, MouseUp, 0, 3, 8},
    };
    for (const Frame& f : frames) {
        // x = 31 is 21 pixels into the text, 2.6 glyphs, and gives position 3; x = 55 is 5.6
        // glyphs and gives 6. x = 300 lies beyond the box, and the selection runs to the text's
        // end at 8.
        EXPECT_EQ(f.answer, input.HandleMouse(MouseAt(f.x, 25, f.left))) << f.x << " " << f.left;
        EXPECT_EQ(f.selectionStart, input.selectionStart) << f.x;
        EXPECT_EQ(f.selectionEnd, input.selectionEnd) << f.x;
    }
    EXPECT_EQ(1, input.focused);
}

TEST_F(Editing, DrawingPlacesTheLabelTheCaretTheSelectionAndTheLines)
{
    DXTextInput chat = MakeInput();
    chat.label = "[Tribe] ";
    chat.text = "hello";
    chat.focused = 1;
    chat.cursor = 2;
    // The ends are reversed on purpose. The sink must get them in rising order and moved by the
    // label's eight characters: 1 + 8 = 9 and 3 + 8 = 11, with the caret mark not counted.
    chat.selectionStart = 3;
    chat.selectionEnd = 1;
    chat.channel = 1;
    RecordingTextSink sink;
    chat.Draw(321, sink);
    ASSERT_EQ(1u, sink.lines.size());
    const RecordingTextSink::Line& line = sink.lines[0];
    EXPECT_EQ("[Tribe] he|llo", line.text);
    EXPECT_EQ(0xFF8DB600u, line.colour) << "the channel's chat colour";
    EXPECT_EQ(9, line.selectionStart);
    EXPECT_EQ(11, line.selectionEnd);
    EXPECT_EQ(321u, line.timeMs);
    EXPECT_EQ(10.0f, line.x);
    EXPECT_EQ(20.0f, line.y);

    // Wider than the box: the start is cut off so the caret stays in view.
    DXTextInput longer = MakeInput();
    // Forty glyphs take 320 pixels, well over the box's 200.
    longer.text = std::string(40, 'x').c_str();
    longer.focused = 1;
    longer.cursor = 40;
    longer.selectionStart = 30;
    longer.selectionEnd = 40;
    sink.lines.clear();
    longer.Draw(0, sink);
    ASSERT_EQ(1u, sink.lines.size());
    EXPECT_EQ('|', sink.lines[0].text.back());
    EXPECT_LE(font.GetTextWidth(sink.lines[0].text.c_str(), true), 200.0f);
    // 41 is the forty characters and the caret mark. If 25 were drawn, 16 would be dropped and the
    // selection would start at 30 - 16 = 14.
    const int32_t dropped = 41 - static_cast<int32_t>(sink.lines[0].text.size());
    EXPECT_GT(dropped, 0);
    EXPECT_EQ(30 - dropped, sink.lines[0].selectionStart) << "the selection follows the cut";

    // Multi-line: one call a line, a font size apart (1.2 sizes with word wrap).
    DXTextInput note = MakeInput(1024, TextClassAny, true, true, 4);
    note.text = "one\ntwo";
    note.centred = 1;
    sink.lines.clear();
    note.Draw(0, sink);
    EXPECT_EQ((std::vector<std::string>{"one", "two"}), sink.Texts());
    // 10 + 200 / 2 = 110: a centred line is given its middle as x, with flag 1 to say so.
    EXPECT_EQ(110.0f, sink.lines[1].x) << "centred on the middle";
    EXPECT_EQ(1u, sink.lines[1].flags);
    EXPECT_EQ(36.0f, sink.lines[1].y);
    note.characterWrap = 0;
    sink.lines.clear();
    note.Draw(0, sink);
    // Compared as floats with a tolerance because 1.2 has no exact binary form; the second line
    // lands near y = 39.2.
    EXPECT_FLOAT_EQ(20.0f + 16.0f * 1.2f, sink.lines[1].y);

    note.visible = 0;
    sink.lines.clear();
    note.Draw(0, sink);
    EXPECT_TRUE(sink.lines.empty());
}

TEST_F(Editing, ReflowBreaksOrWrapsTheLastLine)
{
    DXTextInput breaking = MakeInput(1024, TextClassAny, true, true, 8);
    // The rectangle is narrowed after Init, so the reflow has to take the box width from it again.
    // The break goes after the last character, not after the fifth glyph, and leaves a new, empty
    // last line.
    breaking.rect.right = breaking.rect.left + 40.0f;  // five glyphs
    breaking.text = "abcdefg";
    breaking.cursor = 7;
    breaking.ReflowBreak();
    EXPECT_STREQ("abcdefg\n", breaking.text.c_str());
    EXPECT_EQ(8, breaking.cursor);
    EXPECT_EQ(40.0f, breaking.boxWidth);
    EXPECT_EQ(0.0f, breaking.lastLineWidth);

    DXTextInput words = MakeInput(1024, TextClassAny, true, true, 8);
    words.characterWrap = 0;
    // "one two " fills the eight glyphs exactly, so the break goes in behind its blank and three
    // moves down, 5 * 8 = 40 pixels wide. The inserted break moves the cursor from 13 to 14.
    words.rect.right = words.rect.left + 64.0f;  // eight glyphs
    words.text = "one two three";
    words.cursor = 13;
    words.ReflowWords();
    EXPECT_STREQ("one two \nthree", words.text.c_str());
    EXPECT_EQ(14, words.cursor);
    EXPECT_EQ(40.0f, words.lastLineWidth);
}

} // namespace
