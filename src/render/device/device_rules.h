// The platform-free rules of the device creation, its default states and
// the game window's placement: what the win32 half asks the device and the
// window system for.
#pragma once

#include "core/text.h"
#include "render/device/device_enumeration.h"

#include <cstdint>

// The multisample type the device is made with: the setting when it is 0
// or 2 to 9, else the windowed choice's default.
int32_t ChooseMultisampleType(int32_t setting, int32_t enumeratedDefault);

// Hardware vertex processing (multithreaded) when the device transforms and
// lights in hardware and has vertex shaders 1.1 or better; else software.
uint32_t ChooseBehaviourFlags(uint32_t devCaps, uint32_t vertexShaderVersion);

// The display aspect of the main camera and the pixel-aspect correction:
// full screen takes the physical screen's aspect, a window its back
// buffer's.
struct DXAspect {
    float aspect;
    float pixelAspect;
};
DXAspect ComputeAspect(bool fullScreen, float physicalAspect, uint32_t backBufferWidth,
                       uint32_t backBufferHeight);

// The first adapter whose description contains "PerfHUD"; 0 when none.
uint32_t FindPerfHudAdapter(DXAdapterSource& source);

// Fog mode of the caps summary: 1 table fog, 2 vertex fog, 0 none.
int32_t ChooseFogMode(uint32_t rasterCaps);
// "vs_2_0", "vs_1_1" or empty; "ps_2_0", "ps_1_1" or empty.
const char* VertexShaderProfile(uint32_t vertexShaderVersion);
const char* PixelShaderProfile(uint32_t pixelShaderVersion);
// ARGB of four values on the 0..255 scale, each truncated and cut to 8 bits.
uint32_t FogColour(float red, float green, float blue, float alpha);

// "On Device Reset Failed: " with the code's name or its signed number.
YTextLong ResetFailureText(int32_t code);

// Where the game window goes and its client size.
struct DXWindowPlacement {
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;
};
// The monitor and window metrics the placement reads.
struct DXScreenMetrics {
    int32_t screenWidth;     // primary monitor
    int32_t screenHeight;
    int32_t workAreaHeight;
    int32_t workAreaBottom;
    int32_t fixedFrameWidth;  // one frame edge
    int32_t captionHeight;
};
// Window modes 1 (windowed) and 2 (borderless): centred, and cut to the
// work area when taller than it. Mode 0 goes to (0, 0) at the given size.
DXWindowPlacement PlaceGameWindow(int32_t windowMode, int32_t width, int32_t height,
                                  const DXScreenMetrics& screen);
