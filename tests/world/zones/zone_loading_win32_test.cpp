// Loading whole sectors from real PNG bitmaps and zone files, through the
// archive, the loose folder and the work folder.
#include "core/game_options.h"
#include "world/water/water_vertex_buffer.h"
#include "world/world.h"
#include "world/world_test_support.h"
#include "world/zones/zone_test_files.h"

#include <gtest/gtest.h>

namespace {

// Stands in for the world's surface lookup, with id 7 as the one unknown surface.
bool KnownForTest(int32_t id) { return id != 7; }

// Runs LoadSector as a whole, so ground levels, water levels, surfaces and water chunks come from
// one call. The cell checks compute the expected values from the synthetic zone's own functions at
// zone coordinates, which also catches a sector that was cut from the wrong quarter of the bitmap.
class SectorLoading : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The device is needed for the water vertex buffers; without it or the archive the test
        // body does not run.
        ASSERT_NE(SharedTestDevice(), nullptr);
        ASSERT_TRUE(EnsureZoneArchive());
        world.device = SharedTestDevice();
        world.options = &options;
        PlaceGridAround(world, 3281);
        for (int32_t i = 0; i < MoveSlotCount; ++i)
            world.moveSectors[i] = new YorvuSector(512);
    }

    // Compares every 3rd cell of the sector with the synthetic zone.
    static void ExpectSyntheticCells(const YorvuSector& sector, const char* what)
    {
        // Turns the sector number into the zone cell of its first corner, with 80 sectors and 40
        // zones to a row. Sector 3281 gives x0 = 512 and z0 = 512, and sector 3200 gives 0 and 0.
        const ZoneLocation at = LocateSectorInZone(sector.sectorIndex, 80, 40, 512);
        // Steps of 3 visit cells 0 to 510 on both axes, 171 * 171 = 29241 cells a sector. A failed
        // ASSERT leaves only this helper, at the first wrong cell, and the calling test goes on.
        for (int32_t x = 0; x < 512; x += 3) {
            for (int32_t z = 0; z < 512; z += 3) {
                const int32_t zx = at.x0 + x, zz = at.z0 + z;
                const int32_t water = SyntheticZone::WaterTenths(zx, zz);
                // Cells are stored with z running fastest: cell (0, 3) is index 3, while cell (3,
                // 0) is index 1536.
                const size_t i = static_cast<size_t>(x) * 512 + z;
                ASSERT_EQ(sector.groundLevels[i], SyntheticZone::GroundTenths(zx, zz))
                    << what << " sector " << sector.sectorIndex << " cell " << x << "," << z;
                // A cell without water is stored as -32512, whatever marker the fixture uses for
                // it.
                ASSERT_EQ(sector.waterLevels[i], water == GroundBitmapFixture::NoWater ? -32512 : water)
                    << what << " sector " << sector.sectorIndex << " cell " << x << "," << z;
                ASSERT_EQ(sector.surfaces[i], SyntheticZone::SurfaceId(zx, zz))
                    << what << " sector " << sector.sectorIndex << " cell " << x << "," << z;
            }
        }
    }

    // The world points to these options, so they are declared first and outlive it.
    GameOptions options;
    YorvuWorld world;
    StandardPackFiles looseFiles;
};

} // namespace

TEST_F(SectorLoading, GridAndMoveSectorsLoadFromArchiveAndLooseFolder)
{
    ASSERT_TRUE(looseFiles.WriteLoose("Zone", SyntheticZoneFiles()));
    ReportCapture reports;
    for (bool loose : {false, true}) {
        PackModeScope mode(loose);
        const char* what = loose ? "loose" : "archive";
        // Grid slots 3 and 4 hold sectors 3280 and 3281.
        for (int32_t slot : {3, 4}) {
            ASSERT_TRUE(world.LoadSector(slot, false)) << what;
            ExpectSyntheticCells(*world.sectors[slot], what);
        }
        // Move slots 0 and 1 take sectors 3200 and 3201, so together with the two grid slots each
        // pass covers the four sectors of the zone.
        for (int32_t i = 0; i < 2; ++i) {
            world.moveSectors[i]->sectorIndex = SyntheticZoneSectors[i];
            ASSERT_TRUE(world.LoadSector(i, true)) << what;
            ExpectSyntheticCells(*world.moveSectors[i], what);
        }
    }
    EXPECT_TRUE(reports.Take().empty());

    // Sector 3200 has two chunks, the second one across the x border.
    const YorvuSector& sector = *world.moveSectors[0];
    // The water checked here comes from the loose folder, the last pass of the loop.
    ASSERT_EQ(sector.waterChunks.size(), 2u);
    std::vector<uint8_t> stored;
    ASSERT_TRUE(ReadWaterVertexBuffer(sector.waterVertexBuffer, stored));
    // The two chunks hold 36 and 48 vertices, 84 in one buffer.
    EXPECT_EQ(stored.size(), (36u + 48u) * WaterVertexSize);
    EXPECT_FALSE(sector.IsLocked());
}

TEST_F(SectorLoading, WorkModeReadsTheZoneWorkFolder)
{
    ASSERT_TRUE(looseFiles.WriteLoose("ZoneWork", SyntheticZoneFiles()));
    options.zoneWorkMode = true;
    PackModeScope mode(false);
    // LoadSector follows the work mode for the bitmaps as well as the zone file, though the pack
    // mode is set to the archive.
    ASSERT_TRUE(world.LoadSector(4, false));
    ExpectSyntheticCells(*world.sectors[4], "work");
    EXPECT_EQ(world.sectors[4]->waterChunks.size(), 1u);
}

TEST_F(SectorLoading, MissingSurfaceBitmapKeepsTheLevelsAndIsReported)
{
    // A copy, because SyntheticZoneFiles returns a list shared by the whole program and erasing
    // from that would change the other tests.
    std::vector<PackFixtureFile> files = SyntheticZoneFiles();
    files.erase(files.begin() + 1);  // "800_surface.png"
    ASSERT_TRUE(looseFiles.WriteLoose("ZoneWork", files));
    options.zoneWorkMode = true;
    ReportCapture reports;
    YorvuSector& sector = *world.sectors[4];
    // The value 99 marks the surfaces beforehand, so finding it afterwards proves that the failed
    // load wrote nothing there.
    sector.surfaces.assign(sector.surfaces.size(), 99);
    // The order is ground levels, surfaces, zone file. The levels are already stored when the
    // surfaces fail, and the load stops before the water.
    EXPECT_FALSE(world.LoadSector(4, false));
    EXPECT_EQ(reports.Take(), (std::vector<std::string>{
                                  "GetTexturePackFromDirectory Failed: 800_surface",
                                  "SectorLoadSurfacesFromBitmap Failed: 800",
                                  "Unable To Load Surfaces For Zone: 3281",
                              }));
    EXPECT_EQ(sector.groundLevels[0], SyntheticZone::GroundTenths(512, 512));
    EXPECT_EQ(sector.surfaces[0], 99);
    EXPECT_TRUE(sector.waterChunks.empty()) << "the zone file is not read";
    EXPECT_FALSE(sector.IsLocked());
}

TEST_F(SectorLoading, UnknownSurfacesAreStoredAsZeroAndReportedWithDiagnostics)
{
    PackModeScope mode(false);
    // The lookup must be set before the load, since ids are checked while the surfaces are stored.
    world.isKnownSurface = KnownForTest;
    ReportCapture reports;
    ASSERT_TRUE(world.LoadSector(4, false));
    // Without debug output an unknown id is replaced silently and the load still succeeds.
    EXPECT_TRUE(reports.Take().empty());
    // Zone cell (607, 607) is id 7: sector cell (95, 95).
    EXPECT_EQ(world.sectors[4]->surfaces[95 * 512 + 95], 0);

    // Only the first report is compared, as further cells may hold the same id. It names the
    // surface, then the sector number 3281, then zone 800.
    options.debugOutput = true;
    ASSERT_TRUE(world.LoadSector(4, false));
    const std::vector<std::string> texts = reports.Take();
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts[0], "Missing Surface: 7 Zone: 3281 Zone 1024: 800");
}
