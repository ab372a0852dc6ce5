// Where the local player's body lies after death: its position, angles and
// world box, kept until the player revives. The character model keeps the
// body's frozen pose with it.
#pragma once

#include "core/math/bounding_volume.h"
#include "world/position.h"

struct DeathMarker {
    YPosition position;
    // Pitch, yaw and roll of the body.
    float angles[3] = {};
    YBoundingVolume box;
};
