// The HUD's own arrangement is not built yet: the defaults spread the
// windows over the screen in a grid from a 1024 x 768 reference.
#include "panels/hud/hud_layout_defaults.h"

#include <algorithm>

namespace {

constexpr float ReferenceWidth = 1024.0f;
constexpr float ReferenceHeight = 768.0f;

} // namespace

// Channels Local, Global, Tribe, Private, Announce, System, Combat, Help.
const uint8_t DefaultChatFilters[HudLayout::ChatTabs][HudLayout::ChatChannels] = {
    {1, 1, 1, 1, 1, 0, 0, 1},  // Local
    {0, 1, 0, 0, 1, 1, 0, 0},  // Global
    {0, 0, 0, 0, 0, 0, 1, 0},  // Combat
    {0, 0, 0, 0, 0, 1, 0, 1},  // System
};

void SetHudLayoutDefaults(HudLayout& layout, int32_t screenWidth, int32_t screenHeight, float scalePercent)
{
    const float w = static_cast<float>(screenWidth);
    const float h = static_cast<float>(screenHeight);
    const float s = scalePercent / 100.0f;
    const float cellX = ReferenceWidth / 8.0f * w / ReferenceWidth;
    const float cellY = ReferenceHeight / 8.0f * h / ReferenceHeight;
    const float side = 128.0f * s;
    auto inside = [](float value, float size, float extent) { return std::max(0.0f, std::min(value, size - extent)); };
    for (int32_t i = 0; i < HudLayout::SlotCount; ++i) {
        layout.slotX[i] = inside(static_cast<float>(i % 8) * cellX, w, side);
        layout.slotY[i] = inside(static_cast<float>(i / 8) * cellY, h, side);
    }
    // The control bar at the bottom centre.
    layout.slotX[0] = inside(w / 2.0f - side / 2.0f, w, side);
    layout.slotY[0] = inside(h - side, h, side);
    for (int32_t i = 0; i < HudLayout::GaugeCount; ++i) {
        layout.gaugeX[i] = inside(w - side, w, side);
        layout.gaugeY[i] = inside(static_cast<float>(i) * 40.0f * s, h, side);
        layout.gaugeLayout[i] = 0;
    }
    std::copy(&DefaultChatFilters[0][0], &DefaultChatFilters[0][0] + sizeof DefaultChatFilters,
              &layout.chatFilters[0][0]);
    layout.chatOpacity = 1.0f;
    std::fill(std::begin(layout.openFlags), std::end(layout.openFlags), static_cast<uint8_t>(0));
}
