// Whether the engine keeps a shadow object and how large its map is, at
// start-up and when the options are applied.
#pragma once

#include <cstdint>

class GameOptions;

// "Adv Shadows" on (stored inverted) and at least one caster on: player,
// objects, characters, terrain, or trees with the trees shown.
bool WantsShadows(const GameOptions& options, bool treesShown);

// "Shadow Detail" capped by the device's largest texture height, then by
// 2048.
uint32_t StartUpShadowMapSize(int32_t shadowDetail, uint32_t maxTextureHeight);
// When the options are applied only the 2048 cap holds.
uint32_t AppliedShadowMapSize(int32_t shadowDetail);

// The shadow object is rebuilt when the wanted state, the detail or the
// soft-shadow switch changed.
bool ShadowObjectNeedsRebuild(const GameOptions& before, const GameOptions& after, bool treesShown);
