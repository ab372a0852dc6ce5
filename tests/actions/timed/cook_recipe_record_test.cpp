// The cook recipe record: its layout, the codes, and Unpack over a message
// record spelled out by offset, with texts too long and lengths that run
// past what was received.
#include "actions/timed/cook_recipe_record.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

namespace {

void PutU32(std::vector<uint8_t>& bytes, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// The 220-byte message record: three values 1, 2, 3; codes 100 + k x 4 +
// slot at int 3 + 4k + slot; the trailing value 9; the name length at 88
// and text j of slot s at 92 + 16j + 4s.
std::vector<uint8_t> MessageRecord(uint32_t nameLength, uint32_t textLength)
{
    std::vector<uint8_t> bytes(CookRecipeRecord::MessageRecordSize, 0xEE);
    for (int i = 0; i < 3; ++i)
        PutU32(bytes, 4 * i, static_cast<uint32_t>(i + 1));
    for (int k = 0; k < 4; ++k) {
        for (int s = 0; s < 4; ++s)
            PutU32(bytes, 4 * (3 + 4 * k + s), static_cast<uint32_t>(100 + 4 * k + s));
    }
    PutU32(bytes, 76, 9);
    PutU32(bytes, 88, nameLength);
    for (int j = 0; j < 8; ++j) {
        for (int s = 0; s < 4; ++s)
            PutU32(bytes, 92 + 16 * j + 4 * s, textLength);
    }
    return bytes;
}

TEST(CookRecipeRecord, LayoutAndCodes)
{
    EXPECT_EQ(0u, offsetof(CookRecipeRecord, leading));
    EXPECT_EQ(12u, offsetof(CookRecipeRecord, codes));
    EXPECT_EQ(76u, offsetof(CookRecipeRecord, trailing));
    EXPECT_EQ(80u, offsetof(CookRecipeRecord, name));
    EXPECT_EQ(144u, offsetof(CookRecipeRecord, texts));
    CookRecipeRecord recipe;
    // Text j of slot s at 144 + 256j + 64s.
    EXPECT_EQ(144 + 256 * 3 + 64 * 2, reinterpret_cast<const char*>(recipe.texts[3][2]) -
                                          reinterpret_cast<const char*>(&recipe));

    const std::vector<uint8_t> bytes = MessageRecord(0, 0);
    ASSERT_TRUE(recipe.Unpack(bytes.data(), bytes.size(), nullptr, 0));
    EXPECT_EQ(1, recipe.leading[0]);
    EXPECT_EQ(3, recipe.leading[2]);
    EXPECT_EQ(9, recipe.trailing);
    struct Case {
        int32_t (CookRecipeRecord::*get)(int32_t) const;
        int32_t k;
    };
    for (const Case& c : {Case{&CookRecipeRecord::CodeA, 0}, Case{&CookRecipeRecord::CodeB, 1},
                          Case{&CookRecipeRecord::CodeC, 2}, Case{&CookRecipeRecord::CodeD, 3}}) {
        for (int32_t slot = 0; slot < 4; ++slot)
            EXPECT_EQ(100 + 4 * c.k + slot, (recipe.*c.get)(slot)) << c.k << "/" << slot;
        EXPECT_EQ(0, (recipe.*c.get)(4));
        EXPECT_EQ(0, (recipe.*c.get)(-1));
    }
    EXPECT_TRUE(recipe.HasIngredientCode(115));
    EXPECT_FALSE(recipe.HasIngredientCode(116));

    recipe.ClearCodes();
    EXPECT_EQ(1, recipe.leading[0]);
    EXPECT_EQ(0, recipe.leading[1]);
    EXPECT_EQ(3, recipe.leading[2]);
    EXPECT_EQ(0, recipe.trailing);
    EXPECT_FALSE(recipe.HasIngredientCode(100));
}

TEST(CookRecipeRecord, TextsKeep63CharactersAndConsumeTheRest)
{
    // Name of 80 characters, then 32 texts of 2: the 81st character starts
    // slot 0's first text.
    std::string packed(80, 'n');
    for (int i = 0; i < 32; ++i) {
        packed += static_cast<char>('A' + i % 26);
        packed += static_cast<char>('a' + i / 26);
    }
    const std::vector<uint8_t> bytes = MessageRecord(80, 2);
    CookRecipeRecord recipe;
    ASSERT_TRUE(recipe.Unpack(bytes.data(), bytes.size(), packed.data(), packed.size()));
    EXPECT_EQ(std::string(63, 'n'), recipe.name);
    // Order: the name, then slot 0's eight texts, slot 1's ...
    EXPECT_EQ(std::string("Aa"), recipe.texts[0][0]);
    EXPECT_EQ(std::string("Ba"), recipe.texts[1][0]);
    EXPECT_EQ(std::string("Ia"), recipe.texts[0][1]);
    EXPECT_EQ(std::string("Fb"), recipe.texts[7][3]);
}

TEST(CookRecipeRecord, HostileLengthsStayInsideWhatWasReceived)
{
    struct Case {
        const char* what;
        uint32_t nameLength;
        uint32_t textLength;
        size_t packedSize;
        size_t recordSize;
        bool ok;
    };
    const Case cases[] = {
        {"exact", 4, 1, 36, CookRecipeRecord::MessageRecordSize, true},
        {"name past the text", 0xFFFFFFFFu, 1, 36, CookRecipeRecord::MessageRecordSize, false},
        {"texts past the text", 4, 0x7FFFFFFFu, 36, CookRecipeRecord::MessageRecordSize, false},
        {"short text", 4, 1, 20, CookRecipeRecord::MessageRecordSize, false},
        {"short record", 4, 1, 36, CookRecipeRecord::MessageRecordSize - 1, false},
    };
    const std::string packed(64, 'x');
    for (const Case& c : cases) {
        const std::vector<uint8_t> bytes = MessageRecord(c.nameLength, c.textLength);
        CookRecipeRecord recipe;
        EXPECT_EQ(c.ok, recipe.Unpack(bytes.data(), c.recordSize, packed.data(), c.packedSize)) << c.what;
        EXPECT_NE(nullptr, std::memchr(recipe.name, 0, sizeof recipe.name)) << c.what;
        EXPECT_LE(std::strlen(recipe.name), 63u) << c.what;
        for (const auto& row : recipe.texts) {
            for (const auto& text : row)
                EXPECT_LE(std::strlen(text), 63u) << c.what;
        }
        if (c.recordSize < CookRecipeRecord::MessageRecordSize) {
            EXPECT_EQ(0, recipe.leading[0]) << c.what;
        }
    }
}

} // namespace
