// The 41 settings of the options window: each row's caption, its value
// text and what one press of its left (-1) or right (+1) arrow does to the
// settings record. The window asks these and shows the answer; the
// immediate effects (water, precipitation, volumes) are carried out by the
// window's arrow command.
#pragma once

#include "core/game_options.h"

#include <cstdint>
#include <string>
#include <vector>

constexpr int32_t OptionRowCount = 41;

// The setting ids the window code looks for.
namespace OptionIds {
constexpr int32_t DisplayMode = 1;
constexpr int32_t Antialiasing = 4;
constexpr int32_t TextureFilter = 6;
constexpr int32_t ShadowDetail = 18;
constexpr int32_t MasterVolume = 26;
constexpr int32_t UiScale = 38;
} // namespace OptionIds

// The step of the "UI Scale" row: the float nearest 50/3, added in double.
constexpr float UiScaleStep = 16.666666f;

enum class OptionEffect : uint8_t {
    None,
    Water,          // the world's water made again from the three switches
    Precipitation,  // the world's precipitation made again
    Volume,         // the sound groups set to volume
};

// What one arrow press did beyond the settings record.
struct OptionStep {
    bool writeText = true;     // the value label takes the row's new text
    bool restart = false;      // restartNeeded is set
    bool worldRebuild = false; // worldRebuildNeeded is set
    OptionEffect effect = OptionEffect::None;
    int32_t volumeGroups[2] = {-1, -1};  // in the order they are set; -1 none
    float volume = 0.0f;                 // 0.0 .. 1.0
};

// The caption of a row; "" for row 1, null outside 1..41.
const char* OptionCaption(int32_t id);
// The row's value text from the record; empty outside 1..41 and for a stored
// value outside the row's list.
std::string OptionValueText(const GameOptions& options, int32_t id);
// One press of a row's arrow (direction -1 or +1) on the record; the
// device's supported sample counts feed the "Antialiasing" row. False only
// for an id outside 1..41.
bool StepOption(GameOptions& options, int32_t id, int32_t direction, const std::vector<int32_t>& sampleCounts,
                OptionStep& step);
