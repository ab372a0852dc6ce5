/*
 * Turns the recipe message's fixed numbers and its packed text into one flat record and answers
 * questions about the ingredient codes. Unpack reads the numbers first, then walks the length
 * table and the packed text together, and TakeText cuts each text to its field. The texts have no
 * separators, so each one's start depends on all lengths before it having been consumed.
 */
#include "actions/timed/cook_recipe_record.h"

#include "core/byte_reader.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace {

constexpr size_t NameLengthAt = 88;
constexpr size_t TextLengthsAt = 92;

// Appends n characters of the packed text to a text, keeping at most 63;
// false when fewer than n remain (what remains is taken).
bool TakeText(ByteReader& packed, uint32_t n, char (&text)[CookRecipeRecord::TextSize])
{
    const size_t available = std::min<size_t>(n, packed.Remaining());
    // All n characters are consumed before the copy, so a cut text doesn't shift the next one: of
    // 70 characters 63 are kept and 70 passed.
    const uint8_t* at = packed.Take(available);
    // Copying goes on from the present terminator; the constructor's zeroes make a fresh record
    // start at 0.
    size_t length = std::strlen(text);
    for (size_t i = 0; at != nullptr && i < available && length < CookRecipeRecord::TextSize - 1; ++i)
        text[length++] = static_cast<char>(at[i]);
    text[length] = '\0';
    return available == n;
}

} // namespace

CookRecipeRecord::CookRecipeRecord() { std::memset(this, 0, sizeof *this); }

void CookRecipeRecord::ClearCodes()
{
    leading[1] = 0;
    std::memset(codes, 0, sizeof codes);
    trailing = 0;
}

bool CookRecipeRecord::HasIngredientCode(int32_t code) const
{
    // An unused code is 0 as well, so asking for 0 finds any empty place.
    for (const auto& row : codes) {
        if (std::find(std::begin(row), std::end(row), code) != std::end(row))
            return true;
    }
    return false;
}

int32_t CookRecipeRecord::Code(int32_t k, int32_t slot) const
{
    if (k < 0 || k > 3 || slot < 0 || slot >= SlotCount)
        return 0;
    return codes[k][slot];
}

bool CookRecipeRecord::Unpack(const uint8_t* record, size_t recordSize, const char* packed, size_t packedSize)
{
    ByteReader in(record, recordSize);
    if (record == nullptr || recordSize < MessageRecordSize)
        return false;
    for (int32_t& v : leading)
        v = in.I32();
    for (auto& row : codes) {
        for (int32_t& v : row)
            v = in.I32();
    }
    trailing = in.I32();
    if (packed == nullptr)
        return in.Ok();

    ByteReader lengths(record + NameLengthAt, MessageRecordSize - NameLengthAt);
    ByteReader text(packed, packedSize);
    bool whole = TakeText(text, lengths.U32(), name);
    for (int32_t s = 0; s < SlotCount; ++s) {
        for (int32_t j = 0; j < TextsPerSlot; ++j) {
            // The length table runs by text and then slot, the packed text by slot and then text,
            // so each length is looked up by offset: text 2 of slot 1 has its length at 92 + 32 +
            // 4 = 128.
            ByteReader at(record + TextLengthsAt + 16 * j + 4 * s, 4);
            // TakeText stands before "&& whole" so that it still runs after an earlier text came
            // up short; the other way round the remaining texts would be skipped.
            whole = TakeText(text, at.U32(), texts[j][s]) && whole;
        }
    }
    return in.Ok() && whole;
}
