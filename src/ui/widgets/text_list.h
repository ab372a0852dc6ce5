// The interface's list box: a fixed number of rows (the capacity), each with
// one or more column texts and a few numbers, shown a window of consecutive
// rows at a time in a fixed number of display rows. It serves the chat
// output (rotating the oldest line out when full) and the panels' lists,
// sortable and with a selected row the panels read back.
//
// Threads: rows are added by message handlers (worker threads, under the
// engine lock) and by the main thread; drawing and the mouse run on the main
// thread. Every change and read of the rows and display rows holds the
// list's own lock, which comes before the UI lock (see process_locks.h).
#pragma once

#include "core/critical_section.h"
#include "core/text.h"
#include "ui/input/mouse_state.h"
#include "ui/widgets/dx_rect.h"

#include <cstdint>
#include <vector>

class DXFont;
class DXSelector;
class DXSwitch;
class TextSink;

constexpr int32_t TextListSortValueCount = 8;
// A marked display row of a list with highlight is drawn in this colour.
constexpr uint32_t TextListMarkedColour = 0xFF0CC403u;

// One row of a list.
struct TextListRow {
    // Column 0 and the numbers.
    void SetText(const char* text, int32_t colour, int32_t v, int32_t v2, int32_t v3, int32_t rowKey);
    // The first count columns (the others keep their text) and the numbers;
    // the sort values only when given.
    void SetColumns(const char* const* texts, int32_t count, int32_t colour, int32_t v, int32_t v2, int32_t v3,
                    int32_t rowKey, const int32_t* sorts);
    // Every text and number of a row with the same column count; false
    // (nothing copied) otherwise.
    bool CopyFrom(const TextListRow& other);
    // The columns joined by "^", a separator added only while the text stays
    // within 1023 characters.
    void JoinColumns(YTextLong& out) const;
    bool GetColumnText(int32_t column, YTextLong& out) const;

    int32_t key = 0;  // its position when added; travels with the row
    int32_t columnCount = 0;
    int32_t colourIndex = 0;  // 0: the list's colour
    int32_t value = 0;
    int32_t value2 = 0;
    int32_t value3 = 0;
    int32_t sortValues[TextListSortValueCount] = {};
    std::vector<YTextLong> columns;
};

// One display row: its text, the mark of the selection and the characters
// the mouse selects in it.
class TextListEntry {
public:
    // 0 idle, 1 hovered, 2 pressed or dragging (see text_list.cpp).
    int32_t HandleMouse(const MouseState& mouse);
    // Cursor, anchor, selection, mouse state and mark cleared.
    void ClearMarks();

    uint8_t focused = 0;
    YTextLong text;
    int32_t value = 0;
    int32_t value2 = 0;
    int32_t value3 = 0;
    uint32_t colour = 0xFFFFFFFFu;
    DXRect rect;
    uint8_t marked = 0;
    // Highlight lists select on a press (state 2), the others while held.
    uint8_t highlight = 0;
    int32_t mouseState = 0;
    int32_t cursor = 0;
    int32_t anchor = 0;
    int32_t selectionStart = 0;
    int32_t selectionEnd = 0;
    const DXFont* font = nullptr;  // not owned
    int32_t rowIndex = 0;          // the row it showed at the last scroll
    // The text is centred on the rectangle's left coordinate.
    uint8_t centred = 0;

private:
    int32_t CharacterAt(const MouseState& mouse, const DXRect& area) const;
    void SelectTo(int32_t position);
};

class DXTextList {
public:
    DXTextList() = default;
    DXTextList(const DXTextList&) = delete;
    DXTextList& operator=(const DXTextList&) = delete;

    // False, nothing changed, without a font.
    bool Init(int32_t rowCapacity, int32_t shownRows, int32_t columns, float x, float y, float listWidth,
              float rowStep, DXFont* listFont, uint32_t textColour, bool highlightRows, bool centredRows,
              bool selectableRows);
    // The chat console's form: 256 one-column rows, rows floor(size x 0.2) +
    // size apart, as many display rows as fit the height.
    bool InitConsole(float x, float y, float listWidth, float height, DXFont* listFont);
    void SetPosition(float x, float y);
    void Move(float dx, float dy);

    void AddLine(const char* text, int32_t colour, int32_t v, int32_t v2, int32_t v3);
    // texts holds count column texts (at most the column count are used);
    // sorts, when given, eight sort values.
    void AddRow(const char* const* texts, int32_t count, int32_t colour, int32_t v, int32_t v2, int32_t v3,
                const int32_t* sorts);
    // Rows that fit the width, broken after spaces.
    void AddWrappedText(const char* text, int32_t colour);
    // One row per "\n"-separated line.
    void AddMultilineText(const char* text);
    // Column 0 of a row and, when it is on screen, its display row. A row
    // outside the capacity is refused with a log line. False then.
    bool SetRowText(const char* text, int32_t row);
    void Clear();
    void Hide();
    void ClearMarks();

    int32_t GetSelectedIndex();
    int32_t GetSelectedKey();
    int32_t GetSelectedValue();
    // The marked display row's text (its column with several columns) into
    // a 1024-character buffer; the marked row's index, first visible row +
    // display rows when none is marked, 0 for a column out of range.
    int32_t GetSelectedText(char* buffer, int32_t column);
    int32_t GetMarkedRow();
    int32_t GetMarkedValue();
    int32_t GetMarkedValue2();
    int32_t GetMarkedValue3();
    void SelectByValue(int32_t v);
    // Selects the row holding key (the mark follows it on screen); nothing
    // selected when no row has it.
    void SelectByKey(int32_t key);

    // 0 nothing, 1 hovered, 2 a row pressed (it becomes the selected row).
    int32_t HandleInput(const MouseState& mouse);
    // False without a font or while hidden. The sink form is the drawing
    // itself; the other draws with the font.
    bool Draw(uint32_t pass);
    bool Draw(uint32_t pass, TextSink& sink);
    bool DrawColumns(uint32_t pass, TextSink& sink);
    void ResetMouseStates();
    bool ScrollUp();
    bool ScrollDown();
    // Callers hold the lock.
    void RefreshVisibleRows();
    void LayoutRowPieces();

    // Sorting (text_list_sort.cpp). False for a column past the column
    // count + 1; the column count itself sorts by value.
    bool SortByColumn(int32_t column);
    bool SortByColumnDescending(int32_t column);
    // Modes 0 to 11 (4 and above 11 sort nothing and answer false); the
    // mode and direction are recorded first.
    bool SortByMode(int32_t mode, int32_t column);
    bool SortByModeDescending(int32_t mode, int32_t column);
    bool SetSecondColumnNumeric();

    YCriticalSection lock;
    uint8_t shown = 0;
    DXFont* font = nullptr;  // not owned
    int32_t capacity = 0;
    int32_t displayRowCount = 0;
    int32_t rowCount = 0;
    int32_t firstVisibleRow = 0;
    int32_t selectedRow = -1;
    float rowHeight = 0.0f;
    float width = 0.0f;
    // The last sort: its mode (or value type), column and direction.
    int32_t sortMode = 0;
    int32_t sortColumn = 0;
    int32_t descending = 0;
    uint32_t colour = 0xFFFFFFFFu;
    uint8_t selectable = 0;
    uint8_t centred = 0;
    uint8_t keepSelection = 0;
    int32_t columnCount = 0;
    uint32_t drawFlags = 0;
    std::vector<uint8_t> numericColumns;
    uint8_t columnsMode = 0;
    std::vector<float> columnPositions;
    std::vector<uint8_t> centredColumns;
    std::vector<DXSelector*>* rowSelectors = nullptr;  // a window's list, not owned
    float rowPieceSpacing = 0.0f;
    std::vector<DXSwitch*>* rowSwitches = nullptr;     // a window's list, not owned
    std::vector<TextListRow> rows;
    std::vector<TextListEntry> displayRows;

private:
    // Display row i from row first visible row + i (joined columns, values).
    void RefreshDisplayRow(int32_t i);
    void RefreshAllDisplayRows();
    // The next row to write, rotating a full list; its key.
    TextListRow& NextRow(int32_t& key);
    void AfterScroll();
    bool Sort(int32_t mode, int32_t column, bool down);
    int32_t MarkedIndex() const;
    bool DrawRows(uint32_t pass, TextSink& sink, bool cutToWidth);
};
