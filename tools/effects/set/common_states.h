// State values the effect definitions share.
#pragma once

#include "effects/effect_definition.h"
#include "render/effects/shader_macros.h"

namespace FxValue {
constexpr int32_t CullNone = 1;
constexpr int32_t FillWireframe = 2;
constexpr int32_t FillSolid = 3;
constexpr int32_t BlendSrcAlpha = 5;
constexpr int32_t BlendInvSrcAlpha = 6;
constexpr int32_t AddressWrap = 1;
constexpr int32_t AddressClamp = 3;
constexpr int32_t FilterLinear = 2;
} // namespace FxValue

// The sampler states every filtered texture of ours takes from the filter
// macros.
std::vector<FxState> FilteredSamplerStates(const DXMacroList& macros, int32_t address);
