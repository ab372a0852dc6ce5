// The world's tree hooks as its initialisation binds them: tree messages
// reach the grid's sector forests, and the pick and collide queries meet
// their trunks.
#include "core/byte_writer.h"
#include "core/error_reporter.h"
#include "data/game_data.h"
#include "support/message_builder.h"
#include "support/tree_fixture.h"
#include "terrain/trees/coordinate_system.h"
#include "terrain/trees/dx_arbor.h"
#include "terrain/trees/forest_manager.h"
#include "terrain/trees/sector_forest.h"
#include "world/trees/forest_sector.h"
#include "world/world.h"
#include "world/world_test_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

constexpr int32_t kForestCentre = 3281;

MessageBytes TreeAdded(uint32_t id, uint32_t sector, uint16_t x, uint16_t z, uint8_t species, float scale = 1.0f)
{
    return BuildMessage(39, ByteWriter().U32(id).U32(sector).U16(x).U16(z).U8(species).Zeros(3).F32(0.5f).F32(scale));
}

// What LogText writes while body runs, from a log of its own.
std::string LogWhile(const std::function<void()>& body)
{
    namespace fs = std::filesystem;
    ReporterStart(true, true, true, false, false, false, false, "forest_services_", "");
    body();
    ReporterInit();
    std::string text;
    for (const fs::directory_entry& entry : fs::directory_iterator(".")) {
        if (entry.path().filename().string().rfind("forest_services_", 0) != 0)
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream lines;
        lines << in.rdbuf();
        text += lines.str();
        in.close();
        fs::remove(entry.path());
    }
    return text;
}

// The grid around 3281 on flat ground at 2 units, a forest of one model
// (the fixture as the Douglas fir, species 2) and a forest sector for each
// grid sector, and the hooks bound as the world's initialisation binds them.
class ForestServices : public ::testing::Test {
protected:
    void SetUp() override
    {
        Arbor::SetRuntimeCoordinateSystemId(3);
        Arbor::SelectCoordinateSystem(3);
        GameData().BuildTreeSpecies();
        PlaceGridAround(world, kForestCentre);
        for (YorvuSector* sector : world.sectors) {
            for (int16_t& h : sector->groundLevels)
                h = 20;
        }
        world.forest = new DXArborForest();
        auto* fir = new DXArbor(nullptr, &world.forest->textures);
        const std::vector<uint8_t> bytes = TreeFixtureFile();
        ASSERT_TRUE(fir->LoadFromMemory(bytes.data(), bytes.size(), 1.0f));
        fir->name = "DouglasFir";
        fir->species = 2;
        world.forest->AddModel(fir);
        world.terrainEdit.forestLock = &world.forest->lock;
        world.terrainEdit.treeSpecies = [](int32_t species) { return GameData().GetTreeSpecies(species); };
        ConnectForestServices(world);
        for (int32_t k = 0; k < GridSlotCount; ++k)
            ASSERT_TRUE(world.CreateForestSector(world.sectors[k]->sectorIndex, k, false));
    }
    void TearDown() override
    {
        for (YorvuSector*& sector : world.sectors) {
            delete sector;
            sector = nullptr;
        }
#ifndef _WIN32
        delete world.forest;
        world.forest = nullptr;
#endif
    }
    bool Handle(const MessageBytes& m) { return world.HandleTerrainEditMessage(m.data(), m.size()); }
    std::vector<Arbor::CInstance> Trees(int32_t slot)
    {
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
    batch.U16(3).U16(0).U32(kForestCentre + 1);
    for (uint32_t i = 0; i < 3; ++i)
        batch.U32(100 + i).U32(0).U16(static_cast<uint16_t>(10 + i)).U16(4).U8(i == 2 ? 0 : 2).Zeros(3).F32(0).F32(1);
    ASSERT_TRUE(Handle(BuildMessage(40, batch)));
    EXPECT_EQ(Trees(5).size(), 2u);
    EXPECT_EQ(world.sectors[5]->forestSector->freeBuffers.size(), 60u);

    ASSERT_TRUE(Handle(BuildMessage(38, ByteWriter().U32(kForestCentre).U32(40).U32(60))));
    EXPECT_TRUE(Trees(4).empty());
}

TEST_F(ForestServices, AnUnknownSpeciesOrAnUnloadedSectorIsLoggedAndIgnored)
{
    const std::string log = LogWhile([&] {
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
    int32_t sector = -1, instance = -1;
    DXArbor* model = nullptr;
    {
        YReadHold hold(world.sectorsCS);
        ASSERT_TRUE(world.PickTree(kForestCentre, YSegment(YVector3(500, 4, 100), YVector3(530, 4, 100)), hit, second,
                                   &sector, &model, &instance));
    }
    EXPECT_EQ(sector, kForestCentre + 1);
    EXPECT_EQ(instance, 5);
    EXPECT_EQ(model, world.forest->FindModel("DouglasFir"));
    EXPECT_NEAR(hit.x, 512.0f + 3.0f - 4.2f, 1e-3f) << "in the caller's frame";

    YVector3 contact, normal;
    int32_t collided = -1;
    const YSegment walk(YVector3(505, 3, 100), YVector3(512, 3, 100));
    {
        YReadHold hold(world.sectorsCS);
        ASSERT_TRUE(world.CollideTrees(kForestCentre, walk, walk, contact, normal, collided));
    }
    EXPECT_EQ(collided, 5);
    EXPECT_LT(normal.x, 0.0f);
    EXPECT_NEAR(contact.x, 512.0f + 3.0f - 4.2f, 0.1f);
}
