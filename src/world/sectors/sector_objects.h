// What the placement and construction checks read of the world besides its
// cells: each grid sector's object grids with the per-frame lists of the
// objects drawn, the local player's placement values and the class meshes.
#pragma once

#include "world/collision/object_collision.h"
#include "world/position.h"
#include "world/sectors/sector_draw_lists.h"
#include "world/collision/quadtree.h"
#include "world/world_object.h"

#include <cstdint>
#include <vector>

class YMesh;

// The objects of one grid sector. Read under the world read lock and the
// sector's access lock.
struct YSectorObjects {
    YObjectTable itemObjects;
    YObjectTable sectorObjects;
    // The construction re-seating's candidates (item object ids), emptied
    // and refilled by every re-check: sites inside its box, and objects
    // that may support a site.
    std::vector<uint32_t> siteCandidates;
    std::vector<uint32_t> supportCandidates;
    // Ids the scene render listed this frame, looked up in the grid above.
    std::vector<int32_t> itemObjectList;
    std::vector<int32_t> sectorObjectList;
    // Ids of the sector objects in the order they were added (a removed
    // object's id leaves it).
    std::vector<int32_t> sectorObjectIds;
    // Ids of the sector's objects (world volume 1), of its item objects
    // (world volume 1, volume 5 for category 18) and of the world characters
    // standing in the sector, with boxes in the sector's frame; each built
    // at its first insertion.
    Quadtree sectorObjectTree;
    Quadtree itemObjectTree;
    Quadtree characterTree;
    // The render's lists of this frame (main thread).
    SectorDrawLists draw;
};

// The local player as the checks read it (from the character record).
struct YPlacementPlayer {
    YPosition position;
    float scale = 1.0f;
    // Height in hundredths of a unit.
    float heightValue = 0.0f;

    float Height() const { return heightValue / 100.0f; }
};

// Which of a class's mesh sets YorvuWorld::FindClassMeshes gives.
enum class YClassMeshKind : int32_t {
    Collision, // the ColName set, variant 0
    Placement, // the PlaceName set
    Render,    // LOD 0
};
