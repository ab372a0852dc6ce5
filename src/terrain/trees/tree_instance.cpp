/*
 * Normalises an instance's rotation and orders or compares placements; both comparisons use the
 * same five fields and ignore species and id.
 */
#include "terrain/trees/tree_instance.h"

#include <cmath>

namespace Arbor {

void CInstance::SetRotation(float angle)
{
    const float twoPi = 6.2831853f;
    // -7.0 becomes -0.7168 + 6.2832 = 5.5664. Angles of 2 pi or more are stored unreduced, so
    // equal headings can still compare as different placements.
    rotation = angle < 0.0f ? std::fmod(angle, twoPi) + twoPi : angle;
    rotationTrig[0] = std::sin(rotation);
    rotationTrig[1] = std::cos(rotation);
    rotationTrig[2] = -rotationTrig[0];
}

bool CInstance::operator<(const CInstance& o) const
{
    if (position.x != o.position.x)
        return position.x < o.position.x;
    if (position.y != o.position.y)
        return position.y < o.position.y;
    if (position.z != o.position.z)
        return position.z < o.position.z;
    if (scale != o.scale)
        return scale < o.scale;
    return rotation < o.rotation;
}

bool CInstance::SamePlacement(const CInstance& o) const
{
    return position.x == o.position.x && position.y == o.position.y && position.z == o.position.z &&
           scale == o.scale && rotation == o.rotation;
}

} // namespace Arbor
