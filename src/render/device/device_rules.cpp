/*
 * Turns capability bits, shader versions, sizes and result codes into the decisions behind device
 * creation, its default states and the window's placement. The functions keep no state and do not
 * call each other, so they can run in any order. Only FindPerfHudAdapter asks something outside
 * its arguments' values, through the adapter source it is given.
 */
#include "render/device/device_rules.h"

#include "render/device/device_formats.h"

#include <cstring>

int32_t ChooseMultisampleType(int32_t setting, int32_t enumeratedDefault)
{
    // A setting of 1, a negative one or one above 9 falls through to the default, which is
    // returned unchecked.
    if (setting == 0 || (setting >= 2 && setting <= 9))
        return setting;
    return enumeratedDefault;
}

uint32_t ChooseBehaviourFlags(uint32_t devCaps, uint32_t vertexShaderVersion)
{
    // Versions compare as plain integers because the major number sits above the minor: 1.1 is
    // 0xFFFE0101 and 2.0 is 0xFFFE0200. A version of 0 fails the test.
    if ((devCaps & dxf::DevCapsHwTransformAndLight) != 0 &&
        vertexShaderVersion >= dxf::VertexShader(1, 1))
        return dxf::CreateHardwareVertexProcessing | dxf::CreateMultithreaded;
    return dxf::CreateSoftwareVertexProcessing | dxf::CreateMultithreaded;
}

DXAspect ComputeAspect(bool fullScreen, float physicalAspect, uint32_t backBufferWidth,
                       uint32_t backBufferHeight)
{
    // A height of 0 gives 1.0 instead of a division by zero.
    const float bufferAspect =
        backBufferHeight != 0 ? static_cast<float>(backBufferWidth) / static_cast<float>(backBufferHeight)
                              : 1.0f;
    // On a 16:9 screen a 1280x1024 buffer has aspect 1.25, so the correction is 1.778 / 1.25,
    // about 1.42. A buffer of width 0 gets 1.0.
    if (fullScreen)
        return {physicalAspect, bufferAspect > 0.0f ? physicalAspect / bufferAspect : 1.0f};
    return {bufferAspect, 1.0f};
}

uint32_t FindPerfHudAdapter(DXAdapterSource& source)
{
    const uint32_t count = source.GetAdapterCount();
    for (uint32_t i = 0; i < count; ++i) {
        DXAdapterIdentifier identifier;
        std::memset(&identifier, 0, sizeof identifier);
        if (!source.GetAdapterIdentifier(i, identifier))
            continue;
        identifier.description[sizeof identifier.description - 1] = '\0';
        if (std::strstr(identifier.description, "PerfHUD") != nullptr)
            return i;
    }
    // The same value as a match on adapter 0, so a caller cannot tell the two apart.
    return 0;
}

int32_t ChooseFogMode(uint32_t rasterCaps)
{
    // Table fog is tested first and wins when both bits are set.
    if ((rasterCaps & dxf::RasterFogTable) != 0)
        return 1;
    if ((rasterCaps & dxf::RasterFogVertex) != 0)
        return 2;
    return 0;
}

const char* VertexShaderProfile(uint32_t version)
{
    if (version >= dxf::VertexShader(2, 0))
        return "vs_2_0";
    if (version == dxf::VertexShader(1, 1))
        return "vs_1_1";
    return "";
}

const char* PixelShaderProfile(uint32_t version)
{
    if (version >= dxf::PixelShader(2, 0))
        return "ps_2_0";
    if (version >= dxf::PixelShader(1, 1))
        return "ps_1_1";
    return "";
}

uint32_t FogColour(float red, float green, float blue, float alpha)
{
    auto channel = [](float value) {
        // The step through int32_t keeps negative values defined, as a negative float may not be
        // converted straight to unsigned. The mask wraps and does not clamp: 256 becomes 0 and -1
        // becomes 255.
        return static_cast<uint32_t>(static_cast<int32_t>(value)) & 0xFFu;
    };
    return (channel(alpha) << 24) | (channel(red) << 16) | (channel(green) << 8) | channel(blue);
}

YTextLong ResetFailureText(int32_t code)
{
    YTextLong text("On Device Reset Failed: ");
    // Failure codes have the top bit set and are negative as int32_t, so the switch compares them
    // unsigned.
    switch (static_cast<uint32_t>(code)) {
    case 0x88760868u: text.Append("D3DERR_DEVICELOST"); break;
    case 0x8876017Cu: text.Append("D3DERR_OUTOFVIDEOMEMORY"); break;
    case 0x88760827u: text.Append("D3DERR_DRIVERINTERNALERROR"); break;
    case 0x88760870u: text.Append("D3DERR_DEVICEREMOVED"); break;
    default: text.AppendInt(code); break;
    }
    return text;
}

DXWindowPlacement PlaceGameWindow(int32_t windowMode, int32_t width, int32_t height,
                                  const DXScreenMetrics& screen)
{
    if (windowMode <= 0)
        return {0, 0, width, height};
    DXWindowPlacement p = {(screen.screenWidth - width) / 2, screen.screenHeight / 2 - height / 2,
                           width, height};
    const int32_t taskbar = screen.screenHeight - screen.workAreaHeight;
    const int32_t frame = 2 * screen.fixedFrameWidth + 2;
    const int32_t caption = screen.captionHeight + 8;
    if (height > screen.workAreaBottom) {
        if (windowMode == 2) {
            p.height = height - taskbar;
            p.x = 0;
        } else {
            // Keeps the height-to-width ratio while making room for taskbar, caption and frame.
            // For 1280x1024 with a taskbar of 40, captionHeight 22 and fixedFrameWidth 3, the
            // height is 1024 - 40 - 30 - 8 = 946 and the width 946 / 0.8, cut to 1182.
            const float r = static_cast<float>(height) / static_cast<float>(width);
            const int32_t newHeight = height - taskbar - caption - frame;
            const int32_t newWidth = static_cast<int32_t>(static_cast<float>(newHeight) / r) -
                                     static_cast<int32_t>(static_cast<float>(height) / r) % 2;
            p.x = (width - newWidth) / 2;
            p.width = newWidth;
            p.height = newHeight;
        }
        p.y = 0;
    }
    return p;
}
