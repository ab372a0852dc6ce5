// Putting an item down in the world (120) and closing a container window
// (162), which the item windows send besides
// the tool-belt place (118, entities/inventory/item_requests.h). Built
// zero-filled with its header; the socket frames, packs and scrambles a copy.
#pragma once

#include "net/message_header.h"
#include "world/position.h"

#include <cstdint>
#include <vector>

// Request 120 putting an item down, 64 bytes, on the zeroed record of the
// release request:
//   +12 u32     item id
//   +16 u32     first placement value of the placement check
//   +20 u32[2]  zero
//   +28 YPosition (sector, x, y, z, pitch, yaw, roll)
//   +56 u32     amount
//   +60 u32     second placement value of the placement check
std::vector<uint8_t> BuildPutDownRequest(uint32_t itemId, uint32_t firstValue, const YPosition& position,
                                         uint32_t amount, uint32_t secondValue);

#pragma pack(push, 1)

// Request 162, a loot or external container window was closed, 20 bytes:
//   +0  header (162, 20)
//   +12 u32  the external window's container id, else 0
//   +16 u32  the loot window's looted character, else 0
struct ContainerClosedRequest {
    YMessageHeader header;
    uint32_t containerId;
    uint32_t lootId;
};

#pragma pack(pop)

static_assert(sizeof(ContainerClosedRequest) == 20, "request 162 is 20 bytes");

ContainerClosedRequest MakeContainerClosedRequest(uint32_t containerId, uint32_t lootId);
