// The device creation's rules, the default states' choices and the game
// window's placement.
#include "render/device/device_rules.h"
#include "render/device/dx_error_text.h"
#include "render/device/scripted_adapters.h"

#include <gtest/gtest.h>

#include <string>

// Feeds plain numbers and scripted data to the functions that decide how a Direct3D 9 device is
// created, and compares their answers with fixed values. No device or window is opened, so the
// choices can be checked without graphics hardware. Most tests walk a table of inputs and print
// the failing row, while the adapter search runs against a fake source whose descriptions the test
// fills in.
TEST(DeviceRules, MultisampleSettingOrTheEnumeratedDefault)
{
    // Zero and the values from 2 to 9 tried here pass through. 1, 10, 16 and -1 fall back to the
    // second argument, so setting 1 gives 8.
    const struct {
        int32_t setting;
        int32_t expected;
    } cases[] = {{0, 0}, {1, 8}, {2, 2}, {4, 4}, {9, 9}, {10, 8}, {16, 8}, {-1, 8}};
    for (const auto& c : cases)
        EXPECT_EQ(ChooseMultisampleType(c.setting, 8), c.expected) << c.setting;
}

TEST(DeviceRules, BehaviourFlagsFollowHardwareTransformAndVertexShaders)
{
    // 0x44 is hardware vertex processing (0x40) plus multithreaded (0x04); 0x24 swaps in software
    // processing (0x20). Hardware needs both the transform capability and vertex shader 1.1, so
    // losing either one is enough to change the answer.
    EXPECT_EQ(ChooseBehaviourFlags(dxf::DevCapsHwTransformAndLight, dxf::VertexShader(1, 1)), 0x44u);
    EXPECT_EQ(ChooseBehaviourFlags(dxf::DevCapsHwTransformAndLight, dxf::VertexShader(3, 0)), 0x44u);
    EXPECT_EQ(ChooseBehaviourFlags(dxf::DevCapsHwTransformAndLight, dxf::VertexShader(1, 0)), 0x24u);
    EXPECT_EQ(ChooseBehaviourFlags(0, dxf::VertexShader(2, 0)), 0x24u);
}

TEST(DeviceRules, AspectOfAWindowAndOfTheFullScreen)
{
    const DXAspect windowed = ComputeAspect(false, 1.25f, 1600, 900);
    EXPECT_FLOAT_EQ(windowed.aspect, 16.0f / 9.0f);
    EXPECT_FLOAT_EQ(windowed.pixelAspect, 1.0f);
    // A 5:4 screen shown at 16:9: the pixels are narrower than tall.
    const DXAspect full = ComputeAspect(true, 1.25f, 1600, 900);
    // On the full screen the screen's own shape wins, and the 16:9 size enters through the pixel
    // shape: 1.25 / 1.778 is about 0.703.
    EXPECT_FLOAT_EQ(full.aspect, 1.25f);
    EXPECT_FLOAT_EQ(full.pixelAspect, 1.25f / (16.0f / 9.0f));
}

TEST(DeviceRules, PerfHudAdapterIsFoundByItsDescription)
{
    ScriptedAdapters source;
    source.adapters.resize(3);
    // Index 0 is also the answer when no description matches, so the caller gets the default
    // adapter.
    EXPECT_EQ(FindPerfHudAdapter(source), 0u);
    source.adapters[2].description = "NVIDIA PerfHUD";
    EXPECT_EQ(FindPerfHudAdapter(source), 2u);
}

TEST(DeviceRules, FogModeAndShaderProfiles)
{
    // Table fog is preferred when the device offers both kinds.
    EXPECT_EQ(ChooseFogMode(dxf::RasterFogTable | dxf::RasterFogVertex), 1);
    EXPECT_EQ(ChooseFogMode(dxf::RasterFogVertex), 2);
    EXPECT_EQ(ChooseFogMode(0), 0);

    const struct {
        uint32_t version;
        const char* profile;
    } vertex[] = {{dxf::VertexShader(3, 0), "vs_2_0"}, {dxf::VertexShader(2, 0), "vs_2_0"},
                  {dxf::VertexShader(1, 1), "vs_1_1"}, {dxf::VertexShader(1, 0), ""}, {0, ""}},
      pixel[] = {{dxf::PixelShader(3, 0), "ps_2_0"}, {dxf::PixelShader(1, 4), "ps_1_1"},
                 {dxf::PixelShader(1, 1), "ps_1_1"}, {dxf::PixelShader(1, 0), ""}, {0, ""}};
    // Profiles stop at 2.0, so a 3.0 device still gets the 2.0 one, and pixel shader 1.4 drops to
    // 1.1.
    for (const auto& c : vertex)
        EXPECT_STREQ(VertexShaderProfile(c.version), c.profile) << std::hex << c.version;
    for (const auto& c : pixel)
        EXPECT_STREQ(PixelShaderProfile(c.version), c.profile) << std::hex << c.version;
}

TEST(DeviceRules, FogColourTruncatesAndCutsEachChannel)
{
    // Arguments run red, green, blue, alpha, but are packed as ARGB: 128.9 becomes 0x80.
    EXPECT_EQ(FogColour(255.0f, 128.9f, 0.0f, 255.0f), 0xFFFF8000u);
    // Channels wrap instead of clamping: 256 keeps its low byte 0x00, and 511 keeps 0xFF.
    EXPECT_EQ(FogColour(256.0f, 1.5f, 511.0f, 0.0f), 0x000001FFu);
}

TEST(DeviceRules, ErrorTexts)
{
    const struct {
        uint32_t code;
        const char* text;
    } cases[] = {{0x8007000Eu, "DX Error Out of Memory"},
                 {0x8876017Cu, "DX Error Out of Video Memory."},
                 {0x8876086Au, "DX Error Not Available."},
                 {0x8876086Cu, "DX Error Invalid Call."},
                 {0x88760B59u, "DX Error Invalid Data."},
                 {0x80004005u, "Unknown DirectX Error"}};
    char buffer[1024];
    for (const auto& c : cases)
        EXPECT_STREQ(GetDXErrorText(buffer, static_cast<int32_t>(c.code)), c.text);

    EXPECT_STREQ(ResetFailureText(static_cast<int32_t>(0x88760868u)).c_str(),
                 "On Device Reset Failed: D3DERR_DEVICELOST");
    EXPECT_STREQ(ResetFailureText(static_cast<int32_t>(0x88760870u)).c_str(),
                 "On Device Reset Failed: D3DERR_DEVICEREMOVED");
    // A code without a name here is printed as a signed decimal number.
    EXPECT_STREQ(ResetFailureText(static_cast<int32_t>(0x8876086Cu)).c_str(),
                 "On Device Reset Failed: -2005530516");
}

TEST(DeviceRules, GameWindowPlacement)
{
    // 1920 x 1080 screen, 40-pixel taskbar at the bottom, frame edge 3,
    // caption 19 (frame 8, caption 27 in the rules).
    const DXScreenMetrics screen = {1920, 1080, 1040, 1040, 3, 19};
    const struct {
        const char* name;
        int32_t mode, width, height;
        DXWindowPlacement expected;
    } cases[] = {
        {"full screen", 0, 1920, 1080, {0, 0, 1920, 1080}},
        {"windowed fits", 1, 1280, 720, {320, 180, 1280, 720}},
        {"borderless fits", 2, 1024, 768, {448, 156, 1024, 768}},
        // Taller than the work area: the height loses the taskbar, the
        // caption and the frame, the width keeps the shape.
        {"windowed too tall", 1, 1920, 1080, {67, 0, 1786, 1005}},
        {"borderless too tall", 2, 1920, 1080, {0, 0, 1920, 1040}},
    };
    // Sizes that fit are centred on the whole screen, not the work area: (1080 - 720) / 2 = 180.
    // The tall window gets 1080 - 40 - 27 - 8 = 1005 rows and 1005 * 1920 / 1080 = 1786 columns,
    // which leaves x = 67.
    for (const auto& c : cases) {
        const DXWindowPlacement p = PlaceGameWindow(c.mode, c.width, c.height, screen);
        EXPECT_EQ(p.x, c.expected.x) << c.name;
        EXPECT_EQ(p.y, c.expected.y) << c.name;
        EXPECT_EQ(p.width, c.expected.width) << c.name;
        EXPECT_EQ(p.height, c.expected.height) << c.name;
    }
}
