// The water's switches after the hardware check and the macros "Water.fx"
// is compiled with, by pixel-shader version.
#include "render/water/water_switches.h"

#include <gtest/gtest.h>

TEST(WaterSwitches, PixelShaderVersionAndOptionsChooseSwitchesAndMacros)
{
    struct Case {
        uint32_t version;
        bool transparent, simulation, refraction;
        DXMacroList macros;
    };
    const Case cases[] = {
        {0xFFFF0300, true, true, true,
         {{"PS_COMPILE_TARGET", "ps_2_a"}, {"TRANSPARENT_WATER", ""}, {"WATER_SIMULATION", ""},
          {"WATER_REFRACTION", ""}}},
        // Shaders of 2.0: no transparency or refraction whatever the options.
        {0xFFFF0200, true, true, true, {{"PS_COMPILE_TARGET", "ps_2_0"}, {"WATER_SIMULATION", ""}}},
        {0xFFFF0104, true, false, true, {{"PS_COMPILE_TARGET", "ps_2_0"}}},
        {0xFFFF0201, true, false, true,
         {{"PS_COMPILE_TARGET", "ps_2_a"}, {"TRANSPARENT_WATER", ""}, {"WATER_REFRACTION", ""}}},
        // Refraction needs transparency.
        {0xFFFF0300, false, false, true, {{"PS_COMPILE_TARGET", "ps_2_a"}}},
        {0xFFFF0300, false, true, false, {{"PS_COMPILE_TARGET", "ps_2_a"}, {"WATER_SIMULATION", ""}}},
    };
    for (const Case& c : cases) {
        const WaterSwitches s = ChooseWaterSwitches(c.version, c.transparent, c.simulation, c.refraction);
        EXPECT_EQ(WaterEffectMacros(s), c.macros) << std::hex << c.version << " " << c.transparent << c.simulation
                                                  << c.refraction;
        EXPECT_EQ(s.simulation, c.simulation);
    }
}
