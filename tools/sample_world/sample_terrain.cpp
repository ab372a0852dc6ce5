// The sample world's terrain: gentle hills, a lake beside the start and a
// pond further off, surfaces by height, shore and a few patches, and the
// water surfaces of the zone files.
#include "sample_world/sample_world.h"

#include "formats/zone_writer.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int32_t CellsPerSector = 512;
constexpr int32_t SectorsPerZone = 2;
constexpr int32_t ZoneSide = CellsPerSector * SectorsPerZone;
constexpr int32_t ZonesPerRow = 40;

struct Pond {
    int32_t x, z, radius, levelTenths;
};

const Pond kPonds[] = {
    {SampleLakeX, SampleLakeZ, SampleLakeRadius, SampleLakeLevelTenths},
    {52 * 512 - 260, 5 * 512 - 330, 22, 150},
};

// The hills without water: 20 units, give or take 9.
int32_t HillTenths(int32_t x, int32_t z)
{
    const double h = 200.0 + 60.0 * std::sin(x / 90.0) * std::cos(z / 120.0) + 25.0 * std::sin((x + 2.0 * z) / 47.0);
    return static_cast<int32_t>(std::lround(h));
}

double Distance(int32_t x, int32_t z, const Pond& pond)
{
    const double dx = x - pond.x;
    const double dz = z - pond.z;
    return std::sqrt(dx * dx + dz * dz);
}

// Start of the cobbled square and the path that leaves it.
constexpr int32_t StartX = 52 * 512 + 15;
constexpr int32_t StartZ = 5 * 512 + 342;

} // namespace

int32_t SampleGroundTenths(int32_t x, int32_t z)
{
    int32_t ground = HillTenths(x, z);
    for (const Pond& pond : kPonds) {
        // The bank falls 0.8 units a cell toward the water, down to 4 units
        // below its level; the shore lies about 4 cells out of the radius.
        const double d = Distance(x, z, pond);
        const double bank = pond.levelTenths - 30.0 + (d - pond.radius) * 8.0;
        const int32_t floor = pond.levelTenths - 40;
        const int32_t banked = std::max(floor, static_cast<int32_t>(std::lround(bank)));
        ground = std::min(ground, banked);
    }
    return ground;
}

int32_t SampleWaterTenths(int32_t x, int32_t z)
{
    for (const Pond& pond : kPonds) {
        if (Distance(x, z, pond) < pond.radius + 8)
            return pond.levelTenths;
    }
    return SampleNoWater;
}

uint8_t SampleSurfaceId(int32_t x, int32_t z)
{
    const int32_t ground = SampleGroundTenths(x, z);
    const int32_t water = SampleWaterTenths(x, z);
    if (water != SampleNoWater && water > ground)
        return 102; // underwater sand
    for (const Pond& pond : kPonds) {
        if (Distance(x, z, pond) < pond.radius + 9)
            return 80; // sand
    }
    if (std::abs(x - StartX) <= 6 && std::abs(z - StartZ) <= 6)
        return 3; // cobblestone
    if (x > StartX && std::abs(z - StartZ - (x - StartX) / 3) <= 1)
        return 2; // groomed dirt
    if (ground > 265)
        return (x / 7 + z / 5) % 2 == 0 ? 60 : 61; // granite
    if (std::sin(x / 35.0) * std::sin(z / 41.0) > 0.6)
        return 40; // forest
    if (std::sin(x / 61.0 + 1.0) * std::cos(z / 53.0) > 0.85)
        return 64; // limestone
    return ((x * 7 + z * 13) / 17) % 3 == 0 ? 21 : 20; // grass
}

std::vector<int32_t> SampleZoneNumbers()
{
    std::vector<int32_t> zones;
    for (int32_t r = 0; r < SampleZoneCount; ++r) {
        for (int32_t c = 0; c < SampleZoneCount; ++c)
            zones.push_back((SampleZoneFirstRow + r) * ZonesPerRow + SampleZoneFirstColumn + c);
    }
    return zones;
}

namespace {

// The ground, or the water's surface where water covers it.
int32_t SurfaceTenths(int32_t x, int32_t z)
{
    return std::max(SampleGroundTenths(x, z), SampleWaterTenths(x, z));
}

// One chunk per pond that has water in the zone: a quad on every cell whose
// four corners are under water, at the water level.
std::vector<ZoneFileChunk> ZoneWater(int32_t originX, int32_t originZ)
{
    std::vector<ZoneFileChunk> chunks;
    for (const Pond& pond : kPonds) {
        ZoneFileChunk chunk;
        int32_t minX = ZoneSide, maxX = -1, minZ = ZoneSide, maxZ = -1;
        const float level = pond.levelTenths / 10.0f;
        for (int32_t z = std::max(0, pond.z - pond.radius - 10 - originZ);
             z < std::min(ZoneSide, pond.z + pond.radius + 10 - originZ); ++z) {
            for (int32_t x = std::max(0, pond.x - pond.radius - 10 - originX);
                 x < std::min(ZoneSide, pond.x + pond.radius + 10 - originX); ++x) {
                // Cover the cell when any corner is wet, so the bank meets it.
                bool wet = false;
                for (int32_t k = 0; k < 4 && !wet; ++k) {
                    const int32_t wx = originX + x + k % 2;
                    const int32_t wz = originZ + z + k / 2;
                    const int32_t water = SampleWaterTenths(wx, wz);
                    wet = water != SampleNoWater && water > SampleGroundTenths(wx, wz);
                }
                if (!wet)
                    continue;
                AddWaterQuad(chunk, static_cast<float>(x), static_cast<float>(z), level);
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minZ = std::min(minZ, z);
                maxZ = std::max(maxZ, z);
            }
        }
        if (maxX < 0)
            continue;
        chunk.minX = static_cast<uint16_t>(minX);
        chunk.maxX = static_cast<uint16_t>(maxX);
        chunk.minZ = static_cast<uint16_t>(minZ);
        chunk.maxZ = static_cast<uint16_t>(maxZ);
        chunk.minY = level;
        chunk.maxY = level;
        chunk.flowX = 1.0f;
        chunk.flowZ = 0.5f;
        // Spray points: the centre and four points around it.
        const float cx = static_cast<float>(pond.x - originX);
        const float cz = static_cast<float>(pond.z - originZ);
        const float r = pond.radius * 0.5f;
        chunk.points = {cx, level, cz, cx + r, level, cz, cx - r, level, cz, cx, level, cz + r, cx, level, cz - r};
        chunks.push_back(std::move(chunk));
    }
    // The waterfall: four sheets of 2 units falling 14 units down a face
    // toward -z into the lake, spray at its foot. The foot stands on the
    // highest of ground and water along the sheet, so it meets the lake's
    // surface rather than its bed.
    const int32_t x = SampleWaterfallX - originX;
    const int32_t z = SampleWaterfallZ - originZ;
    if (x >= 0 && x + 8 < ZoneSide && z >= 0 && z < ZoneSide) {
        ZoneFileChunk fall;
        float bottom = 0.0f;
        for (int32_t i = 0; i <= 8; ++i)
            bottom = std::max(bottom, SurfaceTenths(SampleWaterfallX + i, SampleWaterfallZ) / 10.0f);
        const float top = bottom + 14.0f;
        for (int32_t i = 0; i < 4; ++i)
            AddWaterfallQuad(fall, static_cast<float>(x + 2 * i), static_cast<float>(z),
                             static_cast<float>(x + 2 * i + 2), static_cast<float>(z), bottom, top);
        fall.minX = static_cast<uint16_t>(x);
        fall.maxX = static_cast<uint16_t>(x + 8);
        fall.minZ = static_cast<uint16_t>(z);
        fall.maxZ = static_cast<uint16_t>(z + 1);
        fall.minY = bottom;
        fall.maxY = top;
        fall.flowX = 0.0f;
        fall.flowZ = -1.0f;
        // Eight spray points a mist puff: 96 along the foot, 12 puffs. A
        // puff hangs 4 units under its drawn point, which starts 0.5 under
        // the spray point: 2.5 above the foot a new puff is centred on it.
        for (int32_t row = 0; row < 3; ++row)
            for (int32_t i = 0; i < 32; ++i)
                fall.points.insert(fall.points.end(), {static_cast<float>(x) + 0.25f * static_cast<float>(i),
                                                       bottom + 2.5f, static_cast<float>(z) - 0.5f - row});
        chunks.push_back(std::move(fall));
    }
    return chunks;
}

} // namespace

SamplePack SampleZonePack()
{
    SamplePack pack;
    pack.name = "Zone";
    // The bitmaps are compressed already.
    pack.compression = PackFixtureStored;
    for (int32_t zone : SampleZoneNumbers()) {
        const int32_t originX = (zone % ZonesPerRow) * ZoneSide;
        const int32_t originZ = (zone / ZonesPerRow) * ZoneSide;
        GroundBitmapFixture ground(ZoneSide);
        SurfaceBitmapFixture surfaces(ZoneSide);
        for (int32_t z = 0; z < ZoneSide; ++z) {
            for (int32_t x = 0; x < ZoneSide; ++x) {
                const int32_t wx = originX + x;
                const int32_t wz = originZ + z;
                const int32_t water = SampleWaterTenths(wx, wz);
                ground.SetLevels(x, z, SampleGroundTenths(wx, wz),
                                 water == SampleNoWater ? GroundBitmapFixture::NoWater : water);
                surfaces.SetSurface(x, z, SampleSurfaceId(wx, wz));
            }
        }
        const std::string stem = std::to_string(zone);
        pack.files.push_back({stem + ".png", ground.Png()});
        pack.files.push_back({stem + "_surface.png", surfaces.GreyPng()});
        pack.files.push_back({stem + ".ywf", BuildZoneFile(ZoneWater(originX, originZ))});
    }
    return pack;
}
