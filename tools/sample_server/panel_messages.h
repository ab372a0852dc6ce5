// The messages the sample server answers the game windows' requests with:
// skills, level and stats, a target's use options, an opened container and
// an item's details. Laid out byte by byte as the client reads them.
#pragma once

#include "protocol/message_builder.h"
#include "protocol/record_writer.h"
#include "protocol/server_messages.h"

#include <cstdint>
#include <string>
#include <vector>

// One skill of the player as the server keeps it.
struct SkillFields {
    int32_t id = 0;
    int32_t level = 0;
    float value = 0.0f;
    uint8_t lockState = 0;  // 0 free, 1 only down, 2 locked, 3 only up
    int32_t recentUses = 0;
    int32_t totalUses = 0;
};
// 68, 40 bytes: +12 skill id, +16 level, +20 f32 value, +24 u8 lock state,
// +28 recent uses, +32 total uses, +36 u8 refresh the skills window.
MessageBytes SkillChangeMessage(const SkillFields& skill, bool refreshWindow);

// 72, 24 bytes: +12 level, +16 experience (thousandths of the way to the
// next level), +20 level-up flag.
MessageBytes CharacterProgressMessage(int32_t level, int32_t experience, int32_t levelUpFlag);
// 151, 16 bytes: +12 the skill points of the level-up window.
MessageBytes LevelUpPointsMessage(int32_t points);
// 154, 16 bytes: +12 the stat adjustments left (0 opens no window).
MessageBytes StatUpPointsMessage(int32_t adjustments);

// 206, 108 bytes: +12 the current values of stats 0-4, 6, 7, 5 (f32), +44
// their maxima in the same order, +76 the use counts of stats 0-7 (f32).
// Stats by index: Strength, Fortitude, Agility, Dexterity, Intelligence,
// Spirit, Perception, Charm.
MessageBytes StatValuesMessage(const float (&current)[8], const float (&maximum)[8]);

// A world container the player opens.
struct OpenContainerFields {
    int32_t containerId = 0;
    int32_t kind = 5;
    int32_t capacity = 0;
    YPosition position;
    uint8_t refreshOnly = 0;
    std::string title;
    std::vector<ItemFixture> items;  // each in its place (slot)
};
// 163: +12 container id, +16 0, +20 kind, +24 capacity, +28 parent id 0,
// +32 parent kind 0, +36 position (28), +64 0, +65 u8 refresh only, +68
// item count, +72 char[64] title (zero-terminated), +136 the items, 840 bytes each.
MessageBytes OpenContainerMessage(const OpenContainerFields& container);

// 182, 860 bytes: +12 f32 anchor x, +16 f32 anchor y (those of request
// 181), +20 the item.
MessageBytes ItemDetailsReply(float anchorX, float anchorY, const ItemFixture& item);
