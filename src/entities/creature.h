// A character or creature of the world other than the local player.
//
// Header only (inline members), so the portable world code can read it.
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
    // Where the creature was before its last move.
    YPosition previousPosition;
    // Half widths of the creature's ellipse on its own x and z axes.
    float radiusX = 0.5f;
    float radiusZ = 0.5f;
    // Set while the creature is unconscious; a trace passes through it.
    uint8_t unconscious = 0;
    // A second status byte with the same effect on traces.
    uint8_t statusFlag = 0;
    // Set while the character model is loaded.
    bool modelLoaded = false;
    // Set while the creature sits or rests; snapshots leave it in place.
    uint8_t resting = 0;
    // Non-zero while something else moves the creature.
    uint32_t movementBlock = 0;
    // The value the snapshot playback blends between snapshots.
    float blendedValue = 0.0f;
};
