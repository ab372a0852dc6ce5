// Where the HUD's movable windows start: the corner the layout table keeps
// for a window id, and the interface scale the builders multiply by.
#pragma once

#include <cstdint>

class YorvuEngine;

struct HudCorner {
    float left = 0.0f;
    float top = 0.0f;
};

// The (left, top) of the window's layout slot; (0, 0) for a window without
// one.
HudCorner LayoutCorner(const YorvuEngine& engine, int32_t windowId);

// The interface scale percent / 100.
float InterfaceScale(const YorvuEngine& engine);
