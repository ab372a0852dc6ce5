// The part of a region over a sector's square (0 to side in x and z), as a
// sector's tree sees it; y is left as it is. Inverted in x or z when the
// region lies beside the square.
#pragma once

#include "core/math/bounding_volume.h"

#include <algorithm>

inline YBoundingVolume OverSectorSquare(YBoundingVolume region, float side)
{
    region.minimum.x = std::max(region.minimum.x, 0.0f);
    region.minimum.z = std::max(region.minimum.z, 0.0f);
    region.maximum.x = std::min(region.maximum.x, side);
    region.maximum.z = std::min(region.maximum.z, side);
    return region;
}
