/*
 * Reduces the requested water options to what the pixel shader version allows, then turns the
 * result into macros for compiling the effect.
 */
#include "render/water/water_switches.h"

WaterSwitches ChooseWaterSwitches(uint32_t pixelShaderVersion, bool transparent, bool simulation, bool refraction)
{
    WaterSwitches s;
    // The low word holds major and minor version: 3.0 is 0xFFFF0300 and passes, while 0, meaning
    // no pixel shaders, counts as too low.
    s.shaderModel2Only = pixelShaderVersion <= 0xFFFF0200u;
    s.transparent = transparent && !s.shaderModel2Only;
    s.simulation = simulation;
    s.refraction = refraction && transparent && !s.shaderModel2Only;
    return s;
}

DXMacroList WaterEffectMacros(const WaterSwitches& switches)
{
    DXMacroList macros = {{"PS_COMPILE_TARGET", switches.shaderModel2Only ? "ps_2_0" : "ps_2_a"}};
    if (switches.transparent)
        macros.push_back({"TRANSPARENT_WATER", ""});
    if (switches.simulation)
        macros.push_back({"WATER_SIMULATION", ""});
    if (switches.refraction)
        macros.push_back({"WATER_REFRACTION", ""});
    return macros;
}
