// Half-float conversions against known bit patterns.
#include "world/terrain/half_float.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

// Pins the conversion between 16-bit and 32-bit floats in both directions: exact pairs first, then
// a round trip through all 65536 half patterns, then values that need rounding. Results are
// compared as bits where a float comparison would hide a difference, since -0.0f equals 0.0f.
uint32_t FloatBits(float f)
{
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

} // namespace

TEST(HalfFloat, KnownValuesConvertBothWays)
{
    // 0x3555 has exponent 13 - 15 = -2 and fraction 341, giving (1 + 341 / 1024) / 4 =
    // 0.333251953125.
    const struct {
        uint16_t half;
        float value;
    } cases[] = {
        {0x0000, 0.0f},        {0x8000, -0.0f},          {0x3C00, 1.0f},
        {0xC000, -2.0f},       {0x3555, 0.333251953125f}, {0x7BFF, 65504.0f},
        {0x0400, 6.103515625e-05f}, {0x0001, 5.9604644775390625e-08f},
        {0x03FF, 6.097555160522461e-05f}, {0x6000, 512.0f}, {0x6400, 1024.0f},
        {0x5FFF, 511.75f},     {0x3800, 0.5f},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FloatBits(HalfToFloat(c.half)), FloatBits(c.value)) << std::hex << c.half;
        EXPECT_EQ(FloatToHalf(c.value), c.half) << c.value;
    }
}

TEST(HalfFloat, EveryHalfSurvivesTheRoundTrip)
{
    // The counter is wider than a half because a 16-bit one would wrap at 0xFFFF and never end the
    // loop.
    for (uint32_t h = 0; h <= 0xFFFF; ++h) {
        const uint16_t half = static_cast<uint16_t>(h);
        const bool nan = (half & 0x7C00) == 0x7C00 && (half & 0x03FF) != 0;
        if (nan)
            ASSERT_TRUE(std::isnan(HalfToFloat(half))) << std::hex << h;
        else
            ASSERT_EQ(FloatToHalf(HalfToFloat(half)), half) << std::hex << h;
    }
}

TEST(HalfFloat, RoundingTiesToEvenAndOverflowsToInfinity)
{
    // Halves near 1 are 1/1024 apart, so 1/2048 is a tie. At the top, 65520 lies midway between
    // 65504 and 65536 and becomes infinity.
    const struct {
        float value;
        uint16_t half;
    } cases[] = {
        {1.0f + 1.0f / 2048.0f, 0x3C00},   // tie, even stays
        {1.0f + 3.0f / 2048.0f, 0x3C02},   // tie, odd rounds up
        {1.0f + 1.1f / 2048.0f, 0x3C01},
        {65519.0f, 0x7BFF},
        {65520.0f, 0x7C00},
        {1.0e10f, 0x7C00},
        {-1.0e10f, 0xFC00},
        {2.9802322387695312e-08f, 0x0000},  // half the smallest subnormal: tie to 0
        {2.99e-08f, 0x0001},
        {1.0e-10f, 0x0000},
        {std::numeric_limits<float>::infinity(), 0x7C00},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FloatToHalf(c.value), c.half) << c.value;
    EXPECT_EQ(FloatToHalf(std::numeric_limits<float>::quiet_NaN()) & 0x7C00, 0x7C00);
    // A zero fraction here would turn the NaN into infinity.
    EXPECT_NE(FloatToHalf(std::numeric_limits<float>::quiet_NaN()) & 0x03FF, 0);
}
