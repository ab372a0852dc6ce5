/*
 * Keeps a square grid of terrain patches around patchOrigin and picks a detail level for each. The
 * patches form a ring in both directions: patchRow and patchCol mark its lowest row and column, so
 * a scroll rebuilds the row or column that comes into view and leaves the others in place.
 * PlacePatchOrigin has to run before BuildPatches, which lays the patches out from that origin;
 * ScrollPatches then moves both along with the player. UpdatePatchLevels refreshes the levels by
 * distance and, from them, the edge flags.
 */
#include "world/world.h"

#include "core/error_reporter.h"
#include "entities/player.h"
#include "terrain/grass/sector_grass.h"
#include "terrain/terrain_sector_mesh.h"
#include "world/terrain/patch_grid.h"
#include "world/collision/quadtree.h"
#include "world/terrain/terrain_strips.h"

#include <cmath>

namespace {

// Directions of the patch scroll, by the texts of their reports.
enum class ScrollSide { North, South, East, West };

void ReportInvalidCell(ScrollSide side, int32_t cell)
{
    // Indexed by ScrollSide, so the order of the texts must follow the enumerators.
    static const char* const texts[] = {
        "Invalid Cell Number On World Move North: ", "Invalid Cell Number On World Move South: ",
        "Invalid Cell Number On World Move East: ", "Invalid Cell Number On World Move West: "};
    YTextLong text(texts[static_cast<int>(side)]);
    text.AppendInt(cell);
    if (side == ScrollSide::North)
        ReportError(nullptr, text);
    else
        ReportWarning(text);
}

// Rebuilds the patch in place for (x, z) of the origin's sector.
void RebuildPatch(YorvuWorld& world, int32_t index, float x, float z, ScrollSide side)
{
    const float cellSize = static_cast<float>(world.cellSize);
    const float cells = static_cast<float>(world.cellsPerSector);
    float cx = x / cellSize;
    float cz = z / cellSize;
    int32_t sector = world.patchOrigin.sector;
    // Each axis carries at most once, so the point may lie no more than one sector outside the
    // origin's. With 256 cells per sector, cz 300 becomes 44 one sector row on, which is
    // worldWidth indexes further.
    if (cz >= cells) {
        cz -= cells;
        sector += world.worldWidth;
    } else if (cz < 0.0f) {
        cz += cells;
        sector -= world.worldWidth;
    }
    if (cx >= cells) {
        cx -= cells;
        sector += 1;
    } else if (cx < 0.0f) {
        cx += cells;
        sector -= 1;
    }
    int32_t slot = -1;
    const int32_t cell = world.GetCellNumberWorld(cx, cz, sector, slot);
    // For a negative cell the patch is still rebuilt, with water false and waterGrid as the last
    // build left it.
    bool water = false;
    if (cell >= 0)
        water = world.BuildWaterGrid(cell, slot);
    else
        ReportInvalidCell(side, cell);
    const float* grid = world.waterGrid.data();
    world.patches[index]->BuildVertices(sector, cx * cellSize, cz * cellSize, 128.0f, grid, grid,
                                        water);
}

// Ring index of the neighbour one step along the axis, or -1 across the
// grid's outer edge.
int32_t Neighbour(int32_t r, int32_t c, int32_t dr, int32_t dc, int32_t n, int32_t patchRow,
                  int32_t patchCol)
{
    // The ring's last column is the one just before patchCol. With n 4 and patchCol 1, a step
    // right from column 3 wraps to 0, but from column 0 it would reach column 1, the opposite
    // edge, so it gives -1.
    if ((dc < 0 && c == patchCol) || (dc > 0 && (c + 1) % n == patchCol))
        return -1;
    if ((dr < 0 && r == patchRow) || (dr > 0 && (r + 1) % n == patchRow))
        return -1;
    // Adding n first keeps the remainder from going negative on a step back from 0.
    return ((r + dr + n) % n) * n + (c + dc + n) % n;
}

}  // namespace

YorvuWorld::PatchTreeOwner::~PatchTreeOwner()
{
    delete tree;
}

int32_t YorvuWorld::PatchHalfWidth(int32_t cells)
{
    // Takes 64 off for odd multiples of 128, so that the half width is a whole number of patches:
    // 512 gives 256, and 384 gives 192 - 64 = 128.
    return cells % 256 == 0 ? cells / 2 : cells / 2 - 64;
}

void YorvuWorld::BuildPatchIndexBuffer()
{
    // The table lasts for this call alone, so the upload has to take what it needs before it
    // returns.
    PatchStripTable table;
    BuildPatchStripTable(table);
    UploadPatchStrips(*this, table);
}

void PlacePatchOrigin(YorvuWorld& world)
{
    const float fx = std::floor(world.player->position.x);
    const float fz = std::floor(world.player->position.z);
    const int32_t rx = static_cast<int32_t>(std::fmod(fx, 128.0f));
    const int32_t rz = static_cast<int32_t>(std::fmod(fz, 128.0f));
    world.patchOrigin.x = fx - static_cast<float>(rx);
    world.patchOrigin.z = fz - static_cast<float>(rz);
    // The remainder starts the scroll count, so the first step forward comes at the next multiple
    // of 128. For x 300.7 the origin is 256 and the count 44, and 84 more reach 128.
    // patchOrigin.sector is not set here.
    world.patchAccX = rx;
    world.patchAccZ = rz;
}

void BuildPatches(YorvuWorld& world, IDirect3DDevice9* device)
{
    const int32_t n = world.patchesPerSide;
    const float h = static_cast<float>(world.viewCells) * 0.5f -
                    (world.viewCells % 256 == 0 ? 0.0f : 64.0f);
    const float cellSize = static_cast<float>(world.cellSize);
    const float side = static_cast<float>(world.cellsPerSector) * cellSize;
    for (int32_t j = 0; j < n; ++j) {
        for (int32_t i = 0; i < n; ++i) {
            float z = world.patchOrigin.z - h + static_cast<float>(128 * j) * cellSize;
            float x = world.patchOrigin.x - h + static_cast<float>(128 * i) * cellSize;
            // The world's patch list owns the patch from the push_back on; ReleasePatchGrid
            // deletes it.
            auto* patch = new TerrainSectorMesh();
            int32_t sector = world.player->position.sector;
            if (x >= side) {
                x -= side;
                sector += 1;
            } else if (x < 0.0f) {
                x += side;
                sector -= 1;
            }
            if (z >= side) {
                z -= side;
                sector += world.worldWidth;
            } else if (z < 0.0f) {
                z += side;
                sector -= world.worldWidth;
            }
            int32_t slot = -1;
            const int32_t cell = world.GetCellNumberWorld(x / cellSize, z / cellSize, sector, slot);
            const bool water = world.BuildWaterGrid(cell, slot);
            const float* grid = world.waterGrid.data();
            patch->Init(sector, x, z, 128.0f * cellSize, device, grid, grid, water);
            world.patches.push_back(patch);
        }
    }
}

bool YorvuWorld::ReleasePatchGrid()
{
    for (TerrainSectorMesh* patch : patches) {
        patch->ReleaseVertexBuffer();
        delete patch;
    }
    patches.clear();
    delete grass;
    // Must be null once deleted, since the terrain edit hook tests it before each use.
    grass = nullptr;
    // BuildPatches appends from ring index 0, so a new grid needs the ring's start back at row 0
    // and column 0.
    patchRow = 0;
    patchCol = 0;
    return true;
}

int32_t YorvuWorld::GetPatchLevel(int32_t index)
{
    TerrainSectorMesh& patch = *patches[index];
    // The level is kept until UpdatePatchLevels clears the mark, so repeated calls from
    // neighbouring patches cost nothing.
    if (patch.levelValid)
        return patch.level;
    patch.levelValid = 1;
    const int32_t w = worldWidth;
    const int32_t playerSector = player->position.sector;
    const float side = static_cast<float>(cellsPerSector * cellSize);
    // Positions are relative to their own sector, so the distance needs the sector offset added.
    // With a side of 256, a patch centre at x 64 one column on and the player at x 200, dx is 64 +
    // 256 - 200 = 120.
    const int32_t columns = patch.sectorIndex % w - playerSector % w;
    const int32_t rows = patch.sectorIndex / w - playerSector / w;
    const float ox = columns == 0 ? 0.0f : static_cast<float>(columns) * side;
    const float oz = rows == 0 ? 0.0f : static_cast<float>(rows) * side;
    const float dx = patch.volume.centre.x + ox - player->position.x;
    const float dz = patch.volume.centre.z + oz - player->position.z;
    patch.distanceSq = dx * dx + dz * dz;
    const float c = static_cast<float>(cellSize);
    // The first threshold above the squared distance decides, so lodDistanceSq has to ascend.
    // Level 0 is the nearest, and 4 is left for patches beyond all four thresholds.
    int32_t level = 4;
    for (int32_t k = 0; k < 4; ++k) {
        if (patch.distanceSq < c * lodDistanceSq[k]) {
            level = k;
            break;
        }
    }
    patch.level = level;
    return level;
}

uint16_t YorvuWorld::GetPatchEdgeFlags(int32_t index)
{
    TerrainSectorMesh& patch = *patches[index];
    if (patch.edgeFlagsValid)
        return patch.edgeFlags;
    patch.edgeFlagsValid = 1;
    const int32_t a = GetPatchLevel(index);
    const int32_t n = patchesPerSide;
    const int32_t r = index / n;
    const int32_t c = index % n;
    struct Side {
        uint16_t bit;
        int32_t dr;
        int32_t dc;
    };
    static const Side sides[] = {{PatchEdgeX0, 0, -1},
                                 {PatchEdgeX128, 0, 1},
                                 {PatchEdgeZ0, -1, 0},
                                 {PatchEdgeZ128, 1, 0}};
    // Of two neighbours only the finer one gets the bit: level 1 beside level 2 sets it, level 2
    // beside level 1 clears it, and equal levels clear it on both sides.
    for (const Side& s : sides) {
        const int32_t other = Neighbour(r, c, s.dr, s.dc, n, patchRow, patchCol);
        // The grid's outer edge has no neighbour in the grid: never coarser.
        // (A kept bit would be stale once the ring has scrolled.)
        if (other >= 0 && GetPatchLevel(other) > a)
            patch.edgeFlags = static_cast<uint16_t>(patch.edgeFlags | s.bit);
        else
            patch.edgeFlags = static_cast<uint16_t>(patch.edgeFlags & ~s.bit);
    }
    return patch.edgeFlags;
}

void YorvuWorld::UpdatePatchLevels()
{
    const int32_t count = static_cast<int32_t>(patches.size());
    // All marks are cleared before any level is worked out, because the edge flags read the
    // neighbours' levels and one still marked valid would give its old value.
    for (TerrainSectorMesh* patch : patches) {
        patch->levelValid = 0;
        patch->edgeFlagsValid = 0;
    }
    for (int32_t i = 0; i < count; ++i)
        GetPatchLevel(i);
    for (int32_t i = 0; i < count; ++i)
        GetPatchEdgeFlags(i);
}

void YorvuWorld::ScrollPatches(int32_t zCells, int32_t xCells)
{
    const int32_t n = patchesPerSide;
    const int32_t h = PatchHalfWidth(viewCells);
    const float side = static_cast<float>(cellsPerSector * cellSize);
    // Movement is counted even while the grid is missing or incomplete; the check below stops only
    // the rebuilding.
    patchAccZ += zCells;
    patchAccX += xCells;
    if (n <= 0 || static_cast<int32_t>(patches.size()) != n * n)
        return;

    // One call may take several steps: a count of 300 scrolls twice and leaves 44. After a step at
    // exactly 128 the count is 0, so it takes a full 128 back to undo it, and pacing across a
    // boundary does not rebuild rows each time.
    if (patchAccZ >= 128) {
        while (patchAccZ >= 128) {
            patchOrigin.z += 128.0f;
            // Keeps the origin inside its sector, which RebuildPatch relies on when it carries x
            // and z into a neighbouring one.
            if (patchOrigin.z >= side) {
                patchOrigin.z -= side;
                patchOrigin.sector += worldWidth;
            }
            const float z = patchOrigin.z + static_cast<float>(h - 128);
            // The lowest row's slots are reused for the new highest row, and patchRow moves on
            // only afterwards. With h 256, i 0 starts at origin x - 256 and i 3 at origin x + 128.
            for (int32_t i = 0; i < n; ++i)
                RebuildPatch(*this, patchRow * n + (patchCol + i) % n,
                             patchOrigin.x - static_cast<float>(h - 128 * i), z, ScrollSide::North);
            patchRow = (patchRow + 1) % n;
            patchAccZ -= 128;
        }
    } else {
        while (patchAccZ <= -128) {
            patchOrigin.z -= 128.0f;
            if (patchOrigin.z < 0.0f) {
                patchOrigin.z += side;
                patchOrigin.sector -= worldWidth;
            }
            // Going back, patchRow steps first: the highest row sits just before it in the ring
            // and becomes the new lowest one.
            patchRow = (patchRow + n - 1) % n;
            const float z = patchOrigin.z - static_cast<float>(h);
            for (int32_t i = 0; i < n; ++i)
                RebuildPatch(*this, patchRow * n + (patchCol + i) % n,
                             patchOrigin.x - static_cast<float>(h - 128 * i), z, ScrollSide::South);
            patchAccZ += 128;
        }
    }

    // Runs after the z scroll and uses its new patchRow and patchOrigin.z, so on a diagonal move
    // the new column also covers the rows just rebuilt.
    if (patchAccX >= 128) {
        while (patchAccX >= 128) {
            patchOrigin.x += 128.0f;
            if (patchOrigin.x >= side) {
                patchOrigin.x -= side;
                patchOrigin.sector += 1;
            }
            const float x = patchOrigin.x + static_cast<float>(h - 128);
            // The remainder by n x n wraps the row and keeps the column: with n 4, patchRow 3,
            // patchCol 1 and i 2, (5 x 4 + 1) % 16 is 5, which is row 1, column 1.
            for (int32_t i = 0; i < n; ++i)
                RebuildPatch(*this, ((patchRow + i) * n + patchCol) % (n * n), x,
                             patchOrigin.z - static_cast<float>(h - 128 * i), ScrollSide::East);
            patchCol = (patchCol + 1) % n;
            patchAccX -= 128;
        }
    } else {
        while (patchAccX <= -128) {
            patchOrigin.x -= 128.0f;
            if (patchOrigin.x < 0.0f) {
                patchOrigin.x += side;
                patchOrigin.sector -= 1;
            }
            // As with the rows, the step back comes before the rebuild, so the highest column's
            // slots take the new lowest one.
            patchCol = (patchCol + n - 1) % n;
            const float x = patchOrigin.x - static_cast<float>(h);
            for (int32_t i = 0; i < n; ++i)
                RebuildPatch(*this, ((patchRow + i) * n + patchCol) % (n * n), x,
                             patchOrigin.z - static_cast<float>(h - 128 * i), ScrollSide::West);
            patchAccX += 128;
        }
    }
}
