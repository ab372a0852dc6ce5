// A synthetic zone set for the world tests, written with the zone writers of
// formats/zone_writer.h.
#pragma once

#include "formats/pack_writer.h"
#include "formats/zone_writer.h"

#include <cstdint>
#include <vector>

// A zone of 2 x 2 sectors of 512 cells made of deterministic functions of
// the zone cell: ground everywhere, water on a lake, surfaces in bands, and a
// zone file with one chunk per sector of the zone and one across the middle.
struct SyntheticZone {
    static constexpr int32_t Side = 1024;

    static int32_t GroundTenths(int32_t x, int32_t z);
    // GroundBitmapFixture::NoWater outside the lake.
    static int32_t WaterTenths(int32_t x, int32_t z);
    static uint8_t SurfaceId(int32_t x, int32_t z);
    static std::vector<ZoneFileChunk> WaterChunks();

    static GroundBitmapFixture Ground();
    static SurfaceBitmapFixture Surfaces();
    // zone + ".png", zone + "_surface" + ".png" (grey) and zone + ".ywf".
    static std::vector<PackFixtureFile> Files(int32_t zone);
};
