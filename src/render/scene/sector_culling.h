// Once a frame the render asks which objects and characters of the nine
// grid sectors lie in the camera's view and fills each sector's draw lists
// (world/sectors/sector_draw_lists.h); the near lists, the frame's object
// count and the owned-building queries walk the same trees. Main thread,
// under the engine lock; each walk takes the world's read lock, then one
// sector lock at a time.
#pragma once

#include "core/math/bounding_volume.h"
#include "core/math/frustum.h"
#include "core/math/vector3.h"

#include <cstdint>
#include <vector>

class DXEffect;
class YorvuWorld;
class QuadtreeNode;
class YObject;

// The engine's culling state, kept across frames.
struct SectorCullState {
    static constexpr int32_t StatisticCount = 7;

    // Advanced by every walk pass, so an object met in several leaves is
    // taken once per pass.
    uint32_t cullStamp = 0;
    // The render's frame counter: an object's bounds, distance and matrix
    // are computed once per frame, by the first pass that meets it.
    uint32_t frameCounter = 0;
    // The last one receives the dynamic objects of the nine sectors.
    uint32_t statistics[StatisticCount] = {};
    // The particle effects of the objects in view with their objects'
    // offsets into the player's sector frame, refilled by each collection.
    struct SectorEffect {
        DXEffect* effect;
        YVector3 offset;
    };
    std::vector<SectorEffect> effects;
    // Per character of the world's list: cull stamp, bounds in the player's
    // sector frame, and whether it is in view this frame.
    std::vector<uint32_t> characterStamps;
    std::vector<YBoundingVolume> characterBounds;
    std::vector<uint8_t> characterInView;
    // The objects a tree walk met in leaf order, with whether their leaf
    // still needs the frustum test; kept so no frame allocates it.
    struct WalkedObject {
        YObject* object;
        bool testing;
    };
    std::vector<WalkedObject> walkedObjects;
};

// The view a collection culls against, in the player's sector frame.
struct SectorCullView {
    YFrustum frustum;
    YVector3 eye{0.0f, 0.0f, 0.0f};
    bool hasPlayer = true;
    int32_t playerSector = 0;
    // With the shadow map: shadow lists are filled and the shadow-view flags
    // set. shadowDistance is a squared distance.
    bool shadows = false;
    float shadowDistance = 10000.0f;
    bool showConstructionObjects = true;
    // The construction mode of a class; null counts none.
    uint8_t (*constructionMode)(int32_t classId) = nullptr;
};

// The offset of sector s from the player's sector p: ((s mod W - p mod W) x
// E, 0, (s div W - p div W) x E); nonZero tells whether it moves anything.
YVector3 SectorOffset(int32_t s, int32_t p, int32_t worldWidth, float extent, bool* nonZero = nullptr);

// An object's world matrix: scale x rotation (roll, pitch, yaw) x
// translation to its position + offset.
void ObjectWorldMatrix(YObject& object, const YVector3& offset);

// The small-object rule: objects of radius 3 or less beyond 250 units and of
// radius 0.5 or less beyond 100 units are not drawn (squared values).
bool IsCulledBySize(float radiusSquared, float distanceSquared);

// Fills the draw lists of every grid sector in view.
void CollectSectorObjects(YorvuWorld& world, SectorCullState& state, const SectorCullView& view);
// Refills both near lists of every grid sector with the objects whose tree
// leaves overlap the player's bounds centre (in its sector frame) +- 10.
void CollectObjectsNearPlayer(YorvuWorld& world, SectorCullState& state, const YVector3& playerCentre,
                              int32_t playerSector);
// Adds the dynamic objects of the nine sectors to the last statistic.
void CountSectorObjects(YorvuWorld& world, SectorCullState& state);

// The owned-building queries of the re-seating code: ids of visible objects
// of kind 13 (or 6 where said) whose owner is ownerId.
// Near the player: node boxes within +-256 on x and z, +-2048 on y of the
// player's centre.
void CollectOwnedBuildingsNearPlayer(YorvuWorld& world, std::vector<uint32_t>& ids, int32_t ownerId,
                                     const YVector3& playerCentre, int32_t playerSector);
// In a box of boxSector's frame: kind 13 only, or 13 and 6 with anyKind.
void CollectOwnedBuildingsInBox(YorvuWorld& world, std::vector<uint32_t>& ids, int32_t ownerId,
                                const YBoundingVolume& box, int32_t boxSector, bool anyKind);
