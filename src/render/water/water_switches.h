// The water's quality switches after the hardware check, and the macros
// "Water.fx" is compiled with.
#pragma once

#include "render/effects/shader_macros.h"

#include <cstdint>

struct WaterSwitches {
    bool transparent = false;
    bool simulation = false;
    bool refraction = false;
    // Pixel shaders stop at 2.0 (version word at most 0xFFFF0200).
    bool shaderModel2Only = false;
};

// Refraction only with transparency; pixel shaders of 2.0 or less turn both
// off. The simulation stays as asked.
WaterSwitches ChooseWaterSwitches(uint32_t pixelShaderVersion, bool transparent, bool simulation, bool refraction);

// "PS_COMPILE_TARGET" = "ps_2_0" or "ps_2_a", then "TRANSPARENT_WATER",
// "WATER_SIMULATION" and "WATER_REFRACTION" (empty values) for the switches
// that are on, in that order.
DXMacroList WaterEffectMacros(const WaterSwitches& switches);
