// The character requests of the world: ask for a character (103), release
// the towed object (120) and die (141). Built zero-filled and handed whole
// to the socket.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "net/message_header.h"
#include "world/position.h"

constexpr uint16_t CharacterDataRequestId = 103;
constexpr uint16_t DetachRequestId = 120;
constexpr uint16_t DieRequestId = 141;

#pragma pack(push, 1)

// Character data request, 16 bytes:
//   +0  header  id 103, total length 16
//   +12 u32     character id
// Die request, 16 bytes: the same with id 141 and the local player's id.
struct CharacterIdRequest {
    YMessageHeader header;
    uint32_t characterId;
};
static_assert(sizeof(CharacterIdRequest) == 16, "CharacterIdRequest is 16 bytes");

// Release the towed object, 64 bytes:
//   +0  header   id 120, total length 64
//   +12 u32      object id
//   +16 u8[12]   zero
//   +28 i32      sector
//   +32 f32[3]   x, y, z
//   +44 f32[3]   pitch, yaw, roll
//   +56 u8[8]    zero
struct DetachRequest {
    YMessageHeader header;
    uint32_t objectId;
    uint8_t reserved1[12];
    int32_t sector;
    float x;
    float y;
    float z;
    float pitch;
    float yaw;
    float roll;
    uint8_t reserved2[8];
};
static_assert(sizeof(DetachRequest) == 64, "DetachRequest is 64 bytes");
static_assert(offsetof(DetachRequest, sector) == 28 && offsetof(DetachRequest, pitch) == 44 &&
                  offsetof(DetachRequest, reserved2) == 56,
              "DetachRequest field offsets");

#pragma pack(pop)

// Every byte zero, then the header of request 120.
void InitDetachRequest(DetachRequest& request);
// Requests 103 and 141 as bytes.
std::vector<uint8_t> BuildCharacterIdRequest(uint16_t requestId, uint32_t characterId);
// Request 120 for the object at the position (angles included).
std::vector<uint8_t> BuildDetachRequest(uint32_t objectId, const YPosition& position);
