// The shared terrain patch geometry of the world: one grid of 129 x 129
// vertices (x, z and geomorphing distances only) numbered so that every
// coarser level's vertices come first, the level offsets of the eight index
// lists, the morph distances, the vertex declaration and the 18 variants of
// the terrain effect. Heights come from each sector's own stream
// (terrain_sector.h).
//
// Created by the world initialisation on the loader thread, published through
// SharedTerrainGeometry(); sectors and the drawing only read it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class DXShaderEffect;
struct IDirect3DDevice9;
struct IDirect3DVertexBuffer9;
struct IDirect3DVertexDeclaration9;

constexpr int32_t TerrainPatchCells = 128;
constexpr int32_t TerrainPatchSide = TerrainPatchCells + 1;
constexpr int32_t TerrainGridVertexCount = TerrainPatchSide * TerrainPatchSide;
constexpr int32_t TerrainLevelCount = 8;
constexpr int32_t TerrainCoarsestLevel = 3;
constexpr int32_t TerrainEffectVariantCount = 18;

// Shared grid vertex, stream 0, 8 bytes of half floats:
//   +0 x (grid column)  +2 z (grid row)  +4 morph start  +6 morph range
struct TerrainGridVertex {
    uint16_t x;
    uint16_t z;
    uint16_t morphStart;
    uint16_t morphRange;
};
static_assert(sizeof(TerrainGridVertex) == 8, "a grid vertex is 8 bytes");

struct TerrainMorphDistance {
    float start;
    float end;
};

// One 16-bit index list per level of detail.
using TerrainIndexLists = std::vector<std::vector<uint16_t>>;

class DXTerrain {
public:
    DXTerrain() = default;
    ~DXTerrain();
    DXTerrain(const DXTerrain&) = delete;
    DXTerrain& operator=(const DXTerrain&) = delete;

    // Builds the whole object on the device (natively without device
    // resources). True when every device resource was made.
    bool Create(IDirect3DDevice9* device);
    // Releases the buffer, declaration and effects and empties the tables.
    void Release();

    // The level for a distance: from level 7 down to 1 the first whose morph
    // end lies beyond the distance, else the coarsest level (3).
    int32_t GetLodLevel(float distance) const;

    // Appends the square's two triangles to the list of `level` and recurses
    // into its quarters (x, z), (x + h, z), (x, z + h), (x + h, z + h) down
    // to squares of one cell, growing the lists as needed.
    void AddQuadIndices(TerrainIndexLists& lists, int32_t level, int32_t x, int32_t z,
                        int32_t size) const;

    // Fills the morph distances and the morph half of every grid vertex.
    void BuildMorphDistances(float baseDistance);

    // The CPU steps of Create: vertex map, grid positions, level offsets
    // and morph distances.
    void BuildTables();

    // Vertex number of grid point (x, z).
    uint16_t VertexAt(int32_t x, int32_t z) const
    {
        return vertexMap[static_cast<size_t>(z) * TerrainPatchSide + x];
    }
    int32_t LevelCount() const { return static_cast<int32_t>(levelOffsets.size()); }

    std::vector<TerrainMorphDistance> morphDistances;
    IDirect3DVertexBuffer9* vertexBuffer = nullptr;
    IDirect3DVertexDeclaration9* declaration = nullptr;
    std::vector<DXShaderEffect*> effects;
    std::vector<int32_t> levelOffsets;
    std::vector<uint16_t> vertexMap;
    int32_t totalIndexCount = 0;
    int32_t coarsestLevel = TerrainCoarsestLevel;
    int32_t patchSize = TerrainPatchCells;
    int32_t vertexCount = TerrainGridVertexCount;
    // The grid vertices by vertex number, as uploaded to the vertex buffer.
    std::vector<TerrainGridVertex> gridVertices;

private:
    // Device half of Create (terrain_geometry_win32.cpp; nothing natively).
    bool CreateDeviceResources(IDirect3DDevice9* device);
    void UploadGridVertices();
    void ReleaseDeviceResources();
};

// Vertices of level L: (2^L + 1)^2.
constexpr int32_t TerrainLevelVertexCount(int32_t level)
{
    return ((1 << level) + 1) * ((1 << level) + 1);
}

// Effect variant for n surfaces (1 to 9), with or without the detail
// texture: (n - 1) x 2, + 1 without.
constexpr int32_t TerrainEffectVariant(int32_t surfaces, bool detail)
{
    return (surfaces - 1) * 2 + (detail ? 0 : 1);
}

// The current shared geometry; null until a world is initialised.
inline DXTerrain*& SharedTerrainGeometry()
{
    static DXTerrain* geometry = nullptr;
    return geometry;
}
