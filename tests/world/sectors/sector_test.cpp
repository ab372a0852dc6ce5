// Sectors: limits, cell resolution, bounds, water set-up and the access lock
// with its misuse reports, on real threads.
#include "world/sectors/sector.h"
#include "world/water/water_vertex_buffer.h"
#include "world/world_constants.h"
#include "world/world_test_support.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

namespace {

// Checks a sector's cell arithmetic on a bare 3 by 3 grid and its lock between threads. The grid
// cases build nine neighbouring sectors, ask one of them for cells beyond its own edge and compare
// the sector, cell or level that comes back. The lock cases put the contending hold on a holder
// thread, since a second begin on the same thread nests instead of blocking, and read misuse from
// the captured report texts. A holder keeps only a reference to its sector, so the sector has to
// outlive the hold.
struct SectorHolder : HoldingThread {
    SectorHolder(YorvuSector& sector, int32_t slot)
        : HoldingThread([&sector, slot] { sector.AccessBegin(slot); },
                        [&sector, slot] { sector.AccessEnd(slot); })
    {
    }
};

bool EventuallyHolding(const SectorHolder& holder) { return holder.EventuallyHolding(); }

// Nine grid sectors of 512 cells around sector 3281, seated in their slots.
struct Grid {
    Grid()
    {
        for (int32_t k = 0; k < GridSlotCount; ++k) {
            // Slot k lies k % 3 - 1 columns and k / 3 - 1 rows from the middle: slot 6 gets -512
            // and 512 cells, which makes it sector 3281 - 1 + 80 = 3360.
            owned[k] = std::make_unique<YorvuSector>(512, (k % 3 - 1) * 512, (k / 3 - 1) * 512, 3281);
            owned[k]->gridSlot = k;
            slots[k] = owned[k].get();
        }
    }
    // This array owns the sectors, while slots is the plain view passed to the calls under test. A
    // test can null a slot to stand for a missing neighbour and the sector is still freed.
    std::unique_ptr<YorvuSector> owned[GridSlotCount];
    YorvuSector* slots[GridSlotCount];
};

} // namespace

TEST(Sector, ConstructionSetsTheIndexAndArrays)
{
    YorvuSector spare(512);
    EXPECT_EQ(spare.sectorIndex, 0);
    EXPECT_EQ(spare.gridSlot, -1);
    EXPECT_EQ(spare.cellCount, 512 * 512);
    EXPECT_EQ(spare.groundLevels.size(), 512u * 512u);
    EXPECT_EQ(spare.objectBounds.radius, 0.0f);
    EXPECT_FALSE(spare.IsLocked());

    // One column east and one row back, a row being 80 sectors: 3281 + 1 - 80 = 3202. The object
    // box reaches 544 each way from its centre at 256, hence the z maximum of 256 + 544 = 800.
    YorvuSector grid(512, 512, -512, 3281);
    EXPECT_EQ(grid.sectorIndex, 3202);
    EXPECT_EQ(grid.objectBounds.radius, 544.0f);
    EXPECT_EQ(grid.objectBounds.radiusSquared, 544.0f * 544.0f);
    EXPECT_EQ(grid.objectBounds.centre.x, 256.0f);
    EXPECT_EQ(grid.objectBounds.minimum.y, -544.0f);
    EXPECT_EQ(grid.objectBounds.maximum.z, 800.0f);
}

TEST(Sector, ResetLimitsMovesByWholeSectors)
{
    ASSERT_EQ(WorldWidth, 80);
    // Offsets divide by 512 and truncate towards zero, so -511 stays in 3281 where rounding down
    // would give 3280. Two whole sectors on both axes give 3281 + 2 + 2 * 80 = 3443.
    const struct {
        int32_t xCells, zCells, expected;
    } cases[] = {
        {0, -512, 3201}, {512, 0, 3282}, {-511, 0, 3281}, {511, 511, 3281},
        {-512, 0, 3280}, {1024, 1024, 3443}, {0, 0, 3281},
    };
    for (const auto& c : cases) {
        YorvuSector sector(512, 0, 0, 3281);
        sector.ResetLimits(c.xCells, c.zCells);
        EXPECT_EQ(sector.sectorIndex, c.expected) << c.xCells << ", " << c.zCells;
    }
}

TEST(Sector, ResolveCellStepsOnceIntoTheGridAndClampsAtItsEdge)
{
    Grid grid;
    // Each axis moves at most one slot, by 1 for x and by 3 for z: from slot 4, (-1, 600) goes to
    // 4 - 1 + 3 = 6 at (511, 88). With no slot on that side the cell is clamped to 0 or 511
    // instead. A cell more than one sector away stays out of range after the step, as -600 + 512 =
    // -88 shows.
    const struct {
        int32_t slot, x, z;
        int32_t slotOut, xOut, zOut;
    } cases[] = {
        {4, -1, 600, 6, 511, 88},   {0, -5, 10, 0, 0, 10},     {2, 512, 3, 2, 511, 3},
        {8, 3, 600, 8, 3, 511},     {4, 3, -1, 1, 3, 511},     {4, 512, 512, 8, 0, 0},
        {0, -1, -1, 0, 0, 0},       {4, 100, 200, 4, 100, 200}, {4, -600, 5, 3, -88, 5},
    };
    for (const auto& c : cases) {
        // ResolveCell rewrites the cell through its reference parameters, so each row works on
        // copies and the originals stay usable in the failure texts.
        int32_t x = c.x, z = c.z;
        YorvuSector* found = nullptr;
        grid.slots[c.slot]->ResolveCell(grid.slots, x, z, found);
        EXPECT_EQ(found, grid.slots[c.slotOut]) << "from slot " << c.slot << " (" << c.x << ", " << c.z << ")";
        EXPECT_EQ(x, c.xOut) << "from slot " << c.slot << " (" << c.x << ", " << c.z << ")";
        EXPECT_EQ(z, c.zOut) << "from slot " << c.slot << " (" << c.x << ", " << c.z << ")";
    }

    // A sector with grid slot -1 has no neighbours to step to, so both axes clamp and it resolves
    // to itself, even though a full grid is passed in.
    YorvuSector spare(512);
    const struct {
        int32_t x, z, xOut, zOut;
    } spareCases[] = {{-3, 700, 0, 511}, {600, -1, 511, 0}, {7, 9, 7, 9}};
    for (const auto& c : spareCases) {
        int32_t x = c.x, z = c.z;
        YorvuSector* found = nullptr;
        spare.ResolveCell(grid.slots, x, z, found);
        EXPECT_EQ(found, &spare);
        EXPECT_EQ(x, c.xOut);
        EXPECT_EQ(z, c.zOut);
    }
}

TEST(Sector, GroundLevelAtReadsTheResolvedSector)
{
    Grid grid;
    // Levels are stored at x * 512 + z in tenths of a unit. Cell (-1, 600) asked of slot 4 becomes
    // (511, 88) of slot 6, and the stored 305 reads as 30.5.
    grid.slots[6]->groundLevels[511 * 512 + 88] = 305;
    grid.slots[4]->groundLevels[0] = -12;
    grid.slots[2]->groundLevels[511 * 512 + 3] = 77;
    EXPECT_FLOAT_EQ(grid.slots[4]->GetGroundLevelAt(grid.slots, -1, 600), 30.5f);
    EXPECT_FLOAT_EQ(grid.slots[4]->GetGroundLevelAt(grid.slots, 0, 0), -1.2f);
    EXPECT_FLOAT_EQ(grid.slots[2]->GetGroundLevelAt(grid.slots, 900, 3), 7.7f);
    // One step only: still outside the resolved sector's arrays.
    EXPECT_EQ(grid.slots[4]->GetGroundLevelAt(grid.slots, -1100, 5), 0.0f);
    // Cell (5, 600) steps from slot 4 to slot 7. With that slot null the query has to answer 0
    // rather than follow the pointer.
    grid.slots[7] = nullptr;
    EXPECT_EQ(grid.slots[4]->GetGroundLevelAt(grid.slots, 5, 600), 0.0f);
}

// What a sector's terrain reads: each cell resolved through the grid the
// world gave the sector, its levels in units; a cell of a missing sector
// reads 0. The sector index names the surfaces built from them.
TEST(Sector, TerrainCellsReadTheResolvedSectorsLevelsAndSurface)
{
    Grid grid;
    // The Cell queries take no grid argument and resolve through this pointer, so it must be set
    // before the first one.
    for (YorvuSector* sector : grid.slots)
        sector->grid = grid.slots;
    grid.slots[5]->waterLevels[0 * 512 + 40] = 150;
    grid.slots[5]->groundLevels[0 * 512 + 40] = 100;
    grid.slots[5]->surfaces[0 * 512 + 40] = 9;
    grid.slots[4]->waterLevels[511 * 512 + 511] = -32512;
    grid.slots[8]->waterLevels[511 * 512 + 7] = 25;
    const struct {
        int32_t slot, x, z;
        float water, ground;
        uint8_t surface;
    } cases[] = {
        {4, 512, 40, 15.0f, 10.0f, 9},          // the eastern neighbour's first column
        {5, 0, 40, 15.0f, 10.0f, 9},
        {4, 511, 511, -3251.2f, 0.0f, 0},
        {8, 512, 7, 2.5f, 0.0f, 0},             // clamped at the grid's outer edge
        {8, 600, 7, 2.5f, 0.0f, 0},
    };
    for (const auto& c : cases) {
        const YorvuSector& sector = *grid.slots[c.slot];
        EXPECT_FLOAT_EQ(sector.CellWaterLevel(c.x, c.z), c.water) << c.slot << " (" << c.x << ", " << c.z << ")";
        EXPECT_FLOAT_EQ(sector.CellHeight(c.x, c.z), c.ground) << c.slot << " (" << c.x << ", " << c.z << ")";
        EXPECT_EQ(sector.CellSurface(c.x, c.z), c.surface) << c.slot << " (" << c.x << ", " << c.z << ")";
    }
    EXPECT_EQ(grid.slots[5]->SectorIndex(), 3282);
    // The sectors point at the slots array itself, so clearing an entry here takes effect in slot
    // 4 without setting its grid again.
    grid.slots[5] = nullptr;
    EXPECT_EQ(grid.slots[4]->CellWaterLevel(512, 40), 0.0f) << "a missing neighbour";
}

TEST(Sector, BoundsUniteTheTerrainAndTheMovedObjectBox)
{
    YorvuSector sector(512, 0, 0, 3281);
    // The terrain's heights, -10 to 40, lie inside the object box's -544 to 544, so the expected y
    // limits come from the object box alone.
    YBoundingVolume terrain;
    terrain.minimum = YVector3(0.0f, -10.0f, 0.0f);
    terrain.maximum = YVector3(512.0f, 40.0f, 512.0f);
    YBoundingVolume box;
    sector.GetBounds(terrain, box);
    EXPECT_EQ(box.minimum.x, -320.0f);
    EXPECT_EQ(box.maximum.x, 1344.0f);
    EXPECT_EQ(box.minimum.z, -320.0f);
    EXPECT_EQ(box.maximum.z, 1344.0f);
    EXPECT_EQ(box.minimum.y, -544.0f);
    EXPECT_EQ(box.maximum.y, 544.0f);
}

TEST(Sector, SetBoxExtentsBuildsTheBoxAroundTheCentreHeight)
{
    YBoundingVolume box;
    box.centre = YVector3(1.0f, 2.0f, 3.0f);
    // The radius is the largest of the three extents, 0.9, not the length of the diagonal. Only y
    // is offset by the centre: the x maximum is 0.5, not 1.0 + 0.5.
    EXPECT_TRUE(SetBoxExtents(box, YVector3(0.5f, 0.9f, 0.25f), false));
    EXPECT_EQ(box.radius, 0.9f);
    EXPECT_FLOAT_EQ(box.radiusSquared, 0.81f);
    EXPECT_EQ(box.minimum.y, 2.0f - 0.9f);
    EXPECT_EQ(box.maximum.x, 0.5f);
    EXPECT_EQ(box.minimum.z, -0.25f);
    // With the flag set, the centre height becomes the y extent, so the box stands on 0 and
    // reaches 0.9 + 0.9 = 1.8; the earlier height of 2.0 is dropped.
    EXPECT_TRUE(SetBoxExtents(box, YVector3(0.5f, 0.9f, 0.25f), true));
    EXPECT_EQ(box.centre.y, 0.9f);
    EXPECT_EQ(box.minimum.y, 0.0f);
    EXPECT_EQ(box.maximum.y, 1.8f);
}

TEST(SectorLock, ExcludesOtherThreads)
{
    YorvuSector sector(8);
    SectorHolder first(sector, 1);
    ASSERT_TRUE(EventuallyHolding(first));
    SectorHolder second(sector, 1);
    // The pause gives the second thread time to reach the lock; without it, not holding could just
    // mean that the thread had not started yet.
    WaitForOtherThreads();
    EXPECT_FALSE(second.Holding());
    first.Release();
    EXPECT_TRUE(EventuallyHolding(second));
}

TEST(SectorLock, NestedBeginIsReportedAndTheMatchingEndsBalanceIt)
{
    ReportCapture reports;
    YorvuSector sector(8);
    sector.AccessBegin(5);
    // A repeated begin on the owning thread is reported but still counted, so it needs its own
    // end. The number in the text is the argument of the call, not the sector's index, which is 0
    // here.
    sector.AccessBegin(5);
    EXPECT_EQ(reports.Take(),
              std::vector<std::string>{"Sector Already Locked On Access Begin! Sector: 5"});
    EXPECT_TRUE(sector.IsLocked());

    sector.AccessEnd(5);
    EXPECT_TRUE(sector.IsLocked()) << "the outer hold still stands";
    SectorHolder other(sector, 2);
    WaitForOtherThreads();
    EXPECT_FALSE(other.Holding());

    sector.AccessEnd(5);
    EXPECT_FALSE(sector.IsLocked());
    EXPECT_TRUE(EventuallyHolding(other));
    other.Release();
    // The earlier Take emptied the capture, so this covers everything since the nested begin: the
    // two ends must not have added a report.
    EXPECT_TRUE(reports.Take().empty());
}

TEST(SectorLock, EndWithoutBeginIsReportedAndReleasesNothing)
{
    ReportCapture reports;
    YorvuSector sector(8);
    sector.AccessEnd(3);
    EXPECT_EQ(reports.Take(),
              std::vector<std::string>{"Sector Not Locked On Access End! Sector: 3"});

    // Another thread's hold is not this thread's to release.
    SectorHolder holder(sector, 7);
    ASSERT_TRUE(EventuallyHolding(holder));
    // Ownership goes by thread, not by whether the sector is locked at all: slot 7's holder has
    // it, yet an end from this thread is reported as not locked.
    sector.AccessEnd(4);
    EXPECT_EQ(reports.Take(),
              std::vector<std::string>{"Sector Not Locked On Access End! Sector: 4"});
    // A second contender shows that the stray end left the hold intact; had it released the lock,
    // this thread would get in.
    SectorHolder waiting(sector, 8);
    WaitForOtherThreads();
    EXPECT_FALSE(waiting.Holding());
    holder.Release();
    EXPECT_TRUE(EventuallyHolding(waiting));
}

TEST(SectorLock, ChangingOrDestroyingALockedSectorIsReportedAndDone)
{
    ReportCapture reports;
    {
        auto sector = std::make_unique<YorvuSector>(512, 0, 0, 3281);
        sector->AccessBegin(0);
        // The lock is held by this same thread, so the call cannot wait for it to be freed. It
        // reports the misuse and still carries out the move.
        sector->ResetLimits(512, 0);
        EXPECT_EQ(sector->sectorIndex, 3282);

        YorvuSector source(512, 0, 512, 3281);
        sector->Inherit(source);
        EXPECT_EQ(sector->sectorIndex, 3361);
        sector.reset();
    }
    EXPECT_EQ(reports.Take(), (std::vector<std::string>{"Sector Already Locked On Reset Limits!",
                                                        "Sector Already Locked On Inherit!",
                                                        "Sector Already Locked On Destruction!"}));
}

TEST(SectorLock, DestroyingANestedLockReleasesItOnce)
{
    ReportCapture reports;
    auto sector = std::make_unique<YorvuSector>(8);
    sector->AccessBegin(1);
    sector->AccessBegin(1);
    sector->AccessBegin(1);
    sector.reset();
    // The second and third begin each leave a report of their own first, so only the last text
    // belongs to the destruction.
    EXPECT_EQ(reports.Take().back(), "Sector Already Locked On Destruction!");
}

TEST(SectorLock, InheritTakesAndReturnsTheSourceLock)
{
    ReportCapture reports;
    // The index is worked out with the sector's own side: -256 / 256 is one whole row, 4000 - 80 =
    // 3920. The target starts at 512 cells a side and must take over 256 along with the index.
    YorvuSector source(256, 0, -256, 4000);
    YorvuSector target(512);
    target.Inherit(source);
    EXPECT_EQ(target.sectorIndex, 3920);
    EXPECT_EQ(target.cellsPerSide, 256);
    EXPECT_EQ(target.cellCount, 256 * 256);
    EXPECT_TRUE(reports.Take().empty());
    EXPECT_FALSE(source.IsLocked());
    SectorHolder other(source, 0);
    EXPECT_TRUE(EventuallyHolding(other));
}

TEST(SectorLock, InheritWaitingForItsOwnLockHoldsNoOtherSector)
{
    // The swap holds the move sector while it takes the grid's: an Inherit
    // that kept the source locked while waiting would close the cycle.
    YorvuSector source(512, 0, 512, 3281);
    YorvuSector target(512);
    SectorHolder swap(target, 0);
    ASSERT_TRUE(EventuallyHolding(swap));
    // Inherit blocks here on the target, which the swap thread holds, so it needs a thread of its
    // own; called directly it would stop the test before the release below.
    std::thread inherit([&] { target.Inherit(source); });
    WaitForOtherThreads();
    SectorHolder other(source, 4);
    EXPECT_TRUE(EventuallyHolding(other)) << "the source stays free while Inherit waits";
    // Both holds have to end before the join, because Inherit needs the two sectors and join waits
    // for it to finish.
    other.Release();
    swap.Release();
    inherit.join();
    EXPECT_EQ(target.sectorIndex, 3361);
}

TEST(SectorLock, AnotherThreadsHoldIsWaitedForOnDestruction)
{
    auto sector = std::make_unique<YorvuSector>(8);
    auto holder = std::make_unique<SectorHolder>(*sector, 1);
    ASSERT_TRUE(EventuallyHolding(*holder));
    // Written by the destroying thread and read by this one while both run, hence atomic. It is
    // set after reset returns, so it stays false while the destructor waits.
    std::atomic<bool> destroyed{false};
    std::thread destroyer([&] {
        sector.reset();
        destroyed = true;
    });
    WaitForOtherThreads();
    EXPECT_FALSE(destroyed);
    holder->Release();
    destroyer.join();
    holder.reset();
    EXPECT_TRUE(destroyed);
}

TEST(SectorWater, ChunksGoIntoOneBufferUpToTheLastChunksEnd)
{
    YorvuSector sector(512);
    // Thirty vertices are supplied but the chunks end at 6 + 12 = 18, so the last twelve must not
    // reach the buffer.
    std::vector<uint8_t> vertices(30 * WaterVertexSize);
    // Stepping by 7 makes neighbouring bytes differ, so data copied from a shifted position would
    // not compare equal.
    for (size_t i = 0; i < vertices.size(); ++i)
        vertices[i] = static_cast<uint8_t>(i * 7);
    std::vector<WaterChunk> chunks(2);
    chunks[0].firstVertex = 0;
    chunks[0].vertexCount = 6;
    chunks[1].firstVertex = 6;
    chunks[1].vertexCount = 12;
    EXPECT_EQ(sector.SetWaterChunks(SharedTestDevice(), std::move(chunks), vertices), 0);
    ASSERT_EQ(sector.waterChunks.size(), 2u);
    std::vector<uint8_t> stored;
    ASSERT_TRUE(ReadWaterVertexBuffer(sector.waterVertexBuffer, stored));
    EXPECT_EQ(stored, std::vector<uint8_t>(vertices.begin(), vertices.begin() + 18 * WaterVertexSize));

    // An empty chunk list drops the old buffer and still returns 0, even though vertex data is
    // passed along.
    EXPECT_EQ(sector.SetWaterChunks(SharedTestDevice(), {}, vertices), 0);
    EXPECT_TRUE(sector.waterChunks.empty());
    EXPECT_EQ(sector.waterVertexBuffer, nullptr);
}
