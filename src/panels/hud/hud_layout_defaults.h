// The HUD's default window layout for a screen size and interface scale.
#pragma once

#include "ui/files/layout_file.h"

#include <cstdint>

// Fills every position, gauge place and layout mode, the chat filters (every
// channel shown) and the chat opacity, keeping each window on the screen.
void SetHudLayoutDefaults(HudLayout& layout, int32_t screenWidth, int32_t screenHeight, float scalePercent);
