// Request 48: where an object the server placed came to rest after the
// client's placement check. Built zeroed, every field written.
#pragma once

#include "net/message_header.h"
#include "world/position.h"

#include <cstddef>
#include <cstdint>

class YNetSocket;

constexpr uint16_t ObjectPlaceRequestId = 48;

#pragma pack(push, 1)

// 48 bytes:
//   +0 header (48, 48) | +12 u32 item id | +16 u32 class id |
//   +20 position (u32 sector, f32 x, y, z, pitch, yaw, roll)
struct ObjectPlaceRequest {
    YMessageHeader header;
    uint32_t itemId;
    uint32_t classId;
    YPosition position;
};

#pragma pack(pop)

static_assert(sizeof(ObjectPlaceRequest) == 48, "request 48 is 48 bytes");
static_assert(offsetof(ObjectPlaceRequest, itemId) == 12 && offsetof(ObjectPlaceRequest, position) == 20,
              "request 48 layout");

ObjectPlaceRequest MakeObjectPlace(uint32_t itemId, uint32_t classId, const YPosition& position);
// Sends request 48; false without a socket.
bool SendObjectPlace(YNetSocket* socket, uint32_t itemId, uint32_t classId, const YPosition& position);
