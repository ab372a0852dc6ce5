// Putting an item down in the world (120), which an item drag sends besides
// the tool-belt place (118, entities/inventory/item_requests.h). Built
// zero-filled with its header; the socket frames, packs and scrambles a copy.
#pragma once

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
