// The state every creature holds, the local player, the other players'
// characters, animals and monsters alike: its place, what the server's
// spawn, appearance, status and death messages set, and what the movement
// step reads and writes. YorvuCreature derives from it.
//
// Header only, so the portable world code can read it. The class takes no
// lock: message handlers change it under the engine lock, the frame on the
// main thread.
#pragma once

#include "core/math/bounding_volume.h"
#include "core/math/vector3.h"
#include "core/text.h"
#include "entities/character_appearance.h"
#include "environment/particles/effect.h"
#include "world/position.h"

#include <cstdint>
#include <memory>

class YCreatureBase {
public:
    YCreatureBase() = default;
    YCreatureBase(YCreatureBase&&) = default;
    YCreatureBase& operator=(YCreatureBase&&) = default;
    virtual ~YCreatureBase() = default;

    // The entity: a character's id (1000000 and above: non-player
    // creatures), its place, class id and scale.
    uint32_t id = 0;
    YPosition position;
    int32_t classId = 0;
    float scale = 1.0f;

    // From the spawn message.
    int32_t kind = 0;
    int32_t creatureClass = 0; // 50000: human
    YTextShort name;
    YTextShort modelName;
    YTextShort displayName;
    uint8_t hidden = 0;
    // Riding: the mount this creature rides and the rider it carries (0:
    // none).
    uint32_t mountId = 0;
    int32_t mountKind = 0;
    uint32_t riderId = 0;
    // Box around the feet (half extents from the spawn message), and that
    // box in the sector's frame at the current position (ComputeWorldBounds).
    YBoundingVolume box;
    YBoundingVolume worldBox;

    // Where the creature was before its last move.
    YPosition previousPosition;
    // The speed of the last movement snapshot, and the velocity its 3D
    // sounds play with.
    float speed = 0.0f;
    YVector3 velocity;
    // Set when a movement snapshot arrived for it.
    uint8_t snapshotReceived = 0;
    // The look pitch the snapshot playback blends between snapshots (the
    // vertical angle of the model's pose).
    float blendedValue = 0.0f;
    // In water: swimming, or wading in the shallows.
    uint8_t swimming = 0;
    uint8_t wading = 0;
    // The surface id under the creature from the last terrain query.
    uint8_t terrainSurface = 0;
    // The objects the creature stands in (0 when none) and the touched flag.
    uint32_t touchedIds[4] = {};
    uint8_t touchedFlag = 0;

    // The dead flag (message 139): set while the creature is down; a trace
    // passes through it.
    uint8_t unconscious = 0;
    // The looks the server sent; the strength stat shapes the muscles.
    CharacterAppearance appearance;
    float strength = 50.0f;
    uint16_t age = 0;
    // Gauges: eight {maximum, current} pairs and the gauge value.
    float gauges[8][2] = {};
    float gaugeValue = 0.0f;
    float attitude = 0.0f; // the server's value + 50
    // A creature's behaviour (message 56): target, threat, aggro, status
    // and distance.
    int32_t targetId = 0;
    float threat = 0.0f;
    float aggro = 0.0f;
    int32_t statusValue = 0;
    float distance = 0.0f;
    // Group (tribe) id, name and title.
    int32_t groupId = 0;
    YTextShort groupName;
    YTextShort groupTitle;

    // The particle effect attached to the creature (message 54); owned.
    std::unique_ptr<YEffect> attachedEffect;
};
