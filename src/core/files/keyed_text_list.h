// ".mess" text tables: lines of a decimal key, a tab and a text, loaded from a
// pack and looked up by key.
//
// "/" at the start of a line makes it a comment; "^" in a text is a line
// break; a line without a tab joins the key of the last line that had one
// (0 before any); the first empty line ends the table.
#pragma once

#include <cstdint>
#include <vector>

#include "core/text.h"

class YFileReader;

struct YKeyedText {
    int32_t key = 0;
    YTextLong text;
};

class YKeyedTextList {
public:
    // Appends the entries of fileName from the pack packName. A missing
    // table reports "Could not load: " + fileName and gives false.
    bool Load(const char* packName, const char* fileName);
    // Appends the entries of a table already in memory.
    void Read(YFileReader& file);
    // The first text stored under key, or the empty text.
    YTextLong Find(int32_t key) const;
    // Grows by half its size, at least by one.
    void PushBack(const YKeyedText& entry);

    int32_t Count() const { return static_cast<int32_t>(m_entries.size()); }
    const YKeyedText& At(int32_t index) const { return m_entries[static_cast<size_t>(index)]; }

private:
    std::vector<YKeyedText> m_entries;  // file order
};
