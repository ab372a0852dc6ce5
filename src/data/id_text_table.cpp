/*
 * Keeps one text per id in a bucketed table: registration creates the empty texts, Insert hands
 * out a reference to fill, and Find copies a text out.
 */
#include "data/id_text_table.h"

YTextLong& IdTextTable::Insert(int32_t id) { return m_texts.FindOrInsert(id); }

bool IdTextTable::Find(int32_t id, YTextLong& out) const
{
    const YTextLong* text = m_texts.Find(id);
    if (text == nullptr) {
        return false;
    }
    out = *text;
    return true;
}

bool IdTextTable::RegisterIds()
{
    struct IdRange {
        int32_t first;
        int32_t last;
    };
    // Id 9 is left out: 8 + 250 = 258 ids.
    constexpr IdRange Registered[] = {{1, 8}, {10, 259}};
    for (const IdRange& range : Registered) {
        for (int32_t id = range.first; id <= range.last; ++id) {
            Insert(id);
        }
    }
    return true;
}

IdTextTable& IdTexts()
{
    static IdTextTable table;
    return table;
}
