// The checks before plowing, planting, terraforming and placing: the
// surface cells and the objects in the square around the player.
#include "entities/player.h"

#include "core/math/matrix4.h"
#include "data/game_data.h"
#include "world/collision/object_collision.h"
#include "world/sectors/sector.h"
#include "world/world.h"

#include <algorithm>
#include <cmath>

namespace {

// The square around the player in a sector's frame, clipped to the sector;
// false when it lies wholly outside.
struct ClippedSquare {
    float minX, maxX, minZ, maxZ;
};

// Touching an edge counts as reached. With side 100, h 5 and the player at x 98, this sector gets
// 93 to 100, while the next one along x, where the player stands at -2, gets 0 to 3. square is
// written only when the result is true.
bool ClipSquare(const YPosition& centre, float h, const YorvuSector& sector, float side, ClippedSquare& square)
{
    YPosition other;
    other.sector = sector.sectorIndex;
    // The player's position in the sector's frame.
    const YVector3 origin = centre.SectorOffset(other);
    const float x = centre.x - origin.x;
    const float z = centre.z - origin.z;
    if (x + h < 0.0f || x - h > side || z + h < 0.0f || z - h > side)
        return false;
    square.minX = std::max(x - h, 0.0f);
    square.maxX = std::min(x + h, side);
    square.minZ = std::max(z - h, 0.0f);
    square.maxZ = std::min(z + h, side);
    return true;
}

// Cells are stored row by row, i along x and j along z: with 100 cells a side, i 2 and j 5 read
// index 205. An index past an edge reads the nearest edge cell, and a surface array too short for
// the index gives 0.
uint8_t SurfaceAt(const YorvuSector& sector, int32_t i, int32_t j)
{
    const int32_t last = sector.cellsPerSide - 1;
    i = std::min(std::max(i, 0), last);
    j = std::min(std::max(j, 0), last);
    const size_t index = static_cast<size_t>(i) * static_cast<size_t>(sector.cellsPerSide) + static_cast<size_t>(j);
    return index < sector.surfaces.size() ? sector.surfaces[index] : 0;
}

// True means the cell forbids the action; a mode other than 0, 1 or 2 refuses nothing.
bool Refuses(int32_t mode, int32_t surface)
{
    switch (mode) {
    case 0:
        return !YorvuGameData::IsSurfacePlowable(surface);
    case 1:
        return !YorvuGameData::IsSurfaceChangeable(surface);
    case 2:
        return surface == 2;
    default:
        return false;
    }
}

// Visits the grid sectors the square reaches, each with its clipped square;
// visit returns false to stop (the locks are released).
template <typename Visit>
void ForEachReachedSector(YorvuWorld& world, const YPosition& centre, float h, Visit visit)
{
    const float side = static_cast<float>(world.cellsPerSector * world.cellSize);
    world.ForEachGridSector([&](YorvuSector& sector, int32_t slot) {
        ClippedSquare square;
        // Returning true passes over this sector and goes on to the next. The cell count test also
        // keeps SurfaceAt from a last index of -1.
        if (sector.cellsPerSide <= 0 || !ClipSquare(centre, h, sector, side, square))
            return true;
        return visit(sector, slot, square);
    });
}

// The scan box around the player in the player's sector frame.
YBoundingVolume ScanBox(const YPosition& centre, float h)
{
    // Height is bounded by h too, so what lies more than h above or below the player is outside
    // the box.
    YBoundingVolume box;
    box.SetFromPoints(YVector3(centre.x - h, centre.y - h, centre.z - h),
                       YVector3(centre.x + h, centre.y + h, centre.z + h));
    return box;
}

void TakeFound(const char (&name)[64], uint32_t id, char* objectName, int32_t* objectId)
{
    // All 64 characters are copied however short the name is, so a non-null objectName needs room
    // for 64.
    if (objectName != nullptr)
        std::copy(name, name + 64, objectName);
    if (objectId != nullptr)
        *objectId = static_cast<int32_t>(id);
}

// The first object within the scan box of the sectors the square reaches:
// sector objects by their footprint when footprintOnly, else by their
// shapes; item objects always by their shapes.
bool FirstBlockingObject(YorvuWorld& world, const YPosition& position, float h, bool footprintOnly,
                         char* objectName, int32_t* objectId)
{
    const YBoundingVolume box = ScanBox(position, h);
    YMatrix4 identity;
    bool blocked = false;
    // The box stays in the player's sector frame for each sector visited, so position.sector goes
    // with it; the clipped square only serves to choose the sectors.
    ForEachReachedSector(world, position, h, [&](YorvuSector&, int32_t slot, const ClippedSquare&) {
        const YSectorObjects& objects = world.slotObjects[slot];
        char name[64] = {};
        uint32_t id = 0;
        YVector3 point;
        YVector3 normal;
        // Item objects are tested only when no sector object was found, so name and id come from
        // the first test that hit.
        blocked = (footprintOnly
                       ? FirstObjectOverlappingFootprint(position.sector, box, objects.sectorObjects, name, id)
                       : SectorObjectsIntersectBox(position.sector, box, identity, objects.sectorObjects, point,
                                                   normal, name, id)) ||
                  SectorObjectsIntersectBox(position.sector, box, identity, objects.itemObjects, point, normal, name,
                                            id);
        if (blocked)
            TakeFound(name, id, objectName, objectId);
        return !blocked;
    });
    return blocked;
}
} // namespace

// Reads the whole-numbered points inside the square, both ends included: 3.2 to 6.7 gives 4, 5 and
// 6. The first surface 4 ends the scan with false; without a world the answer is true.
bool YorvuPlayer::HasNoPlowedCell(float h, int32_t* surface)
{
    bool clear = true;
    if (links.world == nullptr)
        return clear;
    YorvuWorld& world = *links.world;
    ForEachReachedSector(world, position, h, [&](YorvuSector& sector, int32_t, const ClippedSquare& square) {
        for (int32_t i = static_cast<int32_t>(std::ceil(square.minX)); i <= static_cast<int32_t>(std::floor(square.maxX)); ++i) {
            for (int32_t j = static_cast<int32_t>(std::ceil(square.minZ)); j <= static_cast<int32_t>(std::floor(square.maxZ));
                 ++j) {
                const int32_t value = SurfaceAt(sector, i, j);
                // Written for each cell read, so a clear scan leaves the last cell's surface here
                // and a failed one leaves 4.
                if (surface != nullptr)
                    *surface = value;
                if (value == 4) {
                    clear = false;
                    return false;
                }
            }
        }
        return true;
    });
    return clear;
}

// Unlike HasNoPlowedCell, this drops the fractions and leaves out the end index: 3.2 to 6.7 visits
// 3, 4 and 5. If both ends truncate to the same number, no cell is read and the area is allowed.
// surface is written only on a refusal.
bool YorvuPlayer::ScanSurfaceArea(float h, int32_t scanMode, int32_t* surface)
{
    bool allowed = true;
    if (links.world == nullptr)
        return allowed;
    YorvuWorld& world = *links.world;
    ForEachReachedSector(world, position, h, [&](YorvuSector& sector, int32_t, const ClippedSquare& square) {
        const int32_t endX = static_cast<int32_t>(square.maxX);
        const int32_t endZ = static_cast<int32_t>(square.maxZ);
        for (int32_t i = static_cast<int32_t>(square.minX); i < endX; ++i) {
            for (int32_t j = static_cast<int32_t>(square.minZ); j < endZ; ++j) {
                // The cell read at its centre.
                const int32_t value = SurfaceAt(sector, static_cast<int32_t>(std::floor(static_cast<float>(i) + 0.5f)),
                                                static_cast<int32_t>(std::floor(static_cast<float>(j) + 0.5f)));
                if (Refuses(scanMode, value)) {
                    if (surface != nullptr)
                        *surface = value;
                    allowed = false;
                    return false;
                }
            }
        }
        return true;
    });
    return allowed;
}

// Without a world nothing blocks and the outputs keep their values. Sector objects count by
// footprint here, by shape in IsAreaBlocked.
bool YorvuPlayer::IsTerrainEditBlocked(float h, char* objectName, int32_t* objectId)
{
    return links.world != nullptr &&
           FirstBlockingObject(*links.world, position, h, true, objectName, objectId);
}

bool YorvuPlayer::IsAreaBlocked(float h, char* objectName, int32_t* objectId)
{
    return links.world != nullptr &&
           FirstBlockingObject(*links.world, position, h, false, objectName, objectId);
}
