// One construction site's support: its probes against the player's own
// pieces beneath it (in its sector and across an edge) and against the
// ground, decided by its category and turn.
#include "core/math/angles.h"
#include "entities/construction/reseat_rules.h"
#include "entities/player.h"
#include "world/collision/mesh_fixtures.h"
#include "world/sectors/sector.h"
#include "world/world.h"
#include "world/world_object.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace {

constexpr int32_t SiteCentre = 3281;  // row 41, column 1 of an 80-wide world
constexpr uint32_t SiteOwnId = 77;

// Corner offsets of a site whose placement box is 2 x 2 around its origin:
// A (-x, +z), B (+x, +z), C (-x, -z), D (+x, -z), each 0.1 inside.
constexpr float CornerX[CornerCount] = {-0.9f, 0.9f, -0.9f, 0.9f};
constexpr float CornerZ[CornerCount] = {0.9f, 0.9f, -0.9f, -0.9f};

struct ReseatSiteTest : ::testing::Test {
    ReseatSiteTest()
    {
        for (int32_t k = 0; k < GridSlotCount; ++k) {
            world.sectors[k] = new YorvuSector(512);
            world.sectors[k]->gridSlot = k;
            world.sectors[k]->sectorIndex = SiteCentre + (k % 3 - 1) + (k / 3 - 1) * world.worldWidth;
        }
        world.player = &player;
        // A post whose top is at height 1: what carries a site standing at 1.
        post = std::make_unique<YMesh>();
        MakeBoxMesh(*post, YVector3(-0.3f, 0.0f, -0.3f), YVector3(0.3f, 1.0f, 0.3f));
        meshes.push_back(post.get());
        sets.resize(1);
        sets[0].meshIndexes.push_back(0);
        world.collisionGeometry.sets = &sets;
        world.collisionGeometry.meshes = &meshes;
    }

    YObject& Make(int32_t slot, uint32_t id, float x, float y, float z, int32_t kind, int32_t category,
                  const YVector3& lo, const YVector3& hi)
    {
        objects.push_back(std::make_unique<YObject>());
        YObject& o = *objects.back();
        o.id = id;
        o.sector = world.sectors[slot]->sectorIndex;
        o.x = x;
        o.y = y;
        o.z = z;
        o.scale = 1.0f;
        o.kind = kind;
        o.category = category;
        o.ownerId = static_cast<int32_t>(SiteOwnId);
        o.flags[YEntity::PlacedFlag] = 1;
        o.flags[YEntity::CollidableFlag] = 1;
        for (int32_t v = 0; v < YEntity::VolumeCount; v += 2)
            o.volumes[v] = FixtureBox(lo, hi);
        world.slotObjects[slot].itemObjects.FindOrInsert(static_cast<int32_t>(id)) = &o;
        return o;
    }

    // A site in the centre sector, its placement box 2 x 0.5 x 2.
    YObject& Site(int32_t category, float x, float y, float z, float yaw = 0.0f)
    {
        YObject& o = Make(4, 1, x, y, z, 13, category, YVector3(-1.0f, 0.0f, -1.0f), YVector3(1.0f, 0.5f, 1.0f));
        o.yaw = yaw;
        o.UpdateTransform(true);
        return o;
    }

    // A post of kind 6 (finished) or 13 (a site) listed as a support
    // candidate of the slot; its box reaches a little above its mesh.
    YObject& Post(int32_t slot, uint32_t id, float x, float z, int32_t kind)
    {
        YObject& o = Make(slot, id, x, 0.0f, z, kind, 14, YVector3(-0.3f, 0.0f, -0.3f), YVector3(0.3f, 1.05f, 0.3f));
        o.meshSets[5] = 0;
        o.UpdateTransform(true);
        world.slotObjects[slot].supportCandidates.push_back(id);
        return o;
    }

    YorvuWorld world;
    YorvuPlayer player{SiteOwnId};
    std::unique_ptr<YMesh> post;
    std::vector<YMesh*> meshes;
    std::vector<YCollisionMeshSet> sets;
    std::vector<std::unique_ptr<YObject>> objects;
};

TEST_F(ReseatSiteTest, CornersOnPostsDecideByCategory)
{
    // Posts under corners (kind per corner, 0 = no post) of a site standing
    // at height 1, centre (100, 100).
    struct Case {
        int32_t category;
        float yaw;
        int32_t kinds[CornerCount];
        int32_t state;
    };
    const Case cases[] = {
        // Category 9 leaves corner A out at yaw 0.
        {9, 0.0f, {0, 6, 6, 6}, PlacementValid},
        {9, 0.0f, {0, 6, 6, 13}, PlacementPending},
        {9, 0.0f, {0, 6, 6, 0}, PlacementInvalid},
        {9, 0.0f, {6, 6, 0, 0}, PlacementInvalid},  // A is not probed
        // Category 17 turned into the second quadrant probes C alone.
        {17, Pi / 2.0f, {0, 0, 6, 0}, PlacementValid},
        {17, Pi / 2.0f, {0, 0, 13, 0}, PlacementPending},
        {17, Pi / 2.0f, {6, 6, 0, 6}, PlacementInvalid},
        // All four corners on finished pieces.
        {12, 0.0f, {6, 6, 6, 6}, PlacementValid},
        {12, 0.0f, {6, 6, 6, 13}, PlacementPending},
    };
    for (const Case& c : cases) {
        objects.clear();
        for (YSectorObjects& slot : world.slotObjects) {
            slot.itemObjects = YObjectTable();
            slot.supportCandidates.clear();
        }
        const YObject& site = Site(c.category, 100.0f, 1.0f, 100.0f, c.yaw);
        for (int32_t corner = 0; corner < CornerCount; ++corner) {
            if (c.kinds[corner] != 0)
                Post(4, 10 + corner, 100.0f + CornerX[corner], 100.0f + CornerZ[corner], c.kinds[corner]);
        }
        EXPECT_EQ(c.state, world.ReseatSite(site)) << "category " << c.category << " yaw " << c.yaw << " kinds "
                                                   << c.kinds[0] << c.kinds[1] << c.kinds[2] << c.kinds[3];
    }
}

TEST_F(ReseatSiteTest, OnlyThePlayersOwnPiecesCarry)
{
    const YObject& site = Site(17, 100.0f, 1.0f, 100.0f);
    YObject& post = Post(4, 10, 100.0f + CornerX[CornerD], 100.0f + CornerZ[CornerD], 6);
    post.ownerId = 5;
    EXPECT_EQ(PlacementInvalid, world.ReseatSite(site));
    post.ownerId = static_cast<int32_t>(SiteOwnId);
    EXPECT_EQ(PlacementValid, world.ReseatSite(site));
    // Not listed as a candidate: not looked at.
    world.slotObjects[4].supportCandidates.clear();
    EXPECT_EQ(PlacementInvalid, world.ReseatSite(site));
}

TEST_F(ReseatSiteTest, ACornerKeepsItsFirstSupport)
{
    // Two posts under corner D (the only one category 17 probes at yaw 0),
    // in candidate order: the first that carries it decides.
    const float x = 100.0f + CornerX[CornerD], z = 100.0f + CornerZ[CornerD];
    const YObject& site = Site(17, 100.0f, 1.0f, 100.0f);
    Post(4, 10, x, z, 6);
    Post(4, 11, x, z, 13);
    EXPECT_EQ(PlacementValid, world.ReseatSite(site));
    std::swap(world.slotObjects[4].supportCandidates[0], world.slotObjects[4].supportCandidates[1]);
    EXPECT_EQ(PlacementPending, world.ReseatSite(site));
}

TEST_F(ReseatSiteTest, GroundCarriesTheCentreAndTheCorners)
{
    struct Case {
        int32_t category;
        float y;
        int32_t state;
    };
    const Case cases[] = {
        {18, 0.0f, PlacementValid},    // centre on the terrain
        {18, 0.04f, PlacementValid},   // within 0.05 above it
        {18, 0.06f, PlacementInvalid},
        {9, 0.0f, PlacementValid},     // three corners on the ground
        {9, 1.0f, PlacementInvalid},
    };
    for (const Case& c : cases) {
        objects.clear();
        world.slotObjects[4].itemObjects = YObjectTable();
        EXPECT_EQ(c.state, world.ReseatSite(Site(c.category, 100.0f, c.y, 100.0f))) << c.category << " " << c.y;
    }
    // Raised ground under one corner only: category 17 probes D alone at
    // yaw 0.
    YorvuSector& sector = *world.sectors[4];
    for (int32_t i = 100; i <= 102; ++i)
        for (int32_t j = 98; j <= 100; ++j)
            sector.groundLevels[static_cast<size_t>(i) * 512 + static_cast<size_t>(j)] = 10;
    objects.clear();
    world.slotObjects[4].itemObjects = YObjectTable();
    EXPECT_EQ(PlacementValid, world.ReseatSite(Site(17, 100.5f, 1.0f, 100.5f)));
    objects.clear();
    world.slotObjects[4].itemObjects = YObjectTable();
    EXPECT_EQ(PlacementInvalid, world.ReseatSite(Site(17, 98.5f, 1.0f, 100.5f)));
}

TEST_F(ReseatSiteTest, PostAcrossTheEastEdge)
{
    // Corner D of a site at the centre sector's east edge lies 0.4 into the
    // next sector (slot 5), where the post stands.
    const YObject& site = Site(17, 511.5f, 1.0f, 100.0f);
    Post(5, 10, 0.4f, 100.0f + CornerZ[CornerD], 6);
    EXPECT_EQ(PlacementValid, world.ReseatSite(site));
    // Farther than 64 units from that edge, the next sector is not searched.
    objects.clear();
    world.slotObjects[4].itemObjects = YObjectTable();
    world.slotObjects[5].itemObjects = YObjectTable();
    world.slotObjects[5].supportCandidates.clear();
    const YObject& inland = Site(17, 447.5f, 1.0f, 100.0f);
    Post(5, 10, -63.6f, 100.0f + CornerZ[CornerD], 6);
    EXPECT_EQ(PlacementInvalid, world.ReseatSite(inland));
}

}  // namespace
