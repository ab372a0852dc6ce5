// The world's grass: square grass cells of 128 x 128 units (one terrain
// patch) in a grid centred on the player's cell. The grid slides as the
// player walks; cells that move to a new place are regenerated, one a frame
// once the grid is filled. A cell scatters up to 15000 blades over its
// square from a seed it keeps, so that the same blades grow again when the
// ground under the cell changes.
//
// Main thread only. Generation seeds the C runtime's shared generator with
// the cell's seed (rand/srand); other main-thread code then continues that
// sequence.
#pragma once

#include "core/math/bounding_volume.h"
#include "terrain/grass/grass_runtime.h"

#include <cstdint>
#include <functional>
#include <vector>

class YorvuWorld;
struct YFrustum;
struct IDirect3DIndexBuffer9;

constexpr float GrassCellSize = 128.0f;
constexpr int32_t GrassAttempts = 15000;
constexpr int32_t GrassVerticesPerBlade = 4;

class YorvuArborGrassSector;

// The ground under a blade attempt.
struct GrassGround {
    float height = 0.0f;
    uint8_t surface = 0;
    YVector3 normal;
};

// The ground at (x, z) of a cell in the sector at that grid slot; at x or z
// of a sector side or more it is the east or south neighbour's, found by its
// sector index. False when that sector is not loaded.
bool FindGrassGround(YorvuWorld& world, int32_t sector, int32_t slot, float x, float z, GrassGround& out);

class YorvuArborGrass final : public DXArborGrass {
public:
    explicit YorvuArborGrass(YorvuWorld* world_);
    ~YorvuArborGrass() override;

    int32_t GetSectorCount() override { return side * side; }
    DXArborGrassSector* GetSector(int32_t index) override;
    // ((cell sector mod W) - (player sector mod W)) x S, likewise with div
    // for z, against the player's sector now.
    void GetSectorOffset(int32_t index, float& x, float& z) override;
    // The runtime's creation, then the shared quad index buffer.
    bool Create(IDirect3DDevice9* device, const char* textureName, int32_t unused, float viewDistance) override;
    // Sets the quad index buffer, then the runtime's draw.
    void Render(float time, OcclusionQueryPool* queries, bool issueQueries, bool testQueries) override;
    // Above 0: side = 2 ceil(distance / 128) + 1; a new side makes a new
    // grid of dirty cells, all generated at the next update.
    void SetViewDistance(float distance) override;

    // Once per frame from the world's update: slides the grid to the
    // player's cell and regenerates dirty cells (all of a new grid, then at
    // most one a frame).
    void UpdatePlayerSector();
    // Regrows every cell of the sector that the box (x and z in that
    // sector's units) touches, from its kept seed.
    void InvalidateArea(int32_t sector, const YBoundingVolume& box);

    YorvuArborGrassSector& Cell(int32_t column, int32_t row) { return *grid[row * side + column]; }

    int32_t playerCellX = 0;
    int32_t playerCellZ = 0;
    int32_t playerSector = -1;
    std::vector<YorvuArborGrassSector*> grid; // owned, side x side, row-major
    int32_t side = 0;
    YorvuWorld* world; // not owned
    int32_t budget = 0;
    IDirect3DIndexBuffer9* quadIndices = nullptr;
    // Set by the scene before a draw: the camera's frustum (cells outside it
    // are skipped) and the local lights of a cell's box and sector.
    const YFrustum* viewFrustum = nullptr;
    std::function<void(const YBoundingVolume& box, int32_t sector)> setLocalLights;

private:
    void ReleaseIndices();
    void MakeGrid(int32_t newSide);
    void DeleteGrid();
};

class YorvuArborGrassSector final : public DXArborGrassSector {
public:
    YorvuArborGrassSector(YorvuArborGrass* owner_, YorvuWorld* world_);
    ~YorvuArborGrassSector() override;

    // Draws a new seed from rand(), then grows the cell at that offset in
    // cells from the player's cell.
    void Generate(int32_t relativeX, int32_t relativeZ);
    // Grows the cell again from its kept seed, place and sector; leaves the
    // dirty flag as it is.
    void Regenerate();
    void Render() override;

    YorvuWorld* world; // not owned
    int32_t sector = -1;
    DXGeomBuffer* geometry = nullptr;
    // The blades as built, GrassAttempts x 4 vertices (from the first
    // growth on).
    std::vector<GrassVertex> vertexCopy;
    int32_t bladeCount = 0;
    bool dirty = true;
    YBoundingVolume bounds;
    int32_t seed = 0;

private:
    YorvuArborGrass& Grass() { return *static_cast<YorvuArborGrass*>(owner); }
    // Steps 3 to 7: the blades of the kept sector and box.
    void Grow();
    // The built blades into the vertex buffer (none natively).
    void Upload();
};
