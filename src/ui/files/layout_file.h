// The interface layout: the engine's table of window positions, gauge
// places, chat filters and opacity and remembered open windows, and its file
// "Save\Iface_2020_<width>x<height>.sav" (565 bytes, one per resolution).
//
// File layout, little-endian, no padding:
//   0   u32  version 20200904
//   4   52 x (f32 x, f32 y)             position slots
//   420 8 x (f32 x, f32 y, s32 layout)  gauges 123..130
//   516 4 x 8 u8                        chat filters (tab, channel)
//   548 f32                             chat opacity
//   552 13 x u8                         open flags of the remembered windows
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

constexpr uint32_t LayoutFileSize = 565;
constexpr uint32_t LayoutFileVersion = 20200904;

struct HudLayout {
    static constexpr int32_t SlotCount = 52;
    static constexpr int32_t GaugeCount = 8;
    static constexpr int32_t FirstGaugeWindow = 123;
    static constexpr int32_t ChatTabs = 4;
    static constexpr int32_t ChatChannels = 8;
    static constexpr int32_t RememberedCount = 13;

    float slotX[SlotCount] = {};
    float slotY[SlotCount] = {};
    float gaugeX[GaugeCount] = {};
    float gaugeY[GaugeCount] = {};
    int32_t gaugeLayout[GaugeCount] = {};
    uint8_t chatFilters[ChatTabs][ChatChannels] = {};
    float chatOpacity = 0.0f;
    uint8_t openFlags[RememberedCount] = {};
};

// The window each position slot stores; -1 for the slots never filled.
extern const int32_t LayoutSlotWindow[HudLayout::SlotCount];
// The windows whose open flag the file remembers, in file order.
extern const int32_t LayoutRememberedWindow[HudLayout::RememberedCount];
// The two crafts action bars among them, reopened only with the older
// crafting window.
constexpr int32_t CraftsBarHorizontal = 21;
constexpr int32_t CraftsBarVertical = 22;

// The slot that stores window id; -1 when none does.
int32_t LayoutSlotOfWindow(int32_t windowId);

enum class LayoutReadResult {
    Read,          // every field present was taken; a short file leaves the rest
    WrongVersion,  // nothing taken
};

// Reads the fields present over layout, field by field in file order: a
// field cut by the end of the data keeps its value, as do the ones after it.
LayoutReadResult ReadLayoutRecord(const uint8_t* data, size_t size, HudLayout& layout);
std::vector<uint8_t> WriteLayoutRecord(const HudLayout& layout);

// A window's size at the new scale, used to keep it on the screen.
struct LayoutExtent {
    float width = 0.0f;
    float height = 0.0f;
};

// Scales the stored positions by ratio: the control bar (slot 0) from the
// top-left corner, every other position from the nearer screen edge. Each
// position then stays on the screen: its window (of the given extent, 0 when
// unknown) is pushed back inside screenWidth x screenHeight. slotExtents and
// gaugeExtents may be null.
void RescaleLayout(HudLayout& layout, float ratio, int32_t screenWidth, int32_t screenHeight,
                   const LayoutExtent* slotExtents, const LayoutExtent* gaugeExtents);

// "Save\Iface_2020_" + width + "x" + height + ".sav".
std::string LayoutFileName(int32_t screenWidth, int32_t screenHeight);
// The name without the resolution that older clients wrote.
constexpr const char* OldLayoutFileName = "Save\\Iface_2020.sav";
