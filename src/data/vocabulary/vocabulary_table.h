// Code-to-text tables of the game-data vocabularies. Private to this folder.
#pragma once

#include "core/text.h"

#include <cstddef>
#include <cstdint>

struct CodeText {
    int32_t code;
    const char* text;
};

// The first row with code, or null.
template <size_t N>
const CodeText* FindCodeText(const CodeText (&table)[N], int32_t code)
{
    for (const CodeText& row : table) {
        if (row.code == code) {
            return &row;
        }
    }
    return nullptr;
}

// Writes the text of code and gives true; false, text unchanged, when the
// table has no such code.
template <size_t N, typename Text>
bool WriteCodeText(const CodeText (&table)[N], int32_t code, Text& text)
{
    const CodeText* row = FindCodeText(table, code);
    if (row == nullptr) {
        return false;
    }
    text = row->text;
    return true;
}
