// The requests of the skills, level-up and stat-up windows, each built whole
// by its one builder with the 12-byte header; the socket frames, packs and
// scrambles a copy.
#pragma once

#include "net/message_header.h"

#include <cstdint>

#pragma pack(push, 1)

// Request 69, a skill's lock state (20 bytes):
//   +0  u16 id 69, +4 u32 total length 20, +8 u16 packed length 0
//   +12 i32 skill id
//   +16 u8  new lock state 0-3
//   +17 3 bytes reserved, 0
struct SkillLockRequest {
    YMessageHeader header;
    int32_t skillId;
    uint8_t state;
    uint8_t reserved[3];
};
static_assert(sizeof(SkillLockRequest) == 20, "request 69 is 20 bytes");

// Requests 150 (open the level-up window) and 153 (open the stat-up
// window): the header alone (12 bytes).
struct AdvancementOpenRequest {
    YMessageHeader header;
};
static_assert(sizeof(AdvancementOpenRequest) == 12, "requests 150 and 153 are 12 bytes");

// One row of request 152: +0 i32 skill id, +4 f32 new value.
struct LevelUpApplyEntry {
    int32_t skillId;
    float value;
};
static_assert(sizeof(LevelUpApplyEntry) == 8, "a level-up row is 8 bytes");

// Request 152, the level-up choices (96 bytes):
//   +12 i32 points left
//   +16 ten rows of 8 bytes, row 0 first (an empty row: id 0, value 0.0)
struct LevelUpApplyRequest {
    static constexpr int32_t RowCount = 10;
    YMessageHeader header;
    int32_t pointsLeft;
    LevelUpApplyEntry rows[RowCount];
};
static_assert(sizeof(LevelUpApplyRequest) == 96, "request 152 is 96 bytes");

// Request 155, the stat-up choices (48 bytes):
//   +12 i32 free points
//   +16 eight f32, stats 1 (Strength) to 8 (Charm)
struct StatUpApplyRequest {
    static constexpr int32_t StatCount = 8;
    YMessageHeader header;
    int32_t freePoints;
    float values[StatCount];
};
static_assert(sizeof(StatUpApplyRequest) == 48, "request 155 is 48 bytes");

#pragma pack(pop)

constexpr uint16_t SkillLockRequestId = 69;
constexpr uint16_t LevelUpOpenRequestId = 150;
constexpr uint16_t LevelUpApplyRequestId = 152;
constexpr uint16_t StatUpOpenRequestId = 153;
constexpr uint16_t StatUpApplyRequestId = 155;

SkillLockRequest MakeSkillLockRequest(int32_t skillId, uint8_t state);
AdvancementOpenRequest MakeLevelUpOpenRequest();
AdvancementOpenRequest MakeStatUpOpenRequest();
// Header only, every row 0: the skill allocator fills it.
LevelUpApplyRequest MakeLevelUpApplyRequest();
StatUpApplyRequest MakeStatUpApplyRequest(int32_t freePoints, const float (&values)[StatUpApplyRequest::StatCount]);
