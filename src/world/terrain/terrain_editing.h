// Terrain edits: the server's level, surface and tree messages, the brushes
// and the requests they send, and what the world calls of the terrain
// renderer, the forests, the grass and the water meshes while it edits.
#pragma once

#include "core/math/vector3.h"
#include "world/terrain/terrain_change_map.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

class YClientState;
class YCriticalSection;
class YorvuSector;
struct TreeSpecies;

// Message ids, the same from the server and in the client's requests.
constexpr uint16_t MsgTreeRemoved = 38;       // server; client: felled tree
constexpr uint16_t MsgTreeAdded = 39;
constexpr uint16_t MsgTreesAdded = 40;
constexpr uint16_t MsgTerrainSurfaces = 42;
constexpr uint16_t MsgTerrainHeights = 43;

// Messages 42 and 43:
//   +0 header (u16 id, u32 total length 20 + 12n at +4)
//   +12 u32 sector index  +16 u16 triple count n  +18 u8 layer (43 only)
//   +19 u8 zero  +20 n x {u32 cell x, u32 cell z, u32 value}
// The value is an f32 level in units (43) or the surface id in its low byte
// (42).
constexpr size_t TerrainTriplesOffset = 20;
constexpr size_t TerrainTripleSize = 12;
// The most triples one message carries within the frame's size limit.
constexpr uint32_t MaxTerrainTriples = 5459;

struct TerrainTriple {
    uint32_t x;
    uint32_t z;
    uint32_t value;
};

// Trees added, one entry of message 40 (24 bytes): +0 u32 id, +8 u16 cell x,
// +10 u16 cell z, +12 u8 species, +16 f32 rotation, +20 f32 scale.
constexpr size_t TreeBatchEntrySize = 24;

// One terrain patch as the world's water meshes give it: its sector and its
// rectangle in sector units, the last row and column included.
struct WaterMeshArea {
    int32_t sectorIndex;
    float minX;
    float minZ;
    float maxX;
    float maxZ;
};

// A felled tree as the tree runtime reports it: its place in its sector, its
// species and its height in feet.
struct YFelledTree {
    float x = 0.0f;
    float z = 0.0f;
    int32_t species = 0;
    float height = 0.0f;
};

// The placement record of a felled tree; reported once request 38 went out.
struct YFelledTreeRecord {
    bool reported = false;
};

// Request 38, felled tree: 76 bytes.
// +12 u32 sector | +16 i32 cell x | +20 i32 cell z | +24 u8 species |
// +28 f32x3 base position | +40 f32x3 angles along the trunk |
// +52 f32x3 second position | +64 f32x3 angles over the trunk radius
constexpr uint32_t FelledTreeRequestSize = 76;

// What terrain editing calls outside the world model. Every hook may be
// empty; an empty hook does nothing (and a missing query answers no).
struct TerrainEditServices {
    // Rectangles as first x, first z, width, depth in cells of the sector.
    std::function<void(int32_t sectorIndex, int32_t x, int32_t z, int32_t width, int32_t depth)>
        queueHeightChange;
    std::function<void(int32_t sectorIndex, int32_t x, int32_t z, int32_t width, int32_t depth)>
        queueSurfaceChange;
    // Lets the sector's grass regrow over the rectangle.
    std::function<void(int32_t sectorIndex, int32_t x, int32_t z, int32_t width, int32_t depth)>
        invalidateGrass;

    // The patches of the grid sectors, each of which may hold water, and the
    // rebuild of one patch's water surface from its cells' water levels.
    std::function<std::vector<WaterMeshArea>()> waterMeshes;
    std::function<void(size_t meshIndex)> rebuildWaterMesh;

    // The forest manager's lock; none is reported when a tree is added and
    // the tree is still handled.
    YCriticalSection* forestLock = nullptr;
    std::function<const TreeSpecies*(int32_t species)> treeSpecies;
    std::function<bool(int32_t sectorIndex)> forestHasTreeModels;
    std::function<void(int32_t sectorIndex, uint32_t id, const TreeSpecies& species,
                       const YVector3& position, float rotation, float scale)>
        addTreeInstance;
    std::function<void(int32_t sectorIndex)> buildForestRenderData;
    std::function<void(int32_t sectorIndex, float x, float z, float distance)> deleteTreesNear;

    // Hands a request to the first connection.
    std::function<void(const std::vector<uint8_t>& message)> send;
    // Decides between sending and applying at once; none counts as offline.
    const YClientState* clientState = nullptr;
};

// The brush mask, n x n values of 0.0 or 1.0 at row x n + column: cell
// (i, j) is inside when (j - c)^2 + (i - c)^2 <= c^2 + 0.0001, c = (n - 1) / 2.
void BuildCircularMask(int32_t n, float* mask);
// The circular mask, or none (empty) for a one-cell or square brush.
std::vector<float> MakeBrushMask(int32_t n, bool circular);

// Message 43 or 42 for one sector; layer is written only for 43.
std::vector<uint8_t> BuildTerrainChangeMessage(uint16_t id, int32_t sectorIndex,
                                               const uint32_t* values, size_t tripleCount,
                                               uint8_t layer);
