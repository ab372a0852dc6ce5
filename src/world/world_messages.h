// Records of world entry and reload: the 16-byte requests that carry the
// player's id, and the readers of messages 32 (zone load) and 137
// (relocation).
#pragma once

#include "net/message_header.h"

#include <cstddef>
#include <cstdint>

constexpr uint16_t ReloadDoneRequestId = 28;
// The same id with a character of the select screen enters the world.
constexpr uint16_t EnterWorldRequestId = 28;
constexpr uint16_t WorldReadyAnswerId = 30;
constexpr uint16_t SectorContentsRequestId = 34;

//   +0  header (id, total length 16)
//   +12 u32 the local player's id
struct YPlayerRequest {
    YMessageHeader header;
    uint32_t playerId;
};
static_assert(sizeof(YPlayerRequest) == 16, "player request is 16 bytes");

YPlayerRequest MakePlayerRequest(uint16_t id, uint32_t playerId);

// Message 32: +12 u32 zone number; +16 .. +464 eight char[64] texts.
struct ZoneLoadMessage {
    uint32_t zoneNumber = 0;
    char texts[8][64] = {};
};
// False when the message is shorter than 528 bytes.
bool ReadZoneLoad(const uint8_t* message, size_t size, ZoneLoadMessage& out);

// Message 137: +12 u32 character id; +16 byte after-death flag; +20 u32
// sector index; +24, +28, +32 f32 x, y, z.
struct RelocateMessage {
    uint32_t characterId = 0;
    bool afterDeath = false;
    int32_t sector = 0;
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};
// False when the message is shorter than 36 bytes.
bool ReadRelocate(const uint8_t* message, size_t size, RelocateMessage& out);
