// The text list: adding and rotating rows, wrapping, scrolling with the
// mark, drawing, the mouse, and sorting.
#include "render/font/font_test_support.h"
#include "ui/widgets/controls.h"
#include "ui/widgets/switch.h"
#include "ui/widgets/text_list.h"
#include "ui/ui_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Rows of 20 pixels from (10, 100), 300 wide.
void InitList(DXTextList& list, DXFont& font, int32_t capacity, int32_t displayRows, int32_t columns = 1,
              bool highlight = false)
{
    // ASSERT_TRUE leaves only this helper when Init fails; the calling test carries on, so its own
    // checks are what show a list that was not set up.
    ASSERT_TRUE(list.Init(capacity, displayRows, columns, 10.0f, 100.0f, 300.0f, 20.0f, &font, 0xFFFFFFFFu,
                          highlight, false, true));
}

// Reads the stored rows up to rowCount, not up to the capacity, and takes column 0 only. It shows
// the order of the data whatever the scroll position is.
std::vector<std::string> RowTexts(const DXTextList& list)
{
    std::vector<std::string> texts;
    for (int32_t i = 0; i < list.rowCount; ++i)
        texts.push_back(list.rows[static_cast<size_t>(i)].columns[0].c_str());
    return texts;
}

// Reads what is on screen. The result has one text for each display row, filled or not, so a list
// of three display rows holding one row gives three strings, the last two empty.
std::vector<std::string> Shown(const DXTextList& list)
{
    std::vector<std::string> texts;
    for (const TextListEntry& entry : list.displayRows)
        texts.push_back(entry.text.c_str());
    return texts;
}

TEST(TextListTest, InitNeedsAFontAndLaysTheDisplayRowsOut)
{
    TestFont font;
    DXTextList list;
    // A null font is refused and shown stays 0. The same list object can then be set up with a
    // real font, which is what the next call relies on.
    EXPECT_FALSE(list.Init(4, 2, 1, 0.0f, 0.0f, 100.0f, 20.0f, nullptr, 0xFFFFFFFFu, false, false, true));
    EXPECT_EQ(0, list.shown);
    InitList(list, font, 4, 2);
    EXPECT_EQ(1, list.shown);
    ASSERT_EQ(2u, list.displayRows.size());
    // Display row 1 starts one row height below the top: 100 + 1 * 20 = 120, ending at 140. Its
    // right edge is 10 + 300 = 310.
    EXPECT_FLOAT_EQ(120.0f, list.displayRows[1].rect.top);
    EXPECT_FLOAT_EQ(140.0f, list.displayRows[1].rect.bottom);
    EXPECT_FLOAT_EQ(310.0f, list.displayRows[1].rect.right);

    // A console takes no row height or row count; both follow from the font and the box. The size
    // 12 font gives rows of 14, and 100 / 14 = 7.14 leaves seven whole rows.
    TestFont twelve(12);
    DXTextList console;
    ASSERT_TRUE(console.InitConsole(0.0f, 0.0f, 200.0f, 100.0f, &twelve));
    EXPECT_FLOAT_EQ(14.0f, console.rowHeight);
    EXPECT_EQ(256, console.capacity);
    EXPECT_EQ(7, console.displayRowCount);
    EXPECT_EQ(0, console.selectable);
}

// A full list drops its oldest row; keys, numbers and sort values travel
// with the rows, the first visible row and the marks stay where they are.
TEST(TextListTest, AFullListRotatesItsRowsUnderTheMarks)
{
    TestFont font;
    DXTextList list;
    InitList(list, font, 3, 2);
    // Eight sort values go with each row. The braces set the first and the language zeroes the
    // other seven, so only sortValues[0] tells the rows apart.
    const int32_t sorts[3][8] = {{1}, {2}, {3}};
    const char* names[] = {"A", "B", "C"};
    for (int32_t i = 0; i < 3; ++i) {
        const char* text = names[i];
        // The numbers after the column count are colour index, value, value 2 and value 3. For "B"
        // (i = 1) they are 2, 11, 21 and 31, offset by tens so that a field copied into the wrong
        // place would show.
        list.AddRow(&text, 1, i + 1, 10 + i, 20 + i, 30 + i, sorts[i]);
    }
    // Adding keeps the newest row in view: three rows in two display rows put the first visible
    // row at 3 - 2 = 1.
    EXPECT_EQ(1, list.firstVisibleRow);
    EXPECT_EQ((std::vector<std::string>{"B", "C"}), Shown(list));
    // The mark is set straight on display row 0, which shows "B" at this moment. After the
    // rotation the same position shows "C", and that difference is what the checks at the end rest
    // on.
    list.displayRows[0].marked = 1;

    const char* d = "D";
    const int32_t dSorts[8] = {4};
    // The fourth row goes into a list of three: "A" is dropped, "B" and "C" move down one index
    // and "D" takes index 2.
    list.AddRow(&d, 1, 7, 13, 23, 33, dSorts);
    EXPECT_EQ((std::vector<std::string>{"B", "C", "D"}), RowTexts(list));
    struct Expected {
        int32_t key, colour, value, value3, sort0;
    };
    // A row's key is the index it was added at and moves with it. "B" and "C" keep 1 and 2, while
    // "D" is added at index 2 and gets key 2 as well, so keys are not unique once a list has
    // rotated.
    const Expected expected[] = {{1, 2, 11, 31, 2}, {2, 3, 12, 32, 3}, {2, 7, 13, 33, 4}};
    for (size_t i = 0; i < 3; ++i) {
        const TextListRow& row = list.rows[i];
        EXPECT_EQ(expected[i].key, row.key) << i;
        EXPECT_EQ(expected[i].colour, row.colourIndex) << i;
        EXPECT_EQ(expected[i].value, row.value) << i;
        EXPECT_EQ(expected[i].value3, row.value3) << i;
        EXPECT_EQ(expected[i].sort0, row.sortValues[0]) << i;
    }
    EXPECT_EQ(3, list.rowCount);
    EXPECT_EQ(1, list.firstVisibleRow);
    EXPECT_EQ((std::vector<std::string>{"C", "D"}), Shown(list));
    EXPECT_EQ(1, list.displayRows[0].marked) << "the mark stays on its display position";
    // The marked row is worked out from the position: first visible row 1 plus display row 0 is
    // row 1, now "C", whose value is 12 and not the 11 of "B".
    EXPECT_EQ(12, list.GetMarkedValue());
}

TEST(TextListTest, TheNewestRowStaysInViewAndScrollingCarriesTheMark)
{
    TestFont font;
    DXTextList list;
    InitList(list, font, 20, 10);
    EXPECT_FALSE(list.ScrollDown()) << "fewer rows than display rows";
    EXPECT_FALSE(list.ScrollUp()) << "at the top";
    for (int32_t i = 0; i < 12; ++i)
        list.AddLine(std::to_string(i).c_str(), 0, i, 0, 0);
    // Twelve rows in ten display rows: the first visible row is 12 - 10 = 2, so rows 2 to 11 are
    // on screen and there is nothing further down to scroll to.
    EXPECT_EQ(2, list.firstVisibleRow);
    EXPECT_EQ("2", Shown(list).front());
    EXPECT_EQ("11", Shown(list).back());
    EXPECT_FALSE(list.ScrollDown());

    // Select row 5 (display row 3) by the mouse, then scroll: the mark
    // follows the row, the cursor with it.
    const float y = list.displayRows[3].rect.top + 5.0f;
    // Display row 3 starts at 100 + 3 * 20 = 160, so the press lands at y 165. The selected index
    // is the first visible row plus the display row, 2 + 3 = 5.
    EXPECT_EQ(2, list.HandleInput(MouseAt(20, static_cast<int32_t>(y), MousePressed)));
    EXPECT_EQ(5, list.GetSelectedIndex());
    EXPECT_EQ(5, list.GetSelectedValue());
    // The cursor is set by hand so that the scroll below can show it moving together with the
    // mark.
    list.displayRows[3].cursor = 1;
    // Scrolling up lowers the first visible row from 2 to 1, so row 5 is found at display row 5 -
    // 1 = 4. Mark and cursor must move there, or they would point at row 4.
    ASSERT_TRUE(list.ScrollUp());
    EXPECT_EQ(1, list.firstVisibleRow);
    EXPECT_EQ(0, list.displayRows[3].marked);
    EXPECT_EQ(1, list.displayRows[4].marked);
    EXPECT_EQ(1, list.displayRows[4].cursor);
    EXPECT_EQ(5, list.GetMarkedRow());
    EXPECT_EQ(5, list.displayRows[4].rowIndex);
    ASSERT_TRUE(list.ScrollUp());
    EXPECT_EQ(1, list.displayRows[5].marked);
    // Two steps have brought the first visible row to 0. The refused third step must leave the
    // mark at display row 5, or the way back down would end in the wrong place.
    EXPECT_FALSE(list.ScrollUp());
    ASSERT_TRUE(list.ScrollDown());
    // After two steps down the first visible row is 2 again and the mark is back at 5 - 2 = 3,
    // still on the row with value 5.
    ASSERT_TRUE(list.ScrollDown());
    EXPECT_EQ(1, list.displayRows[3].marked);
    EXPECT_EQ(5, list.GetMarkedValue());

    // A press on a display row that shows no row selects nothing readable.
    DXTextList sparse;
    InitList(sparse, font, 5, 3);
    sparse.AddLine("only", 0, 9, 0, 0);
    // y 145 lies in the third display row (140 to 160), but the list holds one row. The press is
    // still taken and selectedRow becomes 2; the getters then give -1 because no stored row stands
    // behind it.
    EXPECT_EQ(2, sparse.HandleInput(MouseAt(20, 145, MousePressed)));
    EXPECT_EQ(2, sparse.selectedRow);
    EXPECT_EQ(-1, sparse.GetSelectedIndex());
    EXPECT_EQ(-1, sparse.GetSelectedValue());
    EXPECT_EQ(-1, sparse.GetSelectedKey());
    sparse.selectable = 0;
    // The press is on the filled row this time, so the 0 comes from selectable alone.
    EXPECT_EQ(0, sparse.HandleInput(MouseAt(20, 105, MousePressed)));
}

// The test font's glyphs advance 8 pixels ("i" 4, "W" 12).
TEST(TextListTest, WrappingBreaksAfterSpacesAtTheWidth)
{
    TestFont font;
    struct Case {
        const char* text;
        float width;
        std::vector<std::string> rows;
    };
    // Second case: the first ten characters are "aaaa  bbbb", so the break goes back to just after
    // the second space. The rest, "bbbbbbb cc", reaches 80 pixels at its last character and breaks
    // after its space, leaving "cc". In the first case "cccc dddd" is nine glyphs, 72 pixels, and
    // fits. An empty text still makes one empty row.
    const Case cases[] = {
        // 76 pixels: the tenth glyph reaches it. Each line ends after its
        // space.
        {"aaaa bbbb cccc dddd", 76.0f, {"aaaa bbbb ", "cccc dddd"}},
        {"aaaa  bbbbbbb cc", 76.0f, {"aaaa  ", "bbbbbbb ", "cc"}},
        // No space within reach: cut at the character that reaches it.
        {"abcdefghijklmnopqrstuvwxy", 76.0f, {"abcdefghij", "klmnopqrst", "uvwxy"}},
        {"", 76.0f, {""}},
        {"short", 76.0f, {"short"}},
    };
    for (const Case& c : cases) {
        // Each case gets a list of its own, so RowTexts holds the rows of that text and nothing
        // else.
        DXTextList list;
        ASSERT_TRUE(list.Init(10, 5, 1, 0.0f, 0.0f, c.width, 20.0f, &font, 0xFFFFFFFFu, false, false, true));
        list.AddWrappedText(c.text, 3);
        EXPECT_EQ(c.rows, RowTexts(list)) << c.text;
        EXPECT_EQ(3, list.rows[0].colourIndex);
    }

    // A 300-pixel list and a 700-pixel line of words: three rows.
    DXTextList wide;
    ASSERT_TRUE(wide.Init(10, 5, 1, 0.0f, 0.0f, 300.0f, 20.0f, &font, 0xFFFFFFFFu, false, false, true));
    std::string words;
    // The loop stops at 90 characters and the resize cuts them to 87, which is 696 pixels. The
    // 38th glyph reaches 300 pixels (304), and the last space before it ends character 35, so the
    // rows are 35, 35 and 17 characters long.
    while (words.size() < 87)
        words += "word ";
    words.resize(87);
    wide.AddWrappedText(words.c_str(), 0);
    ASSERT_EQ(3, wide.rowCount);
    EXPECT_EQ(' ', RowTexts(wide)[0].back());
    EXPECT_EQ(' ', RowTexts(wide)[1].back());

    DXTextList lines;
    ASSERT_TRUE(lines.Init(10, 5, 1, 0.0f, 0.0f, 300.0f, 20.0f, &font, 0xFFFFFFFFu, false, false, true));
    // Each newline ends a row. Two in a row leave an empty row between them, which is kept and not
    // skipped.
    lines.AddMultilineText("one\ntwo\n\nthree");
    EXPECT_EQ((std::vector<std::string>{"one", "two", "", "three"}), RowTexts(lines));
}

TEST(TextListTest, SetRowTextRefusesARowOutsideTheList)
{
    TestFont font;
    DXTextList list;
    InitList(list, font, 4, 2);
    list.AddLine("a", 0, 0, 0, 0);
    list.AddLine("b", 0, 0, 0, 0);
    list.AddLine("c", 0, 0, 0, 0);
    // The upper limit is the capacity of 4, not the count of 3: row 4 is refused here, while row 3
    // is accepted further down although no row has been added there.
    for (int32_t row : {-1, 4, 1000000}) {
        EXPECT_FALSE(list.SetRowText("x", row)) << row;
    }
    EXPECT_EQ((std::vector<std::string>{"a", "b", "c"}), RowTexts(list));
    EXPECT_TRUE(list.SetRowText("B", 1));
    // Three rows in two display rows make row 1 the first visible one. The new text must reach the
    // display row at once, without a scroll or another added row.
    EXPECT_EQ("B", Shown(list)[0]) << "row 1 is on screen";
    EXPECT_TRUE(list.SetRowText("D", 3));
    EXPECT_EQ(3, list.rowCount) << "the count does not change";
    // A null text is accepted and stored as an empty one.
    EXPECT_TRUE(list.SetRowText(nullptr, 0));
    EXPECT_EQ("", RowTexts(list)[0]);
}

TEST(TextListTest, DrawingJoinsColumnsCutsToTheWidthAndShowsTheMark)
{
    TestFont font;
    DXTextList list;
    ASSERT_TRUE(list.Init(5, 3, 2, 10.0f, 100.0f, 76.0f, 20.0f, &font, 0xFF102030u, true, false, true));
    // One stop is enough for two columns: it places the second, and the first starts at the row's
    // left edge.
    list.columnPositions = {40.0f};
    list.centredColumns = {1};
    // The first row fits into 76 pixels; the second is longer than that in its first column alone,
    // so its cut falls before the column separator.
    const char* first[] = {"Axe", "12"};
    const char* second[] = {"a very long name", "3"};
    list.AddRow(first, 2, 0, 1, 0, 0, nullptr);
    list.AddRow(second, 2, 13, 2, 0, 0, nullptr);
    list.displayRows[0].marked = 1;

    RecordingTextSink sink;
    EXPECT_TRUE(list.Draw(0, sink));
    ASSERT_EQ(2u, sink.lines.size()) << "only filled rows";
    // The columns of a row are joined with ^ into one line, and the stops tell the sink where the
    // part after it goes.
    EXPECT_EQ("Axe^12", sink.lines[0].text);
    EXPECT_EQ(TextListMarkedColour, sink.lines[0].colour) << "a marked row of a highlight list";
    EXPECT_EQ((std::vector<float>{40.0f}), sink.lines[0].stops);
    EXPECT_TRUE(sink.lines[0].centredColumns);
    EXPECT_EQ("a very lon", sink.lines[1].text) << "cut after the character that reaches the width";
    EXPECT_EQ(0xFFDC143Cu, sink.lines[1].colour) << "colour index 13";
    EXPECT_FLOAT_EQ(120.0f, sink.lines[1].y);

    // Columns mode: no cut, no centred columns.
    sink.lines.clear();
    // The same rows are drawn again with only this field changed, so the differences below come
    // from the mode.
    list.columnsMode = 1;
    EXPECT_TRUE(list.Draw(0, sink));
    EXPECT_EQ("a very long name^3", sink.lines[1].text);
    EXPECT_FALSE(sink.lines[1].centredColumns);

    // Without highlight the mark is drawn as the cursor.
    DXTextList plain;
    InitList(plain, font, 3, 3);
    // The list has one column, and the ^ is part of the row's own text. It reaches the sink like a
    // joined column, but with no stop to go with it.
    plain.AddLine("chat^hidden", 0, 0, 0, 0);
    plain.displayRows[0].marked = 1;
    // The cursor counts characters: 2 puts the bar after "ch".
    plain.displayRows[0].cursor = 2;
    sink.lines.clear();
    EXPECT_TRUE(plain.Draw(7, sink));
    EXPECT_EQ("ch|at^hidden", sink.lines[0].text);
    EXPECT_EQ(7u, sink.lines[0].timeMs);
    EXPECT_TRUE(sink.lines[0].stops.empty()) << "no stops: the part after ^ goes far right";

    plain.Hide();
    sink.lines.clear();
    EXPECT_FALSE(plain.Draw(0, sink));
    EXPECT_TRUE(sink.lines.empty());
}

TEST(TextListTest, SelectionGettersAndSelectByValue)
{
    TestFont font;
    DXTextList list;
    InitList(list, font, 6, 3, 2);
    for (int32_t i = 0; i < 5; ++i) {
        const std::string name = "n" + std::to_string(i);
        const std::string count = std::to_string(10 * i);
        const char* texts[] = {name.c_str(), count.c_str()};
        list.AddRow(texts, 2, 0, 100 + i, 200 + i, 300 + i, nullptr);
    }
    // Five rows in three display rows: the first visible row is 5 - 3 = 2, and rows 2, 3 and 4 are
    // on screen.
    EXPECT_EQ(2, list.firstVisibleRow);
    // Value 103 belongs to row 3, which is at display row 3 - 2 = 1. The mark goes there, and the
    // getters below read through it.
    list.SelectByValue(103);
    EXPECT_EQ(3, list.GetSelectedIndex());
    EXPECT_EQ(3, list.GetSelectedKey());
    EXPECT_EQ(1, list.displayRows[1].marked);
    char buffer[YTextLong::Capacity];
    // The return is the row index 3, not the length of the text, which is 2 for "30". A missing
    // column gives 0, which is also the index of the first row.
    EXPECT_EQ(3, list.GetSelectedText(buffer, 1));
    EXPECT_STREQ("30", buffer);
    EXPECT_EQ(0, list.GetSelectedText(buffer, 2)) << "no such column";
    EXPECT_EQ(203, list.GetMarkedValue2());
    EXPECT_EQ(303, list.GetMarkedValue3());

    // A value that no row has clears the marks but keeps the selected index. The two can therefore
    // disagree, and a caller has to know which of them a getter reads.
    list.SelectByValue(999);
    EXPECT_EQ(3, list.GetSelectedIndex()) << "unchanged";
    EXPECT_EQ(-1, list.GetMarkedRow()) << "but nothing is marked";
    // With nothing marked the result is 2 + 3 = 5, one past the last row (4), so it is a row index
    // only while a row is marked.
    EXPECT_EQ(5, list.GetSelectedText(buffer, 0)) << "first visible + display rows";

    // Unlike a failed SelectByValue, this also sets the selected index back to -1.
    list.ClearMarks();
    EXPECT_EQ(-1, list.GetSelectedIndex());
    list.Clear();
    EXPECT_EQ(0, list.rowCount);
    EXPECT_EQ(0, list.firstVisibleRow);
    // Clear empties the display rows along with the stored ones; otherwise the old texts would
    // stay on screen until the next row is added.
    EXPECT_EQ("", Shown(list)[0]);
}

// Row pieces follow their rows and hide outside the window or for value -1.
TEST(TextListTest, RowPiecesScrollWithTheirRows)
{
    TestFont font;
    DXTextList list;
    InitList(list, font, 6, 2);
    for (int32_t i = 0; i < 4; ++i)
        list.AddLine("row", 0, i == 1 ? -1 : i, 0, 0);
    // Four rows in two display rows start at first visible row 2. Two steps up bring rows 0 and 1
    // into view, the second of them with value -1.
    ASSERT_TRUE(list.ScrollUp());
    ASSERT_TRUE(list.ScrollUp());
    std::vector<DXSwitch*> switches;
    std::vector<DXSelector*> selectors;
    for (int32_t i = 0; i < 4; ++i) {
        auto* piece = new DXSwitch();
        // The rectangle is given as top, left, bottom, right: the piece is 16 high and sits at x
        // 320, right of the list's edge at 310. Its top of 0 is only a start, since the layout
        // sets it.
        piece->drawRect = piece->hitRect = MakeRect(0.0f, 320.0f, 16.0f, 336.0f);
        switches.push_back(piece);
        auto* selector = new DXSelector();
        selector->drawRect = selector->hitRect = MakeRect(0.0f, 340.0f, 16.0f, 356.0f);
        selectors.push_back(selector);
    }
    // The list gets pointers to the vectors, and a piece's index is the index of its row. Both
    // vectors and their pieces have to stay alive as long as the list lays them out.
    list.rowSwitches = &switches;
    list.rowSelectors = &selectors;
    list.rowPieceSpacing = 4.0f;
    list.LayoutRowPieces();
    EXPECT_EQ(1, switches[0]->visible);
    EXPECT_EQ(0, switches[1]->visible) << "value -1";
    EXPECT_EQ(1, switches[1]->disabled);
    EXPECT_EQ(0, switches[2]->visible) << "below the window";
    // Switches are stacked by their hit height, 100 + 16 = 116, not by the row height of 20. The
    // selectors add the spacing: 100 + 16 + 4 = 120. A switch hidden for its value is placed all
    // the same.
    EXPECT_FLOAT_EQ(116.0f, switches[1]->drawRect.top);
    EXPECT_FLOAT_EQ(120.0f, selectors[1]->drawRect.top) << "hit height plus spacing";
    // No further LayoutRowPieces call is needed, as scrolling lays the pieces out itself. Row 2
    // comes to the top at 100 and row 3 follows at 116.
    ASSERT_TRUE(list.ScrollDown());
    ASSERT_TRUE(list.ScrollDown());
    EXPECT_EQ(2, list.firstVisibleRow);
    EXPECT_EQ(1, switches[2]->visible);
    EXPECT_EQ(1, switches[3]->visible);
    EXPECT_EQ(0, switches[0]->visible);
    EXPECT_FLOAT_EQ(100.0f, switches[2]->drawRect.top);
    EXPECT_FLOAT_EQ(116.0f, switches[3]->drawRect.top);
    // The test made the pieces and frees them, so the list must not scroll or lay out its rows
    // after this.
    for (DXSwitch* piece : switches)
        delete piece;
    for (DXSelector* piece : selectors)
        delete piece;
}

// Rows: (column 0, column 1, value, value 2, value 3, sort value 0..6).
struct SortRow {
    const char* name;
    const char* number;
    int32_t value, value2, value3;
    // Seven values here, while a row takes eight; Sorted leaves the eighth at zero.
    int32_t sorts[7];
};

// Fills a new list in the given order, runs one sort on it through the member pointer and returns
// the names in their new order. A new list for each call keeps one sort from starting on the
// result of another.
std::vector<std::string> Sorted(bool (DXTextList::*sort)(int32_t, int32_t), int32_t mode, int32_t column,
                                const std::vector<SortRow>& rows, bool secondNumeric)
{
    TestFont font;
    DXTextList list;
    list.Init(10, 5, 2, 0.0f, 0.0f, 100.0f, 20.0f, &font, 0xFFFFFFFFu, false, false, true);
    if (secondNumeric)
        list.SetSecondColumnNumeric();
    for (const SortRow& r : rows) {
        const char* texts[] = {r.name, r.number};
        int32_t sorts[8] = {};
        std::copy(r.sorts, r.sorts + 7, sorts);
        list.AddRow(texts, 2, 0, r.value, r.value2, r.value3, sorts);
    }
    EXPECT_TRUE((list.*sort)(mode, column)) << mode;
    EXPECT_EQ(mode, list.sortMode);
    return RowTexts(list);
}

TEST(TextListSortTest, EveryModeSortsByItsKeysWithTiesAscending)
{
    // The rows share values on purpose so that the second and third keys decide: three have value
    // 3 of 9, three have sort value 0 of 5, and all have 0 in sort value 2.
    const std::vector<SortRow> rows = {
        {"delta", "1", 4, 2, 9, {5, 1, 0, 0, 0, 0, 9}},
        {"Alpha", "1", 2, 1, 9, {5, 2, 0, 0, 0, 0, 8}},
        {"charlie", "1", 3, 2, 1, {1, 3, 0, 0, 0, 0, 7}},
        {"bravo", "1", 1, 1, 9, {5, 4, 0, 0, 0, 0, 7}},
    };
    struct Case {
        int32_t mode;
        bool down;
        std::vector<std::string> order;
    };
    // Modes 5 and up use sort value mode - 5, so mode 11 reads sort value 6. There "bravo" and
    // "charlie" both have 7, and value 2 (1 against 2) puts "bravo" first in both directions.
    // Descending turns round the main key only, while the ties keep their ascending order.
    const Case cases[] = {
        {0, false, {"Alpha", "bravo", "charlie", "delta"}},
        {0, true, {"delta", "charlie", "bravo", "Alpha"}},
        {1, false, {"bravo", "Alpha", "charlie", "delta"}},
        {1, true, {"delta", "charlie", "Alpha", "bravo"}},
        // value 2, then column 0 text ascending in both directions
        {2, false, {"Alpha", "bravo", "charlie", "delta"}},
        {2, true, {"charlie", "delta", "Alpha", "bravo"}},
        // value 3, then value 2, then text
        {3, false, {"charlie", "Alpha", "bravo", "delta"}},
        {3, true, {"Alpha", "bravo", "delta", "charlie"}},
        // sort value 0, then value 2, then text
        {5, false, {"charlie", "Alpha", "bravo", "delta"}},
        {5, true, {"Alpha", "bravo", "delta", "charlie"}},
        {6, true, {"bravo", "charlie", "Alpha", "delta"}},
        {7, false, {"Alpha", "bravo", "charlie", "delta"}},
        {11, false, {"bravo", "charlie", "Alpha", "delta"}},
        {11, true, {"delta", "Alpha", "bravo", "charlie"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.order, Sorted(c.down ? &DXTextList::SortByModeDescending : &DXTextList::SortByMode, c.mode, 0,
                                  rows, false))
            << "mode " << c.mode << (c.down ? " descending" : "");
    }
}

TEST(TextListSortTest, ColumnsSortAsNumbersOrTextAndBadModesSortNothing)
{
    const std::vector<SortRow> rows = {
        {"x", "10", 3, 0, 0, {}}, {"y", "9", 1, 0, 0, {}}, {"z", "abc", 2, 0, 0, {}}};
    // Builds a new list for each call and returns the names after one sort. Column 2 is one past
    // the two columns and sorts by value, which is recorded as mode 1; a real column is recorded
    // as mode 0.
    auto byColumn = [&](bool numeric, bool down, int32_t column) {
        TestFont font;
        DXTextList list;
        list.Init(10, 5, 2, 0.0f, 0.0f, 100.0f, 20.0f, &font, 0xFFFFFFFFu, false, false, true);
        if (numeric)
            list.SetSecondColumnNumeric();
        for (const SortRow& r : rows) {
            const char* texts[] = {r.name, r.number};
            // Null sort values are accepted; no sort in this test reads them.
            list.AddRow(texts, 2, 0, r.value, 0, 0, nullptr);
        }
        EXPECT_TRUE(down ? list.SortByColumnDescending(column) : list.SortByColumn(column));
        EXPECT_EQ(column == 2 ? 1 : 0, list.sortMode);
        EXPECT_EQ(down ? 1 : 0, list.descending);
        return RowTexts(list);
    };
    // As numbers the second column is 10, 9 and 0, giving z, y, x. As text "10" comes before "9",
    // because '1' is less than '9', and letters come after digits.
    EXPECT_EQ((std::vector<std::string>{"z", "y", "x"}), byColumn(true, false, 1)) << "abc reads as 0";
    EXPECT_EQ((std::vector<std::string>{"x", "y", "z"}), byColumn(false, false, 1)) << "10, 9, abc as text";
    EXPECT_EQ((std::vector<std::string>{"x", "y", "z"}), byColumn(true, true, 1));
    EXPECT_EQ((std::vector<std::string>{"y", "z", "x"}), byColumn(false, false, 2)) << "one past: by value";

    TestFont font;
    DXTextList list;
    list.Init(10, 5, 2, 0.0f, 0.0f, 100.0f, 20.0f, &font, 0xFFFFFFFFu, false, false, true);
    for (const SortRow& r : rows) {
        const char* texts[] = {r.name, r.number};
        list.AddRow(texts, 2, 0, r.value, 0, 0, nullptr);
    }
    // The empty row has value 0 and stands last. An ascending sort by value or by text would bring
    // it to the front, so its place shows that nothing moved.
    list.AddLine("", 0, 0, 0, 0);
    EXPECT_FALSE(list.SortByColumn(3)) << "two past the last";
    EXPECT_FALSE(list.SortByMode(4, 0));
    EXPECT_EQ(4, list.sortMode) << "recorded all the same";
    // Mode 12 is one past the highest mode sorted above. Mode and direction are both recorded
    // before the refusal, so neither field proves that a sort took place.
    EXPECT_FALSE(list.SortByModeDescending(12, 0));
    EXPECT_EQ(12, list.sortMode);
    EXPECT_EQ(1, list.descending);
    EXPECT_EQ((std::vector<std::string>{"x", "y", "z", ""}), RowTexts(list)) << "unsorted";

    DXTextList single;
    single.Init(4, 2, 1, 0.0f, 0.0f, 100.0f, 20.0f, &font, 0xFFFFFFFFu, false, false, true);
    // With one column there is no second one to make numeric.
    EXPECT_FALSE(single.SetSecondColumnNumeric());
}

} // namespace
