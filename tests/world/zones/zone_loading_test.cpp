// Loading a sector's water from the zone file through the real packs, and
// the reports of a sector that cannot be loaded.
#include "core/game_options.h"
#include "world/water/water_vertex_buffer.h"
#include "world/world.h"
#include "world/world_test_support.h"
#include "world/zones/zone_test_files.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Sectors are numbered 80 to a row, and a zone covers two by two of them, 40 zones to a row.
// Sector 3281 is row 41, column 1, which gives zone row 20, column 0, so zone 800. The tests pick
// sector numbers by this rule to land in a zone that has files or in one that has none.
class ZoneFileLoading : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without
        // the archive.
        ASSERT_TRUE(EnsureZoneArchive());
        world.device = SharedTestDevice();
        world.options = &options;
        // Grid around sector 3281; slot 0 holds sector 3200 (zone cells 0, 0).
        PlaceGridAround(world, 3281);
        // Move sectors get no sector number here; the tests that load slots 1 and 2 set
        // sectorIndex first.
        for (int32_t i = 0; i < MoveSlotCount; ++i)
            world.moveSectors[i] = new YorvuSector(512);
    }

    // The vertices the chunks of the sector at zone cells (x0, z0) hold.
    static std::vector<uint8_t> ExpectedVertices(int32_t x0, int32_t z0)
    {
        // The expected bytes are parsed from a zone file built in memory, without going through a
        // pack, so a comparison with the stored buffer checks the route from the pack to the
        // vertex buffer.
        const std::vector<uint8_t> file = BuildZoneFile(SyntheticZone::WaterChunks());
        std::vector<WaterChunk> chunks;
        std::vector<uint8_t> vertices;
        ReadZoneWater(file.data(), file.size(), x0, z0, 512, chunks, vertices);
        return vertices;
    }

    // Declared before the world, which keeps a pointer to it, so it is destroyed after the world.
    GameOptions options;
    YorvuWorld world;
    StandardPackFiles looseFiles;
};

} // namespace

TEST_F(ZoneFileLoading, ChunksComeFromTheArchiveOrTheLooseFolderByPackMode)
{
    ASSERT_TRUE(looseFiles.WriteLoose("Zone", SyntheticZoneFiles()));
    // The second pass loads into the same slot, so a count that stays at two also shows that the
    // chunks of the first pass were replaced.
    for (bool loose : {false, true}) {
        PackModeScope mode(loose);
        world.SectorLoadZoneFile(3200, 0, false);
        const YorvuSector& sector = *world.sectors[0];
        ASSERT_EQ(sector.waterChunks.size(), 2u) << "loose " << loose;
        // Chunks share one vertex buffer: the first one takes vertices 0 to 35, so the second
        // starts at 36.
        EXPECT_EQ(sector.waterChunks[1].firstVertex, 6u * 3u * 2u);
        std::vector<uint8_t> stored;
        ASSERT_TRUE(ReadWaterVertexBuffer(sector.waterVertexBuffer, stored));
        EXPECT_EQ(stored, ExpectedVertices(0, 0));
    }
}

TEST_F(ZoneFileLoading, WorkModeReadsTheFolderZoneWorkWhateverThePackMode)
{
    // The work file holds a single chunk, which lies in sector 3281. Sector 3200 has two chunks in
    // the archive, so finding none there proves which file was read.
    std::vector<PackFixtureFile> work = {
        {"800.ywf", BuildZoneFile({SyntheticZone::WaterChunks()[2]})}};
    ASSERT_TRUE(looseFiles.WriteLoose("ZoneWork", work));
    options.zoneWorkMode = true;
    PackModeScope mode(false);
    world.SectorLoadZoneFile(3281, 4, false);
    EXPECT_EQ(world.sectors[4]->waterChunks.size(), 1u);
    world.SectorLoadZoneFile(3200, 0, false);
    EXPECT_TRUE(world.sectors[0]->waterChunks.empty()) << "the archive's zone file is not read";
}

TEST_F(ZoneFileLoading, MissingOrEmptyFileLeavesNoChunksAndIsNotReported)
{
    PackModeScope mode(false);
    YorvuSector& sector = *world.sectors[4];
    // Loading from the archive first gives the sector a chunk and a buffer, so the loads below
    // have something to clear and something to keep.
    world.SectorLoadZoneFile(3281, 4, false);
    ASSERT_EQ(sector.waterChunks.size(), 1u);
    IDirect3DVertexBuffer9* previous = sector.waterVertexBuffer;
    ASSERT_NE(previous, nullptr);

    ReportCapture reports;
    options.zoneWorkMode = true;
    ASSERT_TRUE(looseFiles.WriteLoose("ZoneWork", {{"801.ywf", {}}}));
    // Sector 3283 is row 41, column 3, hence zone row 20, column 1, which is zone 801.
    for (int32_t sectorIndex : {3281, 3283}) {  // zone 800 has no file here, 801 an empty one
        sector.sectorIndex = sectorIndex;
        world.SectorLoadZoneFile(sectorIndex, 4, false);
        EXPECT_TRUE(sector.waterChunks.empty()) << sectorIndex;
        EXPECT_EQ(sector.waterVertexBuffer, previous) << "the old buffer stays";
    }
    EXPECT_TRUE(reports.Take().empty());
}

TEST_F(ZoneFileLoading, LoadingASectorTwiceLeavesOneSetOfChunks)
{
    PackModeScope mode(false);
    world.moveSectors[1]->sectorIndex = 3201;
    world.SectorLoadZoneFile(3201, 1, true);
    // If the second load appended instead of replacing, there would be two chunks and twice the
    // vertices.
    world.SectorLoadZoneFile(3201, 1, true);
    const YorvuSector& sector = *world.moveSectors[1];
    ASSERT_EQ(sector.waterChunks.size(), 1u);
    EXPECT_EQ(sector.waterChunks[0].firstVertex, 0u);
    std::vector<uint8_t> stored;
    ASSERT_TRUE(ReadWaterVertexBuffer(sector.waterVertexBuffer, stored));
    // Sector 3201 is column 1 of the zone's upper row, so its cells start at x 512, z 0.
    EXPECT_EQ(stored, ExpectedVertices(512, 0));
}

TEST_F(ZoneFileLoading, SectorWithoutZoneFilesIsReportedAndLeftUnlocked)
{
    PackModeScope mode(false);
    ReportCapture reports;
    // Ground levels are loaded first, so their failure ends the load, and the reports run from the
    // pack lookup outwards to LoadSector.
    world.sectors[2]->sectorIndex = 0;  // zone 0: not in the archive
    EXPECT_FALSE(world.LoadSector(2, false));
    EXPECT_EQ(reports.Take(), (std::vector<std::string>{
                                  "GetTexturePack Failed: 0",
                                  "SectorLoadGroundlevelsFromBitmap Failed: 0",
                                  "Unable To Load Ground Levels For Zone: 0 Sector: 2",
                              }));
    EXPECT_FALSE(world.sectors[2]->IsLocked());

    options.zoneWorkMode = true;
    // Sector 163 is row 2, column 3, so zone row 1, column 1: 1 * 40 + 1 = 41. The last report
    // prints the sector number after "Zone:" and the slot after "Sector:".
    world.moveSectors[2]->sectorIndex = 163;  // zone 41
    EXPECT_FALSE(world.LoadSector(2, true));
    EXPECT_EQ(reports.Take(), (std::vector<std::string>{
                                  "GetTexturePackFromDirectory Failed: 41",
                                  "SectorLoadGroundlevelsFromBitmap Failed: 41",
                                  "Unable To Load Ground Levels For Zone: 163 Sector: 2 Move Sectors",
                              }));
    // A second thread can enter the sector only if the failed load has given up its own access.
    HoldingThread other([&] { world.moveSectors[2]->AccessBegin(2); },
                        [&] { world.moveSectors[2]->AccessEnd(2); });
    EXPECT_TRUE(other.EventuallyHolding());
}

TEST_F(ZoneFileLoading, EmptySlotsLoadNothing)
{
    delete world.sectors[5];
    // The pointer is cleared after the delete so that LoadSector meets an empty slot and not a
    // freed sector.
    world.sectors[5] = nullptr;
    ReportCapture reports;
    EXPECT_FALSE(world.LoadSector(5, false));
    // Slot numbers outside the arrays, negative ones included, must return false without a report,
    // just like an empty slot.
    EXPECT_FALSE(world.LoadSector(9, false));
    EXPECT_FALSE(world.LoadSector(3, true));
    EXPECT_FALSE(world.LoadSector(-1, true));
    EXPECT_TRUE(reports.Take().empty());
}
