// What the water pass decides before it draws: depth terms from the
// projection, the deep colour, which meshes a technique draws and where,
// the quads under the water line and which waterfalls are near enough.
#include "render/water/water_draw_plan.h"

#include "core/math/view_matrices.h"
#include "world/water/water_sector_mesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

IDirect3DVertexBuffer9* const SomeBuffer = reinterpret_cast<IDirect3DVertexBuffer9*>(static_cast<uintptr_t>(16));

// A mesh that owns no buffer of its own (the pointer only marks it made).
struct PlanMesh {
    WaterSectorMesh mesh;
    PlanMesh(int32_t sector, uint8_t empty, bool made = true)
    {
        mesh.sectorIndex = sector;
        mesh.empty = empty;
        mesh.vertexBuffer = made ? SomeBuffer : nullptr;
    }
    ~PlanMesh() { mesh.vertexBuffer = nullptr; }
};

} // namespace

TEST(WaterDrawPlan, DepthTermsComeFromTheProjection)
{
    const YMatrix4 projection = PerspectiveFovLH(1.0f, 1.0f, 0.5f, 800.0f);
    float depth[2] = {};
    ASSERT_TRUE(WaterDepthParameter(projection, depth));
    EXPECT_NEAR(depth[0], 800.0f / (800.0f - 0.5f), 1e-4);
    EXPECT_NEAR(depth[1], 0.5f * 800.0f / (0.5f - 800.0f), 1e-3);

    // Projections without a depth range leave the terms alone.
    float kept[2] = {7.0f, 8.0f};
    for (float p33 : {0.0f, 1.0f}) {
        YMatrix4 flat = projection;
        flat.m[10] = p33;
        EXPECT_FALSE(WaterDepthParameter(flat, kept)) << p33;
    }
    EXPECT_EQ(kept[0], 7.0f);
}

TEST(WaterDrawPlan, DeepColourFromAmbientAndSunlight)
{
    const float diffuse[3] = {1.0f, 0.5f, 0.0f};
    float colour[4];
    DeepWaterColour(0xFF336699u, diffuse, 2.0f, colour);
    EXPECT_NEAR(colour[0], 9.0f / 255.0f * (0x33 / 255.0f + 1.0f), 1e-6);
    EXPECT_NEAR(colour[1], 46.0f / 255.0f * (0x66 / 255.0f + 0.5f), 1e-6);
    EXPECT_NEAR(colour[2], 106.0f / 255.0f * (0x99 / 255.0f), 1e-6);
    EXPECT_FLOAT_EQ(colour[3], 0.8f);
}

TEST(WaterDrawPlan, SinglePassDrawsNearSectorsAndMorePassesSkipEmptyMeshes)
{
    // Player in sector 85 of an 80-wide world: row 1, column 5.
    const struct {
        int32_t sector;
        uint8_t empty;
        bool made;
        bool onePass;
        bool morePasses;
    } cases[] = {
        {85, 0, true, true, true},   {4, 0, true, true, true},     {166, 0, true, true, true},
        {87, 0, true, false, true},  {165, 0, true, true, true},   {245, 0, true, false, true},
        {85, 1, true, true, false},  {87, 1, true, false, false},  {85, 0, false, false, false},
    };
    for (const auto& c : cases) {
        PlanMesh m(c.sector, c.empty, c.made);
        EXPECT_EQ(WaterMeshDrawn(m.mesh, 1, 85, 80), c.onePass) << c.sector << " empty " << int(c.empty);
        EXPECT_EQ(WaterMeshDrawn(m.mesh, 2, 85, 80), c.morePasses) << c.sector << " empty " << int(c.empty);
    }
}

TEST(WaterDrawPlan, MeshPlaceInThePlayersFrame)
{
    PlanMesh m(86, 0);
    m.mesh.bounds.minimum = YVector3(128.0f, -1.0f, 256.0f);
    float place[4];
    WaterMeshPlace(m.mesh, 85, 80, 512.0f, place);
    EXPECT_FLOAT_EQ(place[0], 128.0f + 512.0f);
    EXPECT_FLOAT_EQ(place[1], 256.0f);
    EXPECT_FLOAT_EQ(place[2], 128.0f);
    EXPECT_FLOAT_EQ(place[3], 128.0f);
}

TEST(WaterDrawPlan, QuadsFillTheScreenUnderTheWaterLine)
{
    std::vector<float> vertices{1.0f};
    UnderwaterQuads({YVector3(0.0f, 0.5f, 0.0f)}, vertices);
    EXPECT_TRUE(vertices.empty()) << "one point draws nothing";

    // A line from the left at half height to the right at the top: one quad
    // of two triangles down to the bottom edge.
    UnderwaterQuads({YVector3(0.0f, 0.5f, 0.0f), YVector3(1.0f, 1.0f, 0.0f)}, vertices);
    const std::vector<float> expected = {-1, -1, 0, 1, -1, 0, 0, 1, 1, 1, 0, 1,
                                         -1, -1, 0, 1, 1, 1, 0, 1, 1, -1, 0, 1};
    EXPECT_EQ(vertices, expected);

    UnderwaterQuads({YVector3(0.0f, 0.2f, 0.0f), YVector3(0.4f, 0.3f, 0.0f), YVector3(1.0f, 0.1f, 0.0f)}, vertices);
    EXPECT_EQ(vertices.size(), 2u * 6u * 4u);
}

TEST(WaterDrawPlan, WaterfallsAtThreeHundredUnitsAreFar)
{
    YBoundingVolume box;
    box.minimum = YVector3(300.0f, 0.0f, -5.0f);
    box.maximum = YVector3(310.0f, 20.0f, 5.0f);
    const YVector3 player(0.0f, 10.0f, 0.0f);
    EXPECT_FLOAT_EQ(BoxDistanceSquared(box, player), 90000.0f);
    EXPECT_FALSE(BoxDistanceSquared(box, player) < Waterfalls::DrawDistanceSquared);
    box.minimum.x = 299.9f;
    EXPECT_TRUE(BoxDistanceSquared(box, player) < Waterfalls::DrawDistanceSquared);
    EXPECT_EQ(BoxDistanceSquared(box, YVector3(305.0f, 1.0f, 0.0f)), 0.0f) << "inside";
}

TEST(WaterDrawPlan, MistIsToppedUpAtTheChunksSprayPoints)
{
    WaterChunk chunk;
    for (int i = 0; i < 20; ++i)
        chunk.sprayPoints.push_back(YVector3(static_cast<float>(i), 5.0f, 1.0f));
    std::srand(3);
    TopUpMist(chunk);
    ASSERT_EQ(chunk.particles.size(), 2u) << "one particle per eight points";
    for (const WaterParticle& p : chunk.particles) {
        EXPECT_EQ(p.y, 5.0f);
        EXPECT_EQ(p.x, std::floor(p.x)) << "at a spray point";
        EXPECT_LE(p.age, 1.0f);
    }
    // A chunk drawn last frame tops up with young particles only.
    chunk.particles.clear();
    chunk.drawnLastFrame = true;
    chunk.sprayPoints.resize(80, YVector3(1.0f, 2.0f, 3.0f));
    TopUpMist(chunk);
    ASSERT_EQ(chunk.particles.size(), 10u);
    for (const WaterParticle& p : chunk.particles)
        EXPECT_LE(p.age, 0.1f);
    TopUpMist(chunk);
    EXPECT_EQ(chunk.particles.size(), 10u) << "a full list stays as it is";
}
