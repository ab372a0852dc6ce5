// Ray picking against world objects: one object (its box, then its
// collision mesh) and every object of the nine loaded sectors. The camera
// stays in front of walls with the first; precipitation finds roofs with the
// second.
#pragma once

#include "core/math/segment.h"
#include "core/math/vector3.h"
#include "world/collision/object_collision.h"
#include "world/world_object.h"

class YorvuWorld;

// The segment's ray against the object: its local box as twelve triangles,
// and, when it has a collision mesh (set 1), the mesh's triangles once a box
// triangle is hit. Both collision flags (placed, collidable) must be set.
// hit is the nearest triangle hit in the object's sector frame, or the
// segment's end when the nearest lies beyond it. Triangles whose indexes
// fall outside their mesh's vertices are skipped.
bool RayHitsObject(const YSegment& segment, const YObject& object, const YCollisionMeshes& geometry, YVector3& hit);

// from and to in the frame of the local player's sector: to moves to the
// nearest hit over the static, then dynamic objects of the nine sectors;
// hit (may be null) receives it. Takes the world's read hold and one sector
// lock at a time; sets each sector's not-near marker (skipTrees) by the
// sector box test. False when nothing is hit.
bool FindSegmentHit(YorvuWorld& world, int32_t playerSector, const YVector3& from, YVector3& to, YVector3* hit);
