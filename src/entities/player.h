// The local player (and the characters of the select screen).
#pragma once

#include "core/bounding_volume.h"
#include "core/text.h"
#include "world/position.h"

#include <cstdint>

// The per-frame movement requests that the key commands set while their
// keys are held; the frame clears all but auto-move at its start.
struct YMovementRequests {
    uint8_t forward = 0;
    uint8_t backward = 0;
    uint8_t strafeLeft = 0;
    uint8_t strafeRight = 0;
    uint8_t turnLeft = 0;
    uint8_t turnRight = 0;
    uint8_t walk = 0;
    uint8_t sprint = 0;
    uint8_t autoMove = 0;

    void ClearPerFrame()
    {
        uint8_t keep = autoMove;
        *this = YMovementRequests();
        autoMove = keep;
    }
};

// Allocated 16-byte aligned (C++17 aligned new and delete).
class alignas(16) YorvuPlayer {
public:
    explicit YorvuPlayer(uint32_t entityId);
    // Inline, so every user (also the portable world code) has the type's
    // run-time information.
    virtual ~YorvuPlayer() = default;

    // The player's own per-frame update.
    virtual void Update() {}

    uint32_t id;
    YTextShort name;
    YTextShort modelClass;
    YPosition position;
    // Where the player was before the last move.
    YPosition previousPosition;
    float scale = 1.0f;
    // Collision box around the feet-centred position.
    YBoundingVolume box;
    float yaw = 0.0f;
    YMovementRequests requests;
    int32_t actionState = 0;
    bool mouseLookLock = false;
    bool towing = false;
};
