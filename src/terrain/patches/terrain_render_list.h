// The frame's terrain list: every visible blend tile of every visible patch of
// the nine sectors as one record naming the index range of its level of
// detail, sorted so that records of one effect variant follow each other.
// Main thread only.
#pragma once

#include "core/math/vector3.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

class DXTerrainSector;
struct AtlasCell;
struct YFrustum;

struct TerrainPatchRecord {
    int32_t patch;
    int32_t firstIndex;
    int32_t indexCount;
    int32_t level;
    int32_t x;
    int32_t z;
    const std::array<uint8_t, 9>* surfaces;
    const AtlasCell* blendCells[2];
    float distance;
    const DXTerrainSector* sector;
    int32_t sortKey;

    int32_t SurfaceCount() const;
};

struct TerrainRenderList {
    YVector3 cameraPosition;
    std::vector<TerrainPatchRecord> records;
};

// Appends the sector's visible records (tiles within terrainDistance of the
// camera and inside the frustum) and sets the list's camera position.
void CollectVisiblePatches(const DXTerrainSector& sector, const YFrustum& frustum, const YVector3& cameraPosition,
                           float terrainDistance, TerrainRenderList& list);
// Keys (surface count x 2, + 1 below 70 units) and the sort by key, sector,
// patch and distance.
void ComputeTerrainPatchSortKeys(TerrainRenderList& list);
// Every key 0, the same sort (the shadow pass).
void SortTerrainPatches(TerrainRenderList& list);
// The largest record count any list has reached (every list reserves it).
size_t& TerrainRecordHighWater();

// Records nearer than this use the detail texture.
constexpr float TerrainDetailDistance = 70.0f;

// Terrain techniques by index: 0 "Wireframe", 1 "Textured", 2 "Geometry",
// 3 "Depth", 4 "ShadowGenerate", 5 "Snow"; any other index throws
// std::runtime_error("invalid terrain technique").
const char* TerrainTechniqueName(int32_t index);
// The effect variant a record draws with in a technique.
int32_t TerrainRecordVariant(int32_t technique, const TerrainPatchRecord& record);

// The water surface (id 100) masks of a surface list: component p of
// waterSurface0 (p < 4) or waterSurface1 is 1; waterSurfaceMask1 all ones
// when p < 4.
struct TerrainWaterMasks {
    float surface0[4];
    float surface1[4];
    float mask1[4];
};
TerrainWaterMasks TerrainWaterSurfaceMasks(const std::array<uint8_t, 9>& surfaces);

// "blendTextureCoords" of a cell for the tile at (x, z) of the patch at
// (column, row): ((left + 0.5 - (x - 128 column)) / size, (top + 0.5 - (z - 128 row)) / size).
void TerrainBlendCoords(const AtlasCell& cell, int32_t x, int32_t z, int32_t column, int32_t row,
                        int32_t textureSize, float out[4]);
