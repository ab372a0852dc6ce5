// The HUD's default window layout for a screen size and interface scale.
#pragma once

#include "ui/files/layout_file.h"

#include <cstdint>

// The console tabs' channel filters a first start shows: per tab (Local,
// Global, Combat, System) one byte per channel, 1 shown.
extern const uint8_t DefaultChatFilters[HudLayout::ChatTabs][HudLayout::ChatChannels];

// Fills every position, gauge place and layout mode, the chat filters and
// the chat opacity (1), keeping each window on the screen. The engine starts
// with the defaults of a 1024 x 768 screen at 100 %.
void SetHudLayoutDefaults(HudLayout& layout, int32_t screenWidth, int32_t screenHeight, float scalePercent);
