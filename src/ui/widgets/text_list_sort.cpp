// Sorting a text list's filled rows by a column, the value or a sort key.
// Only the first key follows the direction; ties compare ascending.
#include "ui/widgets/text_list.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace {

// Texts that agree, case aside, in their first 128 bytes compare as equal, whatever follows.
constexpr size_t TextKeyLength = 128;

enum class Key { None, ColumnText, ColumnNumber, Value, Value2, Value3, Sort0 };

// Sort modes: the keys in order (Sort0 + k stands for sort value k).
struct ModeKeys {
    int32_t first;  // a Key, or Sort0 + k
    int32_t second;
    int32_t third;
};

int32_t CompareText(const TextListRow& a, const TextListRow& b, int32_t column)
{
    // The column is not checked here, so callers must pass one that both rows hold.
    const char* x = a.columns[static_cast<size_t>(column)].c_str();
    const char* y = b.columns[static_cast<size_t>(column)].c_str();
    for (size_t i = 0; i < TextKeyLength; ++i) {
        // The cast keeps bytes above 127 non-negative, since tolower is undefined for other
        // negative values than EOF.
        const int cx = std::tolower(static_cast<unsigned char>(x[i]));
        const int cy = std::tolower(static_cast<unsigned char>(y[i]));
        if (cx != cy)
            return cx < cy ? -1 : 1;
        // Both texts end here. A shorter text has already lost to the longer one above, its 0
        // being the smaller value: "ab" comes before "abc".
        if (cx == 0)
            return 0;
    }
    return 0;
}

// Blanks skipped, an optional sign, digits up to the first other character;
// no digits reads as 0. Kept within 32 bits.
int64_t ReadNumber(const char* text)
{
    while (*text == ' ' || *text == '\t')
        ++text;
    bool negative = false;
    if (*text == '-' || *text == '+')
        negative = *text++ == '-';
    int64_t n = 0;
    while (*text >= '0' && *text <= '9') {
        // Capping at each digit keeps n * 10 from overflowing on long digit strings. The cap is
        // 2147483648, one above INT32_MAX, so that "-2147483648" still reads exactly.
        n = std::min<int64_t>(n * 10 + (*text - '0'), INT32_MAX + int64_t{1});
        ++text;
    }
    return negative ? -n : n;
}

int32_t CompareKey(const TextListRow& a, const TextListRow& b, int32_t key, int32_t column)
{
    auto three = [](int64_t x, int64_t y) { return x < y ? -1 : x > y ? 1 : 0; };
    // Keys above Sort0 have no enumerator, so they are folded into the Sort0 case, which recovers
    // the index from the unfolded key. Mode 7 gives Sort0 + 2, hence sortValues[2].
    switch (static_cast<Key>(std::min(key, static_cast<int32_t>(Key::Sort0)))) {
    case Key::None: return 0;
    case Key::ColumnText: return CompareText(a, b, column);
    case Key::ColumnNumber:
        return three(ReadNumber(a.columns[static_cast<size_t>(column)].c_str()),
                     ReadNumber(b.columns[static_cast<size_t>(column)].c_str()));
    case Key::Value: return three(a.value, b.value);
    case Key::Value2: return three(a.value2, b.value2);
    case Key::Value3: return three(a.value3, b.value3);
    case Key::Sort0: {
        const int32_t k = key - static_cast<int32_t>(Key::Sort0);
        return three(a.sortValues[k], b.sortValues[k]);
    }
    }
    return 0;
}

constexpr int32_t K(Key key) { return static_cast<int32_t>(key); }

} // namespace

// Picks up to three keys, reorders the filled rows and refreshes the display rows. The caller must
// hold the lock, and for a negative mode must have checked the column.
bool DXTextList::Sort(int32_t mode, int32_t column, bool down)
{
    // mode < 0: by column (column text or number), 1 by value; else the table.
    ModeKeys keys{K(Key::None), K(Key::None), K(Key::None)};
    int32_t keyColumn = column;
    if (mode < 0) {
        const bool numeric = column < static_cast<int32_t>(numericColumns.size()) &&
                             numericColumns[static_cast<size_t>(column)] != 0;
        // Only this path looks at numericColumns; mode 0 compares the same column as text, putting
        // "10" before "9".
        keys.first = numeric ? K(Key::ColumnNumber) : K(Key::ColumnText);
    } else if (mode == 0) {
        if (column < 0 || column >= columnCount)
            return false;
        keys.first = K(Key::ColumnText);
    } else if (mode == 1) {
        keys.first = K(Key::Value);
    } else if (mode == 2) {
        keys = {K(Key::Value2), K(Key::ColumnText), K(Key::None)};
        keyColumn = 0;
    } else if (mode == 3) {
        keys = {K(Key::Value3), K(Key::Value2), K(Key::ColumnText)};
        keyColumn = 0;
    } else if (mode >= 5 && mode <= 11) {
        keys = {K(Key::Sort0) + (mode - 5), K(Key::Value2), K(Key::ColumnText)};
        keyColumn = 0;
    } else {
        return false;
    }
    const auto first = rows.begin();
    // Rows past rowCount are unfilled and stay in place. std::sort is not stable, so rows equal on
    // all keys may end in any order.
    std::sort(first, first + rowCount, [&](const TextListRow& a, const TextListRow& b) {
        int32_t c = CompareKey(a, b, keys.first, keyColumn);
        // Negated before the tie-breakers: mode 2 descending turns (5, "b"), (3, "c"), (5, "a")
        // into (5, "a"), (5, "b"), (3, "c").
        if (down)
            c = -c;
        if (c == 0)
            c = CompareKey(a, b, keys.second, 0);
        if (c == 0)
            c = CompareKey(a, b, keys.third, 0);
        return c < 0;
    });
    RefreshVisibleRows();
    return true;
}

// With three columns, 0 to 2 sort by that column, 3 sorts by value and 4 is refused with the
// recorded sort unchanged.
bool DXTextList::SortByColumn(int32_t column)
{
    YScopedLock hold(lock);
    if (column < 0 || column > columnCount)
        return false;
    sortMode = column == columnCount ? 1 : 0;
    sortColumn = column;
    descending = 0;
    return Sort(column == columnCount ? 1 : -1, column, false);
}

bool DXTextList::SortByColumnDescending(int32_t column)
{
    YScopedLock hold(lock);
    if (column < 0 || column > columnCount)
        return false;
    sortMode = column == columnCount ? 1 : 0;
    sortColumn = column;
    descending = 1;
    return Sort(column == columnCount ? 1 : -1, column, true);
}

bool DXTextList::SortByMode(int32_t mode, int32_t column)
{
    YScopedLock hold(lock);
    sortMode = mode;
    sortColumn = column;
    descending = 0;
    // Negative modes stop here, because Sort would take them as its by-column form, which does not
    // check the column. A refused mode stays recorded.
    return mode >= 0 && Sort(mode, column, false);
}

bool DXTextList::SortByModeDescending(int32_t mode, int32_t column)
{
    YScopedLock hold(lock);
    sortMode = mode;
    sortColumn = column;
    descending = 1;
    return mode >= 0 && Sort(mode, column, true);
}

bool DXTextList::SetSecondColumnNumeric()
{
    YScopedLock hold(lock);
    if (columnCount < 2)
        return false;
    // Rows keep their order until the next sort by column 1, which then compares numbers.
    numericColumns[1] = 1;
    return true;
}
