// The re-check of the player's sites: message 55 over the box around a
// place, and one site by id; each change goes out once as request 82.
#include "entities/construction/construct_request.h"
#include "entities/construction/reseat_rules.h"
#include "entities/player.h"
#include "entities/player/player_world_fixture.h"
#include "support/object_mesh_fixture.h"
#include "world/sectors/sector.h"
#include "world/world.h"
#include "world/world_object.h"
#include "data/records/item_record.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr int32_t ReseatCentre = 3281;
constexpr uint32_t OwnId = 77;
constexpr int32_t SiteClass = 500;

struct ReseatObjectsTest : ::testing::Test {
    ReseatObjectsTest()
    {
        // A unit box of category 9.
        ObjectClassCsv site;
        site.classID = std::to_string(SiteClass);
        site.catID = "9";
        site.className = "site";
        files.AddClass(site);
        EXPECT_TRUE(files.LoadClasses());
        EXPECT_TRUE(files.AddBoxSet("site.mesh", {-0.5f, 0.0f, -0.5f}, {0.5f, 1.0f, 0.5f}));
        world.meshLists.device.device = MeshTestDevice();
        for (int32_t k = 0; k < GridSlotCount; ++k) {
            world.sectors[k] = new YorvuSector(512);
            world.sectors[k]->gridSlot = k;
            world.sectors[k]->sectorIndex = ReseatCentre + (k % 3 - 1) + (k / 3 - 1) * world.worldWidth;
        }
        world.player = &player;
        player.position.sector = ReseatCentre;
        player.position.x = 100.0f;
        player.position.z = 100.0f;
        world.socket = &socket;
    }

    // A site of the owner at (x, y, z) of the centre sector, filed as the
    // server's messages file it.
    YObject& Site(uint32_t id, float x, float y, float z, uint32_t owner = OwnId)
    {
        ItemRecord item;
        item.itemId = static_cast<int32_t>(id);
        item.classId = SiteClass;
        item.flags[1] = 1;
        YPosition p;
        p.sector = ReseatCentre;
        p.x = x;
        p.y = y;
        p.z = z;
        EXPECT_TRUE(world.ServerObjectUpdate(item, p, 1.0f, 0, 0));
        YObject* object = world.FindServerObject(id, true);
        object->kind = 13;
        object->ownerId = static_cast<int32_t>(owner);
        return *object;
    }

    // The (id, state) pairs of the requests 82 sent, in order; every other
    // byte is checked to be zero.
    std::vector<std::pair<uint32_t, uint32_t>> Sent()
    {
        std::vector<std::pair<uint32_t, uint32_t>> out;
        for (const std::vector<uint8_t>& m : socket.sent) {
            EXPECT_EQ(1656u, m.size());
            ConstructRequest expected;
            std::memcpy(&expected.objectId, m.data() + 20, 4);
            std::memcpy(&expected.supportState, m.data() + 24, 4);
            expected.subCode = ReseatSubCode;
            EXPECT_EQ(0, std::memcmp(&expected, m.data(), sizeof expected)) << "request 82 bytes";
            out.emplace_back(expected.objectId, expected.supportState);
        }
        socket.sent.clear();
        return out;
    }

    ObjectMeshFixture files;
    YorvuWorld world;
    YorvuPlayer player{OwnId};
    RecordingSocket socket;
};

TEST_F(ReseatObjectsTest, PlaceRechecksOwnSitesInItsBox)
{
    Site(1, 100.0f, 0.0f, 100.0f);        // on the ground: becomes valid
    Site(2, 130.0f, 0.0f, 70.0f);         // inside the 72 x 72 box too
    Site(3, 100.0f, 0.0f, 140.0f);        // outside it
    Site(4, 105.0f, 0.0f, 100.0f, 5);     // another player's
    YObject& floating = Site(6, 110.0f, 5.0f, 100.0f);  // stays invalid: unchanged
    YPosition place;
    place.sector = ReseatCentre;
    place.x = 100.0f;
    place.z = 100.0f;
    world.ServerReseatObjects(place);
    std::vector<std::pair<uint32_t, uint32_t>> sent = Sent();
    std::sort(sent.begin(), sent.end());
    const std::vector<std::pair<uint32_t, uint32_t>> expected{{1, 2}, {2, 2}};
    EXPECT_EQ(expected, sent);
    EXPECT_EQ(PlacementValid, world.FindServerObject(1, true)->placementState);
    EXPECT_EQ(PlacementInvalid, world.FindServerObject(3, true)->placementState);
    EXPECT_EQ(PlacementInvalid, world.FindServerObject(4, true)->placementState);
    EXPECT_FLOAT_EQ(5.0f, floating.groundOffset);
    // A second check changes nothing and sends nothing.
    world.ServerReseatObjects(place);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(ReseatObjectsTest, OneSiteByIdReportsOnlyAChange)
{
    Site(1, 100.0f, 0.0f, 100.0f);
    Site(4, 104.0f, 0.0f, 100.0f, 5);
    EXPECT_EQ(PlacementValid, world.ReseatObject(1, false));
    EXPECT_EQ((std::vector<std::pair<uint32_t, uint32_t>>{{1, 2}}), Sent());
    EXPECT_EQ(PlacementValid, world.ReseatObject(1, false));
    EXPECT_TRUE(Sent().empty()) << "unchanged";
    EXPECT_EQ(PlacementInvalid, world.ReseatObject(4, false)) << "another player's site";
    EXPECT_EQ(PlacementInvalid, world.ReseatObject(99, false)) << "no such site";
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(PlacementValid, world.ReseatObject(4, true));
    EXPECT_EQ((std::vector<std::pair<uint32_t, uint32_t>>{{4, 2}}), Sent());
}

}  // namespace
