// Decoding zone bitmaps into a sector's ground, water and surface arrays, on
// pixel arrays made by the fixture writer.
#include "support/writers/zone_writer.h"
#include "world/sectors/sector.h"
#include "world/terrain/terrain_bitmap.h"
#include "world/world_test_support.h"
#include "world/zones/zone_file.h"

#include <gtest/gtest.h>

namespace {

// Knows every id except 7 and 200, the two that the surface test plants among known ones to see
// them dropped.
bool KnownForTest(int32_t id) { return id != 7 && id != 200; }

} // namespace

TEST(ZoneLevel, BytesGiveTenthsOfAUnit)
{
    // Each row follows ((high - 127) x 256 + low) x scale, rounded half away from zero and clamped
    // to the int16 range. Bytes 44 and 128 give 1 x 256 + 44 = 300; bytes 0 and 200 at scale 2
    // give 73 x 256 x 2 = 37376, which clamps to 32767.
    const struct {
        uint8_t low, high;
        float scale;
        int16_t stored;
    } cases[] = {
        {0, 127, 1.0f, 0},          // ground 0.0
        {44, 128, 1.0f, 300},       // 30.0
        {255, 126, 1.0f, -1},       // -0.1
        {20, 127, 1.0f, 20},        // water 2.0 (A 127, B 20)
        {0, 0, 1.0f, -32512},       // A 255 read as 0: -3251.2, no water
        {255, 0, 1.0f, -32257},
        {255, 254, 1.0f, 32767},
        {0, 255, 1.0f, 32767},      // 32768 would wrap to -32768: clamped
        {255, 255, 1.0f, 32767},    // 33023
        {10, 127, 0.5f, 5},         // 0.5 units rounds away from zero
        {3, 127, 0.5f, 2},          // 0.15 -> 1.5 -> 2
        {253, 126, 0.5f, -2},       // -3 x 0.05 = -0.15 -> -1.5 -> -2
        {0, 200, 2.0f, 32767},
        {0, 0, 2.0f, -32768},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ZoneLevelFromBytes(c.low, c.high, c.scale), c.stored)
            << int(c.low) << "," << int(c.high) << " x" << c.scale;
}

TEST(ZoneLevel, ScaleOneStoresEveryBitmapNumberExactly)
{
    for (int32_t high = 0; high < 256; ++high) {
        for (int32_t low = 0; low < 256; ++low) {
            const int32_t number = (high - 127) * 256 + low;
            // Only high = 255 passes the int16 limit, since 128 x 256 is already 32768, so that
            // whole row is left to the clamping cases above. The low end needs no such test: the
            // smallest number is -127 x 256 = -32512.
            if (number > 32767)
                continue;
            ASSERT_EQ(ZoneLevelFromBytes(static_cast<uint8_t>(low), static_cast<uint8_t>(high), 1.0f),
                      number)
                << high << "," << low;
        }
    }
}

TEST(GroundLevels, CellsComeFromTheirPixelsBottomRowFirst)
{
    // Sector 3281 lies in zone 800 at column 1, row 1: X0 = Z0 = 512.
    const ZoneLocation at = LocateSectorInZone(3281, 80, 40, 512);
    // 3281 = 41 x 80 + 1 is row 41, column 1. Halving both gives zone row 20, column 0, and 20 x
    // 40 + 0 = 800; the remainders 1 and 1 put the origin at 512, 512.
    ASSERT_EQ(at.zone, 800);
    ASSERT_EQ(at.x0, 512);
    ASSERT_EQ(at.z0, 512);

    GroundBitmapFixture ground(1024);
    // The bytes are passed as blue, green, red, alpha. Ground takes green as high byte and red as
    // low byte, water takes alpha and blue: 128 and 44 give 300, 127 and 20 give 20.
    ground.SetPixel(512, 512, 20, 128, 44, 127);   // cell (0, 0): pixel row 511
    ground.SetPixel(1023, 1023, 0, 126, 255, 255); // cell (511, 511): pixel row 0
    ground.SetPixel(600, 700, 1, 2, 3, 4);
    ground.SetPixel(511, 512, 9, 200, 9, 9);       // the neighbour sector's column
    const ZoneBitmap bitmap = ground.Bitmap();
    // Pixel rows run from the top while z counts from the bottom, so z = 512 is in row 1023 - 512
    // = 511. Offset 2 within a pixel is red.
    ASSERT_EQ(bitmap.pixels[(511 * 1024 + 512) * 4 + 2], 44);

    YorvuSector sector(512, 0, 0, 3281);
    ASSERT_TRUE(DecodeGroundLevels(bitmap, at.x0, at.z0, 1.0f, sector));
    // The last case reads a pixel that was not set: ground 0 and the no-water level.
    const struct {
        int32_t x, z;
        int16_t ground, water;
    } cases[] = {
        {0, 0, 300, 20},
        {511, 511, -1, -32512},
        {88, 188, (2 - 127) * 256 + 3, (4 - 127) * 256 + 1},
        {1, 0, 0, -32512},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sector.groundLevels[c.x * 512 + c.z], c.ground) << c.x << "," << c.z;
        EXPECT_EQ(sector.waterLevels[c.x * 512 + c.z], c.water) << c.x << "," << c.z;
    }
}

TEST(GroundLevels, SyntheticZoneDecodesInEachOfItsSectors)
{
    const ZoneBitmap bitmap = SyntheticZone::Ground().Bitmap();
    for (int32_t quarter = 0; quarter < 4; ++quarter) {
        const int32_t x0 = (quarter % 2) * 512, z0 = (quarter / 2) * 512;
        YorvuSector sector(512);
        ASSERT_TRUE(DecodeGroundLevels(bitmap, x0, z0, 1.0f, sector));
        // Steps of 7 and 5 sample the whole sector without comparing all 262144 cells.
        for (int32_t x = 0; x < 512; x += 7) {
            for (int32_t z = 0; z < 512; z += 5) {
                const int32_t water = SyntheticZone::WaterTenths(x0 + x, z0 + z);
                ASSERT_EQ(sector.groundLevels[x * 512 + z], SyntheticZone::GroundTenths(x0 + x, z0 + z));
                ASSERT_EQ(sector.waterLevels[x * 512 + z],
                          water == GroundBitmapFixture::NoWater ? -32512 : water);
            }
        }
    }
}

TEST(GroundLevels, BitmapsThatDoNotCoverTheSectorAreRefused)
{
    GroundBitmapFixture ground(16);
    ZoneBitmap bitmap = ground.Bitmap();
    YorvuSector sector(8);
    // An unset pixel decodes to ground 0, so 99 tells an untouched array from a decoded one.
    sector.groundLevels.assign(sector.groundLevels.size(), 99);
    const struct {
        // The sector needs 8 pixels from its origin: 9 + 8 = 17 runs past the 16 available.
        const char* name;
        int32_t x0, z0;
    } origins[] = {{"past the right", 9, 0}, {"past the top", 0, 9}, {"negative", -8, 0}};
    for (const auto& o : origins)
        EXPECT_FALSE(DecodeGroundLevels(bitmap, o.x0, o.z0, 1.0f, sector)) << o.name;

    ZoneBitmap shortPixels = bitmap;
    shortPixels.pixels.resize(shortPixels.pixels.size() - 1);
    EXPECT_FALSE(DecodeGroundLevels(shortPixels, 0, 0, 1.0f, sector));
    ZoneBitmap narrowPitch = bitmap;
    // A row of 16 four-byte pixels needs 64 bytes, so a pitch of 63 is one too few.
    narrowPitch.pitch = 16 * 4 - 1;
    EXPECT_FALSE(DecodeGroundLevels(narrowPitch, 0, 0, 1.0f, sector));
    EXPECT_FALSE(DecodeGroundLevels(SurfaceBitmapFixture(16).Bitmap(), 0, 0, 1.0f, sector));
    EXPECT_EQ(sector.groundLevels[0], 99) << "a refused bitmap writes nothing";
    // 8 + 8 = 16 just fits, so the limit is inclusive.
    EXPECT_TRUE(DecodeGroundLevels(bitmap, 8, 8, 1.0f, sector));
    EXPECT_EQ(sector.groundLevels[0], 0);
}

TEST(Surfaces, KnownIdsAreKeptAndUnknownOnesStoredAsZero)
{
    SurfaceBitmapFixture surfaces(16);
    surfaces.SetSurface(8, 8, 21);   // cell (0, 0) of the sector at (8, 8)
    surfaces.SetSurface(9, 8, 7);    // cell (1, 0)
    surfaces.SetSurface(8, 15, 200); // cell (0, 7)
    surfaces.SetSurface(15, 15, 141);
    YorvuSector sector(8, 0, 0, 3281);

    ReportCapture reports;
    ASSERT_TRUE(DecodeSurfaces(surfaces.Bitmap(), 8, 8, KnownForTest, false, 800, sector));
    EXPECT_TRUE(reports.Take().empty()) << "reported only with the extra diagnostics";
    const struct {
        int32_t x, z;
        uint8_t id;
    } cases[] = {{0, 0, 21}, {1, 0, 0}, {0, 7, 0}, {7, 7, 141}, {3, 3, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(sector.surfaces[c.x * 8 + c.z], c.id) << c.x << "," << c.z;

    ASSERT_TRUE(DecodeSurfaces(surfaces.Bitmap(), 8, 8, KnownForTest, true, 800, sector));
    // In these texts "Zone" carries the sector id and "Zone 1024" the zone number passed in. Known
    // ids, and the unset zeros, are not reported.
    EXPECT_EQ(reports.Take(), (std::vector<std::string>{
                                  "Missing Surface: 7 Zone: 3281 Zone 1024: 800",
                                  "Missing Surface: 200 Zone: 3281 Zone 1024: 800",
                              }));

    ASSERT_TRUE(DecodeSurfaces(surfaces.Bitmap(), 8, 8, nullptr, true, 800, sector));
    EXPECT_EQ(sector.surfaces[1 * 8 + 0], 7) << "no vocabulary: every id kept";
    EXPECT_FALSE(DecodeSurfaces(GroundBitmapFixture(16).Bitmap(), 0, 0, nullptr, false, 0, sector));
}
