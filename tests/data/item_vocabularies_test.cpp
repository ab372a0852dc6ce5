/*
 * Checks the lookups on YorvuGameData that turn item numbers into words, ids and gather timings,
 * against expected values written out as literals. Most tests walk a table of rows whose inputs
 * sit on both sides of a step or range end, so a threshold moved by one shows up. Results come
 * back through reference arguments, and many are seeded with a marker first, which lets a row
 * check whether a refused lookup left the output alone, cleared it or filled in a fallback.
 * GatherTiming also takes a duration callback, supplied here by TestDuration.
 */
#include "data/game_data.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace {

// GoogleTest builds a new fixture object for each test, so no lookup can depend on what an earlier
// test did to the data.
class ItemVocabularies : public ::testing::Test {
protected:
    // Nothing is loaded or configured after construction, so the expected words must already be
    // available from a default-constructed object.
    std::unique_ptr<YorvuGameData> data = std::make_unique<YorvuGameData>();
};

// The pairs 14/15, 29/30, 74/75 and 99/100 pin steps exactly; 45 and 90 only show which word
// applies there, not where it begins. The value is unsigned, so -1 arrives as 4294967295 and falls
// in the top step instead of the lowest.
TEST_F(ItemVocabularies, DurabilityAndQualitySteps)
{
    const struct {
        uint32_t value;
        const char* durability;
        const char* quality;
        const char* qualityWord;
    } rows[] = {
        {0, "Very Low Durability", "Junk Quality", "Junk"},
        {14, "Very Low Durability", "Junk Quality", "Junk"},
        {15, "Low Durability", "Poor Quality", "Poor"},
        {29, "Low Durability", "Poor Quality", "Poor"},
        {30, "Moderate Low Durability", "Low Quality", "Low"},
        {45, "Moderate Durability", "Moderate Quality", "Moderate"},
        {74, "Moderate High Durability", "High Quality", "High"},
        {75, "High Durability", "Very High Quality", "Very High"},
        {90, "Very High Durability", "Premium Quality", "Premium"},
        {99, "Very High Durability", "Premium Quality", "Premium"},
        {100, "Infinite Durability", "Supreme Quality", "Supreme"},
        {static_cast<uint32_t>(-1), "Infinite Durability", "Supreme Quality", "Supreme"},
    };
    for (const auto& row : rows) {
        // One buffer serves all three calls, so each must replace the previous text completely.
        YTextShort text;
        EXPECT_TRUE(data->GetDurabilityText(row.value, text));
        EXPECT_STREQ(text, row.durability) << row.value;
        EXPECT_TRUE(data->GetQualityText(row.value, text));
        EXPECT_STREQ(text, row.quality) << row.value;
        EXPECT_TRUE(data->GetQualityWord(row.value, text));
        EXPECT_STREQ(text, row.qualityWord) << row.value;
    }
}

// As floats, 0.9f and 0.45f lie slightly below the decimal values, so thresholds compared as
// doubles would drop these rows to "Excellent" and "Fair". Negative fractions count as the lowest
// word.
TEST_F(ItemVocabularies, ConditionWords)
{
    const struct {
        float fraction;
        const char* word;
    } rows[] = {
        {0.0f, "Poor"},      {0.149f, "Poor"},     {0.15f, "Worn"},   {0.3f, "Fair"},
        {0.45f, "Normal"},   {0.6f, "Good"},       {0.75f, "Excellent"}, {0.899f, "Excellent"},
        {0.9f, "Pristine"},  {1.0f, "Pristine"},   {-1.0f, "Poor"},
    };
    for (const auto& row : rows) {
        YTextShort text;
        EXPECT_TRUE(data->GetConditionWord(row.fraction, text));
        EXPECT_STREQ(text, row.word) << row.fraction;
    }
}

TEST_F(ItemVocabularies, ConditionTexts)
{
    const struct {
        float current, maximum;
        const char* text;  // null: false, unchanged
    } rows[] = {
        {0, 50, "Broken"},  {7, 50, "Poor"},      {45, 50, "Pristine"}, {44.9f, 50, "Excellent"},
        {50, 50, "Pristine"}, {5, 0, nullptr},    {5, -1, nullptr},     {0, 0, nullptr},
    };
    for (const auto& row : rows) {
        YTextShort text("unchanged");
        EXPECT_EQ(data->GetConditionText(row.current, row.maximum, text), row.text != nullptr)
            << row.current << "/" << row.maximum;
        EXPECT_STREQ(text, row.text != nullptr ? row.text : "unchanged");
    }
}

// An unknown type returns false yet still overwrites the text with "None", so callers cannot rely
// on their old text surviving. Known names carry a trailing space that is part of the result.
TEST_F(ItemVocabularies, ResourceNames)
{
    const struct {
        int32_t type;
        bool known;
        const char* text;
    } rows[] = {
        {1, true, "Ash "}, {7, true, "Gasoline "}, {18, true, "Tar "},
        {0, false, "None"}, {19, false, "None"}, {-1, false, "None"},
    };
    for (const auto& row : rows) {
        YTextShort text("unchanged");
        EXPECT_EQ(data->GetResourceName(row.type, text), row.known) << row.type;
        EXPECT_STREQ(text, row.text) << row.type;
    }
}

// The name is both input and output: it is lowercased in place even when no material matches, as
// "Unobtainium" shows. Matching ignores case but does not trim, so "granite " with its space is
// unknown.
TEST_F(ItemVocabularies, MaterialIds)
{
    const struct {
        const char* word;
        int32_t id;
        const char* lowered;
    } rows[] = {
        {"Granite", 2001, "granite"},     {"flint", 2007, "flint"},
        {"humanbone", 3001, "humanbone"}, {"ROTTWEILERBONE", 3021, "rottweilerbone"},
        {"acrylic", 4001, "acrylic"},     {"Wool", 4020, "wool"},
        {"human", 5001, "human"},         {"rottweiler", 5021, "rottweiler"},
        {"aspen", 6001, "aspen"},         {"WhiteFir", 6008, "whitefir"},
        {"aluminum", 7001, "aluminum"},   {"tin", 7016, "tin"},
        {"acetate", 8001, "acetate"},     {"Vinyl", 8008, "vinyl"},
        {"Unobtainium", 0, "unobtainium"}, {"", 0, ""},
        {"granite ", 0, "granite "},
    };
    for (const auto& row : rows) {
        YTextShort name(row.word);
        // Neither a valid id nor the 0 expected for unknown words, so a lookup that fails to write
        // the id is caught.
        int32_t id = -7;
        EXPECT_EQ(data->GetMaterialId(name, id), row.id != 0) << row.word;
        EXPECT_EQ(id, row.id) << row.word;
        EXPECT_STREQ(name, row.lowered);
    }
}

TEST_F(ItemVocabularies, MaterialIdsAreUniquePerWord)
{
    // The grass fabric and the hide words must not shadow one another.
    std::map<int32_t, int> seen;
    for (const char* word : {"grass", "rat", "ratbone", "human", "humanbone"}) {
        YTextShort name(word);
        int32_t id = 0;
        ASSERT_TRUE(data->GetMaterialId(name, id)) << word;
        // A new map entry starts at 0, so the first word with an id counts 1 and a second word
        // sharing it would count 2 and fail.
        EXPECT_EQ(++seen[id], 1) << word;
    }
}

// Both the type and the material must qualify: 958 and 960, next to 959, get no suffix. Suffixes
// stop after 4020 and 7010, although GetMaterialId hands out ids beyond that, such as 7016 for
// tin.
TEST_F(ItemVocabularies, MaterialSuffixes)
{
    const struct {
        int32_t type, material;
        const char* suffix;  // null: false, unchanged
    } rows[] = {
        {959, 4001, "_acrylic"}, {966, 4020, "_wool"},      {959, 7001, "_aluminum"},
        {966, 7010, "_titanium"}, {959, 7011, nullptr},     {959, 4021, nullptr},
        {959, 4000, nullptr},    {959, 7000, nullptr},      {958, 4001, nullptr},
        {960, 7001, nullptr},    {959, 2001, nullptr},
    };
    for (const auto& row : rows) {
        YTextShort text("unchanged");
        EXPECT_EQ(data->GetMaterialSuffix(row.type, row.material, text), row.suffix != nullptr)
            << row.type << " " << row.material;
        EXPECT_STREQ(text, row.suffix != nullptr ? row.suffix : "unchanged");
    }
}

// Branches run from 364 to 372 and twigs from 381 to 389, with the numbers just outside each run
// refused.
TEST_F(ItemVocabularies, HeldItemWords)
{
    const struct {
        int32_t type;
        const char* word;  // null: false, unchanged
    } rows[] = {
        {364, "branches"}, {372, "branches"}, {381, "twigs"}, {389, "twigs"},
        {519, "scrap_ceramic"}, {523, "scrap_metal"}, {526, "scrap_wood"},
        {363, nullptr}, {373, nullptr}, {380, nullptr}, {390, nullptr}, {518, nullptr},
        {527, nullptr}, {-1, nullptr},
    };
    for (const auto& row : rows) {
        YTextShort text("unchanged");
        EXPECT_EQ(data->GetHeldItemWord(row.type, text), row.word != nullptr) << row.type;
        EXPECT_STREQ(text, row.word != nullptr ? row.word : "unchanged") << row.type;
    }
}

// With display set, a known colour gives its own name plus a trailing space; without it, a basic
// colour word. An unknown colour becomes "Tinted " for display but is refused otherwise. For 0 and
// 0xFFFFFFFF display returns true without touching the text, so true does not mean something was
// written. The top byte takes part in the match: 0x000047AB is not Cobalt.
TEST_F(ItemVocabularies, DyeColours)
{
    const struct {
        uint32_t colour;
        bool display;
        bool result;
        const char* text;
    } rows[] = {
        {0xFF0047AB, true, true, "Cobalt "},   {0xFF0047AB, false, true, "blue"},
        {0xFFDC143C, true, true, "Crimson "},  {0xFFDC143C, false, true, "red"},
        {0xFFFF7F00, true, true, "Orange "},   {0xFFFF7F00, false, true, "orange"},
        {0xFFF8F8FF, false, true, "white"},
        {0xFF123456, true, true, "Tinted "},   {0xFF123456, false, false, "unchanged"},
        {0x000047AB, true, true, "Tinted "},
        {0, true, true, "unchanged"},          {0xFFFFFFFF, true, true, "unchanged"},
        {0, false, false, "unchanged"},        {0xFFFFFFFF, false, false, "unchanged"},
    };
    for (const auto& row : rows) {
        YTextShort text("unchanged");
        EXPECT_EQ(data->GetDyeColorName(row.colour, text, row.display), row.result)
            << std::hex << row.colour << " " << row.display;
        EXPECT_STREQ(text, row.text) << std::hex << row.colour << " " << row.display;
    }
}

// A distinct duration for every animation id.
float TestDuration(int32_t id)
{
    // Id 3011 gives 3.011 seconds, so using a wrong animation id changes the total.
    return static_cast<float>(id) / 1000.0f;
}

// The type selects which one of the four values counts: a for 10 and 15, b for 364 to 475, c for
// 2, 4, 19 and 29, d for 519 and 526. The rows fit counts of 1 from 75 up, 2 from 50, 3 from 25
// and 4 below that; the second row sets the other three to 99 to show they are ignored.
TEST_F(ItemVocabularies, GatherTiming)
{
    const struct {
        int32_t type;
        float a, b, c, d;
        int32_t animation, count;
    } rows[] = {
        {10, 99, 0, 0, 0, 3011, 1},   {10, 0, 99, 99, 99, 3011, 4}, {15, 250, 0, 0, 0, 3011, 1},
        {2, 0, 0, 75, 0, 3021, 1},    {19, 0, 0, 74, 0, 3021, 2},   {4, 0, 0, 50, 0, 3015, 2},
        {29, 0, 0, 51, 0, 3015, 2},   {364, 0, 26, 0, 0, 3013, 3},  {389, 0, 25, 0, 0, 3013, 3},
        {398, 0, 24, 0, 0, 3021, 4},  {475, 0, 100, 0, 0, 3021, 1}, {519, 0, 0, 0, 60, 3013, 2},
        {526, 99, 99, 99, 0, 3013, 4},
    };
    for (const auto& row : rows) {
        int32_t animation = -1, count = -1;
        float seconds = -1;
        data->GetGatherTiming(row.type, row.a, row.b, row.c, row.d, animation, count, seconds,
                              TestDuration);
        EXPECT_EQ(animation, row.animation) << row.type;
        EXPECT_EQ(count, row.count) << row.type;
        // The animation after the chosen one is counted once per repeat, while the chosen one and
        // 3030 are added once. For type 10 with count 4 that is 3.012 * 4 + 3.011 + 3.030 = 18.089
        // seconds.
        const float expected = TestDuration(row.animation + 1) * row.count +
                               TestDuration(row.animation) + TestDuration(3030);
        EXPECT_FLOAT_EQ(seconds, expected) << row.type;
    }
}

TEST_F(ItemVocabularies, GatherTimingOfOtherTypes)
{
    // 8, 20 and 190 keep the outputs; other types clear them.
    for (int32_t type : {8, 20, 190}) {
        int32_t animation = 5, count = 6;
        float seconds = 7;
        // All four values are 0, which would give a count of 4 for a gatherable type, so the
        // results here depend on the type alone.
        data->GetGatherTiming(type, 0, 0, 0, 0, animation, count, seconds, TestDuration);
        EXPECT_EQ(animation, 5) << type;
        EXPECT_EQ(count, 6) << type;
        EXPECT_EQ(seconds, 7.0f) << type;
    }
    // Includes neighbours of timed types, such as 363 and 527, and gaps between them, such as 407,
    // 414 and 425.
    for (int32_t type : {0, 1, 21, 30, 363, 373, 407, 414, 425, 527, -1}) {
        int32_t animation = 5, count = 6;
        float seconds = 7;
        data->GetGatherTiming(type, 0, 0, 0, 0, animation, count, seconds, TestDuration);
        EXPECT_EQ(animation, 0) << type;
        EXPECT_EQ(count, 0) << type;
        EXPECT_EQ(seconds, 0.0f) << type;
    }
}

// Seats span 192 to 199, checked at both ends and just outside; -192 guards against the sign being
// dropped.
TEST_F(ItemVocabularies, Seats)
{
    for (int32_t type : {192, 195, 199})
        EXPECT_TRUE(data->IsSeatType(type)) << type;
    for (int32_t type : {191, 200, 0, -192})
        EXPECT_FALSE(data->IsSeatType(type)) << type;
}

}  // namespace
