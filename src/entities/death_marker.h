// Where the local player's body lies after death: its position, angles,
// world box and the pose its bones had, kept until the player revives. The
// body is drawn with the player's model in these bones while the model goes
// on with the ghost.
#pragma once

#include "core/math/bounding_volume.h"
#include "entities/animation/character_bone.h"
#include "world/position.h"

#include <vector>

// The animations the body stops on the model when it is laid down: the
// three deaths of each side and the jump, in the air and landing.
constexpr int32_t DeathMarkerStoppedAnimations[] = {2621, 2622, 2623, 2624, 2625, 2626, 20, 21, 22};

struct DeathMarker {
    YPosition position;
    // Pitch, yaw and roll of the body.
    float angles[3] = {};
    YBoundingVolume box;
    // A copy of the model's bones when the marker was placed.
    std::vector<CharacterBone> bones;
};
