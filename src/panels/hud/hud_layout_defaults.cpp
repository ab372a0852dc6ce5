// The HUD's default window corners, gauge places and chat settings for a
// screen size and interface scale.
#include "panels/hud/hud_layout_defaults.h"

#include <algorithm>
#include <iterator>

namespace {

// A corner as W x wFactor + s x wScaled, H x hFactor + s x hScaled.
struct CornerRule {
    float wFactor;
    float wScaled;
    float hFactor;
    float hScaled;
};

// In the layout's slot order (the window of each slot in LayoutSlotWindow).
constexpr CornerRule SlotCorners[HudLayout::SlotCount] = {
    {1.0f, -480.0f, 1.0f, -128.0f},  // 0 control bar (6)
    {0.0f, 0.0f, 1.0f, -268.0f},     // 1 chat console (4)
    {0.0f, 0.0f, 1.0f, -78.0f},      // 2 emotes (120)
    {0.0f, 0.0f, 1.0f, -50.0f},      // 3 combat bar, horizontal (13)
    {0.0f, 0.0f, 0.0f, 0.0f},        // 4 skills bar, horizontal (15)
    {0.0f, 248.0f, 1.0f, -50.0f},    // 5 packs bar, horizontal (17)
    {0.0f, 248.0f, 0.0f, 0.0f},      // 6 resource bar, horizontal (19)
    {0.0f, 0.0f, 0.0f, 50.0f},       // 7 crafts bar, horizontal (21)
    {0.0f, 0.0f, 0.0f, 64.0f},       // 8 combat bar, vertical (14)
    {1.0f, -48.0f, 0.0f, 288.0f},    // 9 skills bar, vertical (16)
    {0.0f, 0.0f, 0.0f, 328.0f},      // 10 packs bar, vertical (18)
    {1.0f, -48.0f, 0.0f, 536.0f},    // 11 resource bar, vertical (20)
    {1.0f, -98.0f, 0.0f, 288.0f},    // 12 crafts bar, vertical (22)
    {1.0f, -344.0f, 0.0f, 32.0f},    // 13 minimap (122)
    {0.5f, -256.0f, 0.0f, 0.0f},     // 14 target frame (29)
    {0.0f, 0.0f, 0.0f, 0.0f},        // 15 stats (23)
    {0.0f, 0.0f, 0.0f, 0.0f},        // 16 skills (24)
    {0.5f, -256.0f, 0.0f, 0.0f},     // 17 inventory (26)
    {0.0f, 0.0f, 0.0f, 512.0f},      // 18 spare
    {1.0f, -256.0f, 0.0f, 464.0f},   // 19 skill action (59)
    {1.0f, -256.0f, 0.0f, 464.0f},   // 20 terraforming (60)
    {0.0f, 0.0f, 0.0f, 0.0f},        // 21 carried container 0 (40)
    {0.0f, 0.0f, 0.0f, 256.0f},      // 22 carried container 1 (41)
    {0.0f, 0.0f, 0.0f, 384.0f},      // 23 carried container 2 (42)
    {0.0f, 0.0f, 0.0f, 512.0f},      // 24 carried container 3 (43)
    {0.0f, 0.0f, 0.0f, 592.0f},      // 25 carried container 4 (44)
    {0.0f, 0.0f, 0.0f, 256.0f},      // 26 loot (46)
    {0.5f, -128.0f, 0.0f, 256.0f},   // 27 trade (34)
    {1.0f, -256.0f, 0.0f, 0.0f},     // 28 older crafting window (51)
    {1.0f, -256.0f, 0.0f, 0.0f},     // 29 construct (53)
    {0.0f, 0.0f, 0.0f, 0.0f},        // 30 construct site (54)
    {0.0f, 256.0f, 0.0f, 0.0f},      // 31 construct materials (55)
    {1.0f, -260.0f, 0.0f, 516.0f},   // 32 construction move (118)
    {0.5f, -128.0f, 0.5f, -128.0f},  // 33 cook (56)
    {1.0f, -256.0f, 0.0f, 0.0f},     // 34 social (61)
    {0.0f, 16.0f, 0.0f, 128.0f},     // 35 party (63)
    {1.0f, -256.0f, 0.0f, 0.0f},     // 36 tribe (28)
    {0.5f, -256.0f, 0.0f, 64.0f},    // 37 town (64)
    {0.5f, -256.0f, 0.0f, 64.0f},    // 38 quest (77)
    {0.5f, -512.0f, 0.0f, 64.0f},    // 39 vendor (89)
    {0.5f, -170.0f, 0.0f, 128.0f},   // 40 infirmary (94)
    {1.0f, -256.0f, 0.0f, 32.0f},    // 41 welcome station (96)
    {0.5f, -256.0f, 0.0f, 64.0f},    // 42 stables (99)
    {0.5f, -170.0f, 0.0f, 128.0f},   // 43 revive (95)
    {1.0f, -256.0f, 0.5f, -128.0f},  // 44 building tip (100)
    {0.5f, -512.0f, 0.0f, 64.0f},    // 45 building list (107)
    {0.5f, -256.0f, 0.5f, -128.0f},  // 46 spare
    {0.5f, -128.0f, 0.5f, -128.0f},  // 47 spare
    {1.0f, -256.0f, 0.0f, 0.0f},     // 48 pets (101)
    {0.5f, -283.0f, 1.0f, -128.0f},  // 49 pet control (103)
    {0.5f, 64.0f, 0.5f, 0.0f},       // 50 pet feeding (104)
    {0.5f, -128.0f, 0.5f, 64.0f},    // 51 pet food choice (105)
};

// The gauges' rows above the chat console, Health to Encumbrance: Faith
// shares Energy's row and Comfort Encumbrance's (both always closed).
constexpr float GaugeRow[HudLayout::GaugeCount] = {0, 1, 1, 2, 3, 4, 5, 5};
constexpr int32_t GaugeLayoutHorizontal = 2;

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
    // A corner the rules put past an edge (a wide window on a small screen
    // at a large scale) is brought to that edge: every corner is on screen.
    auto onScreen = [](float value, float extent) { return std::max(0.0f, std::min(value, extent - 1.0f)); };
    for (int32_t i = 0; i < HudLayout::SlotCount; ++i) {
        const CornerRule& r = SlotCorners[i];
        layout.slotX[i] = onScreen(w * r.wFactor + s * r.wScaled, w);
        layout.slotY[i] = onScreen(h * r.hFactor + s * r.hScaled, h);
    }
    for (int32_t i = 0; i < HudLayout::GaugeCount; ++i) {
        layout.gaugeX[i] = 0.0f;
        layout.gaugeY[i] = onScreen(h - 400.0f * s - 22.0f * s * GaugeRow[i], h);
        layout.gaugeLayout[i] = GaugeLayoutHorizontal;
    }
    std::copy(&DefaultChatFilters[0][0], &DefaultChatFilters[0][0] + sizeof DefaultChatFilters,
              &layout.chatFilters[0][0]);
    layout.chatOpacity = 1.0f;
    std::fill(std::begin(layout.openFlags), std::end(layout.openFlags), static_cast<uint8_t>(0));
}
