// Collision queries that involve world objects: rays and swept spheres
// against an object's collision meshes, nearest hits over a sector's object
// table or a list of ids, pair overlaps for placement, support heights and
// point containment.
//
// Caller's thread; the caller holds the world's read hold and the lock of
// the sector whose objects it passes. Nothing here takes a lock. Every query
// writes its outputs only when it succeeds. Objects without the placed flag
// take part in no test.
#pragma once

#include <cstdint>
#include <vector>

#include "core/math/bounding_volume.h"
#include "core/math/matrix4.h"
#include "core/math/segment.h"
#include "core/math/vector3.h"
#include "world/position.h"
#include "world/world_object.h"

class YMesh;

// A collision mesh set: indexes into the world's mesh table.
struct YCollisionMeshSet {
    std::vector<int32_t> meshIndexes;
};

// The world's collision mesh sets and mesh table (not owned). Indexes out of
// range are skipped. An object's mesh sets 1 and 4 to 7 index sets, set 2
// (VolName) volumeSets and set 3 (RooName) roofSets; a null volumeSets or
// roofSets reads sets instead.
struct YCollisionMeshes {
    const std::vector<YCollisionMeshSet>* sets = nullptr;
    const std::vector<YMesh*>* meshes = nullptr;
    const std::vector<YCollisionMeshSet>* volumeSets = nullptr;
    const std::vector<YCollisionMeshSet>* roofSets = nullptr;

    // The list that an object's mesh set n (1 to 7) indexes.
    const std::vector<YCollisionMeshSet>* SetsOf(int32_t n) const
    {
        if (n == 2 && volumeSets != nullptr)
            return volumeSets;
        if (n == 3 && roofSets != nullptr)
            return roofSets;
        return sets;
    }
};

// W = Scale x Rotation x Translation of the object, with the translation
// moved into the reference sector's frame when referenceSector >= 0.
void ObjectTransform(YMatrix4& out, const YObject& object, int32_t referenceSector = -1);
// RotationY(p.yaw) x Translation(p - F) x RotationY(-F.yaw): maps points of
// the moving object placed at p into F's local space (yaw only).
void PairTransform(YMatrix4& out, const YObject& fixed, const YPosition& p);

bool RayHitsObject(const YSegment& segment, const YObject& object, const YCollisionMeshes& geometry,
                   YVector3& contact, YVector3& normal);
// space: the caller's space (such as a moving ellipsoid's unit space), or
// null.
bool SweptSphereHitsObject(const YSegment& segment, const YMatrix4* space, float radius, const YObject& object,
                           const YCollisionMeshes& geometry, YVector3& centre, YVector3& contact, YVector3& normal);
// The sweep with the object lowered to y = 0; the segment lies at y = 0.
bool HorizontalSweptSphereHitsObject(const YSegment& segment, float radius, const YObject& object,
                                     const YCollisionMeshes& geometry, YVector3& centre, YVector3& contact,
                                     YVector3& normal);
// A body's path against the mesh set its category calls for; paths that
// pass up to 0.1 beside a thin wall still hit.
bool TypedContactWithObject(const YSegment& segment, const YObject& object, const YCollisionMeshes& geometry,
                            YVector3& contact, int32_t bodyCategory);
// Inside one of the meshes of set 2; the position may lie in another sector.
bool PositionInsideObject(const YPosition& position, const YObject& object, const YCollisionMeshes& geometry);
// Inside one of the meshes of set 3; the point in the object's sector frame.
bool PointInsideObject(const YVector3& point, const YObject& object, const YCollisionMeshes& geometry);

// Whether M placed at p overlaps F; depth 0 or negative (M's meshes reach
// down by -depth).
bool ObjectMeshOverlap(const YObject& fixed, const YObject& moving, const YPosition& p,
                       const YCollisionMeshes& geometry, float depth, bool flag);
// The same for an F that stands on top of M.
bool ObjectMeshOverlapAbove(const YObject& fixed, const YObject& moving, const YPosition& p,
                            const YCollisionMeshes& geometry, float depth);
// Boxes only, M's volume widened by margin (> 0) below and on x and z.
bool ObjectBoxOverlap(const YObject& fixed, const YObject& moving, const YPosition& p, float margin);

bool MeshSetTouchesBox(const YBoundingVolume& box, const YObject& object, const YCollisionMeshes& geometry,
                       const YMatrix4& matrix);
bool MeshSetWallsTouchBox(const YBoundingVolume& box, const YObject& object, const YCollisionMeshes& geometry,
                          const YMatrix4& matrix);
bool OrientedBoxesOverlap(const YBoundingVolume& a, const YBoundingVolume& b, const YMatrix4& m, bool skipY);

// --- Over an object table or a list of ids ---

bool FindNearestObjectContact(const YSegment& segment, const YObjectTable& objects, const YCollisionMeshes& geometry,
                              YVector3& contact, YVector3& normal);
// kindFilter >= 0 keeps only objects of that kind.
bool FindNearestContactInList(std::vector<int32_t> ids, const YObjectTable& objects, int32_t kindFilter,
                              const YCollisionMeshes& geometry, const YSegment& segment, YVector3& contact,
                              YVector3& normal);
bool FindNearestSweptContactInList(std::vector<int32_t> ids, const YObjectTable& objects,
                                   const YCollisionMeshes& geometry, float radius, const YSegment& segment,
                                   const YMatrix4* space, YVector3& centre, YVector3& contact, YVector3& normal);
// Objects of kind 6 (trees), the segment flattened to y = 0.
bool FindNearestTreeSweep(const YSegment& segment, const YObjectTable& objects, float radius,
                          const YCollisionMeshes& geometry, YVector3& centre, YVector3& contact, YVector3& normal);

// name receives the display name cut to 63 characters (64 bytes).
bool SectorObjectsIntersectBox(int32_t referenceSector, const YBoundingVolume& box, const YMatrix4& boxMatrix,
                               const YObjectTable& objects, YVector3& position, YVector3& normal, char name[64],
                               uint32_t& id);
bool FirstObjectOverlappingFootprint(int32_t referenceSector, const YBoundingVolume& box,
                                     const YObjectTable& objects, char name[64], uint32_t& id);
bool FirstTreeObjectAtCell(int32_t referenceSector, int32_t cellX, float y, int32_t cellZ,
                           const YObjectTable& objects, char name[64], uint32_t& id);

// Fills free slots (-1) of ids; stops when none is left. True when at least
// one id was stored.
bool CollectObjectsContainingPosition(const YPosition& position, const YObjectTable& objects,
                                      const YCollisionMeshes& geometry, int32_t ids[4]);
bool AnyObjectContainsPoint(const YVector3& point, const YObjectTable& objects, const YCollisionMeshes& geometry);

// The height at which the object's base rests on the highest listed object
// of kind 13 or 6 that carries it; height is the best so far.
bool HighestSupportBelow(std::vector<int32_t> ids, const YObjectTable& objects, const YObject& object,
                         const YCollisionMeshes& geometry, float& height);
// One support candidate of the re-seating of constructions: supportCode 1
// for a support of kind 13, else 2.
bool SupportHeightFromObject(const YSegment& segment, const YObject& support, const YCollisionMeshes& geometry,
                             const YObject& seated, YBoundingVolume& seatedVolume, float& height,
                             int32_t& supportCode);
