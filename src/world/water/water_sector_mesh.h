// One patch of the water surface: a 129 x 129 grid of vertices over a
// sector, built from the world's height grid, in a vertex buffer of its own.
#pragma once

#include "core/math/bounding_volume.h"

#include <cstdint>
#include <vector>

struct IDirect3DDevice9;
struct IDirect3DVertexBuffer9;

// Water grid vertex, little-endian:
//   +0  half   column fraction (0 to 1 in steps of 1/128)
//   +2  half   row fraction
//   +4  float  height
//   +8  half   0
//   +10 half   0
//   +12 half   height - terrain height   (only with a terrain array)
//   +14 half   1 when height > 0, else 0 (only with a terrain array)
#pragma pack(push, 1)
struct WaterGridVertex {
    uint16_t column;
    uint16_t row;
    float height;
    uint16_t zero[2];
    uint16_t depth;
    uint16_t aboveZero;
};
#pragma pack(pop)
static_assert(sizeof(WaterGridVertex) == 16, "WaterGridVertex is 16 bytes");

// A mesh without a terrain array keeps the first 12 bytes of each vertex.
constexpr uint32_t WaterGridVertexShortSize = 12;

struct WaterSectorMesh {
    static constexpr int32_t GridSide = 129;
    static constexpr uint16_t GridVertexCount = 16641;
    static constexpr uint16_t GridIndexCount = 33276;

    // Set when the wet argument was set and no counted vertex lies above 0;
    // multi-pass water techniques skip the mesh.
    uint8_t empty = 0;
    uint16_t vertexCount = GridVertexCount;
    uint16_t indexCount = GridIndexCount;
    // From the counted vertices; minimum x and z are the mesh's corner.
    YBoundingVolume bounds;
    float meanHeight = 0.0f;
    int32_t sectorIndex = 0;
    uint32_t baseVertex = 0;
    // Owned; null when none could be made (the water draw skips the mesh).
    IDirect3DVertexBuffer9* vertexBuffer = nullptr;

    WaterSectorMesh() = default;
    WaterSectorMesh(const WaterSectorMesh&) = delete;
    WaterSectorMesh& operator=(const WaterSectorMesh&) = delete;
    ~WaterSectorMesh();

    // heights and terrain: 129 x 129 floats row by row (terrain may be
    // null). Init makes a new buffer; Rebuild refills the one it has. Both
    // report "Error Creating Terrain Verts" when the buffer cannot be made
    // or filled; Rebuild then keeps the old contents and returns false.
    bool Init(int32_t sector, float x, float z, float extent, const float* heights, const float* terrain,
              IDirect3DDevice9* device, uint8_t wet);
    bool Rebuild(int32_t sector, float x, float z, float extent, const float* heights, const float* terrain,
                 IDirect3DDevice9* device, uint8_t wet);

    // The vertex bytes and the fields derived with them (bounds, mean
    // height, empty flag, sector index), without a device.
    std::vector<uint8_t> BuildVertices(int32_t sector, float x, float z, float extent, const float* heights,
                                       const float* terrain, uint8_t wet);
};
