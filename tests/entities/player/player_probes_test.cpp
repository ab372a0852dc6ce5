// The player's probes against objects as the server sends them: sector
// objects of message 45 and item objects of message 49, their meshes and
// collision sets read from the "Meshes" pack into the world's lists.
#include "player_world_fixture.h"

#include "data/records/item_record.h"
#include "support/object_mesh_fixture.h"
#include "support/recorders/report_capture.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

constexpr int32_t WallClass = 8201;  // a collision set of its own
constexpr int32_t ProbeCrateClass = 8202; // its box is its collision volume
constexpr int32_t FireClass = 8203;  // a touch volume (VolName)

class ServerObjectProbes : public ::testing::Test {
protected:
    void SetUp() override
    {
        ObjectClassCsv wall;
        wall.classID = std::to_string(WallClass);
        wall.className = "wall";
        wall.colName = "wall_col";
        files.AddClass(wall);
        files.AddClass(ProbeCrateClass, "crate");
        ObjectClassCsv fire;
        fire.classID = std::to_string(FireClass);
        fire.className = "fire";
        fire.volName = "fire_vol";
        files.AddClass(fire);
        ASSERT_TRUE(files.LoadClasses());
        // The wall's drawn mesh is thin; its collision set is what stops.
        ASSERT_TRUE(files.AddBoxSet("wall.mesh", {-20.0f, 0.0f, -0.1f}, {20.0f, 4.0f, 0.1f}));
        ASSERT_TRUE(files.AddBoxSet("wall_col.ymesh", {-20.0f, 0.0f, -1.0f}, {20.0f, 4.0f, 1.0f}));
        ASSERT_TRUE(files.AddBoxSet("crate.mesh", {-1.0f, 0.0f, -1.0f}, {1.0f, 1.0f, 1.0f}));
        ASSERT_TRUE(files.AddBoxSet("fire.mesh", {-0.5f, 0.0f, -0.5f}, {0.5f, 0.3f, 0.5f}));
        ASSERT_TRUE(files.AddBoxSet("fire_vol.vmesh", {-1.0f, 0.0f, -1.0f}, {1.0f, 2.0f, 1.0f}));
        w.world.meshLists.device.device = MeshTestDevice();
        w.Flat(10.0f);
        p().position.y = 10.0f;
        p().previousPosition = p().position;
    }

    // One record of message 45 into the centre sector.
    bool SectorObject(uint32_t id, int32_t classId, const YVector3& at, uint8_t state = 0, int32_t kind = 3)
    {
        SectorObjectFixture record;
        record.id = id;
        record.classId = static_cast<uint32_t>(classId);
        record.kind = kind;
        record.position = at;
        record.state = state;
        const MeshBytes bytes = WriteSectorObjectRecord(record);
        return w.world.ServerObjectAdd(kCentreSector, bytes.data(), bytes.size());
    }
    // Message 49: a physical item with its kind and third state byte.
    bool ItemObject(int32_t id, int32_t classId, const YVector3& at, uint8_t state = 0, int32_t kind = 3)
    {
        ItemRecord item;
        item.itemId = id;
        item.classId = classId;
        item.values[0] = kind;
        item.flags[1] = 1;
        item.flags[2] = state;
        std::strcpy(item.name, "Thing");
        YPosition place;
        place.sector = kCentreSector;
        place.x = at.x;
        place.y = at.y;
        place.z = at.z;
        return w.world.ServerObjectUpdate(item, place, 1.0f, 0, 0);
    }

    YorvuPlayer& p() { return w.player; }

    ObjectMeshFixture files;
    ReportCapture reports;
    PlayerWorld w;
};

} // namespace

TEST_F(ServerObjectProbes, AWallOfMessage45StopsThePlayerAndPickingFindsIt)
{
    // The collision set's face at z = 258, in front when facing +z (yaw 0).
    ASSERT_TRUE(SectorObject(1, WallClass, YVector3(256.0f, 10.0f, 259.0f)));
    p().position.z = 255.0f;
    p().previousPosition = p().position;
    p().requests.autoMove = 1;
    w.Frames(200);
    EXPECT_GT(p().position.z, 257.0f) << "walked up to the wall";
    EXPECT_LT(p().position.z, 258.0f - 0.4f + 0.05f) << "and stopped at it";
    EXPECT_NEAR(p().position.x, 256.0f, 0.05f) << "head on: no slide";

    YPosition none;
    YPosition hit;
    EXPECT_TRUE(p().PickObjectAhead(3.0f, none, hit));
    EXPECT_NEAR(hit.z, 258.0f, 0.05f);
}

TEST_F(ServerObjectProbes, TheCrateOfMessage49CarriesThePlayer)
{
    ASSERT_TRUE(ItemObject(2, ProbeCrateClass, YVector3(256.0f, 10.0f, 256.0f)));
    // Off the top face's diagonal, which the world's box test leaves out.
    p().position.x = 256.3f;
    p().position.z = 256.2f;
    p().position.y = 11.2f;
    p().previousPosition = p().position;
    w.Frames(60);
    EXPECT_NEAR(p().position.y, 11.0f, 1e-3f);
    EXPECT_EQ(p().groundSurface, 150u);
}

TEST_F(ServerObjectProbes, AFireCountsForTheStateReportOnlyWhileItBurns)
{
    // The state of a fuel-burning object (kind 15) is the third state byte
    // of its item record; 3 is burning.
    struct Case {
        uint8_t state;
        uint32_t touched;
    } cases[] = {{3, 7}, {0, 0}, {3, 7}};
    for (const Case& c : cases) {
        ASSERT_TRUE(ItemObject(7, FireClass, YVector3(256.0f, 10.0f, 256.0f), c.state, 15));
        p().ProbeTouchedObjects();
        EXPECT_EQ(p().touchedIds[0], c.touched) << int(c.state);
        EXPECT_STREQ(p().touchedName.c_str(), c.touched != 0 ? "Thing" : "") << int(c.state);
    }
}
