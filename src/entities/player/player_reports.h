// The player's requests to the server: the state report (108), the position
// report (107) and the quit request (2). Built zero-filled on the stack and
// handed to the socket, which frames, packs and scrambles them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "net/message_header.h"
#include "net/session_messages.h"

constexpr uint16_t PositionReportId = 107;
constexpr uint16_t StateReportId = 108;
constexpr uint16_t CancelActionRequestId = 146;
constexpr uint16_t ReviveRequestId = 159;

// Position and state reports go out at most every PositionReportSeconds and
// StateReportSeconds (10 and 5 times a second).
constexpr float PositionReportSeconds = 0.1f;
constexpr float StateReportSeconds = 0.2f;

#pragma pack(push, 1)

// State report, 44 bytes:
//   +0  header   id 108, total length 44
//   +12 u8       movement mode byte (10 more while swimming)
//   +13 u8       combat mode
//   +14 u8       swimming
//   +15 u8       wading
//   +16 u8       touched flag
//   +17 u8[3]    zero
//   +20 u32      ground surface id (150 on an object)
//   +24 u8       sector-crossed flag
//   +25 u8[3]    zero
//   +28 u32[4]   touched object ids (0 when none)
struct StateReport {
    YMessageHeader header;
    uint8_t moveMode;
    uint8_t combatMode;
    uint8_t swimming;
    uint8_t wading;
    uint8_t touchedFlag;
    uint8_t reserved1[3];
    uint32_t groundSurface;
    uint8_t sectorCrossed;
    uint8_t reserved2[3];
    uint32_t touchedIds[4];
};
static_assert(sizeof(StateReport) == 44, "StateReport is 44 bytes");
static_assert(offsetof(StateReport, groundSurface) == 20 && offsetof(StateReport, touchedIds) == 28,
              "StateReport field offsets");

// Position report, 76 bytes:
//   +0  header   id 107, total length 76
//   +12 u32      player id
//   +16 u32      sector index
//   +20 f32[3]   x, y, z (local to the sector)
//   +32 u8[12]   zero
//   +44 f32      yaw, [0, 2 pi)
//   +48 f32      head pitch
//   +52 u16      animation id
//   +54 u8[2]    zero
//   +56 u8[8]    zero
//   +64 f32      speed
//   +68 u8[4]    zero
//   +72 u8       report kind: 10 from the player (5 as initialised)
//   +73 u8[3]    zero
struct PositionReport {
    YMessageHeader header;
    uint32_t playerId;
    uint32_t sector;
    float x;
    float y;
    float z;
    uint8_t reserved1[12];
    float yaw;
    float headPitch;
    uint16_t animation;
    uint8_t reserved2[10];
    float speed;
    uint8_t reserved3[4];
    uint8_t kind;
    uint8_t reserved4[3];
};
static_assert(sizeof(PositionReport) == 76, "PositionReport is 76 bytes");
static_assert(offsetof(PositionReport, yaw) == 44 && offsetof(PositionReport, animation) == 52 &&
                  offsetof(PositionReport, speed) == 64 && offsetof(PositionReport, kind) == 72,
              "PositionReport field offsets");

// Revive request, 20 bytes:
//   +0  header   id 159, total length 20
//   +12 u32      player id
//   +16 u32      location key, 0: where the player lies
struct ReviveRequest {
    YMessageHeader header;
    uint32_t playerId;
    uint32_t locationKey;
};
static_assert(sizeof(ReviveRequest) == 20, "ReviveRequest is 20 bytes");

// The header alone: request 146 (cancel the timed action), 12 bytes.
struct HeaderOnlyRequest {
    YMessageHeader header;
};
static_assert(sizeof(HeaderOnlyRequest) == 12, "a header-only request is 12 bytes");

#pragma pack(pop)

// The quit request (YMessage2): +1040 carries the flag byte, +1041 zero.
using QuitRequest = YMessage2;

// Every byte zero, then id 2, length 1048, reason 7, empty text, flag 0,
// value -1.0.
void InitQuitRequest(QuitRequest& request);
// InitQuitRequest with the text (cut at 1023 characters) and the flag byte.
QuitRequest MakePlayerQuitRequest(const char* text, uint8_t flag);
// Request 159 for the player where it lies.
ReviveRequest MakeReviveRequest(uint32_t playerId);
// Every byte zero, then id 107, length 76, kind 5.
void InitPlayerPositionMessage(PositionReport& report);
