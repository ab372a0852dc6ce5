// The water's per-frame update: the bump layers scroll with the wind, the
// falling water scrolls on its own, and waterfall mist ages out in two
// seconds keeping the order of the rest.
#include "render/water/water.h"

#include "world/sectors/sector.h"
#include "world/world.h"

#include <gtest/gtest.h>

TEST(WaterUpdate, OffsetsScrollAndWrapAndMistAgesOut)
{
    YorvuWorld world;
    world.sectors[4] = new YorvuSector(4);
    WaterChunk chunk;
    chunk.particles = {{1, 0, 0, 0.0f}, {2, 0, 0, 0.9f}, {3, 0, 0, 0.5f}};
    world.sectors[4]->waterChunks.push_back(chunk);

    EXPECT_FALSE(DXRegistered<YorvuWater>(nullptr, false, true, true).refraction) << "refraction needs transparency";
    EXPECT_TRUE(DXRegistered<YorvuWater>(nullptr, true, false, true).refraction);
    DXRegistered<YorvuWater> water(nullptr, true, true, false);
    water.Update(world, 0.5f, 0.0f);
    EXPECT_EQ(water.textureOffset[0], 0.0f) << "no wind, still water";
    EXPECT_FLOAT_EQ(water.waterfallTime, 0.0075f);
    EXPECT_FLOAT_EQ(water.frameSeconds, 0.5f);
    const std::vector<WaterParticle>& left = world.sectors[4]->waterChunks[0].particles;
    ASSERT_EQ(left.size(), 2u) << "the particle past age 1 is gone";
    EXPECT_EQ(left[0].x, 1.0f);
    EXPECT_FLOAT_EQ(left[0].age, 0.25f);
    EXPECT_EQ(left[1].x, 3.0f);

    // Wind 10 for 6 s: 1.2 a layer, kept in 0..1.
    water.Update(world, 6.0f, 10.0f);
    for (float offset : water.textureOffset)
        EXPECT_NEAR(offset, 0.2f, 1e-5);
    EXPECT_TRUE(world.sectors[4]->waterChunks[0].particles.empty());
}
