// One terrain patch: 129 x 129 vertices over 128 x 128 cells, its place and
// the level and edge flags it is drawn with this frame.
#pragma once

#include "core/math/bounding_volume.h"
#include "world/water/water_sector_mesh.h"

#include <cstdint>

struct IDirect3DDevice9;
struct IDirect3DVertexBuffer9;

class TerrainSectorMesh {
public:
    TerrainSectorMesh() = default;
    TerrainSectorMesh(const TerrainSectorMesh&) = delete;
    TerrainSectorMesh& operator=(const TerrainSectorMesh&) = delete;

    // Creates the vertex buffer on the device and fills it from the heights;
    // sets the sector index and the bounding volume.
    bool Init(int32_t sector, float x, float z, float size, IDirect3DDevice9* device,
              const float* heights, const float* secondHeights, bool hasWater);
    // Refills the existing vertex buffer for a new place.
    bool BuildVertices(int32_t sector, float x, float z, float size, const float* heights,
                       const float* secondHeights, bool hasWater);
    // Releases the vertex buffer (none afterwards).
    void ReleaseVertexBuffer();

    // Sector index and a volume of side size from (x, z) in that sector.
    void Place(int32_t sector, float x, float z, float size)
    {
        sectorIndex = sector;
        volume.centre = YVector3(x + size * 0.5f, 0.0f, z + size * 0.5f);
    }

    IDirect3DVertexBuffer9* vertexBuffer = nullptr;
    int32_t sectorIndex = 0;
    YBoundingVolume volume;
    int32_t meshFields[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
    // Valid for one frame (YorvuWorld::UpdatePatchLevels).
    uint8_t levelValid = 0;
    float distanceSq = 0.0f;
    int32_t level = 0;  // 0 to 4
    uint8_t edgeFlagsValid = 0;
    uint16_t edgeFlags = 0;  // PatchEdge* bits
    bool hasWater = false;
    // The patch's water surface, built with it (the water pass draws it).
    WaterSectorMesh water;
    // The visible-patch walk's marks of this frame.
    uint8_t visited = 0;
    uint8_t visible = 0;

private:
    // The device the water surface was made on (not owned).
    IDirect3DDevice9* m_device = nullptr;
};
