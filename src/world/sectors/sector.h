// One loaded sector of the world: its cell arrays, its water and its access
// lock. The world holds nine in its 3x3 grid and three spare ones into which
// the sector-move thread loads (see world.h for the lock order).
#pragma once

#include "core/math/bounding_volume.h"
#include "core/critical_section.h"
#include "core/text.h"
#include "terrain/patches/terrain_cells.h"
#include "world/water/water_chunk.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

class DXTerrainSector;
struct IDirect3DDevice9;
struct IDirect3DVertexBuffer9;

// Slots of the world's grid (row-major, slot 4 holds the player) and spare
// sectors.
constexpr int32_t GridSlotCount = 9;
constexpr int32_t MoveSlotCount = 3;

// The sector's cells are what its terrain render state reads: a cell past
// the edge resolves through the world's grid (grid, set by the world when it
// loads the sector), or is clamped into the sector outside the grid.
class YorvuSector final : public TerrainCells {
public:
    // A spare sector (the move sectors): sector index 0.
    explicit YorvuSector(int32_t cellsPerSide);
    // A grid sector: baseSectorIndex moved by the cell offsets as ResetLimits
    // moves it, with the fixed object box of a grid sector.
    YorvuSector(int32_t cellsPerSide, int32_t xOffsetCells, int32_t zOffsetCells,
                int32_t baseSectorIndex);
    // Destroying a sector this thread has locked is reported (a warning) and
    // the lock released; one another thread holds is waited for.
    ~YorvuSector() override;
    YorvuSector(const YorvuSector&) = delete;
    YorvuSector& operator=(const YorvuSector&) = delete;

    // The access lock; slot only names the sector in the reports. A nested
    // AccessBegin is reported and counted, so the matching AccessEnd calls
    // leave the lock balanced; AccessEnd on a thread that does not hold the
    // lock is reported and releases nothing. Take it through YSectorAccess.
    void AccessBegin(int32_t slot);
    void AccessEnd(int32_t slot);
    // True when the calling thread holds the lock through AccessBegin.
    bool IsLocked() const { return m_holder.load() == std::this_thread::get_id(); }

    // Copies sectorIndex, cellsPerSide and cellCount from source: reads them
    // under source's access lock, then writes them under this sector's
    // critical section, never holding both.
    void Inherit(YorvuSector& source);
    // Moves sectorIndex by whole sectors of the cell offsets (divisions
    // truncating toward zero).
    void ResetLimits(int32_t xCells, int32_t zCells);

    // Releases the old water vertex buffer and takes the chunks; when there
    // is at least one, puts the vertices up to the last chunk's end into a
    // new buffer and returns that step's result. 0 for no chunks.
    int32_t SetWaterChunks(IDirect3DDevice9* device, std::vector<WaterChunk>&& chunks,
                           const std::vector<uint8_t>& vertices);

    // The culling box: the terrain box united with the object box moved by
    // the terrain box (minimum by its minimum, maximum by its maximum, on x
    // and z), widened by 32 on x and z.
    void GetBounds(const YBoundingVolume& terrainBox, YBoundingVolume& box) const;

    // Finds the grid sector and local cell of a cell given relative to this
    // sector: at most one sector step per axis, clamped at the grid's outer
    // edge; a sector outside the grid clamps into its own square. sector may
    // come back null when the grid slot is empty.
    void ResolveCell(YorvuSector* const grid[GridSlotCount], int32_t& x, int32_t& z,
                     YorvuSector*& sector) const;
    // The ground level of a cell given relative to this sector, in units; 0.0
    // when the cell lies outside the resolved sector's arrays.
    float GetGroundLevelAt(YorvuSector* const grid[GridSlotCount], int32_t x, int32_t z) const;

    // TerrainCells, through grid.
    int32_t CellsPerSide() const override { return cellsPerSide; }
    float CellHeight(int32_t x, int32_t z) const override;
    uint8_t CellSurface(int32_t x, int32_t z) const override;
    float CellWaterLevel(int32_t x, int32_t z) const override;
    int32_t SectorIndex() const override { return sectorIndex; }

    // Tree lookups around the player's position (height 0, moved into this
    // sector's frame) among the forest sector's instances, with the game
    // data's trunk radius and reach of each species; -1 without a forest
    // sector or a tree. The first tree closer than radius + trunk radius x
    // its scale (FindTreeWithinScaled: + trunk radius x 3.28084).
    int32_t FindTreeWithin(const struct YPosition& player, float radius) const;
    int32_t FindTreeWithinScaled(const struct YPosition& player, float radius) const;
    // Within 10 units, trees of scale 0.2 or more: the nearest one whose
    // reach x 0.1 x scale is beyond it and nearer than bestDistanceSq
    // (updated); contact set when within its trunk radius x scale + 1.
    int32_t FindNearestTree(const struct YPosition& player, bool& contact, float& bestDistanceSq) const;

    // Slot 0..8 in the grid, or -1 (a move sector, or not placed yet).
    int32_t gridSlot = -1;
    // World sector index: row x WorldWidth + column.
    int32_t sectorIndex = 0;
    int32_t cellsPerSide;
    int32_t cellCount;
    // Cell (x, z) at x x cellsPerSide + z. Levels in tenths of a unit.
    std::vector<int16_t> groundLevels;
    std::vector<int16_t> waterLevels;
    std::vector<uint8_t> surfaces;
    std::vector<WaterChunk> waterChunks;
    // The vertices of every water chunk, or null.
    IDirect3DVertexBuffer9* waterVertexBuffer = nullptr;
    // Every added object's bounds merged, sector-local.
    YBoundingVolume objectBounds;
    // Set by a tree query for its own length to leave this sector out.
    uint8_t skipTrees = 0;
    // The sector's trees (forest_sector.h), replaced by each load; owned.
    class DXArborForestSector* forestSector = nullptr;
    // The world's grid slots the terrain resolves cells through (not owned;
    // null until the world loads the sector).
    YorvuSector* const* grid = nullptr;
    // The sector's terrain render state; owned, made with the sector.
    std::unique_ptr<DXTerrainSector> terrain;

private:
    void Construct(int32_t cellsPerSide);

    YCriticalSection m_accessCS;
    // The thread that holds the lock through AccessBegin (none when free),
    // and its nested AccessBegin calls beyond the first.
    std::atomic<std::thread::id> m_holder{};
    int32_t m_nestedBegins = 0;
};

// Holds a sector's access lock for a scope.
class YSectorAccess {
public:
    YSectorAccess(YorvuSector& sector, int32_t slot) : m_sector(sector), m_slot(slot)
    {
        m_sector.AccessBegin(m_slot);
    }
    ~YSectorAccess() { m_sector.AccessEnd(m_slot); }
    YSectorAccess(const YSectorAccess&) = delete;
    YSectorAccess& operator=(const YSectorAccess&) = delete;

private:
    YorvuSector& m_sector;
    int32_t m_slot;
};

// Sets a volume from half extents: radius the largest of them, box
// (-x, c - y, -z) .. (x, c + y, z) around the centre height c, which becomes
// y when setCentreHeight is set. True.
bool SetBoxExtents(YBoundingVolume& box, const YVector3& halfExtents, bool setCentreHeight);
