// The animation requests the client sends: an animation started (132), a
// character's loops ended (210) and the local player's loops released
// (211). Zero-filled, then handed to the socket.
#pragma once

#include "net/message_header.h"

#include <cstddef>
#include <cstdint>

constexpr uint16_t AnimationStartedRequestId = 132;
constexpr uint16_t LoopsEndedRequestId = 210;
constexpr uint16_t LoopsReleasedRequestId = 211;

#pragma pack(push, 1)

// Animation started, 52 bytes:
//   +0  header   id 132, total length 52
//   +12 u32      character id
//   +16 i32      animation id (after the in-water shift)
//   +20 i32      loop count
//   +24 u8       hold flag, +25 u8[3] zero
//   +28 f32      time scale
//   +32 f32      fade-in seconds
//   +36 f32      fade-out seconds
//   +40 i32      the character's action count before the start
//   +44 i32      the local player's action target class
//   +48 i32      start frame (0)
struct AnimationStartedRequest {
    YMessageHeader header;
    uint32_t characterId;
    int32_t animation;
    int32_t loops;
    uint8_t hold;
    uint8_t padding[3];
    float timeScale;
    float fadeIn;
    float fadeOut;
    int32_t actionCount;
    int32_t actionTargetClass;
    int32_t startFrame;
};
static_assert(sizeof(AnimationStartedRequest) == 52, "request 132 is 52 bytes");
static_assert(offsetof(AnimationStartedRequest, timeScale) == 28 && offsetof(AnimationStartedRequest, startFrame) == 48,
              "request 132 offsets");

// Loops ended, 24 bytes:
//   +0  header   id 210, total length 24
//   +12 u32      character id
//   +16 i32      the character's sector
//   +20 u8       0
//   +21 u8       flag
//   +22 u8[2]    zero
struct LoopsEndedRequest {
    YMessageHeader header;
    uint32_t characterId;
    int32_t sector;
    uint8_t value;
    uint8_t flag;
    uint8_t padding[2];
};
static_assert(sizeof(LoopsEndedRequest) == 24, "request 210 is 24 bytes");

// Loops released, 20 bytes:
//   +0  header   id 211, total length 20
//   +12 u32      the local player's id
//   +16 i32      the local player's sector
struct LoopsReleasedRequest {
    YMessageHeader header;
    uint32_t playerId;
    int32_t sector;
};
static_assert(sizeof(LoopsReleasedRequest) == 20, "request 211 is 20 bytes");

#pragma pack(pop)
