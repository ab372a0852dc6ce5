// The layout of the key-binding window (116): eight groups under headings
// in four columns, each row a caption and one or two key boxes. Box n edits
// entry n of the key-binding table; boxes are numbered in the order they
// are added. Positions are reference pixels from the window's top-left
// corner, multiplied by the interface scale.
#pragma once

#include <cstdint>

struct KeybindRow {
    const char* caption;
    int32_t boxes;    // 1 or 2
    int32_t command;  // of the row's first box; -1 none
};

struct KeybindGroup {
    const char* heading;
    float headingX, headingY;
    float captionX;
    float boxX[2];    // one-box rows use boxX[1]
    float firstBoxTop;
    const KeybindRow* rows;
    int32_t rowCount;
};

namespace KeybindLayout {
constexpr int32_t WindowId = 116;
constexpr float Width = 1024.0f;
constexpr float Height = 512.0f;
constexpr float RowSpacing = 26.0f;
constexpr float CaptionDrop = 3.0f;
constexpr float LabelWidth = 128.0f, LabelHeight = 16.0f;
constexpr float BoxWidth = 128.0f, BoxHeight = 32.0f;
constexpr float BoxHitWidth = 96.0f, BoxHitHeight = 24.0f;
constexpr int32_t GroupCount = 8;
constexpr int32_t BoxCount = 75;
// "Eat" and "Drink": never selectable.
constexpr int32_t FirstDisabledBox = 73;
constexpr float HintX = 848.0f, HintY = 410.3f, HintWidth = 256.0f, HintHeight = 16.0f;
constexpr const char* Hint = "Press Backspace to Clear Keys";
struct Button {
    const char* caption;
    float x, y;
};
constexpr Button Buttons[4] = {
    {"Default", 752.0f, 436.4f}, {"Restore", 848.0f, 436.4f}, {"Apply", 752.0f, 462.4f}, {"Exit", 848.0f, 462.4f}};
} // namespace KeybindLayout

const KeybindGroup& KeybindGroupAt(int32_t group);
