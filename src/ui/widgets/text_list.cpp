/*
 * Keeps a fixed store of rows and a smaller set of display entries that copy the rows in view,
 * starting at firstVisibleRow. Added text goes into the row NextRow hands out and is then copied
 * to the entries; scrolling moves the first row and copies again. The mouse works on entries,
 * which carry the marks, while selectedRow remembers the row itself so a mark can follow it.
 * Drawing reads the entries and takes the colour from the rows. Public methods take the list's
 * lock and call each other while holding it, so the lock must allow nested holds by one thread.
 */
#include "ui/widgets/text_list.h"

#include "core/error_reporter.h"
#include "core/math/numeric.h"
#include "render/font/font.h"
#include "ui/widgets/controls.h"
#include "ui/widgets/switch.h"
#include "ui/text/text_input.h"
#include "ui/text/text_sink.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// Lines a console holds before NextRow starts dropping the oldest.
constexpr int32_t ConsoleCapacity = 256;

} // namespace

// Writes the first column only; further columns and the sort values keep what the row held before.
void TextListRow::SetText(const char* text, int32_t colour, int32_t v, int32_t v2, int32_t v3, int32_t rowKey)
{
    if (!columns.empty())
        columns[0] = text;
    colourIndex = colour;
    value = v;
    value2 = v2;
    value3 = v3;
    key = rowKey;
}

void TextListRow::SetColumns(const char* const* texts, int32_t count, int32_t colour, int32_t v, int32_t v2,
                             int32_t v3, int32_t rowKey, const int32_t* sorts)
{
    // Surplus texts are ignored, and columns beyond count keep their old text.
    const int32_t n = std::min(count, static_cast<int32_t>(columns.size()));
    for (int32_t c = 0; c < n; ++c)
        columns[static_cast<size_t>(c)] = texts != nullptr ? texts[c] : nullptr;
    colourIndex = colour;
    value = v;
    value2 = v2;
    value3 = v3;
    key = rowKey;
    // A given array must hold TextListSortValueCount numbers; null leaves the row's sort values as
    // they were.
    if (sorts != nullptr)
        std::copy(sorts, sorts + TextListSortValueCount, sortValues);
}

bool TextListRow::CopyFrom(const TextListRow& other)
{
    // Rows of a different shape are refused before anything is written, so the target is either a
    // full copy or unchanged.
    if (other.columnCount != columnCount || other.columns.size() != columns.size())
        return false;
    columns = other.columns;
    key = other.key;
    colourIndex = other.colourIndex;
    value = other.value;
    value2 = other.value2;
    value3 = other.value3;
    std::copy(other.sortValues, other.sortValues + TextListSortValueCount, sortValues);
    return true;
}

// Joins with '^' between columns, and an empty column keeps its place: "a", "" and "c" give
// "a^^c". The separator is added only while there is room for it.
void TextListRow::JoinColumns(YTextLong& out) const
{
    out = "";
    for (size_t c = 0; c < columns.size(); ++c) {
        if (c > 0 && out.Length() < YTextLong::Capacity - 1)
            out.AppendChar('^');
        out.Append(columns[c].c_str());
    }
}

bool TextListRow::GetColumnText(int32_t column, YTextLong& out) const
{
    // On false the output keeps its old text, which GetSelectedText relies on for its fallback.
    if (column < 0 || column >= static_cast<int32_t>(columns.size()))
        return false;
    out = columns[static_cast<size_t>(column)];
    return true;
}

int32_t TextListEntry::CharacterAt(const MouseState& mouse, const DXRect& area) const
{
    if (font == nullptr)
        return 0;
    const bool centre = centred != 0;
    // Centred text is measured from the middle of the area, other text from its left edge.
    const float originX = centre ? (area.left + area.right) * 0.5f : area.left;
    return font->GetCharAtPoint(text.c_str(), static_cast<float>(mouse.x), static_cast<float>(mouse.y), originX,
                                area.top, false, centre);
}

// The anchor stays where the press began, and the range is ordered for either direction: anchor 5
// and position 2 select 2 to 5.
void TextListEntry::SelectTo(int32_t position)
{
    cursor = position;
    selectionStart = std::min(anchor, cursor);
    selectionEnd = std::max(anchor, cursor);
}

// Leaves focused alone; Clear resets that separately.
void TextListEntry::ClearMarks()
{
    cursor = 0;
    anchor = 0;
    selectionStart = 0;
    selectionEnd = 0;
    mouseState = 0;
    marked = 0;
}

// Answers 2 while the entry is being pressed or selected in, 1 when hovered and 0 when it has
// nothing to report. HandleInput marks the row on 2 and goes on to the next entry on 0.
int32_t TextListEntry::HandleMouse(const MouseState& mouse)
{
    DXRect area = rect;
    if (centred != 0) {
        // Centred text is drawn around rect.left, so the hit area moves left by half its width:
        // 100 to 300 becomes 0 to 200, whose middle is 100 again.
        const float half = (area.right - area.left) * 0.5f;
        area.left -= half;
        area.right -= half;
    }
    if (!area.Contains(static_cast<float>(mouse.x), static_cast<float>(mouse.y))) {
        // A selection begun inside goes on following the mouse outside until the release, whose
        // answer is already 0.
        if (mouseState == 2) {
            SelectTo(CharacterAt(mouse, area));
            if (mouse.left == MouseReleased)
                mouseState = 0;
        } else {
            anchor = 0;
            mouseState = 0;
        }
        return mouseState;
    }
    // Without row highlighting the first press only gives focus; it sets no cursor and starts no
    // selection.
    if (focused == 0 && highlight == 0) {
        if (mouse.left == MousePressed) {
            focused = 1;
            return 2;
        }
        return mouseState;
    }
    // Highlighted rows react to the press itself, once per click. Text entries react to the held
    // button, so the selection can grow with each call.
    const int32_t pressState = highlight != 0 ? MousePressed : MouseHeld;
    if (mouse.left == pressState) {
        const int32_t at = CharacterAt(mouse, area);
        // Only the first call of a press sets the anchor; later ones move the cursor end.
        if (mouseState != 2) {
            anchor = at;
            selectionStart = at;
            selectionEnd = at;
        }
        mouseState = 2;
        SelectTo(at);
        return 2;
    }
    // The call that ends a press still takes the last mouse position before falling back to
    // hovered.
    if (mouseState == 2)
        SelectTo(CharacterAt(mouse, area));
    mouseState = 1;
    return 1;
}

bool DXTextList::Init(int32_t rowCapacity, int32_t shownRows, int32_t columns, float x, float y, float listWidth,
                      float rowStep, DXFont* listFont, uint32_t textColour, bool highlightRows, bool centredRows,
                      bool selectableRows)
{
    if (listFont == nullptr)
        return false;
    YScopedLock hold(lock);
    font = listFont;
    capacity = std::max(rowCapacity, 0);
    // No more entries than rows, and none for a negative number, so the entry loops stay within
    // both arrays.
    displayRowCount = std::max(std::min(shownRows, capacity), 0);
    // At least one column, so columns[0] exists in every row made here.
    columnCount = std::max(columns, 1);
    width = listWidth;
    rowHeight = rowStep;
    colour = textColour;
    centred = centredRows ? 1 : 0;
    selectable = selectableRows ? 1 : 0;
    shown = 1;
    rowCount = 0;
    firstVisibleRow = 0;
    selectedRow = -1;
    sortMode = 0;
    descending = 0;
    numericColumns.assign(static_cast<size_t>(columnCount), 0);
    // All rows are made up front and blank; later code may therefore index up to capacity, not
    // just up to rowCount.
    rows.assign(static_cast<size_t>(capacity), TextListRow());
    for (TextListRow& row : rows) {
        row.columnCount = columnCount;
        row.columns.assign(static_cast<size_t>(columnCount), YTextLong());
    }
    displayRows.assign(static_cast<size_t>(displayRowCount), TextListEntry());
    for (TextListEntry& entry : displayRows) {
        entry.font = font;
        entry.colour = colour;
        entry.highlight = highlightRows ? 1 : 0;
        entry.centred = centred;
    }
    // Comes last because it needs the entries, the width and the row height.
    SetPosition(x, y);
    return true;
}

bool DXTextList::InitConsole(float x, float y, float listWidth, float height, DXFont* listFont)
{
    if (listFont == nullptr)
        return false;
    const float size = static_cast<float>(listFont->size);
    // A font size of 12 gives a step of 2 + 12 = 14, so a height of 100 fits 7 lines. A step of 0
    // would divide by zero below and shows no lines instead.
    const float step = std::floor(size * 0.2f) + size;
    const int32_t fit = step > 0.0f ? static_cast<int32_t>(std::floor(height / step)) : 0;
    return Init(ConsoleCapacity, fit, 1, x, y, listWidth, step, listFont, 0xFFFFFFFFu, false, false, false);
}

void DXTextList::SetPosition(float x, float y)
{
    YScopedLock hold(lock);
    for (size_t i = 0; i < displayRows.size(); ++i) {
        const float top = y + static_cast<float>(i) * rowHeight;
        displayRows[i].rect = MakeRect(top, x, top + rowHeight, x + width);
    }
}

void DXTextList::Move(float dx, float dy)
{
    YScopedLock hold(lock);
    for (TextListEntry& entry : displayRows)
        entry.rect.Offset(dx, dy);
}

// Copies one row into its display entry, all columns joined. Past the capacity only the text is
// blanked. Marks and rowIndex are not touched here; AfterScroll handles them.
void DXTextList::RefreshDisplayRow(int32_t i)
{
    TextListEntry& entry = displayRows[static_cast<size_t>(i)];
    const int32_t row = firstVisibleRow + i;
    if (row < 0 || row >= capacity) {
        entry.text = "";
        return;
    }
    const TextListRow& source = rows[static_cast<size_t>(row)];
    source.JoinColumns(entry.text);
    entry.value = source.value;
    entry.value2 = source.value2;
    entry.value3 = source.value3;
}

void DXTextList::RefreshAllDisplayRows()
{
    for (int32_t i = 0; i < displayRowCount; ++i)
        RefreshDisplayRow(i);
}

void DXTextList::RefreshVisibleRows() { RefreshAllDisplayRows(); }

// Hands out the row for new data and sets key to its index. The caller holds the lock, has checked
// that capacity is above 0, and fills the row. Until the list is full, rows are used in order;
// after that the oldest is lost.
TextListRow& DXTextList::NextRow(int32_t& key)
{
    if (rowCount >= capacity) {
        // Each row takes over its successor, keys included: A B C in three rows becomes B C, and
        // the last row is reused. The view keeps its index, so its contents move up by one.
        for (int32_t i = 0; i + 1 < capacity; ++i)
            rows[static_cast<size_t>(i)].CopyFrom(rows[static_cast<size_t>(i + 1)]);
        key = capacity - 1;
        return rows[static_cast<size_t>(capacity - 1)];
    }
    key = rowCount;
    TextListRow& row = rows[static_cast<size_t>(rowCount)];
    ++rowCount;
    // Moves the view on by one row for each row added beyond those shown: with 10 shown, the 11th
    // row makes the first visible row 1.
    if (rowCount > displayRowCount)
        ++firstVisibleRow;
    return row;
}

void DXTextList::AddLine(const char* text, int32_t colourIndex, int32_t v, int32_t v2, int32_t v3)
{
    YScopedLock hold(lock);
    if (capacity <= 0)
        return;
    int32_t key = 0;
    // The key argument is read after NextRow has set it; this order is guaranteed from C++17 on.
    NextRow(key).SetText(text, colourIndex, v, v2, v3, key);
    for (int32_t i = 0; i < displayRowCount; ++i) {
        TextListEntry& entry = displayRows[static_cast<size_t>(i)];
        // The index is held at the last row so the values can be read even for an entry past the
        // end, whose text is blank.
        const TextListRow& source = rows[static_cast<size_t>(std::min(firstVisibleRow + i, capacity - 1))];
        entry.text = firstVisibleRow + i < capacity ? source.columns[0].c_str() : "";
        entry.value = source.value;
        entry.value2 = source.value2;
        entry.value3 = source.value3;
    }
}

// Unlike AddLine, the display shows all columns joined, as the refresh builds them.
void DXTextList::AddRow(const char* const* texts, int32_t count, int32_t colourIndex, int32_t v, int32_t v2,
                        int32_t v3, const int32_t* sorts)
{
    YScopedLock hold(lock);
    if (capacity <= 0)
        return;
    int32_t key = 0;
    NextRow(key).SetColumns(texts, count, colourIndex, v, v2, v3, key, sorts);
    RefreshAllDisplayRows();
}

void DXTextList::AddWrappedText(const char* text, int32_t colourIndex)
{
    // Held over the whole text, so lines added by another thread cannot fall in between.
    YScopedLock hold(lock);
    const char* rest = text != nullptr ? text : "";
    if (font == nullptr) {
        AddLine(rest, colourIndex, 0, 0, 0);
        return;
    }
    char line[YTextLong::Capacity];
    int32_t length = static_cast<int32_t>(std::strlen(rest));
    int32_t left = font->GetRemainingAfterFirstLine(rest, length, width);
    // Stops when the rest fits or when the font reports no progress, so the length shrinks on each
    // turn. With 25 characters and 15 remaining, the first 10 become a line and the next turn
    // starts with 15.
    while (left > 0 && left < length) {
        // A line too long for the buffer is cut, yet rest still moves past the whole line below.
        const int32_t taken = std::min(length - left, YTextLong::Capacity - 1);
        std::memcpy(line, rest, static_cast<size_t>(taken));
        line[taken] = '\0';
        AddLine(line, colourIndex, 0, 0, 0);
        rest += length - left;
        length = left;
        left = font->GetRemainingAfterFirstLine(rest, length, width);
    }
    AddLine(rest, colourIndex, 0, 0, 0);
}

// Adds one line per piece between newlines. "a\nb" gives two lines, a closing newline gives an
// empty last one, and null or empty text adds a single empty line. Longer pieces are cut to what a
// YTextLong holds.
void DXTextList::AddMultilineText(const char* text)
{
    YScopedLock hold(lock);
    const char* rest = text != nullptr ? text : "";
    char line[YTextLong::Capacity];
    for (;;) {
        const char* end = std::strchr(rest, '\n');
        const size_t length = end != nullptr ? static_cast<size_t>(end - rest) : std::strlen(rest);
        const size_t taken = std::min(length, static_cast<size_t>(YTextLong::Capacity - 1));
        std::memcpy(line, rest, taken);
        line[taken] = '\0';
        AddLine(line, 0, 0, 0, 0);
        if (end == nullptr)
            break;
        rest = end + 1;
    }
}

bool DXTextList::SetRowText(const char* text, int32_t row)
{
    YScopedLock hold(lock);
    // Any row up to the capacity may be written, filled or not; rowCount does not change.
    if (row < 0 || row >= capacity) {
        char message[128];
        std::snprintf(message, sizeof message, "Text list row %d outside its %d rows", row, capacity);
        LogText(message);
        return false;
    }
    rows[static_cast<size_t>(row)].columns[0] = text;
    // Rows in view have a copy in a display entry, which must change along with them.
    if (row >= firstVisibleRow && row < firstVisibleRow + displayRowCount)
        displayRows[static_cast<size_t>(row - firstVisibleRow)].text = text;
    return true;
}

// Empties texts and counters but keeps the storage and its sizes, so the list can be filled again
// without another Init.
void DXTextList::Clear()
{
    YScopedLock hold(lock);
    for (TextListRow& row : rows) {
        for (YTextLong& column : row.columns)
            column = "";
    }
    for (TextListEntry& entry : displayRows) {
        entry.text = "";
        entry.focused = 0;
        entry.ClearMarks();
    }
    rowCount = 0;
    firstVisibleRow = 0;
    selectedRow = -1;
}

// The selected row is kept, so a later scroll can put its mark back.
void DXTextList::Hide()
{
    shown = 0;
    for (TextListEntry& entry : displayRows)
        entry.ClearMarks();
}

void DXTextList::ClearMarks()
{
    YScopedLock hold(lock);
    for (TextListEntry& entry : displayRows)
        entry.ClearMarks();
    selectedRow = -1;
}

int32_t DXTextList::GetSelectedIndex()
{
    YScopedLock hold(lock);
    // A click on an empty entry can set selectedRow beyond the filled rows, so the range is
    // checked on reading; such a selection answers -1.
    return selectedRow >= 0 && selectedRow < rowCount ? selectedRow : -1;
}

int32_t DXTextList::GetSelectedKey()
{
    YScopedLock hold(lock);
    return selectedRow >= 0 && selectedRow < rowCount ? rows[static_cast<size_t>(selectedRow)].key : -1;
}

int32_t DXTextList::GetSelectedValue()
{
    YScopedLock hold(lock);
    return selectedRow >= 0 && selectedRow < rowCount ? rows[static_cast<size_t>(selectedRow)].value : -1;
}

// Gives the position among the display entries, not the row; callers add firstVisibleRow for that
// and already hold the lock.
int32_t DXTextList::MarkedIndex() const
{
    for (size_t i = 0; i < displayRows.size(); ++i) {
        if (displayRows[i].marked != 0)
            return static_cast<int32_t>(i);
    }
    return -1;
}

// The buffer must hold YTextLong::Capacity bytes, since the full block is copied whatever the
// text's length. Answers the row. With nothing marked it answers the first row below the view and
// with a bad column 0, both without writing the buffer.
int32_t DXTextList::GetSelectedText(char* buffer, int32_t column)
{
    YScopedLock hold(lock);
    if (column < 0 || column >= columnCount)
        return 0;
    const int32_t i = MarkedIndex();
    if (i < 0)
        return firstVisibleRow + displayRowCount;
    const int32_t row = firstVisibleRow + i;
    YTextLong text = displayRows[static_cast<size_t>(i)].text;
    // The display text holds all columns joined, so a single column has to come from the row
    // itself.
    if (columnCount > 1 && row >= 0 && row < capacity)
        rows[static_cast<size_t>(row)].GetColumnText(column, text);
    std::memcpy(buffer, text.c_str(), YTextLong::Capacity);
    return row;
}

// Goes by the mark on screen, so a selected row scrolled out of view gives -1 here while
// GetSelectedIndex still names it.
int32_t DXTextList::GetMarkedRow()
{
    YScopedLock hold(lock);
    const int32_t i = MarkedIndex();
    return i < 0 ? -1 : firstVisibleRow + i;
}

int32_t DXTextList::GetMarkedValue()
{
    YScopedLock hold(lock);
    const int32_t i = MarkedIndex();
    return i < 0 ? -1 : displayRows[static_cast<size_t>(i)].value;
}

int32_t DXTextList::GetMarkedValue2()
{
    YScopedLock hold(lock);
    const int32_t i = MarkedIndex();
    return i < 0 ? -1 : displayRows[static_cast<size_t>(i)].value2;
}

int32_t DXTextList::GetMarkedValue3()
{
    YScopedLock hold(lock);
    const int32_t i = MarkedIndex();
    return i < 0 ? -1 : displayRows[static_cast<size_t>(i)].value3;
}

// Selects the first row with the value, and marks all entries in view that carry it. Without a
// match the old selectedRow stays. The view does not scroll to the row.
void DXTextList::SelectByValue(int32_t v)
{
    YScopedLock hold(lock);
    for (int32_t row = 0; row < rowCount; ++row) {
        if (rows[static_cast<size_t>(row)].value == v) {
            selectedRow = row;
            break;
        }
    }
    for (TextListEntry& entry : displayRows)
        entry.marked = entry.value == v ? 1 : 0;
}

void DXTextList::SelectByKey(int32_t key)
{
    YScopedLock hold(lock);
    // Dropped first, so an unknown key leaves nothing selected, unlike SelectByValue.
    selectedRow = -1;
    for (int32_t row = 0; row < rowCount; ++row) {
        if (rows[static_cast<size_t>(row)].key == key) {
            selectedRow = row;
            break;
        }
    }
    for (TextListEntry& entry : displayRows)
        entry.marked = selectedRow >= 0 && entry.rowIndex == selectedRow ? 1 : 0;
}

int32_t DXTextList::HandleInput(const MouseState& mouse)
{
    if (shown == 0 || selectable == 0)
        return 0;
    YScopedLock hold(lock);
    for (size_t i = 0; i < displayRows.size(); ++i) {
        const int32_t answer = displayRows[i].HandleMouse(mouse);
        // The first entry with an answer ends the loop; those after it do not see the mouse in
        // this call.
        if (answer == 0)
            continue;
        if (answer == 2) {
            displayRows[i].marked = 1;
            selectedRow = firstVisibleRow + static_cast<int32_t>(i);
            // Keeps a single mark in the view: the other entries lose mark, cursor and selection.
            for (size_t other = 0; other < displayRows.size(); ++other) {
                if (other != i)
                    displayRows[other].ClearMarks();
            }
        }
        return answer;
    }
    return 0;
}

void DXTextList::ResetMouseStates()
{
    YScopedLock hold(lock);
    for (TextListEntry& entry : displayRows)
        entry.mouseState = 0;
}

// Copies the rows for the new firstVisibleRow and carries the mark over. The entries stay in place
// while rows pass through them, so the cursor and selection are saved from the marked entry, wiped
// everywhere, then given to the entry that now shows the selected row.
void DXTextList::AfterScroll()
{
    const int32_t marked = MarkedIndex();
    int32_t cursor = 0;
    int32_t anchor = 0;
    int32_t start = 0;
    int32_t end = 0;
    if (marked >= 0) {
        const TextListEntry& entry = displayRows[static_cast<size_t>(marked)];
        cursor = entry.cursor;
        anchor = entry.anchor;
        start = entry.selectionStart;
        end = entry.selectionEnd;
    }
    for (int32_t i = 0; i < displayRowCount; ++i) {
        RefreshDisplayRow(i);
        TextListEntry& entry = displayRows[static_cast<size_t>(i)];
        entry.rowIndex = firstVisibleRow + i;
        entry.marked = 0;
        entry.cursor = 0;
        entry.selectionStart = 0;
        entry.selectionEnd = 0;
    }
    // With row 6 selected, a scroll from first row 4 to 5 moves the mark from entry 2 to entry 1.
    // A row that left the view gets its mark back on return, but with the cursor at 0.
    const int32_t shownAt = selectedRow - firstVisibleRow;
    if (selectedRow >= 0 && shownAt >= 0 && shownAt < displayRowCount) {
        TextListEntry& entry = displayRows[static_cast<size_t>(shownAt)];
        entry.marked = 1;
        entry.cursor = cursor;
        entry.anchor = anchor;
        entry.selectionStart = start;
        entry.selectionEnd = end;
    }
    LayoutRowPieces();
}

bool DXTextList::ScrollUp()
{
    YScopedLock hold(lock);
    // At the top nothing is copied again, and false tells a caller's loop to stop.
    if (firstVisibleRow - 1 < 0) {
        firstVisibleRow = 0;
        return false;
    }
    --firstVisibleRow;
    AfterScroll();
    return true;
}

bool DXTextList::ScrollDown()
{
    YScopedLock hold(lock);
    // The last page starts at rowCount - displayRowCount: 20 rows with 10 shown stop at 10. When
    // fewer rows exist than are shown the limit is negative and nothing scrolls.
    if (firstVisibleRow >= rowCount - displayRowCount)
        return false;
    ++firstVisibleRow;
    AfterScroll();
    return true;
}

// Places the selectors and switches that stand beside the rows; the piece at index i belongs to
// row i, not to display entry i. Null pieces are skipped.
void DXTextList::LayoutRowPieces()
{
    if (displayRows.empty())
        return;
    const float top = displayRows[0].rect.top;
    auto place = [&](DXOverlay& piece, int32_t i, float step, uint8_t& hidden) {
        if (i >= firstVisibleRow) {
            // With top 100, first row 3 and step 20, the piece of row 5 lands at 140. Pieces of
            // rows above the view keep their position and are only hidden.
            const float y = top + static_cast<float>(i - firstVisibleRow) * step;
            const float height = piece.drawRect.bottom - piece.drawRect.top;
            piece.SetPosition(y, piece.drawRect.left, y + height, piece.drawRect.right);
        }
        // The capacity test must come before the row is read, as there may be more pieces than
        // rows. A row value of -1 hides its piece.
        const bool inView = i >= firstVisibleRow && i < firstVisibleRow + displayRowCount && i < capacity &&
                            rows[static_cast<size_t>(i)].value != -1;
        piece.visible = inView ? 1 : 0;
        // Hidden pieces are disabled as well, so a switch out of view ignores the mouse. Each
        // layout overwrites the flag.
        hidden = inView ? 0 : 1;
    };
    if (rowSelectors != nullptr) {
        for (size_t i = 0; i < rowSelectors->size(); ++i) {
            DXSelector* piece = (*rowSelectors)[i];
            if (piece == nullptr)
                continue;
            // Selectors are spaced by their height plus rowPieceSpacing; the switches below stack
            // without a gap.
            const float step = piece->hitRect.bottom - piece->hitRect.top + rowPieceSpacing;
            place(*piece, static_cast<int32_t>(i), step, piece->disabled);
        }
    }
    if (rowSwitches != nullptr) {
        for (size_t i = 0; i < rowSwitches->size(); ++i) {
            DXSwitch* piece = (*rowSwitches)[i];
            if (piece == nullptr)
                continue;
            place(*piece, static_cast<int32_t>(i), piece->hitRect.bottom - piece->hitRect.top, piece->disabled);
        }
    }
}

bool DXTextList::Draw(uint32_t pass)
{
    if (font == nullptr)
        return false;
    FontTextSink sink(*font);
    return Draw(pass, sink);
}

bool DXTextList::Draw(uint32_t pass, TextSink& sink)
{
    if (font == nullptr || shown == 0)
        return false;
    // In columns mode the text is not cut, since its columns spread by columnPositions.
    if (columnsMode != 0)
        return DrawColumns(pass, sink);
    return DrawRows(pass, sink, true);
}

bool DXTextList::DrawColumns(uint32_t pass, TextSink& sink)
{
    // Repeated from Draw because this method can also be called directly.
    if (font == nullptr || shown == 0)
        return false;
    return DrawRows(pass, sink, false);
}

// Draws the filled entries from the top, working on a copy of each text so that the cut and the
// cursor mark do not reach the stored one.
bool DXTextList::DrawRows(uint32_t pass, TextSink& sink, bool cutToWidth)
{
    YScopedLock hold(lock);
    for (int32_t i = 0; i < displayRowCount && i < rowCount; ++i) {
        const TextListEntry& entry = displayRows[static_cast<size_t>(i)];
        YTextLong shownText = entry.text;
        if (cutToWidth) {
            const int32_t length = shownText.Length();
            const int32_t left = font->GetCharAtX(shownText.c_str(), length, width);
            // The font answers how many characters lie past the width: 30 characters with 8 left
            // over end at 22.
            if (left > 0)
                shownText.Buffer()[length - left] = '\0';
        }
        if (centred != 0)
            drawFlags = 1;
        uint32_t textColour = colour;
        const int32_t row = firstVisibleRow + i;
        // The row's own colour replaces the list's; index 0 means none is set.
        if (row >= 0 && row < capacity && rows[static_cast<size_t>(row)].colourIndex != 0)
            textColour = ColourFromIndex(rows[static_cast<size_t>(row)].colourIndex);
        // A marked entry either takes the marked colour over any row colour, or shows its cursor
        // in the text.
        if (entry.marked != 0) {
            if (entry.highlight != 0)
                textColour = TextListMarkedColour;
            else
                InsertCursorMark(shownText, std::min(entry.cursor, shownText.Length()));
        }
        sink.DrawColumnLine(entry.rect.left, entry.rect.top, textColour, shownText.c_str(), pass, drawFlags,
                            entry.selectionStart, entry.selectionEnd, &columnPositions,
                            cutToWidth ? &centredColumns : nullptr);
    }
    return true;
}
