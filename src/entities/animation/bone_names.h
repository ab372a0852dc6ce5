// The built-in bone-name table: skeletons, animations and skinned meshes
// match bones by the fixed id a name has here, never by file position.
#pragma once

#include "core/text.h"

#include <cstdint>

// Number of names in the table; fixed ids run from 0 to BoneNameCount - 1.
constexpr int32_t BoneNameCount = 137;

// Fixed ids the character code refers to.
constexpr int32_t BoneIdRoot = 0;          // "Bip01"
constexpr int32_t BoneIdUpperBody = 41;    // "Bip01 Spine1"
constexpr int32_t BoneIdHead = 90;         // "Bip01 Head"

// The fixed id of a bone name compared without regard to case, or -1.
int32_t BoneIdFromName(const YTextShort& name);

// The table's name of a fixed id; null outside the table.
const char* BoneNameFromId(int32_t id);
