// The snow cover: the coverage clamped from the environment's snow value, and
// the noise bytes from the C library's sequence.
#include "environment/weather/snow_cover.h"

#include <gtest/gtest.h>

#include <cstdlib>

TEST(SnowCover, CoverageIsTheSnowValueClampedAndNoiseFollowsRand)
{
    std::srand(7);
    SnowCover snow(nullptr);
    EXPECT_EQ(snow.coverage, 0.0f);
    const std::pair<float, float> cases[] = {{1.7f, 1.0f}, {-0.2f, 0.0f}, {0.35f, 0.35f}};
    for (const auto& [value, coverage] : cases) {
        snow.SetCoverage(value);
        EXPECT_EQ(snow.coverage, coverage) << value;
    }
    ASSERT_EQ(snow.noise.size(), 256u * 256u);
    std::srand(7);
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(snow.noise[i], SnowNoiseByte(std::rand() & 0x7FFF)) << i;
    EXPECT_EQ(SnowNoiseByte(32767), 255);
    EXPECT_EQ(SnowNoiseByte(32766), 254);
    EXPECT_EQ(SnowNoiseByte(0), 0);
}
