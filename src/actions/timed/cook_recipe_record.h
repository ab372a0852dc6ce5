// The cook window's recipe (2192 bytes): the numbers of the recipe message
// and its 33 texts, each at most 63 characters.
//
//   0  3 x i32   leading values
//  12 16 x i32   ingredient codes: code k of slot s at int 3 + 4k + s
//  76  i32       trailing value
//  80  64 chars  recipe name
// 144 32 x 64    texts: text j of slot s at 144 + 256j + 64s
#pragma once

#include <cstddef>
#include <cstdint>

struct CookRecipeRecord {
    static constexpr int32_t SlotCount = 4;
    static constexpr int32_t TextsPerSlot = 8;
    static constexpr size_t TextSize = 64;
    // The recipe as it stands in message 84 after the header: these 80
    // bytes, two values not read, then the 33 text lengths (u32: the name's
    // at 88, text j of slot s at 92 + 16j + 4s).
    static constexpr size_t MessageRecordSize = 220;

    int32_t leading[3];
    int32_t codes[4][SlotCount];
    int32_t trailing;
    char name[TextSize];
    char texts[TextsPerSlot][SlotCount][TextSize];

    CookRecipeRecord();

    // Int 1, the sixteen codes and int 36 (the trailing value) to 0.
    void ClearCodes();
    bool HasIngredientCode(int32_t code) const;
    // Code k (A = 0 .. D = 3) of an ingredient slot; 0 for a slot outside 0-3.
    int32_t Code(int32_t k, int32_t slot) const;
    int32_t CodeA(int32_t slot) const { return Code(0, slot); }
    int32_t CodeB(int32_t slot) const { return Code(1, slot); }
    int32_t CodeC(int32_t slot) const { return Code(2, slot); }
    int32_t CodeD(int32_t slot) const { return Code(3, slot); }

    // Copies the numbers of the message record, then the texts from the
    // packed text in order (the name, slot 0's eight texts, slot 1's ...),
    // each keeping its first 63 characters; the rest of a text is consumed
    // and dropped. A record shorter than MessageRecordSize changes nothing
    // and gives false. Without packed text only the numbers are copied.
    // A length that runs past the packed text takes what is left and gives
    // false; every text stays terminated.
    bool Unpack(const uint8_t* record, size_t recordSize, const char* packed, size_t packedSize);
};

static_assert(sizeof(CookRecipeRecord) == 2192, "the cook recipe record is 2192 bytes");
