// Zones and the zone file (".ywf").
//
// The world is cut into zones of e x e sectors (e = worldWidth /
// zonesPerRow), numbered row by row. A zone's files are named by its decimal
// number: the ground-level bitmap N + ".png", the surface bitmap
// N + "_surface" + ".png" and the zone file N + ".ywf", which holds the
// zone's water surfaces as ready-made geometry.
#pragma once

#include "world/water/water_chunk.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Where a sector lies in its zone: the zone number and the sector's first
// cell inside the zone.
struct ZoneLocation {
    int32_t zone;
    int32_t x0;
    int32_t z0;
};

ZoneLocation LocateSectorInZone(int32_t sectorIndex, int32_t worldWidth, int32_t zonesPerRow,
                                int32_t cellsPerSector);

// Zone file: little-endian chunks up to the end of the file, no file header.
// Chunk head, 28 bytes, packed (its floats are not aligned):
//   +0  u16  quad count q
//   +2  u16  minimum x     (zone cells)
//   +4  u16  maximum x
//   +6  u16  minimum z
//   +8  u16  maximum z
//   +10 f32  minimum y
//   +14 f32  maximum y
//   +18 f32  flow direction x
//   +22 f32  flow direction z
//   +26 u16  point count p
// then p points (f32 x, y, z in zone coordinates, 12 bytes each), then q
// quads of 6 water vertices (96 bytes each).
constexpr size_t ZoneChunkHeadSize = 28;
constexpr size_t ZonePointSize = 12;
constexpr size_t ZoneQuadSize = WaterVerticesPerQuad * WaterVertexSize;

// Cuts the water chunks of the sector whose first zone cell is (x0, z0) out
// of a zone file: chunks outside the sector's square are skipped, the others
// re-based to the sector (bounds, spray points and vertex x and z) with
// their vertices appended to vertices. Reading stops at the first head that
// does not fit; a chunk whose points or quads run past the end is dropped
// and the result is false (true when the data ended on a chunk boundary or
// inside a head).
bool ReadZoneWater(const uint8_t* data, size_t size, int32_t x0, int32_t z0,
                   int32_t cellsPerSector, std::vector<WaterChunk>& chunks,
                   std::vector<uint8_t>& vertices);
