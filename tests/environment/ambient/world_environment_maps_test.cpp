// Sampling the biome, river and fog maps of the world environment over tiny
// synthetic maps in a world of 8 x 8 units (2 x 2 sectors of 4).
#include "environment/ambient/world_environment.h"
#include "environment_test_maps.h"

#include <gtest/gtest.h>

namespace {

YPosition At(int32_t sector, float x, float z)
{
    YPosition p;
    p.sector = sector;
    p.x = x;
    p.z = z;
    return p;
}

// 3 x 3: red (river) 10 x row + column, blue (biome) 7 - column.
void SetThreeByThree(WorldEnvironment& environment)
{
    std::vector<std::vector<uint32_t>> rows(3);
    for (uint32_t row = 0; row < 3; ++row)
        for (uint32_t column = 0; column < 3; ++column)
            rows[row].push_back(0xFF000000u | (10 * row + column) << 16 | 0x4400u | (7 - column));
    // Rows padded past their texels, as a locked texture may be.
    environment.SetAmbientMap(LockedTexels(rows, 16).data(), 3, 3, 16);
}

} // namespace

TEST(WorldEnvironmentMaps, ByteMapSamplingClampsToTheMap)
{
    SmallWorldSize size;
    WorldEnvironment environment(nullptr, 3, 4, 15, 40);
    EXPECT_FLOAT_EQ(environment.SampleByteMap(At(0, 1.0f, 1.0f), environment.riverMap, true), 1.0f);
    SetThreeByThree(environment);
    ASSERT_EQ(environment.ambientWidth, 3);
    EXPECT_EQ(environment.biomeMap, (std::vector<uint8_t>{7, 6, 5, 7, 6, 5, 7, 6, 5}));

    // u = world x / 4, v = 2 - world z / 4; sector 1 is the east one, 2 the
    // north one.
    struct Case {
        const char* what;
        YPosition at;
        float bilinear;
        float nearest;
    };
    const Case cases[] = {
        {"the top left texel is the far west and north", At(2, 0.0f, 4.0f), 0.0f, 0.0f},
        {"halfway along the top row", At(2, 2.0f, 4.0f), 0.5f, 0.0f},
        {"between four texels", At(2, 2.0f, 2.0f), 5.5f, 0.0f},
        {"nearest to the right", At(2, 2.2f, 3.8f), 1.05f, 1.0f},
        {"nearest below right", At(2, 2.2f, 1.8f), 6.05f, 11.0f},
        {"last row and column", At(1, 4.0f, 0.0f), 22.0f, 22.0f},
        {"east of and below the world", At(0, 100.0f, -50.0f), 22.0f, 22.0f},
        {"west of and beyond the world", At(2, -10.0f, 100.0f), 0.0f, 0.0f},
        {"a sector index past the world", At(1000, 1.0f, 1.0f), 0.25f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(environment.SampleByteMap(c.at, environment.riverMap, true), c.bilinear, 1e-3f);
        EXPECT_FLOAT_EQ(environment.SampleByteMap(c.at, environment.riverMap, false), c.nearest);
    }
}

TEST(WorldEnvironmentMaps, FogSamplingBorrowsKindsAndMixes)
{
    SmallWorldSize size;
    WorldEnvironment environment(nullptr, 3, 4, 15, 40);
    float colour[3] = {-1.0f, -1.0f, -1.0f};
    float distance = -1.0f, weight = -1.0f;
    EXPECT_FALSE(environment.SampleMap(0, YVector3(1.0f, 0.0f, 1.0f), colour, distance, weight));
    EXPECT_EQ(colour[0], -1.0f);
    EXPECT_EQ(distance, -1.0f);
    EXPECT_EQ(weight, -1.0f);

    // 2 x 2, sampled at the centre (fx = fz = 0.5) and at the bottom right
    // texel (the map's last row and column). Texels: kind in red, distance
    // in green, weight in blue.
    struct Case {
        const char* what;
        uint32_t t00, t10, t01, t11;
        float colour[3];
        float distance;
        float weight;
        float cornerColour[3];
    };
    const Case cases[] = {
        {"all kind 1", 0x00010000, 0x00010000, 0x00010000, 0x00010000, {20, 250, 20}, 0, 0, {20, 250, 20}},
        {"kind 0 corners borrow from the one fog corner", 0x00FFFF00, 0x000000FF, 0x000000FF, 0x00000000,
         {20, 250, 20}, 1275.0f, 0.5f, {0, 0, 0}},
        {"all kind 0 is black with the blue weight", 0x0000FFFF, 0x0000FFFF, 0x000000FF, 0x000000FF, {0, 0, 0},
         2550.0f, 1.0f, {0, 0, 0}},
        {"kind 1 only at the bottom right", 0, 0, 0, 0x00018040, {20, 250, 20}, 0.25f * 128.0f / 255.0f * 5100.0f,
         0.25f * 64.0f / 255.0f, {20, 250, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::vector<uint32_t>> rows = {{c.t00, c.t10}, {c.t01, c.t11}};
        environment.SetFogMap(LockedTexels(rows, 8).data(), 2, 2, 8);
        ASSERT_TRUE(environment.SampleMap(0, YVector3(4.0f, 0.0f, 4.0f), colour, distance, weight));
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(colour[i], c.colour[i], 1e-3f);
        EXPECT_NEAR(distance, c.distance, 0.05f);
        EXPECT_NEAR(weight, c.weight, 1e-4f);
        ASSERT_TRUE(environment.SampleMap(1, YVector3(4.0f, 0.0f, 0.0f), colour, distance, weight));
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(colour[i], c.cornerColour[i], 1e-3f);
    }
}
