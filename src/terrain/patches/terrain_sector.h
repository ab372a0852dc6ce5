// A loaded sector's terrain render state: the height stream of its patches
// (height, morph height and normal per vertex), one index buffer per patch,
// the height bounds used for culling, each patch's blend tile with its cells
// in the sector's atlas set, the water surface of each patch that has water,
// and the queue of changes drained once a frame.
//
// Built whole by the sector loader (loader or sector-move thread) before the
// sector joins the grid; afterwards changes are queued on any thread and
// applied on the main thread by ProcessChangeRequests.
#pragma once

#include "core/critical_section.h"
#include "core/math/bounding_volume.h"
#include "core/math/vector3.h"
#include "terrain/patches/terrain_blend_tile.h"
#include "terrain/patches/terrain_change_queue.h"
#include "terrain/patches/texture_atlas.h"
#include "world/water/water_sector_mesh.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class DXTerrain;
class TerrainCells;
struct YFrustum;
struct IDirect3DDevice9;
struct IDirect3DIndexBuffer9;
struct IDirect3DVertexBuffer9;

// Height stream vertex, stream 1, 12 bytes:
//   +0 f32 height  +4 f32 morph height  +8 half normal x  +10 half normal z
struct TerrainHeightVertex {
    float height;
    float morphHeight;
    uint16_t normalX;
    uint16_t normalZ;
};
static_assert(sizeof(TerrainHeightVertex) == 12, "a height vertex is 12 bytes");

struct TerrainPatch {
    TerrainPatch() = default;
    TerrainPatch(const TerrainPatch&) = delete;
    TerrainPatch& operator=(const TerrainPatch&) = delete;

    float maximumHeight = -3.402823466e38f;
    float minimumHeight = 3.402823466e38f;
    IDirect3DIndexBuffer9* indexBuffer = nullptr;
    std::unique_ptr<TerrainBlendTile> blendTile;
    // The water surface over the patch's 129 x 129 cells, where the ground of
    // one of its own 128 x 128 lies at or under its water level; none
    // elsewhere.
    std::unique_ptr<WaterSectorMesh> water;
    // Natively the index buffer is this block (empty on Windows).
    std::vector<uint16_t> hostIndices;
};

class DXTerrainSector {
public:
    explicit DXTerrainSector(const TerrainCells& sector);
    ~DXTerrainSector();
    DXTerrainSector(const DXTerrainSector&) = delete;
    DXTerrainSector& operator=(const DXTerrainSector&) = delete;

    // (Re)creates the height buffer and the patch index buffers for the
    // levels (nothing when built for the same levels). False when the
    // buffers could not be made.
    bool CreateHeightVertexBuffer(IDirect3DDevice9* device, int32_t levels);

    // Queue a change of the rectangle; any thread.
    void QueueHeightChange(int32_t x, int32_t z, int32_t width, int32_t height);
    void QueueSurfaceChange(int32_t x, int32_t z, int32_t width, int32_t height);
    // Applies the queue in order and empties it (main thread). A height
    // change whose device lock is not had in time stays queued, with the
    // requests after it, for the next frame. A request of an unknown type is
    // logged and dropped; the others are applied.
    void ProcessChangeRequests();
    size_t QueuedRequestCount();
    std::vector<TerrainChangeRequest> QueuedRequests();

    // Apply a change at once. A height change whose device lock is not had
    // in time is queued instead, for the main thread's next drain.
    void UpdateHeightArea(int32_t x, int32_t z, int32_t width, int32_t height);
    void UpdateSurfaceArea(int32_t x, int32_t z, int32_t width, int32_t height);

    // Patch-local first and last vertex, inclusive; the caller holds the
    // device lock. The patch's water is rebuilt with it.
    void UpdatePatchHeights(int32_t column, int32_t row, int32_t x0, int32_t z0, int32_t x1, int32_t z1);
    // Rebuilds the patch's water surface from the water levels of its cells
    // (the last row and column those of the neighbours): made, or refilled,
    // where the ground of one of its own 128 x 128 cells lies at or under its
    // water, dropped where none does. The caller holds the device lock.
    void UpdatePatchWater(int32_t column, int32_t row);
    // The same for a caller without the device lock, which it takes
    // (bounded); false when it was not had in time.
    bool RebuildPatchWater(int32_t column, int32_t row);
    // Appends the water surfaces of the patches whose water box, moved by
    // the origin, meets the frustum, in patch order.
    void CollectVisibleWater(const YFrustum& frustum, std::vector<WaterSectorMesh*>& out) const;
    // The unit normal at a cell: (H(x-1, z) - H(x+1, z), 4, H(x, z-1) - H(x, z+1)).
    YVector3 ComputeNormal(int32_t x, int32_t z) const;
    void BuildBlendTexture(TerrainBlendTile& tile, int32_t x, int32_t z, int32_t size);

    // From (origin.x, minimum, origin.z) to (origin.x + S, maximum, origin.z + S).
    YBoundingVolume GetBounds() const;

    int32_t CellsPerSide() const;
    int32_t PatchesPerSide() const { return CellsPerSide() / 128; }
    TerrainPatch& Patch(int32_t column, int32_t row) { return patches[static_cast<size_t>(row * PatchesPerSide() + column)]; }

    // Lock a patch's slice of the height stream, or its index buffer, for
    // reading and writing; null (nothing locked) when there is none.
    TerrainHeightVertex* LockPatchHeights(int32_t patch);
    void UnlockPatchHeights();
    uint16_t* LockPatchIndices(int32_t patch);
    void UnlockPatchIndices(int32_t patch);

    YVector3 origin;
    const TerrainCells* sector;
    // The device the buffers are made on (not owned); set by
    // CreateHeightVertexBuffer.
    IDirect3DDevice9* device = nullptr;
    IDirect3DVertexBuffer9* heightBuffer = nullptr;
    int32_t levels = 0;
    float maximumHeight = -3.402823466e38f;
    float minimumHeight = 3.402823466e38f;
    std::vector<TerrainPatch> patches;
    TextureAtlasSet atlasSet;
    std::vector<TerrainChangeRequest> queue;
    // Guards the queue only. Lock order: this lock, then the device lock,
    // which every height change holds across all its patch rewrites, also
    // on the loader threads; never the other way round.
    YCriticalSection lock;
    // Natively the height buffer is this block (empty on Windows).
    std::vector<TerrainHeightVertex> hostHeights;

private:
    // The patches of a height change, all under the device lock; false,
    // nothing rewritten, when the lock is not had in time.
    bool RewriteHeightArea(int32_t x, int32_t z, int32_t width, int32_t height);
    void AddChangeRequest(int32_t type, int32_t x, int32_t z, int32_t width, int32_t height);
    void UpdateMorphHeights(TerrainHeightVertex* vertices, const DXTerrain& geometry, int32_t column, int32_t row);
    void Retriangulate(const TerrainHeightVertex* vertices, const DXTerrain& geometry, int32_t patch);
    // Device half (terrain_sector_win32.cpp / terrain_sector_native.cpp).
    bool CreateHeightStorage(IDirect3DDevice9* device, size_t vertexCount);
    bool CreateIndexStorage(IDirect3DDevice9* device, TerrainPatch& patch, size_t indexCount);
    void ReleaseDeviceResources();
};
