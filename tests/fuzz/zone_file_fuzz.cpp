// A zone's files as a sector load reads them. The first byte picks the file:
//   0  the ".ywf" zone file: u16 sector index, u8 sector size choice, then
//      the file; its chunks go into a sector's water as the loader puts them.
//   1  the ground-level bitmap, 2  the surface bitmap: u8 image side, u8
//      sector side, u8 x0, u8 z0, u8 extra pitch bytes, then the pixel
//      bytes, zero-filled to the image's size as the image decoder gives it.
#include "data/game_data.h"
#include "world/sectors/sector.h"
#include "world/terrain/terrain_bitmap.h"
#include "world/zones/zone_file.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr int32_t FuzzWorldWidth = 80;
constexpr int32_t ZonesPerRow = 40;

bool KnownSurface(int32_t id) { return GameData().IsKnownSurface(id); }

void ReadZoneFile(const uint8_t* data, size_t size)
{
    if (size < 3)
        return;
    const int32_t sectorIndex = (data[0] | (data[1] << 8)) % (FuzzWorldWidth * FuzzWorldWidth);
    const int32_t cellsPerSector = (data[2] & 1) != 0 ? 512 : 16;
    const ZoneLocation at = LocateSectorInZone(sectorIndex, FuzzWorldWidth, ZonesPerRow, cellsPerSector);
    std::vector<WaterChunk> chunks;
    std::vector<uint8_t> vertices;
    ReadZoneWater(data + 3, size - 3, at.x0, at.z0, cellsPerSector, chunks, vertices);
    static YorvuSector sector(16);
    sector.SetWaterChunks(nullptr, std::move(chunks), vertices);
}

void DecodeBitmap(const uint8_t* data, size_t size, ZonePixelFormat format)
{
    if (size < 5)
        return;
    const int32_t bytesPerPixel = format == ZonePixelFormat::Bgra32 ? 4 : 1;
    ZoneBitmap bitmap;
    bitmap.format = format;
    bitmap.width = data[0] % 64 + 1;
    bitmap.height = bitmap.width;
    bitmap.pitch = bitmap.width * bytesPerPixel + data[4] % 4;
    const int32_t cells = data[1] % 16 + 1;
    const int32_t x0 = data[2] % (bitmap.width + 2);
    const int32_t z0 = data[3] % (bitmap.width + 2);
    bitmap.pixels.assign(static_cast<size_t>(bitmap.pitch) * bitmap.height, 0);
    const size_t given = std::min(size - 5, bitmap.pixels.size());
    if (given > 0)
        std::memcpy(bitmap.pixels.data(), data + 5, given);

    YorvuSector sector(cells);
    if (format == ZonePixelFormat::Bgra32) {
        for (float heightScale : {1.0f, 0.5f, 4.0f})
            DecodeGroundLevels(bitmap, x0, z0, heightScale, sector);
    } else {
        DecodeSurfaces(bitmap, x0, z0, KnownSurface, true, 0, sector);
        DecodeSurfaces(bitmap, x0, z0, nullptr, false, 0, sector);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    switch (data[0] % 3) {
    case 0:
        ReadZoneFile(data + 1, size - 1);
        break;
    case 1:
        DecodeBitmap(data + 1, size - 1, ZonePixelFormat::Bgra32);
        break;
    default:
        DecodeBitmap(data + 1, size - 1, ZonePixelFormat::Byte8);
        break;
    }
    return 0;
}
