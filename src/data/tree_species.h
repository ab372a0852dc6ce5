// The built-in tree species: the tree models the world plants by species id.
#pragma once

#include "core/text.h"

#include <cstdint>

struct TreeSpecies {
    int32_t id;          // 1 to 8
    YTextShort name;     // also the name of the species' tree model
    float baseOffset;
    float trunkRadius;   // feet
    float reach;
};
