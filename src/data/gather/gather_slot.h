// One of the resource bar's five gather slots: what the player can gather
// at the current spot.
#pragma once

#include "core/text.h"

#include <cstdint>

constexpr int32_t GatherSlotCount = 5;

struct GatherSlot {
    int32_t resource = -1;  // -1: an empty slot
    YTextShort name;
    YTextShort icon;
};
