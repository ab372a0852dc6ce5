// Skinned meshes on a character's skeleton: which skeleton bone each of a
// mesh's bones is, and the palette of skin matrices a draw hands the effect.
//
// Main thread only: the palette is one array shared by every skinned draw.
#pragma once

#include "core/math/matrix4.h"
#include "entities/animation/character_bone.h"

#include <cstdint>
#include <vector>

// The matrices a skinned draw can hand over (the effect's "WorldArray").
constexpr int32_t BonePaletteSize = 256;

// One entry per mesh bone: the first skeleton bone with the same fixed id,
// or -1 when the skeleton has none (that bone stays at its bind pose), so
// every later entry keeps its place. Nothing is done when the map already
// has one entry per mesh bone.
void BuildSkinBoneMap(std::vector<int32_t>& map, const std::vector<int32_t>& meshBoneIds,
                      const std::vector<int32_t>& skeletonBoneIds);

// The global palette after copying into its first entries the skin matrix
// of each mapped bone: the identity for -1 or a bone the list lacks; at
// most BonePaletteSize entries. Entries past the map keep what the last
// draw left.
const YMatrix4* GatherBonePalette(const std::vector<int32_t>& boneMap, const std::vector<CharacterBone>& bones);
