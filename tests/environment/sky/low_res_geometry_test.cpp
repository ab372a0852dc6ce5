// The distant terrain's numbers: height and water level from a texel, the
// block frame of a sector, the patch grid's vertices with their clamped
// neighbours, the index pattern and the blend texels of each format.
#include "environment/sky/low_res_geometry.h"

#include "world/terrain/half_float.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(LowResGeometry, TexelsDecodeToHeightsAndWaterLevels)
{
    struct Case {
        uint8_t r, g, b, a;
        float height, water;
    };
    const Case cases[] = {
        {0, 127, 0, 127, 0.0f, 0.0f},
        {0, 128, 0, 128, 25.6f, 25.6f},
        {10, 127, 10, 127, 1.0f, 1.0f},
        {0, 0, 0, 0, -3251.2f, -3251.2f},
        {255, 255, 255, 254, 3302.3f, 3276.7f},
        // Alpha 255 (an image without alpha) counts as 0.
        {0, 127, 0, 255, 0.0f, -3251.2f},
        {0, 127, 200, 255, 0.0f, -3231.2f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(LowResHeight(c.r, c.g), c.height, 1e-3) << int(c.r) << "," << int(c.g);
        EXPECT_NEAR(LowResWaterLevel(c.b, c.a), c.water, 1e-3) << int(c.b) << "," << int(c.a);
    }
}

TEST(LowResGeometry, BlockOriginsAndPatchSize)
{
    struct Case {
        int32_t sector, width;
        float sectorSize, x, z;
    };
    const Case cases[] = {
        {7 * 80 + 5, 80, 512.0f, 4 * 512.0f, 6 * 512.0f},
        {0, 80, 512.0f, 0.0f, 0.0f},
        {1 * 80 + 1, 80, 512.0f, 0.0f, 0.0f},
        {3281, 80, 512.0f, 0.0f, 40 * 512.0f},
        {79 * 80 + 79, 80, 512.0f, 78 * 512.0f, 78 * 512.0f},
        {3 * 40 + 3, 40, 256.0f, 2 * 256.0f, 2 * 256.0f},
    };
    for (const Case& c : cases) {
        float x = -1.0f, z = -1.0f;
        LowResBlockOrigin(c.sector, c.width, c.sectorSize, x, z);
        EXPECT_EQ(x, c.x) << c.sector;
        EXPECT_EQ(z, c.z) << c.sector;
    }
    EXPECT_EQ(LowResPatchSize(80, 512.0f), 2048.0f);
    EXPECT_EQ(LowResPatchSize(40, 512.0f), 1024.0f);
}

TEST(LowResGeometry, VerticesTakeTheirTexelsNormalsAndClampedNeighbours)
{
    // Height rises 0.1 a texel along x (R = x mod 256, G carries), water at
    // 1.0 except under an alpha-less row z = 1279.
    std::vector<LowResTexel> texels(static_cast<size_t>(LowResMapSide) * LowResMapSide);
    for (int32_t z = 0; z < LowResMapSide; ++z) {
        for (int32_t x = 0; x < LowResMapSide; ++x) {
            LowResTexel& t = texels[static_cast<size_t>(z) * LowResMapSide + x];
            t.red = static_cast<uint8_t>(x % 256);
            t.green = static_cast<uint8_t>(127 + x / 256);
            t.blue = 10;
            t.alpha = z == LowResMapSide - 1 ? 255 : 127;
        }
    }
    std::vector<uint16_t> terrain, water;
    ASSERT_FALSE(BuildLowResVertices(std::vector<LowResTexel>(5), 512, terrain, water));
    ASSERT_TRUE(BuildLowResVertices(texels, 512, terrain, water));
    ASSERT_EQ(terrain.size(), 400u * 4225u * 6u);
    ASSERT_EQ(water.size(), 400u * 4225u * 4u);
    auto vertex = [](int32_t r, int32_t c, int32_t i, int32_t j) {
        return static_cast<size_t>((20 * r + c) * 4225 + 65 * i + j);
    };
    struct Case {
        int32_t r, c, i, j;
        float u, v, height, water;
        float nx; // normalised (h(x-1) - h(x+1), 32, 0)
    };
    const float slope = -0.2f / std::sqrt(0.04f + 32.0f * 32.0f);
    const Case cases[] = {
        // First column: the missing west neighbour is column 0 itself.
        {0, 0, 0, 0, 0.0f, 0.0f, 0.0f, 1.0f, -0.1f / std::sqrt(0.01f + 1024.0f)},
        {0, 0, 3, 5, 5 / 64.0f, 3 / 64.0f, 0.5f, 1.0f, slope},
        {2, 3, 64, 64, 1.0f, 1.0f, (3 * 64 + 64) * 0.1f, 1.0f, slope},
        // The last patch's last vertex row and column clamp to texel 1279.
        {19, 19, 64, 64, 1.0f, 1.0f, 127.9f, -3250.2f, -0.1f / std::sqrt(0.01f + 1024.0f)},
    };
    for (const Case& c : cases) {
        const size_t n = vertex(c.r, c.c, c.i, c.j);
        const uint16_t* t = &terrain[n * 6];
        EXPECT_NEAR(HalfToFloat(t[0]), c.u, 1e-3);
        EXPECT_NEAR(HalfToFloat(t[1]), c.v, 1e-3);
        EXPECT_NEAR(HalfToFloat(t[2]), c.height, std::fabs(c.height) * 1e-3 + 1e-3) << c.r << "," << c.c;
        EXPECT_NEAR(HalfToFloat(t[4]), c.nx, 2e-3);
        EXPECT_NEAR(HalfToFloat(t[3]), std::sqrt(1.0f - c.nx * c.nx), 2e-3);
        EXPECT_EQ(HalfToFloat(t[5]), 0.0f);
        const uint16_t* w = &water[n * 4];
        EXPECT_NEAR(HalfToFloat(w[2]), c.water, std::fabs(c.water) * 1e-3);
        EXPECT_EQ(w[3], 0);
    }
}

// A patch's water pass is kept when its water reaches its ground at one
// vertex at least: ground at 10.0, water far below (no alpha) but for a few
// texels of the cases.
TEST(LowResGeometry, OnlyPatchesWhoseWaterReachesTheirGroundKeepTheirWater)
{
    const LowResTexel dry{100, 127, 0, 255};   // ground 10.0, water -3251.2
    const LowResTexel level{100, 127, 100, 127}; // water 10.0, on the ground
    const LowResTexel under{100, 127, 99, 127};  // water 9.9, just under it
    std::vector<LowResTexel> texels(static_cast<size_t>(LowResMapSide) * LowResMapSide, dry);
    auto at = [&](int32_t x, int32_t z) -> LowResTexel& { return texels[static_cast<size_t>(z) * LowResMapSide + x]; };
    at(64 * 5 + 10, 64 * 3 + 20) = level;  // inside patch (3, 5)
    at(64 * 7 + 30, 64 * 8 + 30) = under;  // inside patch (8, 7)
    at(64 * 2, 64 * 12 + 40) = level;      // column 128: the edge of patches (12, 1) and (12, 2)
    std::vector<uint16_t> terrain, water;
    ASSERT_TRUE(BuildLowResVertices(texels, 512, terrain, water));
    const std::vector<bool> shown = LowResPatchesWithWater(terrain, water);
    ASSERT_EQ(shown.size(), 400u);
    std::vector<size_t> kept;
    for (size_t p = 0; p < shown.size(); ++p) {
        if (shown[p])
            kept.push_back(p);
    }
    EXPECT_EQ(kept, (std::vector<size_t>{3 * 20 + 5, 12 * 20 + 1, 12 * 20 + 2}));
    EXPECT_EQ(LowResPatchesWithWater({}, {}), std::vector<bool>(400, false));
}

TEST(LowResGeometry, PatchIndicesAndBlendTexels)
{
    const std::vector<uint32_t> indices = LowResPatchIndices();
    ASSERT_EQ(indices.size() * sizeof(uint32_t), 98304u);
    const uint32_t first[6] = {0, 66, 1, 0, 65, 66};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(indices[static_cast<size_t>(i)], first[i]);
    // The last cell (63, 63): a = 65 x 63 + 63 = 4158.
    const uint32_t last[6] = {4158, 4224, 4159, 4158, 4223, 4224};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(indices[indices.size() - 6 + static_cast<size_t>(i)], last[i]);

    const std::vector<uint8_t> reds = {0x00, 0x7F, 0xF3};
    EXPECT_EQ(LowResBlendTexels(reds, LowResBlendFormat::A8), reds);
    EXPECT_EQ(LowResBlendTexels(reds, LowResBlendFormat::A8R8G8B8),
              (std::vector<uint8_t>{0, 0, 0, 0x00, 0, 0, 0, 0x7F, 0, 0, 0, 0xF3}));
    // A4R4G4B4: red << 4 in the high byte, so the alpha nibble (its top)
    // carries red's low four bits.
    EXPECT_EQ(LowResBlendTexels(reds, LowResBlendFormat::A4R4G4B4),
              (std::vector<uint8_t>{0, 0x00, 0, 0xF0, 0, 0x30}));
    EXPECT_EQ(LowResBlendPrecision(LowResBlendFormat::A4R4G4B4), 15.0f);
    EXPECT_EQ(LowResBlendPrecision(LowResBlendFormat::A8), 255.0f);

    const char* const atlases[] = {"wi_surfaces", "sp_surfaces", "su_surfaces", "fa_surfaces", "su_surfaces"};
    for (int32_t season = 0; season < 5; ++season)
        EXPECT_STREQ(LowResAtlasName(season), atlases[season]);
    EXPECT_STREQ(LowResAtlasName(-1), "su_surfaces");
}
