// Geometry shared by the player's probes and the camera clip: the player's
// collision body, sector frames and small vector steps. Private to
// entities/player.
#pragma once

#include "core/math/vector3.h"
#include "entities/creature.h"
#include "world/position.h"
#include "world/collision/geometry_ops.h"
#include "world/sectors/sector.h"
#include "world/world_constants.h"


namespace playergeo {

using geometry::Add;
using geometry::DistanceSquared;
using geometry::Dot;
using geometry::Mul;
using geometry::Normalised;
using geometry::Sub;
inline float Length(const YVector3& a) { return a.Length(); }

} // namespace playergeo

// The player's body for collisions: an upright cylinder of this radius and
// half height whose base sits baseLift above the position.
struct YPlayerBody {
    float radius = 0.4f;
    float halfHeight = 0.65f;
    float baseLift = 0.25f;
};

// From the creature's box: radius the larger horizontal half extent, half
// height the vertical half extent less 0.25. An empty box gives the
// defaults.
inline YPlayerBody PlayerBody(const YorvuCreature& creature)
{
    YPlayerBody body;
    const YBoundingVolume& box = creature.box;
    if (box.minimum.x < box.maximum.x && box.minimum.y < box.maximum.y && box.minimum.z < box.maximum.z) {
        const float hx = (box.maximum.x - box.minimum.x) * 0.5f;
        const float hz = (box.maximum.z - box.minimum.z) * 0.5f;
        body.radius = hx > hz ? hx : hz;
        const float half = (box.maximum.y - box.minimum.y) * 0.5f - 0.25f;
        if (half > 0.05f)
            body.halfHeight = half;
    }
    return body;
}

// Half the height of a creature's box; 0.9 without one.
inline float CreatureHalfHeight(const YorvuCreature& creature)
{
    const YBoundingVolume& box = creature.box;
    return box.minimum.y < box.maximum.y ? (box.maximum.y - box.minimum.y) * 0.5f : 0.9f;
}

// Where sector's origin lies in reference's frame.
inline YVector3 SectorOrigin(int32_t sector, int32_t reference)
{
    return YVector3(static_cast<float>(SectorColumn(sector) - SectorColumn(reference)) * SectorSize, 0.0f,
                    static_cast<float>(SectorRow(sector) - SectorRow(reference)) * SectorSize);
}

// The point (in the sector's frame) lies over the sector's ground, or over
// its objects' bounds, grown by margin on x and z.
inline bool PointNearSector(const YorvuSector& sector, const YVector3& point, float margin)
{
    float lowX = 0.0f, highX = SectorSize, lowZ = 0.0f, highZ = SectorSize;
    const YBoundingVolume& objects = sector.objectBounds;
    if (objects.minimum.x <= objects.maximum.x) {
        lowX = lowX < objects.minimum.x ? lowX : objects.minimum.x;
        highX = highX > objects.maximum.x ? highX : objects.maximum.x;
        lowZ = lowZ < objects.minimum.z ? lowZ : objects.minimum.z;
        highZ = highZ > objects.maximum.z ? highZ : objects.maximum.z;
    }
    return point.x >= lowX - margin && point.x <= highX + margin && point.z >= lowZ - margin &&
           point.z <= highZ + margin;
}
