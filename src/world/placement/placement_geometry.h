// Shared by the placement, height and construction check files.
#pragma once

#include "core/math/bounding_volume.h"
#include "world/collision/object_collision.h"

class YorvuWorld;

// The world's collision mesh sets and meshes as the object queries take
// them (YorvuWorld::collisionGeometry).
YCollisionMeshes PlacementGeometry(const YorvuWorld& world);

// Where the origin of sector `to` lies in the frame of sector `from`.
YVector3 SectorOriginIn(int32_t from, int32_t to);

// Moves a box given in sector `from`'s frame into sector `to`'s frame.
void MoveBoxToSector(YBoundingVolume& box, int32_t from, int32_t to);
