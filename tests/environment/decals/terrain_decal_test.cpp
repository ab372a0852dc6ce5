// Ground decals against a synthetic world: the grid a square is cut along,
// the heights it takes from the world, the clip in (u, v), the fan it is
// appended as, and which squares the character and object builders make.
#include "environment/decals/decal_geometry.h"
#include "environment/decals/terrain_decal.h"

#include "entities/creature.h"
#include "render/camera.h"
#include "world/placement/placement_fixtures.h"
#include "world/world.h"
#include "world/world_object.h"

#include "support/recorders/report_capture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using placement_fixture::At;
using placement_fixture::Centre;
using placement_fixture::PlacementWorld;

namespace {

// The decal of the selection marker, without a device.
struct Decal : YorvuTerrainDecal {
    Decal(float start = 800.0f, float end = 1000.0f) : YorvuTerrainDecal(nullptr, 2.0f, start, end) {}
};

DecalVertex V(float u, float v, float x = 0.0f, float alpha = 1.0f)
{
    return DecalVertex{x, 0.0f, 0.0f, u, 0.0f, v, alpha};
}

YBoundingVolume Box(float x0, float z0, float x1, float z1)
{
    YBoundingVolume box;
    box.SetFromPoints(YVector3(x0, 0.0f, z0), YVector3(x1, 0.0f, z1));
    return box;
}

// Ground rising one unit per unit of x in the centre slot's cells.
void SlopeAlongX(YorvuWorld& world)
{
    YorvuSector& sector = *world.sectors[4];
    for (int32_t x = 0; x < 512; ++x)
        for (int32_t z = 0; z < 512; ++z)
            sector.groundLevels[static_cast<size_t>(x) * 512 + z] = static_cast<int16_t>(x % 300 * 10);
}

void ConstructIn(YorvuWorld& world, Decal& decal, const YBoundingVolume& box, float override = 0.0f)
{
    DecalQuery query;
    query.playerSector = world.placementPlayer.position.sector;
    decal.ConstructDecal(box, query, world, YMatrix4(), override, 1);
}

} // namespace

TEST(DecalGeometry, GridLinesFallOnCellBordersBetweenTheEnds)
{
    const struct {
        float minimum, maximum;
        std::vector<float> lines;
    } cases[] = {
        {2.5f, 3.5f, {2.5f, 3.0f, 3.5f}},
        {2.0f, 4.0f, {2.0f, 3.0f, 4.0f}},
        {2.2f, 2.8f, {2.2f, 2.8f}},
        {-1.5f, 0.25f, {-1.5f, -1.0f, 0.0f, 0.25f}},
    };
    std::vector<float> lines;
    for (const auto& c : cases) {
        DecalGridLines(c.minimum, c.maximum, 1.0f, lines);
        EXPECT_EQ(lines, c.lines) << c.minimum << ".." << c.maximum;
    }
}

TEST(DecalGeometry, FadeIsWholeToTheStartAndGoneAtTheEnd)
{
    const struct {
        float distance, alpha;
    } cases[] = {{0.0f, 1.0f}, {800.0f, 1.0f}, {900.0f, 0.5f}, {950.0f, 0.25f}, {1000.0f, 0.0f}, {5000.0f, 0.0f}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(DecalFade(c.distance, 800.0f, 1000.0f), c.alpha) << c.distance;
}

TEST(DecalGeometry, ClipCutsAtTheSquareAndInterpolates)
{
    std::vector<DecalVertex> scratch;
    // Inside: unchanged, in order.
    std::vector<DecalVertex> inside = {V(0.1f, 0.1f), V(0.9f, 0.1f), V(0.1f, 0.9f)};
    const std::vector<DecalVertex> before = inside;
    ClipDecalPolygon(inside, scratch);
    ASSERT_EQ(inside.size(), 3u);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(inside[i].u, before[i].u);
    // Wholly beyond u = 1: nothing left.
    std::vector<DecalVertex> outside = {V(1.2f, 0.1f), V(1.9f, 0.1f), V(1.5f, 0.9f)};
    ClipDecalPolygon(outside, scratch);
    EXPECT_TRUE(outside.empty());
    // Across the left edge: the corner at u = -1 is cut off at u = 0, the
    // new vertices halfway (x follows u) and alpha from the second vertex.
    std::vector<DecalVertex> across = {V(-1.0f, 0.5f, -10.0f, 0.2f), V(1.0f, 0.0f, 10.0f, 0.4f),
                                       V(1.0f, 1.0f, 10.0f, 0.6f)};
    ClipDecalPolygon(across, scratch);
    ASSERT_EQ(across.size(), 4u);
    float minimumU = 1.0f;
    for (const DecalVertex& v : across) {
        EXPECT_GE(v.u, -1e-6f);
        EXPECT_NEAR(v.x, v.u * 10.0f, 1e-4f);
        minimumU = std::min(minimumU, v.u);
    }
    EXPECT_NEAR(minimumU, 0.0f, 1e-6f);
    const DecalVertex& entry = across[3]; // on the edge from (1, 1) back to (-1, 0.5)
    EXPECT_NEAR(entry.v, 0.75f, 1e-6f);
    EXPECT_FLOAT_EQ(entry.alpha, 0.2f);
}

TEST(DecalGeometry, ListsAreDrawnInRunsOfNineHundred)
{
    const std::vector<DecalBatch> runs = DecalBatches(1000);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].first, 0);
    EXPECT_EQ(runs[0].count, 900);
    EXPECT_EQ(runs[0].count / 3, 300);
    EXPECT_EQ(runs[1].first, 900);
    EXPECT_EQ(runs[1].count, 100);
    EXPECT_EQ(runs[1].count / 3, 33);
    EXPECT_TRUE(DecalBatches(0).empty());
    EXPECT_EQ(DecalBatches(900).size(), 1u);
}

TEST(TerrainDecal, ASquareInOneCellIsTwoTrianglesOnTheGround)
{
    PlacementWorld fixture;
    YorvuWorld& world = fixture.world;
    SlopeAlongX(world);
    DXRegistered<Decal> decal;
    ConstructIn(world, decal, Box(100.2f, 50.2f, 100.8f, 50.8f));
    ASSERT_EQ(decal.vertices.size(), 6u);
    // Grid points b = (100.2, 50.2), b + 1 = (100.8, 50.2), b + nx = (100.2,
    // 50.8), b + nx + 1 = (100.8, 50.8): (b + 1, b, b + nx), (b + 1, b + nx,
    // b + nx + 1), with (u, v) at the square's corners.
    const float expected[6][4] = {{100.8f, 50.2f, 1, 0}, {100.2f, 50.2f, 0, 0}, {100.2f, 50.8f, 0, 1},
                                  {100.8f, 50.2f, 1, 0}, {100.2f, 50.8f, 0, 1}, {100.8f, 50.8f, 1, 1}};
    for (size_t i = 0; i < 6; ++i) {
        const DecalVertex& v = decal.vertices[i];
        EXPECT_NEAR(v.x, expected[i][0], 1e-4f) << i;
        EXPECT_NEAR(v.z, expected[i][1], 1e-4f) << i;
        EXPECT_NEAR(v.u, expected[i][2], 1e-5f) << i;
        EXPECT_NEAR(v.v, expected[i][3], 1e-5f) << i;
        EXPECT_EQ(v.w, 0.0f);
        // The ground at x, just above it.
        EXPECT_NEAR(v.y, v.x + 0.01f, 1e-3f) << i;
        EXPECT_FLOAT_EQ(v.alpha, 1.0f);
    }
}

TEST(TerrainDecal, LargerSquaresFollowTheGroundCellByCell)
{
    PlacementWorld fixture;
    YorvuWorld& world = fixture.world;
    SlopeAlongX(world);
    // 3 x 2 cells: lines x 10.5, 11, 12, 13, 13.5 and z 20, 21, 22.
    DXRegistered<Decal> decal;
    ConstructIn(world, decal, Box(10.5f, 20.0f, 13.5f, 22.0f));
    ASSERT_EQ(decal.vertices.size(), 4u * 2u * 2u * 3u);
    for (const DecalVertex& v : decal.vertices) {
        EXPECT_NEAR(v.y, v.x + 0.01f, 1e-3f);
        EXPECT_NEAR(v.u, (v.x - 10.5f) / 3.0f, 1e-5f);
        EXPECT_NEAR(v.v, (v.z - 20.0f) / 2.0f, 1e-5f);
    }
    // A positive override lays it flat.
    DXRegistered<Decal> flat;
    ConstructIn(world, flat, Box(10.5f, 20.0f, 13.5f, 22.0f), 7.0f);
    ASSERT_EQ(flat.vertices.size(), decal.vertices.size());
    for (const DecalVertex& v : flat.vertices)
        EXPECT_NEAR(v.y, 7.01f, 1e-5f);
}

TEST(TerrainDecal, APlayerSectorOutsideTheGridIsReportedAndBuildsNothing)
{
    PlacementWorld fixture;
    ReportCapture reports;
    DXRegistered<Decal> decal;
    DecalQuery query;
    query.playerSector = 77;
    decal.ConstructDecal(Box(1, 1, 2, 2), query, fixture.world, YMatrix4(), 0.0f, 0);
    EXPECT_TRUE(decal.vertices.empty());
    const std::vector<std::string> texts = reports.Take();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_NE(texts[0].find("ConstructDecal -1 sectorNumber: playerZone:77"), std::string::npos) << texts[0];
}

TEST(TerrainDecal, AnEmptyBoxBuildsNothing)
{
    PlacementWorld fixture;
    DXRegistered<Decal> decal;
    YBoundingVolume empty;
    ConstructIn(fixture.world, decal, empty);
    EXPECT_TRUE(decal.vertices.empty());
}

// The object builder: distance fade, sector reach, the 10-unit cap, the
// height lock and the terrain-only kinds.
TEST(TerrainDecal, ObjectDecalsFadeWithDistanceAndStopAtTheFarEnd)
{
    PlacementWorld fixture;
    YorvuWorld& world = fixture.world;
    const int32_t east = Centre + 1, farEast = Centre + 2;
    world.placementPlayer.position = At(Centre, 0.0f, 0.0f, 100.0f);
    DXCamera camera; // no planes: everything is in view
    const struct {
        int32_t sector;
        float x;
        bool built;
        float alpha;
    } cases[] = {
        {Centre, 300.0f, true, 1.0f},       // 200 away
        {east, 388.0f, true, 0.5f},         // 900 away, in the next sector
        {east, 500.0f, false, 0.0f},        // 1012 away
        {farEast, 10.0f, false, 0.0f},      // two sectors away
    };
    for (const auto& c : cases) {
        YObject object;
        static_cast<YPosition&>(object) = At(c.sector, c.x, 0.0f, 100.0f);
        object.scale = 1.0f;
        object.volumes[0].SetFromPoints(YVector3(-0.5f, 0.0f, -0.5f), YVector3(0.5f, 1.0f, 0.5f));
        DXRegistered<Decal> decal;
        decal.BuildObjectDecal(c.sector, object, camera, world, 1.4f);
        EXPECT_EQ(!decal.vertices.empty(), c.built) << c.sector << " " << c.x;
        for (const DecalVertex& v : decal.vertices)
            EXPECT_NEAR(v.alpha, c.alpha, 1e-3f);
    }
}

TEST(TerrainDecal, WideObjectsAreCappedAtTenAndHeightLockedOnesLieFlat)
{
    PlacementWorld fixture;
    YorvuWorld& world = fixture.world;
    SlopeAlongX(world);
    DXCamera camera;
    YObject object;
    static_cast<YPosition&>(object) = At(Centre, 50.0f, 30.0f, 60.0f);
    object.scale = 1.0f;
    object.kind = 6;
    // 20 wide and 5 deep: scaled by 0.5 to 10 x 2.5, then the square of
    // half side (5 + 1.25) / 2 = 3.125.
    object.volumes[0].SetFromPoints(YVector3(-10.0f, 0.0f, -2.5f), YVector3(10.0f, 2.0f, 2.5f));
    DXRegistered<Decal> decal;
    decal.BuildObjectDecal(Centre, object, camera, world, 1.0f);
    ASSERT_FALSE(decal.vertices.empty());
    float minimumX = 1e9f, maximumX = -1e9f, minimumZ = 1e9f, maximumZ = -1e9f;
    for (const DecalVertex& v : decal.vertices) {
        minimumX = std::min(minimumX, v.x);
        maximumX = std::max(maximumX, v.x);
        minimumZ = std::min(minimumZ, v.z);
        maximumZ = std::max(maximumZ, v.z);
        EXPECT_NEAR(v.y, v.x + 0.01f, 1e-3f); // kind 6: the terrain
    }
    EXPECT_NEAR(minimumX, 50.0f - 3.125f, 1e-4f);
    EXPECT_NEAR(maximumX, 50.0f + 3.125f, 1e-4f);
    EXPECT_NEAR(minimumZ, 60.0f - 3.125f, 1e-4f);
    EXPECT_NEAR(maximumZ, 60.0f + 3.125f, 1e-4f);

    object.heightLock = 1.0f;
    DXRegistered<Decal> flat;
    flat.BuildObjectDecal(Centre, object, camera, world, 1.0f);
    ASSERT_EQ(flat.vertices.size(), decal.vertices.size());
    for (const DecalVertex& v : flat.vertices)
        EXPECT_NEAR(v.y, 30.01f, 1e-4f);
}

TEST(TerrainDecal, ATurnedObjectsDecalCoversTheBoxOfItsTurnedSquare)
{
    PlacementWorld fixture;
    DXCamera camera;
    YObject object;
    static_cast<YPosition&>(object) = At(Centre, 50.0f, 0.0f, 60.0f, 3.14159265f / 4.0f);
    object.scale = 1.0f;
    // A 2 x 2 square turned by 45 degrees: the box of its corners is
    // sqrt(2) to either side, and its texture is not turned with it.
    object.volumes[0].SetFromPoints(YVector3(-1.0f, 0.0f, -1.0f), YVector3(1.0f, 1.0f, 1.0f));
    DXRegistered<Decal> decal;
    decal.BuildObjectDecal(Centre, object, camera, fixture.world, 1.0f);
    ASSERT_FALSE(decal.vertices.empty());
    float minimumX = 1e9f, maximumX = -1e9f;
    for (const DecalVertex& v : decal.vertices) {
        minimumX = std::min(minimumX, v.x);
        maximumX = std::max(maximumX, v.x);
    }
    EXPECT_NEAR(minimumX, 50.0f - std::sqrt(2.0f), 1e-4f);
    EXPECT_NEAR(maximumX, 50.0f + std::sqrt(2.0f), 1e-4f);
}

TEST(TerrainDecal, CharacterDecalsTakeHalfTheModelBoxAndNeedAModel)
{
    PlacementWorld fixture;
    YorvuWorld& world = fixture.world;
    DXCamera camera;
    YorvuCreature creature;
    creature.position = At(Centre, 120.0f, 0.0f, 110.0f);
    creature.scale = 2.0f;
    DXRegistered<Decal> none;
    none.BuildCharacterDecal(creature, camera, world, 0.5f);
    EXPECT_TRUE(none.vertices.empty());

    creature.model = std::make_unique<Character>();
    // 2 x 4 at scale 2: 4 x 8, half (2, 4) x 0.5 -> h = 1.5 about (120, 110).
    creature.model->bounds.SetFromPoints(YVector3(-1.0f, 0.0f, -2.0f), YVector3(1.0f, 1.8f, 2.0f));
    DXRegistered<Decal> decal;
    decal.BuildCharacterDecal(creature, camera, world, 0.5f);
    ASSERT_FALSE(decal.vertices.empty());
    for (const DecalVertex& v : decal.vertices) {
        EXPECT_GE(v.x, 118.5f - 1e-4f);
        EXPECT_LE(v.x, 121.5f + 1e-4f);
        EXPECT_GE(v.z, 108.5f - 1e-4f);
        EXPECT_LE(v.z, 111.5f + 1e-4f);
    }
    EXPECT_EQ(decal.vertices.size(), 4u * 4u * 2u * 3u); // lines 118.5, 119, 120, 121, 121.5 each way
}

TEST(BoundingVolume, SquaredDistanceToTheBox)
{
    YBoundingVolume box;
    box.SetFromPoints(YVector3(0, 0, 0), YVector3(2, 2, 2));
    const struct {
        YVector3 point;
        float squared;
    } cases[] = {{{1, 1, 1}, 0.0f}, {{3, 1, 1}, 1.0f}, {{-1, 3, 1}, 2.0f}, {{5, -4, 6}, 9.0f + 16.0f + 16.0f}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(box.SquaredDistanceTo(c.point), c.squared);
}
