// The world's tree hooks as its initialisation binds them: tree messages
// reach the grid's sector forests, and the pick and collide queries meet
// their trunks.
#include "core/error_reporter.h"
#include "terrain/trees/billboard_buffer.h"
#include "terrain/trees/sector_forest.h"
#include "world/trees/grid_forests.h"
#include "world/world_test_support.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

// Sends tree messages through the world's terrain edit handler and looks at the result in each
// sector's forest, in the log and in the pick and collide queries. The fixture lays the grid first
// and plants the forests on it second, because planting reads each slot's sector index. Slot 4 is
// then the centre sector and slot 5 its east neighbour. Positions in a forest are in its own
// sector's frame, while the queries answer in the frame of the sector the caller names.
constexpr int32_t kForestCentre = 3281;

// What LogText writes while body runs, from a log of its own.
std::string LogWhile(const std::function<void()>& body)
{
    namespace fs = std::filesystem;
    ReporterStart(true, true, true, false, false, false, false, "forest_services_", "");
    body();
    ReporterInit();
    std::string text;
    for (const fs::directory_entry& entry : fs::directory_iterator(".")) {
        // rfind with position 0 matches only at the start of the name, so this skips files without
        // the log's prefix.
        if (entry.path().filename().string().rfind("forest_services_", 0) != 0)
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream lines;
        lines << in.rdbuf();
        text += lines.str();
        // Windows does not delete a file that is still open. Removing it keeps this text out of
        // the next call's result.
        in.close();
        fs::remove(entry.path());
    }
    return text;
}

// The grid around 3281 on flat ground at 2 units with its forests.
class ForestServices : public ::testing::Test {
protected:
    void SetUp() override
    {
        PlaceGridAround(world, kForestCentre);
        for (YorvuSector* sector : world.sectors) {
            // Ground levels are in tenths of a unit: 20 is a height of 2.0, which the trees are
            // expected to stand at.
            for (int16_t& h : sector->groundLevels)
                h = 20;
        }
        PlantGridForests(world);
    }
    void TearDown() override { ClearGridForests(world); }
    bool Handle(const MessageBytes& m) { return world.HandleTerrainEditMessage(m.data(), m.size()); }
    std::vector<Arbor::CInstance> Trees(int32_t slot)
    {
        // Wider than a sector's 512 units on both sides and far taller than the ground, so a tree
        // on the border is found too.
        YBoundingVolume all;
        all.SetFromPoints(YVector3(-10, -1000, -10), YVector3(600, 1000, 600));
        std::vector<Arbor::CInstance> found;
        world.sectors[slot]->forestSector->GetInstancesInVolume(all, found);
        return found;
    }

    YorvuWorld world;
};

} // namespace

TEST_F(ForestServices, TreeMessagesAddBatchAndRemoveTreesOfTheGridsForests)
{
    ASSERT_TRUE(Handle(TreeAdded(77, kForestCentre, 40, 60, 2, 1.5f)));
    std::vector<Arbor::CInstance> trees = Trees(4);
    ASSERT_EQ(trees.size(), 1u);
    EXPECT_EQ(trees[0].id, 77);
    EXPECT_EQ(trees[0].species, 2);
    EXPECT_FLOAT_EQ(trees[0].position.x, 40.0f);
    EXPECT_FLOAT_EQ(trees[0].position.y, 2.0f) << "on the ground";
    EXPECT_FLOAT_EQ(trees[0].position.z, 60.0f);
    EXPECT_NEAR(trees[0].scale, 1.5f * 3.28084f, 1e-5f);

    // A batch of the east sector, ended by species 0: its forest builds its
    // render data.
    ByteWriter batch;
    // The count of 3 includes the closing record, so two trees are expected from it. Each record
    // is 24 bytes: id, a zero, x, z, species, three bytes of padding and two floats, the last
    // being the scale.
    batch.U16(3).U16(0).U32(kForestCentre + 1);
    for (uint32_t i = 0; i < 3; ++i)
        batch.U32(100 + i).U32(0).U16(static_cast<uint16_t>(10 + i)).U16(4).U8(i == 2 ? 0 : 2).Zeros(3).F32(0).F32(1);
    ASSERT_TRUE(Handle(BuildMessage(40, batch)));
    EXPECT_EQ(Trees(5).size(), 2u);
    EXPECT_EQ(world.sectors[5]->forestSector->freeBuffers.size(), 60u);

    // Removal goes by place, not by id: this names the cell where tree 77 was planted.
    ASSERT_TRUE(Handle(TreeRemoved(kForestCentre, 40, 60)));
    EXPECT_TRUE(Trees(4).empty());
}

TEST_F(ForestServices, BillboardBuffersOfAMessageThreadsBatchesJoinTheRegistryWhole)
{
    // Each sector's first batch makes its buffers on the message thread
    // while the main thread handles device losses.
    std::atomic<bool> done{false};
    // The main thread loops until done is set, so each way out of this body must set it. That is
    // why the check inside is EXPECT: a failing ASSERT would return early and leave the main
    // thread spinning.
    std::thread messages([&] {
        for (int32_t k = 0; k < GridSlotCount; ++k) {
            ByteWriter batch;
            batch.U16(2).U16(0).U32(static_cast<uint32_t>(world.sectors[k]->sectorIndex));
            batch.U32(200 + k).U32(0).U16(30).U16(30).U8(2).Zeros(3).F32(0).F32(1);
            batch.U32(0).U32(0).U16(0).U16(0).U8(0).Zeros(3).F32(0).F32(0);
            EXPECT_TRUE(Handle(BuildMessage(40, batch)));
        }
        done = true;
    });
    while (!done) {
        DXDeviceObject::LoseAll();
        DXDeviceObject::ResetAll();
    }
    // The buffer lists are read only after the join, when no thread is adding to them any more.
    messages.join();
    for (int32_t k = 0; k < GridSlotCount; ++k) {
        const DXArborForestSector& trees = *world.sectors[k]->forestSector;
        ASSERT_EQ(trees.allBuffers.size(), 60u) << k;
        // A buffer missing here would mean that its registration was lost while the main thread
        // walked the registry.
        for (const DXArborBillboardBuffer* buffer : trees.allBuffers)
            ASSERT_TRUE(DXDeviceObject::IsRegistered(buffer)) << k;
    }
}

TEST_F(ForestServices, AnUnknownSpeciesOrAnUnloadedSectorIsLoggedAndIgnored)
{
    const std::string log = LogWhile([&] {
        // An ignored message still counts as handled, so the handler returns true and only the log
        // tells the difference.
        EXPECT_TRUE(Handle(TreeAdded(1, kForestCentre, 10, 10, 9)));
        EXPECT_TRUE(Handle(TreeAdded(2, kForestCentre + 200, 10, 10, 2)));
    });
    EXPECT_NE(log.find("Tree of unknown species 9 ignored"), std::string::npos) << log;
    EXPECT_NE(log.find("Tree for sector 3481 ignored: the sector is not loaded"), std::string::npos) << log;
    for (int32_t k = 0; k < GridSlotCount; ++k)
        EXPECT_TRUE(Trees(k).empty());
}

TEST_F(ForestServices, PickAndCollideMeetTheTrunksOfEveryGridSector)
{
    // A fir in the east sector, near its west edge: the message's scale 1
    // is 3.28084 to the forest, so its trunk is 1.28016 x 3.28084 = 4.2.
    ASSERT_TRUE(Handle(TreeAdded(5, kForestCentre + 1, 3, 100, 2)));
    YVector3 hit, second;
    // Starting at -1, which is neither a sector nor a tree id used here, makes an output the query
    // leaves unwritten fail the checks.
    int32_t sector = -1, instance = -1;
    DXArbor* model = nullptr;
    {
        // The query runs with the sector lock held for reading, and the scope frees it before the
        // results are checked.
        YReadHold hold(world.sectorsCS);
        ASSERT_TRUE(world.PickTree(kForestCentre, YSegment(YVector3(500, 4, 100), YVector3(530, 4, 100)), hit, second,
                                   &sector, &model, &instance));
    }
    EXPECT_EQ(sector, kForestCentre + 1);
    EXPECT_EQ(instance, 5);
    EXPECT_EQ(model, world.forest->FindModel("DouglasFir"));
    // The tree's x of 3 in the east sector is 515 in the centre's frame, and 515 - 4.2 = 510.8 is
    // the trunk's west face. That face lies inside the centre sector although the tree belongs to
    // its neighbour.
    EXPECT_NEAR(hit.x, 512.0f + 3.0f - 4.2f, 1e-3f) << "in the caller's frame";

    YVector3 contact, normal;
    int32_t collided = -1;
    // The walk stops at x 512, beyond the trunk's face at 510.8 but short of its axis at 515. It
    // never leaves the centre sector, so the contact is found only if the neighbour's trees are
    // tried as well.
    const YSegment walk(YVector3(505, 3, 100), YVector3(512, 3, 100));
    {
        YReadHold hold(world.sectorsCS);
        ASSERT_TRUE(world.CollideTrees(kForestCentre, walk, walk, contact, normal, collided));
    }
    EXPECT_EQ(collided, 5);
    // The walker comes from the west, so the normal points back towards smaller x.
    EXPECT_LT(normal.x, 0.0f);
    EXPECT_NEAR(contact.x, 512.0f + 3.0f - 4.2f, 0.1f);
}
