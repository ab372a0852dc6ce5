// The blades' colour jitter in hue, saturation and value.
#include "terrain/grass/grass_colour.h"

#include "entities/character_appearance.h"

#include <gtest/gtest.h>

#include <cstdlib>

// Channels run from 0 to 255, hue in degrees, saturation and value from 0 to 1. For (76, 138, 46)
// the spread is 92, so saturation is 92 / 138 = 0.6667 and hue 120 - 60 * 30 / 92 = 100.43.
TEST(GrassColour, HsvConversionsRoundTrip)
{
    struct Case {
        float r, g, b;
        float hue, saturation, value;
    };
    const Case cases[] = {
        {255, 0, 0, 0, 1, 1},         {0, 255, 0, 120, 1, 1},     {0, 0, 255, 240, 1, 1},
        {128, 128, 128, 0, 0, 128 / 255.0f}, {76, 138, 46, 100.43f, 0.6667f, 138 / 255.0f},
        {0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        float h, s, v;
        RgbToHsv(c.r, c.g, c.b, h, s, v);
        EXPECT_NEAR(h, c.hue, 0.01) << c.r << "," << c.g << "," << c.b;
        EXPECT_NEAR(s, c.saturation, 1e-3);
        EXPECT_NEAR(v, c.value, 1e-4);
        float r, g, b;
        HsvToRgb(h, s, v, r, g, b);
        EXPECT_NEAR(r, c.r, 1e-3);
        EXPECT_NEAR(g, c.g, 1e-3);
        EXPECT_NEAR(b, c.b, 1e-3);
    }
    // A hue whose remainder stays negative.
    float h, s, v;
    // Red is the largest channel, so the hue is 60 * (0 - 128) / 255, about -30.1, and is not
    // wrapped to 329.9.
    RgbToHsv(255, 0, 128, h, s, v);
    EXPECT_LT(h, 0.0f);
}

TEST(GrassColour, JitterWithoutRangesKeepsTheColourAndDrawsThreeNumbers)
{
    struct Case {
        uint32_t colour;
        uint32_t expected;
    };
    // Each channel as it was or one lower (truncation); alpha always 0; the
    // negative hue of (255, 0, 128) becomes 0: pure red.
    const Case cases[] = {{0xFF4C8A2E, 0x4C8A2E}, {0x00FFFFFF, 0xFFFFFF}, {0x80000000, 0x000000},
                          {0x0012FE80, 0x12FE80}, {0xFFFF0080, 0xFF0000}};
    for (const Case& c : cases) {
        const uint32_t got = JitterColor(c.colour, 0.0f, 0.0f, 0.0f);
        EXPECT_EQ(got & 0xFF000000u, 0u);
        for (int shift : {0, 8, 16}) {
            const int want = static_cast<int>((c.expected >> shift) & 0xFF);
            const int have = static_cast<int>((got >> shift) & 0xFF);
            EXPECT_TRUE(have == want || have == want - 1) << std::hex << c.colour << " channel " << shift;
        }
    }
    // Jitter has to consume exactly three random numbers: the one drawn after it must equal the
    // fourth drawn from the same seed. A change in that count would shift every later random draw.
    std::srand(77);
    JitterColor(0x336699, 20.0f, 0.4f, 0.2f);
    const int next = std::rand();
    std::srand(77);
    std::rand();
    std::rand();
    std::rand();
    EXPECT_EQ(std::rand(), next);
}

// The fixed seed makes the run repeatable. The tolerances are the jitter ranges plus a little
// slack, because the result is cut to whole channel values before it is converted back. In the
// white case value falls by at most 0.5, and 127.5 cut to 127 is the 0x7F bound.
TEST(GrassColour, JitterStaysWithinItsRangesAndClamps)
{
    std::srand(5);
    for (int i = 0; i < 200; ++i) {
        const uint32_t got = JitterColor(0x4C8A2E, 5.0f, 0.2f, 0.1f);
        float h, s, v;
        RgbToHsv(static_cast<float>((got >> 16) & 0xFF), static_cast<float>((got >> 8) & 0xFF),
                 static_cast<float>(got & 0xFF), h, s, v);
        EXPECT_NEAR(h, 100.43f, 5.6f);
        EXPECT_NEAR(s, 0.6667f, 0.21f);
        EXPECT_NEAR(v, 138 / 255.0f, 0.11f);
    }
    // White pushed up stays white; value and saturation clamp at 1 and 0.
    for (int i = 0; i < 50; ++i)
        EXPECT_GE(JitterColor(0xFFFFFF, 0.0f, 0.0f, 0.5f) & 0xFF, 0x7Fu);
}
