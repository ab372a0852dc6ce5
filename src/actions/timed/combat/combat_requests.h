// The requests of the swings, parries, attacks and thrown objects, each
// built whole by its one builder (request 211 is laid out in
// entities/models/animation_requests.h).
#pragma once

#include "net/message_header.h"
#include "world/position.h"

#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)

// Request 74, attack (36 bytes):
//   0 header (id 74, length 36) | 12 u32 target character id (0 none) |
//   16 u32 hand (0 for a thrown object's hit) | 20 u32 0 | 24 f32 aim pitch |
//   28 f32 swing progress | 32 u32 direction
struct AttackRequest {
    YMessageHeader header;
    uint32_t targetId;
    uint32_t hand;
    uint32_t zero;
    float aimPitch;
    float progress;
    uint32_t direction;
};
static_assert(sizeof(AttackRequest) == 36, "request 74 is 36 bytes");

// Request 75, bow shot (48 bytes):
//   0 header (id 75, length 48) | 12 u32 0 | 16 YPosition origin (angles 0) |
//   44 f32 the pitch of the camera's view direction
struct BowShotRequest {
    YMessageHeader header;
    uint32_t zero;
    YPosition origin;
    float viewPitch;
};
static_assert(sizeof(BowShotRequest) == 48, "request 75 is 48 bytes");
static_assert(offsetof(BowShotRequest, origin) == 16 && offsetof(BowShotRequest, viewPitch) == 44,
              "request 75 field offsets");

// Request 157, parry (24 bytes):
//   0 header (id 157, length 24) | 12 u32 parry mode (1 or 2) |
//   16 u32 direction code | 20 u32 hand
struct ParryRequest {
    YMessageHeader header;
    uint32_t mode;
    uint32_t directionCode;
    uint32_t hand;
};
static_assert(sizeof(ParryRequest) == 24, "request 157 is 24 bytes");

// Request 52, a thrown object's end (16 bytes):
//   0 header (id 52, length 16) | 12 u32 the object's id
struct ThrownDoneRequest {
    YMessageHeader header;
    uint32_t objectId;
};
static_assert(sizeof(ThrownDoneRequest) == 16, "request 52 is 16 bytes");

#pragma pack(pop)

constexpr uint16_t ThrownDoneRequestId = 52;
constexpr uint16_t AttackRequestId = 74;
constexpr uint16_t BowShotRequestId = 75;
constexpr uint16_t ParryRequestId = 157;

AttackRequest MakeAttackRequest(uint32_t targetId, uint32_t hand, float aimPitch, float progress, uint32_t direction);
// The origin's angles are sent as 0.
BowShotRequest MakeBowShotRequest(const YPosition& origin, float viewPitch);
ParryRequest MakeParryRequest(uint32_t mode, uint32_t directionCode, uint32_t hand);
ThrownDoneRequest MakeThrownDoneRequest(uint32_t objectId);
