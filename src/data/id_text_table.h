// The id-text table: texts of interface pieces by id. The interface draws a
// piece's text only when it is found and not empty.
//
// Filled at start-up on the main thread; read from the interface draw pass.
#pragma once

#include <cstdint>

#include "core/text.h"
#include "data/id_table.h"

class IdTextTable {
public:
    // The text of id, appending an empty one when absent. The reference stays
    // valid until the next insertion.
    YTextLong& Insert(int32_t id);
    // True with the text copied into out; false, out unchanged, when absent.
    bool Find(int32_t id, YTextLong& out) const;
    // Inserts ids 1 to 8 and 10 to 259, each with an empty text. Always true.
    bool RegisterIds();

    uint32_t Count() const { return m_texts.Count(); }

private:
    YIdTable<YTextLong> m_texts;
};

// The process's id-text table.
IdTextTable& IdTexts();
