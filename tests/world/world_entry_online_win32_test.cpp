// Online world entry against the scripted server peer: the login creates the
// world, the enter-world message starts the loader, the loader asks for the
// sector contents, the world-ready message ends the load; then the server
// edits the terrain of the live world and relocates the player.
#include "core/alert_list.h"
#include "core/math/view_matrices.h"
#include "data/game_data.h"
#include "environment/sky/clouds.h"
#include "render/renderer.h"
#include "sample_world/sample_world.h"
#include "support/writers/pack_writer.h"
#include "terrain/trees/forest_manager.h"
#include "terrain/patches/terrain_sector.h"
#include "terrain/trees/sector_forest.h"
#include "world/online_entry_fixture.h"
#include "world/sectors/sector.h"
#include "world/world.h"
#include "world/world_constants.h"

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

// 137: +12 character id, +16 after-death flag, +20 sector, +24 x, y, z.
MessageBytes Relocate(uint32_t id, uint8_t afterDeath, int32_t sector, float x, float y, float z)
{
    ByteWriter w;
    w.U32(id).U8(afterDeath).Zeros(3).I32(sector).F32(x).F32(y).F32(z);
    return BuildMessage(137, w);
}

// 43: +12 sector, +16 count, +18 layer, then (x, z, level) triples.
MessageBytes GroundLevels(int32_t sector, uint32_t x, uint32_t z, float level)
{
    ByteWriter w;
    w.I32(sector).U16(1).U8(0).U8(0).U32(x).U32(z).F32(level);
    return BuildMessage(43, w);
}

// 37: +16/+20 real time, +28/+32 cloud cover and rate, +36/+40 wind
// strength and rate, +44/+48 snow amount and rate, +52 precipitation,
// +53 weather flag.
MessageBytes Weather(float cloudCover, float windStrength)
{
    ByteWriter w;
    w.U32(0).U32(1700000000u).U32(0).U32(0).F32(cloudCover).F32(0.0f).F32(windStrength).F32(0.0f);
    w.F32(0.0f).F32(0.0f).U8(0).U8(0);
    return BuildMessage(37, w);
}

// 40: +12 count, +16 sector, 24-byte entries: +0 tree id, +8 cell x, +10
// cell z, +12 species, +16 rotation, +20 scale. Species 0 ends the batch.
MessageBytes TreeBatch(int32_t sector, uint32_t id, uint16_t x, uint16_t z, uint8_t species)
{
    ByteWriter w;
    w.U16(2).U16(0).I32(sector);
    w.U32(id).U32(0).U16(x).U16(z).U8(species).Zeros(3).F32(0.5f).F32(1.0f);
    w.U32(0).U32(0).U16(0).U16(0).U8(0).Zeros(3).F32(0.0f).F32(0.0f);
    return BuildMessage(40, w);
}

// 32: +12 zone number, then eight char[64] texts: prefix + the text's index.
MessageBytes ZoneLoad(uint32_t zone, const std::string& prefix)
{
    ByteWriter w;
    w.U32(zone);
    for (int i = 0; i < 8; ++i)
        w.Text((prefix + std::to_string(i)).c_str(), 64);
    return BuildMessage(32, w);
}

// What the client logs while body runs, in a log of its own.
std::string EntryLogWhile(const std::function<void()>& body)
{
    namespace fs = std::filesystem;
    const fs::path folder = "ZoneLoadLog";
    fs::remove_all(folder);
    fs::create_directories(folder);
    ReporterStart(true, true, true, false, false, false, false, "ZoneLoadLog\\zone_", "");
    ErrorReporter().errorBoxes = false;
    body();
    ReporterInit();
    std::string text;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream lines;
        lines << in.rdbuf();
        text += lines.str();
    }
    fs::remove_all(folder);
    return text;
}

size_t Occurrences(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

} // namespace

TEST_F(OnlineEntry, EnterWorldLoadsTheGridAsksForItsContentsAndEntersOnWorldReady)
{
    // The render side of the terrain is not the world's: the test records
    // the areas queued for it before the server's edit is let through.
    struct Area {
        int32_t sector, x, z, width, depth;
        bool operator==(const Area& o) const
        {
            return sector == o.sector && x == o.x && z == o.z && width == o.width && depth == o.depth;
        }
    };
    std::vector<Area> queued;
    std::atomic<bool> recording{false};
    ScriptedServerPeer peer;
    EnteringScript(peer)
        .Send(BuildMessage(31))
        .Expect(30, FromPlayer(30))
        .WaitUntil([&recording] { return recording.load(); })
        // The server edits the ground of the player's sector at its west
        // edge: the neighbour's last cell takes that corner.
        .Send(GroundLevels(PlayerSector, 0, 20, 12.5f))
        // A surface brush of the player is a request, not a local change.
        .Expect(42, [](const MessageBytes& m) {
            return m == BuildMessage(42, ByteWriter().I32(PlayerSector).U16(1).U8(0).U8(0).U32(10).U32(30).U32(7));
        });
    Login(peer);
    YorvuEngine& e = Engine();
    ASSERT_NE(e.world, nullptr) << "the login creates the world";
    ASSERT_TRUE(EnterThroughFrames());

    EXPECT_EQ(e.player->id, PlayerId);
    EXPECT_EQ(e.player->position.sector, PlayerSector);
    EXPECT_EQ(e.player->position.x, 10.0f);
    EXPECT_TRUE(e.clientState.HasEnteredWorld());
    EXPECT_TRUE(e.clientState.IsWorldReady());
    e.clientState.TakeScreenModeRequest();
    EXPECT_EQ(e.clientState.GetTakenScreenMode(), 1);

    YorvuWorld& world = *e.world;
    ASSERT_NE(world.sectors[4], nullptr);
    EXPECT_EQ(world.sectors[4]->sectorIndex, PlayerSector);
    EXPECT_EQ(world.sectors[3]->sectorIndex, PlayerSector - 1);
    world.terrainEdit.queueHeightChange = [&queued](int32_t sector, int32_t x, int32_t z, int32_t width,
                                                    int32_t depth) {
        queued.push_back({sector, x, z, width, depth});
    };
    recording = true;

    // The edit arrives on the terrain worker: wait for it, then read both
    // sides of the seam.
    ASSERT_TRUE(WaitFor([&] { return world.GetTerrainHeightXZ(PlayerSector, 0.0f, 20.0f) == 12.5f; }, 3000));
    const float h00 = world.GetTerrainHeightXZ(PlayerSector - 1, 511.0f, 20.0f);
    EXPECT_FLOAT_EQ(world.GetTerrainHeightXZ(PlayerSector - 1, 511.5f, 20.0f), (h00 + 12.5f) / 2.0f);
    ASSERT_EQ(queued.size(), 2u);
    EXPECT_EQ(queued[0].sector, PlayerSector);
    EXPECT_EQ(queued[1], (Area{PlayerSector - 1, 511, 0, 1, 512})) << "the neighbour's seam column";

    uint8_t before = 0;
    world.GetTerrainHeightXZ(PlayerSector, 10.0f, 30.0f, &before);
    world.SurfaceBrush(PlayerSector, 10, 30, 1, 7, false);
    ASSERT_TRUE(peer.Finish());
    uint8_t after = 0;
    world.GetTerrainHeightXZ(PlayerSector, 10.0f, 30.0f, &after);
    EXPECT_EQ(after, before);
}

TEST_F(OnlineEntry, RelocationRebuildsTheWorldAroundTheNewPlace)
{
    ScriptedServerPeer peer;
    EnteringScript(peer)
        .Send(BuildMessage(31))
        .Expect(30, FromPlayer(30))
        .WaitUntil([] { return Engine().clientState.IsWorldReady(); })
        .Send(Relocate(PlayerId, 0, PlayerSector - 81, 100.0f, 4.0f, 200.0f))
        .Expect(28, FromPlayer(28))
        .Expect(34, FromPlayer(34))
        .Send(BuildMessage(31))
        .Expect(30, FromPlayer(30));
    Login(peer);
    YorvuEngine& e = Engine();
    ASSERT_TRUE(EnterThroughFrames());

    // The relocation is dispatched on the receiving thread and asks the
    // frame for a reload; the next frame rebuilds the world and the frames
    // after it wait for the server's world-ready message.
    ASSERT_TRUE(WaitFor([&] { return e.clientState.GetWorldLoadRequest() == 1; }, 3000));
    EXPECT_TRUE(e.Frame());
    EXPECT_FALSE(e.clientState.IsWorldReady());
    EXPECT_NE(e.clientState.GetWorldLoadRequest(), 1);
    ASSERT_TRUE(WaitFor([&] { return e.clientState.GetWorldLoadRequest() == 3; }, 10000));
    EXPECT_FALSE(e.clientState.IsWorldReady());
    EXPECT_TRUE(e.Frame());
    ASSERT_TRUE(peer.Finish());

    EXPECT_TRUE(e.clientState.IsWorldReady());
    EXPECT_EQ(e.clientState.GetWorldLoadRequest(), 0);
    EXPECT_EQ(e.player->position.sector, PlayerSector - 81);
    EXPECT_EQ(e.player->position.x, 100.0f);
    ASSERT_NE(e.world->sectors[4], nullptr);
    EXPECT_EQ(e.world->sectors[4]->sectorIndex, PlayerSector - 81);
    EXPECT_EQ(e.world->sectors[0]->sectorIndex, PlayerSector - 81 - 81);
}

TEST_F(OnlineEntry, ATreeTheServerPlantsAppearsInTheViewAndGoesWhenItIsFelled)
{
    // The species' tree models where the world's initialisation reads them,
    // in either pack mode.
    StandardPackFiles environment;
    ASSERT_TRUE(environment.WriteArchive("Environment", BuildPackArchive(SampleTreeFiles(), 2, PackFixtureZlib).bytes));
    ASSERT_TRUE(environment.WriteLoose("Environment", SampleTreeFiles()));
    GameData().BuildTreeSpecies();
    std::atomic<bool> seen{false};
    ScriptedServerPeer peer;
    EnteringScript(peer)
        .Send(BuildMessage(31))
        .Expect(30, FromPlayer(30))
        .Send(TreeBatch(PlayerSector, 901, 40, 20, 2))
        .WaitUntil([&seen] { return seen.load(); })
        .Send(BuildMessage(38, ByteWriter().I32(PlayerSector).U32(40).U32(20)));
    Login(peer);
    YorvuEngine& e = Engine();
    ASSERT_TRUE(EnterThroughFrames());
    YorvuWorld& world = *e.world;
    ASSERT_NE(world.forest, nullptr);
    ASSERT_EQ(world.forest->models.size(), 8u) << "a model for every species";

    // The trees the culling pass of the frame's view gives for the player's
    // sector: the player stands at (10, 3, 20) and looks east at the tree.
    auto treesInView = [&] {
        TreePassView view;
        view.view = LookAtLH(YVector3(10, 5, 20), YVector3(40, 8, 20), YVector3(0, 1, 0));
        view.projection = PerspectiveFovLH(0.9f, 1.3f, 0.5f, 500.0f);
        view.Derive();
        view.cameraSector = PlayerSector;
        YScopedLock hold(world.forest->lock);
        size_t trees = 0;
        for (DXArborForestSector* sector : world.forest->sectors) {
            if (sector->sectorIndex != PlayerSector)
                continue;
            Arbor::TreeCullResult result;
            TreeCameraState camera;
            YVector3 shift;
            YMatrix4 sectorView;
            world.forest->CullSector(*sector, view, shift, sectorView, camera, result);
            for (const auto& list : result.lods)
                trees += list.second.size();
        }
        return trees;
    };
    ASSERT_TRUE(WaitFor([&] { return treesInView() == 1; }, 3000)) << "the planted fir";
    seen = true;
    EXPECT_TRUE(WaitFor([&] { return treesInView() == 0; }, 3000)) << "felled";
    ASSERT_TRUE(peer.Finish());
    for (const std::string& text : reports.Take())
        EXPECT_EQ(text.find("Arbor Error"), std::string::npos) << text;
}

TEST_F(OnlineEntry, WeatherThatComesWhileLoadingGivesTheServersSky)
{
    // The server's weather arrives while the client still loads, before the
    // world-ready message: the frames of the loading screen drain no queue.
    ScriptedServerPeer peer;
    EnteringScript(peer)
        .Send(Weather(0.7f, 0.2f))
        .Send(BuildMessage(31))
        .Expect(30, FromPlayer(30));
    Login(peer);
    ASSERT_TRUE(EnterThroughFrames());
    ASSERT_TRUE(peer.Finish());
    for (const std::string& text : reports.Take()) {
        EXPECT_EQ(text.find("No sky loaded"), std::string::npos) << text;
        EXPECT_EQ(text.find("No coulds loaded"), std::string::npos) << text;
    }
    YorvuWorld& world = *Engine().world;
    EXPECT_NE(world.skyDome, nullptr);
    ASSERT_NE(world.clouds, nullptr);
    EXPECT_EQ(world.clouds->cover, 0.7f);
    EXPECT_EQ(world.windStrength, 0.2f);
}

class ZoneLoadByAccess : public OnlineEntry, public ::testing::WithParamInterface<uint8_t> {};

TEST_P(ZoneLoadByAccess, ZoneTextsAreWrittenForGameMastersAndTheLoadingTimeAfterNine)
{
    const uint8_t access = GetParam();
    const bool gameMaster = access >= 6;
    ScriptedServerPeer peer;
    peer.Timeout(HangGuardMs).Expect(6).Send(LoginReply(0, access)).Accept(2);
    Login(peer);
    YorvuEngine& e = Engine();
    ASSERT_EQ(e.player->accessLevel, access);
    e.zoneLoadCount = 0;
    const std::string log = EntryLogWhile([&e] {
        for (uint32_t zone = 801; zone <= 809; ++zone) {
            const MessageBytes message = ZoneLoad(zone, "zone " + std::to_string(zone) + " text ");
            EXPECT_FALSE(e.ServerZoneLoad(message.data(), static_cast<uint32_t>(message.size())));
        }
    });
    ASSERT_TRUE(peer.Finish());
    EXPECT_EQ(Occurrences(log, "Zone Load Start: 801"), gameMaster ? 2u : 1u);
    EXPECT_EQ(Occurrences(log, "zone 801 text 0"), gameMaster ? 1u : 0u);
    EXPECT_EQ(Occurrences(log, "zone 809 text 7"), gameMaster ? 1u : 0u);
    EXPECT_EQ(Occurrences(log, "World Loading Time: "), 1u);
    EXPECT_EQ(Occurrences(log, " seconds."), 1u);
    EXPECT_EQ(e.zoneLoadCount, 0);
    if (gameMaster) {
        EXPECT_LT(log.find("Zone Load Start: 809"), log.find("zone 809 text 0"));
        EXPECT_LT(log.find("zone 809 text 7"), log.find("World Loading Time: "));
    }
}

INSTANTIATE_TEST_SUITE_P(AccessLevels, ZoneLoadByAccess, ::testing::Values(uint8_t{5}, uint8_t{6}));

// The server's surface edit reaches the edited sector's terrain queue
// through the hooks the engine binds, and its seam strip the neighbour's.
TEST_F(OnlineEntry, AServerSurfaceEditQueuesOnTheSectorsTerrain)
{
    std::atomic<bool> entered{false};
    ScriptedServerPeer peer;
    EnteringScript(peer)
        .Send(BuildMessage(31))
        .Expect(30, FromPlayer(30))
        .WaitUntil([&entered] { return entered.load(); })
        .Send(BuildMessage(42, ByteWriter().I32(PlayerSector).U16(2).U8(0).U8(0).U32(0).U32(40).U32(9).U32(1).U32(41).U32(9)));
    Login(peer);
    YorvuEngine& e = Engine();
    ASSERT_TRUE(EnterThroughFrames());
    YorvuWorld& world = *e.world;
    ASSERT_NE(world.sectors[4], nullptr);
    DXTerrainSector& terrain = *world.sectors[4]->terrain;
    DXTerrainSector& west = *world.sectors[3]->terrain;
    terrain.ProcessChangeRequests();
    west.ProcessChangeRequests();
    entered = true;

    ASSERT_TRUE(WaitFor([&] { return terrain.QueuedRequestCount() == 1; }, 3000));
    ASSERT_TRUE(peer.Finish());
    const std::vector<TerrainChangeRequest> queued = terrain.QueuedRequests();
    EXPECT_EQ(queued[0].type, TerrainSurfaceChange);
    EXPECT_EQ(std::vector<int32_t>({queued[0].x, queued[0].z, queued[0].width, queued[0].height}),
              std::vector<int32_t>({0, 40, 2, 2}));
    ASSERT_EQ(west.QueuedRequestCount(), 1u) << "the west neighbour's seam column";
    EXPECT_EQ(west.QueuedRequests()[0].x, 511);
}
