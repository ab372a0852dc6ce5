/*
 * Checks the numeric helpers against small tables of inputs and exact results, with loops of draws
 * for the random ones. A fresh YRandomGenerator starts from a fixed seed, so the draws made
 * through it repeat from run to run. ProcessRandomGenerator hands out one object shared by the
 * whole process, and its default range is checked here, so a test that changes that range must put
 * it back.
 */
#include "core/math/numeric.h"

#include "core/text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

TEST(Numeric, RandomFloat)
{
    // Equal bounds leave a span of zero, so the result is exact whatever is drawn.
    EXPECT_EQ(RandomFloat(2.0f, 2.0f), 2.0f);
    std::srand(12345);
    for (int i = 0; i < 1000; ++i) {
        const float forward = RandomFloat(1.0f, 3.0f);
        EXPECT_GE(forward, 1.0f);
        EXPECT_LE(forward, 3.0f);
        // b below a: the value lies above a by up to a - b.
        const float backward = RandomFloat(5.0f, 3.0f);
        EXPECT_GE(backward, 5.0f);
        EXPECT_LE(backward, 7.0f);
    }
}

TEST(Numeric, RandomIntInRangeStaysInTheStoredRange)
{
    YRandomGenerator generator;
    EXPECT_EQ(generator.minimum, 1);
    EXPECT_EQ(generator.maximum, 32766);

    generator.SetRange(3, 5);
    // Indexed by the drawn value itself, hence six entries for a top value of 5. The ASSERTs below
    // end the test before a bad draw could index outside the array.
    bool seen[6] = {};
    // Both ends of the range can be drawn. With 300 draws over three values, missing one of them
    // is practically impossible.
    for (int i = 0; i < 300; ++i) {
        const int32_t v = RandomIntInRange(generator);
        ASSERT_GE(v, 3);
        ASSERT_LE(v, 5);
        seen[v] = true;
    }
    EXPECT_TRUE(seen[3] && seen[4] && seen[5]);

    // Reversed bounds are put in order when they are stored.
    generator.SetRange(10, -10);
    EXPECT_EQ(generator.minimum, -10);
    EXPECT_EQ(generator.maximum, 10);

    // Written straight to the fields, past SetRange: a range of one value must still draw.
    generator.minimum = 7;
    generator.maximum = 7;
    EXPECT_EQ(RandomIntInRange(generator), 7);
}

TEST(Numeric, RandomGeneratorSeedsRepeat)
{
    YRandomGenerator a;
    YRandomGenerator b;
    a.Seed(42);
    b.Seed(42);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(RandomIntInRange(a), RandomIntInRange(b));
    }
    // mt19937 seeded 5489: the standard's check value of the 10000th draw.
    YRandomGenerator fresh;
    // Skips 9999 draws so that the next call is the 10000th.
    fresh.engine.discard(9999);
    EXPECT_EQ(fresh.engine(), 4123659995u);

    YRandomGenerator& process = ProcessRandomGenerator();
    EXPECT_EQ(&process, &ProcessRandomGenerator());
    EXPECT_EQ(process.minimum, 1);
    EXPECT_EQ(process.maximum, 32766);
}

TEST(Numeric, NextPowerOfTwoIsStrictlyAbove)
{
    // An exact power still moves up, 8 to 16. From 0x80000000 on, the next power would be 2^32,
    // which does not fit in 32 bits, and the result is 0.
    const struct {
        uint32_t x;
        uint32_t power;
    } cases[] = {
        {0, 1},          {1, 2},          {2, 4},          {3, 4},
        {8, 16},         {9, 16},         {15, 16},        {16, 32},
        {129, 256},      {1u << 29, 1u << 30},             {(1u << 30) - 1, 1u << 30},
        {0x7FFFFFFFu, 0x80000000u},       {0x80000000u, 0}, {0xFFFFFFFFu, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NextPowerOfTwo(c.x), c.power) << c.x;
    }
}

TEST(Numeric, Clamp)
{
    const struct {
        int32_t value, low, high, result;
    } ints[] = {{-5, 0, 10, 0}, {0, 0, 10, 0}, {7, 0, 10, 7}, {10, 0, 10, 10}, {11, 0, 10, 10}};
    for (const auto& c : ints) {
        EXPECT_EQ(Clamp(c.value, c.low, c.high), c.result) << c.value;
    }
    EXPECT_EQ(ClampF(-0.5f, 0.0f, 1.0f), 0.0f);
    EXPECT_EQ(ClampF(0.25f, 0.0f, 1.0f), 0.25f);
    EXPECT_EQ(ClampF(1.5f, 0.0f, 1.0f), 1.0f);
}

TEST(Numeric, DigitsToInt)
{
    // Characters that are not digits are skipped, the minus sign included, so "-17" gives 17. A
    // number too large for int32_t stops at 2147483647.
    const struct {
        const char* text;
        int32_t value;
    } cases[] = {
        {"", 0},
        {"no digits", 0},
        {"42", 42},
        {"1-2a3 4", 1234},
        {"-17", 17},
        {"007", 7},
        {"2147483647", 2147483647},
        {"99999999999999999999", 2147483647},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DigitsToInt(c.text), c.value) << c.text;
    }
    EXPECT_EQ(DigitsToInt(nullptr), 0);
}

TEST(Numeric, DateText)
{
    // The date packs years since 1970, month and day as decimal digits: 510525 is 51, 05, 25, so
    // 1970 + 51 = 2021, May, 25.
    const struct {
        int32_t date;
        const char* text;
    } cases[] = {
        {510525, "May 25 2021"},
        {360101, "January 1 2006"},
        {1231, "December 31 1970"},
        {500229, "February 29 2020"},
    };
    for (const auto& c : cases) {
        YTextShort text;
        DateText(text, c.date);
        EXPECT_STREQ(text.c_str(), c.text) << c.date;
    }

    // Month 13: no month name; the text is kept before the day.
    YTextShort text = "Due ";
    DateText(text, 511305);
    EXPECT_STREQ(text.c_str(), "Due 5 2021");

    // A valid month replaces what the text held.
    text = "old";
    DateText(text, 510702);
    EXPECT_STREQ(text.c_str(), "July 2 2021");
}

TEST(Numeric, ColourFromIndex)
{
    const struct {
        int32_t index;
        uint32_t colour;
    } cases[] = {
        {-1, 0xFFFFFFFF}, {0, 0xFFFFFFFF},  {1, 0xFF8DB600},  {2, 0xFF4FC4E1},
        {10, 0xFF98D2C4}, {11, 0xFFF8F8FF}, {13, 0xFFDC143C}, {16, 0xFFC23B22},
        {20, 0xFF0047AB}, {23, 0xFF54BF43}, {24, 0xFF4366BF}, {25, 0xFF7143BF},
        {26, 0xFFBF5443}, {28, 0xFF228B22}, {30, 0xFFFADA5E}, {31, 0xFFFFFFFF},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ColourFromIndex(c.index), c.colour) << c.index;
    }
}

TEST(Numeric, GradeAndQualityColourIndex)
{
    // Grades 0 to 5 map to 21 + grade; one outside that range gets 22, the index of grade 1.
    const struct {
        int32_t grade, index;
    } grades[] = {{0, 21}, {1, 22}, {2, 23}, {3, 24}, {4, 25}, {5, 26}, {6, 22}, {-1, 22}};
    for (const auto& c : grades) {
        EXPECT_EQ(GradeColourIndex(c.grade), c.index) << c.grade;
    }

    // Each quarter includes its lower bound: 0.2499 gives 21 and 0.25 gives 22. Values below 0
    // share the lowest index, and 1.0 and above share 25.
    const struct {
        float quality;
        int32_t index;
    } qualities[] = {{-1.0f, 21}, {0.0f, 21},  {0.2499f, 21}, {0.25f, 22}, {0.5f, 23},
                     {0.7499f, 23}, {0.75f, 24}, {0.99f, 24},  {1.0f, 25},  {2.0f, 25}};
    for (const auto& c : qualities) {
        EXPECT_EQ(QualityColourIndex(c.quality), c.index) << c.quality;
    }
}
