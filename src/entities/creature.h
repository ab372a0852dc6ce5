// A character or creature of the world other than the local player.
#pragma once

#include "world/position.h"

#include <cstdint>

class YorvuCreature {
public:
    virtual ~YorvuCreature() = default;
    // Stops every sound the creature plays.
    void StopSounds() {}

    uint32_t id = 0;
    YPosition position;
    YPosition previousPosition;
};
