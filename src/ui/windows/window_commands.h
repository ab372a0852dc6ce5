// Window ids the engine's window commands name, and the tribe information
// request the tribe window sends when it opens.
#pragma once

#include "net/message_header.h"

#include <cstdint>

namespace WindowIds {
constexpr int32_t Control = 6;
constexpr int32_t CombatArrows = 7;
constexpr int32_t Skills = 24;
constexpr int32_t Inventory = 26;
constexpr int32_t Tribe = 28;
constexpr int32_t SetUse = 39;
constexpr int32_t FirstCarriedContainer = 40;
constexpr int32_t LastCarriedContainer = 44;
constexpr int32_t Social = 61;
constexpr int32_t Town = 64;
constexpr int32_t Vendor = 89;
constexpr int32_t Stables = 99;
constexpr int32_t Pets = 101;
constexpr int32_t Permits = 108;
constexpr int32_t Locks = 109;
constexpr int32_t Keybind = 116;
constexpr int32_t CharSelect = 131;
} // namespace WindowIds

constexpr uint16_t TribeInfoRequestId = 99;

// Tribe information request, 16 bytes:
//   +0  header   id 99, total length 16
//   +12 u32      zero
#pragma pack(push, 1)
struct YMessage99 {
    YMessageHeader header;
    uint32_t unused;
};
#pragma pack(pop)
static_assert(sizeof(YMessage99) == 16, "YMessage99 is 16 bytes");

YMessage99 MakeTribeInfoRequest();
