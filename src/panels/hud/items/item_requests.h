// The requests an item drag sends: the tool-belt place (118) and putting an
// item down in the world (120). Built zero-filled with their header; the
// socket frames, packs and scrambles a copy.
#pragma once

#include "net/message_header.h"
#include "world/position.h"

#include <cstdint>
#include <vector>

constexpr uint16_t ToolBeltRequestId = 118;

#pragma pack(push, 1)

// Tool-belt place, 24 bytes (also what the server sends back as message 118):
//   +0  header  id 118, total length 24
//   +12 u32     item id (0: the place is emptied)
//   +16 u32     object class id (0: no tool)
//   +20 u32     tool-belt place 0-4
struct ToolBeltRequest {
    YMessageHeader header;
    uint32_t itemId;
    uint32_t classId;
    uint32_t place;
};
static_assert(sizeof(ToolBeltRequest) == 24, "request 118 is 24 bytes");

#pragma pack(pop)

ToolBeltRequest MakeToolBeltRequest(uint32_t itemId, uint32_t classId, uint32_t place);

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
