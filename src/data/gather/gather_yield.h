// One resource that a gathering work can yield, as the gather progress
// window shows it.
#pragma once

#include "core/text.h"

#include <cstdint>

// The window shows this many.
constexpr int32_t GatherYieldCount = 5;

struct GatherYield {
    int32_t resource = 0;  // resource type id
    YTextShort name;       // display name
    YTextShort icon;       // icon name
};

// Tree species of the resource families: 1 Aspen to 8 White Fir; 0 means no
// particular species, -1 no tree.
constexpr int32_t TreeSpeciesCount = 8;
constexpr int32_t NoTree = -1;
