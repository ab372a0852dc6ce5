// Where a dropped, placed or moved object may rest: on the ground a short
// step in front of the player, on top of a surface or in a pile with like
// objects; the class and object volumes the checks use; and the checks of a
// construction site before its request is sent.
//
// Runs on the caller's thread (the main thread, or the thread dispatching
// an object update with the engine lock held). Each check takes the world
// read lock and one sector lock at a time itself.
#pragma once

#include "core/math/bounding_volume.h"
#include "core/math/vector3.h"
#include "world/position.h"

#include <cstdint>

class YObject;
class YorvuWorld;
struct ItemRecord;
struct YMeshVertex;

// The record one placement check works on.
struct PlacementRequest {
    int32_t classId = 0;
    YPosition position;        // proposed; the check moves it
    float size = 0.0f;         // extent used for nearness (the item's third real)
    float supportHeight = 0.0f; // highest surface found under the spot
    int32_t targetId = 0;      // a like object the item goes into
    uint8_t flag = 0;          // passed through
    int32_t amount = 0;        // units placed
    int32_t overflow = 0;      // units that do not fit into the target
    uint8_t checked = 1;       // cleared when put on a tilted support
    uint8_t alignToSlope = 0;  // tilt the item to the ground
};

// StackAt results.
enum StackSpot : int32_t {
    StackSpotFree = 0,
    StackSpotTaken = 1,  // a like object occupies the spot
    StackSpotFilled = 2, // the item went wholly into it
};

class PlacementChecker {
public:
    explicit PlacementChecker(YorvuWorld* world) : m_world(world) {}

    // True when a spot was found; the outputs are written on success, and on
    // failure too when writeBack is set.
    bool CheckObject(ItemRecord item, YPosition& position, int32_t& targetId, uint8_t& flag,
                     int32_t& amount, int32_t& overflow, bool writeBack);
    // The first placed object of the class within reach of p (item objects
    // drawn this frame, slots in order), or null.
    YObject* FindStackTarget(int32_t classId, const YPosition& p, bool skipHeight);
    // True when the item went into the target or found a place in its pile.
    bool StackBeside(YObject& target, PlacementRequest& request, bool skipTest);
    // Whether a like object stands at (x, y, z) in the request's sector at
    // the row's height.
    StackSpot StackAt(float x, float y, float z, int32_t row, const YObject& target,
                      PlacementRequest& request);
    // True when a free spot 0.75 around the player was found.
    bool FindDropSpot(PlacementRequest& request);
    // True when the object does not keep the item from the request's spot
    // (the request's height and support may change).
    bool DropClearOf(const YObject& object, PlacementRequest& request, float nearness);
    // The spot distance ahead of the player for a construction: whole units,
    // yaw on the step, y up to the next tenth.
    void GetPlacementInFront(YPosition& out, float distance, float angleStep);
    // The merged volume of every mesh of the class's collision set (else its
    // render set); false when it has neither.
    bool GetClassCollisionBounds(int32_t classId, YBoundingVolume& out);
    // The same with the placement set (else the render set).
    bool GetClassPlacementBounds(int32_t classId, YBoundingVolume& out);
    // Placement bounds moved to the position at scale 1.0; false when the
    // position's sector is not in the grid or the class has no bounds.
    bool GetClassWorldBounds(int32_t classId, const YPosition& position, YBoundingVolume& out);

    // Construction checks. True when nothing blocks; otherwise false with
    // the blocker's name (at most 63 characters) and id. A check that finds
    // nothing leaves name, id and position as they were.
    bool CheckConstructionSite(int32_t classId, const YPosition& position, char name[64],
                               int32_t& id, YPosition& blockerPosition);
    // False also when no construction is given.
    bool CheckConstructionMove(const YObject* construction, const YPosition& position, char name[64],
                               int32_t& id);
    bool CheckConstructionComplete(const YObject& construction, char name[64], int32_t& id);

private:
    YorvuWorld* m_world;
};

// The object's local volume 4 (mesh set 4), else 2 (set 1), else 0; the
// second volume 6 with mesh set 5, else the first choice; both at the
// position with the object's scale.
void GetObjectPlacementVolumes(const YObject& object, const YPosition& position,
                               YBoundingVolume& first, YBoundingVolume& second);
// The same choice among the world volumes 5, 3 and 1 (7 for set 5).
void GetObjectWorldVolumes(const YObject& object, YBoundingVolume& first, YBoundingVolume& second);
// When x and z are both 0 or more each becomes floor(v + 0.5) and the
// result is true; otherwise the point is unchanged.
bool SnapPointToCell(YVector3& point);

// Box minimum and maximum over the vertices; centre (0, m, 0), m the middle
// of the y range when its minimum is above 0.5, else the origin; radius to
// the farther box corner.
void SetVolumeFromVertices(YBoundingVolume& volume, const YMeshVertex* vertices, uint32_t count);
// Box union; centre and radius of the volume with the larger radius (a
// volume of radius 0 takes the other's box whole).
void MergeBounds(YBoundingVolume& into, const YBoundingVolume& other);
// Negative or zero components added to the minimum, positive ones to the
// maximum; the radius grows by |v|.
void ExtendVolume(YBoundingVolume& volume, const YVector3& v);
// Overlap or touch in x and z, and an overlap of at least 0.01 in y.
bool OverlapsWithMargin(const YBoundingVolume& a, const YBoundingVolume& b);
