// Sector streaming: crossings detected by the world move, the sector-move
// thread loading the next row or column from the synthetic zone set, and the
// swap that leaves the 3x3 grid consistent.
#include "core/byte_writer.h"
#include "entities/creature.h"
#include "support/bench.h"
#include "world/collision/quadtree.h"
#include "world/sectors/sector_streaming_fixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {

// Ground levels of the synthetic zone's sectors, loaded straight into a grid.
const std::map<int32_t, std::vector<int16_t>>& ReferenceLevels()
{
    // Filled by the lambda on the first call and kept, so the reference sectors are loaded once
    // however often they are asked for.
    static const std::map<int32_t, std::vector<int16_t>> levels = [] {
        std::map<int32_t, std::vector<int16_t>> out;
        YorvuWorld world;
        world.device = SharedTestDevice();
        for (int32_t k = 0; k < GridSlotCount; ++k)
            world.sectors[k] = new YorvuSector(512, (k % 3 - 1) * 512, (k / 3 - 1) * 512, 3281);
        // Around centre 3281 these slots are sectors 3200, 3201, 3280 and 3281, the ones the
        // synthetic zone has files for.
        for (int32_t k : {0, 1, 3, 4}) {
            world.LoadSector(k, false);
            out[world.sectors[k]->sectorIndex] = world.sectors[k]->groundLevels;
        }
        return out;
    }();
    return levels;
}

} // namespace

TEST_F(SectorStreaming, WalkAcrossEveryEdgeKeepsTheGridConsistent)
{
    // Called for its side effect: the reference world is loaded before the first crossing starts
    // its thread.
    ReferenceLevels();
    struct Step {
        int32_t z, x, centre;
        std::vector<int32_t> loadedFromZone; // sectors of the new row or column with files
    };
    // The distances build on each other, since the position carries over from step to step. From
    // 300, -317 gives -17, which crosses and wraps to 495; +33 then gives 528, which crosses back
    // and wraps to 16. The x and z positions do this independently.
    const Step walk[] = {
        {-317, 0, 3282, {3201}},       // -z: row 3201..3203 comes in
        {0, -317, 3281, {3200, 3280}}, // -x: column 3200, 3280, 3360
        {0, 33, 3282, {}},             // +x: column 3203, 3283, 3363
        {33, 0, 3362, {}}   ,         // +z: row 3441..3443
    };
    for (const Step& step : walk) {
        SCOPED_TRACE(step.centre);
        Cross(step.z, step.x);
        ExpectGridAround(step.centre);
        // Compares content as well as indices: a sector seated in the right slot but loaded from
        // the wrong place would fail here. The last two steps bring in no sector with files, so
        // only the grid is checked for them.
        for (int32_t index : step.loadedFromZone) {
            const int32_t slot = world.FindGridSlot(index);
            ASSERT_GE(slot, 0);
            EXPECT_EQ(world.sectors[slot]->groundLevels, ReferenceLevels().at(index)) << index;
        }
    }
}

TEST_F(SectorStreaming, CrossingNeedsTheMarginPastTheEdge)
{
    struct Case {
        int32_t z, x, direction, accX, accZ;
    };
    // Each row starts at 300 in a 512-cell sector with a margin of 16 on both sides. 527 and -16
    // stay put; 528 crosses and becomes 16, and -17 crosses and becomes 495. The direction is the
    // grid slot the centre moves towards: 1 for -z, 3 for -x, 5 for +x, 7 for +z, and 4 for no
    // move.
    const Case cases[] = {
        {0, 227, 4, 527, 300}, {0, 228, 5, 16, 300},  {0, -316, 4, -16, 300},
        {0, -317, 3, 495, 300}, {228, 0, 7, 300, 16}, {-317, 0, 1, 300, 495},
    };
    for (const Case& c : cases) {
        PlaceGrid(3362);
        world.MoveWorld(c.z, c.x);
        EXPECT_EQ(world.moveDirection, c.direction) << c.z << " " << c.x;
        EXPECT_EQ(world.moveAccX, c.accX);
        EXPECT_EQ(world.moveAccZ, c.accZ);
        EXPECT_EQ(state.IsSectorMoving(), c.direction != 4);
        // A row that crossed may still have its thread loading into the move sectors, which
        // PlaceGrid deletes at the start of the next row. TearDown waits for the load, swaps and
        // closes the handle first; for a row that did not cross it has nothing to wait for.
        TearDown();
    }
}

TEST_F(SectorStreaming, DiagonalCrossesXFirstAndZAfterTheHandleIsClosed)
{
    // Both positions reach 528, but one crossing runs at a time: x goes first and z stays past its
    // edge until a later move picks it up.
    world.MoveWorld(228, 228);
    EXPECT_EQ(world.moveDirection, 5);
    ASSERT_TRUE(Eventually([this] { return world.pendingSwap != 0; }));
    // The swap lowers the flag, so the same move closes the handle; the
    // next one starts the pending z crossing (a later one could already
    // find its swap ready).
    world.MoveWorld(0, 0);
    EXPECT_EQ(world.moveDirection, 4);
    EXPECT_EQ(world.ownSectorMoveThread, nullptr);
    world.MoveWorld(0, 0);
    EXPECT_EQ(world.moveDirection, 7);
    ASSERT_TRUE(Eventually([this] { return world.pendingSwap != 0; }));
    world.MoveWorld(0, 0);
    ExpectGridAround(3362 + 1 + 80);
}

TEST_F(SectorStreaming, SwapPlusXMovesSlotOneToSlotZeroAndRecyclesSlotZero)
{
    // The pointers are kept from before the crossing, because the swap reseats the sector objects
    // themselves and the slots then name different ones.
    YorvuSector* oldSlot0 = world.sectors[0];
    YorvuSector* oldSlot1 = world.sectors[1];
    const int32_t leaving = oldSlot0->sectorIndex;
    // An object in the sector that leaves and one in the sector that stays.
    const auto objectEntry = [](uint32_t id) {
        return ByteWriter().U32(id).U32(5).I32(3).F32(30.0f).F32(1.0f).F32(40.0f).Zeros(12).F32(1.0f).U8(0).Zeros(3)
            .Release();
    };
    const std::vector<uint8_t> gone = objectEntry(900);
    const std::vector<uint8_t> kept = objectEntry(901);
    ASSERT_TRUE(world.ServerObjectAdd(leaving, gone.data(), gone.size()));
    ASSERT_TRUE(world.ServerObjectAdd(oldSlot1->sectorIndex, kept.data(), kept.size()));
    // The tree has to exist now, or finding none after the crossing would prove nothing.
    ASSERT_NE(world.ObjectTree(leaving, false), nullptr);

    Cross(0, 228);
    EXPECT_EQ(world.sectors[0], oldSlot1);
    bool recycled = false;
    // Searches all the move slots, so the test does not depend on which of them takes the recycled
    // sector.
    for (YorvuSector* sector : world.moveSectors)
        recycled = recycled || sector == oldSlot0;
    EXPECT_TRUE(recycled);
    EXPECT_EQ(oldSlot0->gridSlot, -1);
    EXPECT_TRUE(oldSlot0->waterChunks.empty());
    EXPECT_EQ(oldSlot0->forestSector, nullptr);
    EXPECT_EQ(world.FindServerObject(900, false), nullptr) << "the leaving sector's objects leave with it";
    EXPECT_EQ(world.ObjectTree(leaving, false), nullptr);
    int32_t slot = -1;
    const YObject* stayed = world.FindServerObject(901, false, &slot);
    ASSERT_NE(stayed, nullptr);
    EXPECT_EQ(slot, 0) << "the staying sector's objects move with their sector";
    std::vector<uint32_t> found;
    // Queries with the volume the object has after the swap, so the tree must hold its box in the
    // same place to return 901.
    world.ObjectTree(oldSlot1->sectorIndex, false)->root->QueryOverlapping(stayed->volumes[1], found);
    EXPECT_EQ(found, std::vector<uint32_t>{901}) << "its tree and the boxes it holds move with it";
}

TEST_F(SectorStreaming, WorldMovesDropTheCharactersTheGridNoLongerCovers)
{
    // The player near the east edge of the centre sector 3362 (row 42,
    // column 2): more than a column or a row away, or more than 256 units
    // away horizontally, a character goes.
    player.position.sector = 3362;
    player.position.x = 500.0f;
    player.position.z = 300.0f;
    world.player = &player;
    struct Case {
        uint32_t id;
        int32_t sector;
        float x, z;
        bool stays;
    };
    // Distances run across sector edges: x 288 in the next column is 512 + 288 - 500 = 300 from
    // the player, and z 10 in the next row is 512 + 10 - 300 = 222.
    const Case cases[] = {
        {20, 3363, 288.0f, 300.0f, false}, // next column, 300 units away
        {21, 3363, 238.0f, 300.0f, true},  // next column, 250 units away
        {22, 3364, 0.0f, 300.0f, false},   // two columns away
        {23, 3522, 500.0f, 0.0f, false},   // two rows away
        {24, 3362, 500.0f, 44.0f, true},   // 256 units away: not more
        {25, 3442, 500.0f, 10.0f, true},   // next row, 222 units away
    };
    for (const Case& c : cases) {
        auto* character = new YorvuCreature();
        character->setUp = 1;
        character->id = c.id;
        character->position.sector = c.sector;
        character->position.x = c.x;
        character->position.z = c.z;
        world.characters.push_back(character);
    }
    Cross(0, 228);
    std::vector<uint32_t> left;
    // Goes by setUp rather than by the length of the list, so an entry still listed with setUp 0
    // counts as dropped. Both id lists keep the order of the table, which the comparison relies
    // on.
    for (const YorvuCreature* character : world.characters)
        if (character->setUp != 0)
            left.push_back(character->id);
    std::vector<uint32_t> staying;
    for (const Case& c : cases)
        if (c.stays)
            staying.push_back(c.id);
    EXPECT_EQ(left, staying);
}

TEST_F(SectorStreaming, InvalidMoveReportsAndLetsTheNextCrossingStart)
{
    // 9 lies outside the grid's slots 0 to 8. The flag is raised by hand to stand for a crossing
    // already under way.
    world.moveDirection = 9;
    state.SetSectorMoving(true);
    bool result = true;
    // Joined in the same statement, so the plain bool can be read afterwards; it starts as true so
    // that only the call can make it false.
    std::thread([&] { result = world.MoveSectors(); }).join();
    EXPECT_FALSE(result);
    EXPECT_EQ(reports.Take(), std::vector<std::string>{"Invalid Sector Move"});
    EXPECT_FALSE(state.IsSectorMoving());
    EXPECT_EQ(world.pendingSwap, 0);
    // A normal crossing straight afterwards shows that the failed one left nothing behind to block
    // it.
    Cross(0, 228);
    ExpectGridAround(3363);
}

TEST_F(SectorStreaming, InvalidSwapLeavesTheGridAndLowersTheFlag)
{
    YorvuSector* before[GridSlotCount];
    std::copy(std::begin(world.sectors), std::end(world.sectors), before);
    // 7 is a direction moveDirection can take, but it is not a value the swap accepts.
    world.pendingSwap = 7;
    state.SetSectorMoving(true);
    world.MoveWorld(0, 0);
    EXPECT_EQ(reports.Take(), std::vector<std::string>{"Invalid sector swap: 7"});
    EXPECT_TRUE(std::equal(std::begin(before), std::end(before), std::begin(world.sectors)));
    EXPECT_EQ(world.pendingSwap, 0);
    EXPECT_EQ(world.moveDirection, 4);
    EXPECT_FALSE(state.IsSectorMoving());
}

TEST_F(SectorStreaming, ReloadRequestDuringTheLoadLowersTheFlagItself)
{
    // Placed before the crossing, so the thread finds the request whenever it looks for it.
    state.RequestWorldLoad(false, 3281, YVector3(1.0f, 0.0f, 1.0f));
    world.MoveWorld(0, 228);
    ASSERT_TRUE(Eventually([this] { return world.pendingSwap != 0; }));
    // Checked before any further MoveWorld: the swap has not run yet, so it cannot be what lowered
    // the flag.
    EXPECT_FALSE(state.IsSectorMoving());
    // Lets the moves in TearDown run without a reload pending.
    state.ClearWorldLoadRequest();
}

TEST_F(SectorStreaming, BenchmarkOneCrossing)
{
    PlaceGrid(3362);
    double loadMs = 0.0, stallMs = 0.0;
    const int rounds = BenchSize(2, 4);
    for (int round = 0; round < rounds; ++round) {
        const auto start = std::chrono::steady_clock::now();
        // The rounds undo each other: 300 - 317 wraps to 495, and 495 + 317 = 812 wraps back to
        // 300, so each pair starts from the same place.
        world.MoveWorld(round % 2 == 0 ? -317 : 317, 0);
        ASSERT_TRUE(state.IsSectorMoving());
        while (world.pendingSwap == 0)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        const auto loaded = std::chrono::steady_clock::now();
        world.MoveWorld(0, 0);
        const auto swapped = std::chrono::steady_clock::now();
        // Closes the thread's handle outside the timed span, so the next round can start its
        // crossing.
        world.MoveWorld(0, 0);
        loadMs = std::max(loadMs, std::chrono::duration<double, std::milli>(loaded - start).count());
        stallMs = std::max(stallMs, std::chrono::duration<double, std::milli>(swapped - loaded).count());
    }
    std::printf("sector crossing: load on the thread <= %.1f ms, "
                "main-thread swap <= %.3f ms\n", loadMs, stallMs);
    BenchFigure("sector crossing: load on the loader thread", "3 x 3 grid, worst of 4", loadMs, "ms");
    BenchFigure("sector crossing: main-thread swap", "3 x 3 grid, worst of 4", stallMs, "ms", "<= 10");
}

namespace {
// RecordConsole receives only the text, so it reaches the running test's vector through this
// pointer, which must be set before the hook is installed.
std::vector<std::string>* g_console = nullptr;
void RecordConsole(const YTextLong& text) { g_console->push_back(text.c_str()); }
} // namespace

TEST_F(SectorStreaming, DiagnosticsEchoTheCrossingOnTheConsole)
{
    std::vector<std::string> console;
    g_console = &console;
    world.consoleLine = RecordConsole;
    Cross(0, 228);
    EXPECT_TRUE(console.empty()) << "only with the extra diagnostics";
    options.debugOutput = true;
    // The first crossing left x at 16, so a full 512 is needed to reach 528 and cross again.
    Cross(0, 512);
    ASSERT_EQ(console.size(), 2u);
    EXPECT_EQ(console[0], "Crossing sector boundary begin...Sector: 5");
    // rfind from position 0 tests for a prefix, leaving the text after "Zone: " open.
    EXPECT_EQ(console[1].rfind("Crossing sector boundary end...Sector: 5 Zone: ", 0), 0u) << console[1];
    options.debugOutput = false;
    // TearDown still moves the world after the local vector is gone, so the hook must be removed
    // here.
    world.consoleLine = nullptr;
    g_console = nullptr;
}
