/*
 * Computes a zone from its cell coordinates alone, so a test can call the same functions to get
 * the value expected at a cell. The bitmaps sample them for every cell, the water chunks come from
 * a small table, and Files encodes all three under the zone's name.
 */
#include "support/writers/zone_writer.h"

int32_t SyntheticZone::GroundTenths(int32_t x, int32_t z)
{
    // The remainder gives -300 to 300, and x - z / 2 adds a slope: cell (1, 0) gives 37 - 300 + 1
    // = -262.
    return ((x * 37 + z * 91) % 601) - 300 + x - z / 2;
}

int32_t SyntheticZone::WaterTenths(int32_t x, int32_t z)
{
    // The lake straddles cell 512 on both axes and so touches all four sectors. Its lowest level,
    // 1721, stays above the ground there.
    if (x >= 480 && x < 560 && z >= 480 && z < 560)
        return 1800 + (x - 480) - (z - 480);
    return GroundBitmapFixture::NoWater;
}

uint8_t SyntheticZone::SurfaceId(int32_t x, int32_t z)
{
    static const uint8_t kIds[] = {0, 1, 2, 3, 4, 20, 21, 22, 40, 41, 60, 80, 100, 120, 140, 141};
    // Isolated cells such as (107, 207) get 7, an id the bands do not use.
    if (x % 100 == 7 && z % 100 == 7)
        return 7;
    return kIds[(x / 64 + z / 32) % 16];
}

std::vector<ZoneFileChunk> SyntheticZone::WaterChunks()
{
    std::vector<ZoneFileChunk> chunks;
    const struct {
        uint16_t minX, maxX, minZ, maxZ;
        float y, flowX, flowZ;
    } kChunks[] = {
        {100, 102, 120, 121, 12.5f, 3.0f, 4.0f},  // sector (0, 0) of the zone
        {510, 513, 500, 501, 180.0f, 0.0f, 1.0f}, // across the x border
        {900, 900, 900, 901, 7.0f, -1.0f, 0.0f},  // sector (1, 1)
    };
    for (const auto& k : kChunks) {
        ZoneFileChunk c;
        c.minX = k.minX;
        c.maxX = k.maxX;
        c.minZ = k.minZ;
        c.maxZ = k.maxZ;
        c.minY = k.y;
        c.maxY = k.y + 0.25f;
        c.flowX = k.flowX;
        c.flowZ = k.flowZ;
        // Both bounds are inclusive: the first chunk gets 3 * 2 = 6 quads.
        for (uint16_t x = k.minX; x <= k.maxX; ++x) {
            for (uint16_t z = k.minZ; z <= k.maxZ; ++z)
                AddWaterQuad(c, x, z, k.y);
        }
        // Two points, at the centres of the chunk's lowest and highest cells.
        c.points = {static_cast<float>(k.minX) + 0.5f, k.y, static_cast<float>(k.minZ) + 0.5f,
                    static_cast<float>(k.maxX) + 0.5f, k.y, static_cast<float>(k.maxZ) + 0.5f};
        chunks.push_back(c);
    }
    return chunks;
}

GroundBitmapFixture SyntheticZone::Ground()
{
    GroundBitmapFixture ground(Side);
    for (int32_t z = 0; z < Side; ++z) {
        for (int32_t x = 0; x < Side; ++x)
            ground.SetLevels(x, z, GroundTenths(x, z), WaterTenths(x, z));
    }
    return ground;
}

SurfaceBitmapFixture SyntheticZone::Surfaces()
{
    SurfaceBitmapFixture surfaces(Side);
    for (int32_t z = 0; z < Side; ++z) {
        for (int32_t x = 0; x < Side; ++x)
            surfaces.SetSurface(x, z, SurfaceId(x, z));
    }
    return surfaces;
}

std::vector<PackFixtureFile> SyntheticZone::Files(int32_t zone)
{
    const std::string stem = std::to_string(zone);
    return {{stem + ".png", Ground().Png()},
            {stem + "_surface.png", Surfaces().GreyPng()},
            {stem + ".ywf", BuildZoneFile(WaterChunks())}};
}
