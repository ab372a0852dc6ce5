// The emote bar's rules: the page that a step leads to, which of the 96
// emote buttons a page shows in an orientation, where each piece stands and
// the texture of an emote's button.
#pragma once

#include "core/text.h"
#include "ui/widgets/dx_rect.h"

#include <cstdint>

constexpr int32_t EmotesWindowId = 120;
constexpr int32_t EmoteCount = 48;
// Emote n plays animation EmoteAnimationBase + n.
constexpr int32_t EmoteAnimationBase = 4000;
constexpr int32_t EmotesPerPage = 20;
constexpr int32_t EmotePageCount = 3;
// Buttons 0-47 belong to the horizontal bar, 48-95 to the vertical one;
// then the arrows: 96 right and 97 left (horizontal), 98 right and 99 left
// (vertical).
constexpr int32_t EmoteButtonCount = 2 * EmoteCount;
constexpr int32_t EmoteArrowRightH = 96;
constexpr int32_t EmoteArrowLeftH = 97;
constexpr int32_t EmoteArrowRightV = 98;
constexpr int32_t EmoteArrowLeftV = 99;
constexpr int32_t EmoteHorizontal = 0;
constexpr int32_t EmoteVertical = 1;

// page + step, wrapping below 1 to 3 and above 3 to 1.
int32_t StepEmotePage(int32_t page, int32_t step);
// Whether emote button i (0-95) shows on the page in the orientation (1
// vertical, any other value horizontal).
bool EmoteButtonShown(int32_t button, int32_t page, int32_t orientation);
// The emote of button i (0-95): 1 to 48.
int32_t EmoteOfButton(int32_t button);
// A piece's rectangle from the window's corner, in reference pixels times
// the scale s: emote buttons 0-95 and the arrows 96-99.
DXRect EmoteButtonRect(int32_t button, float left, float top, float s);
// The area that takes the mouse in an orientation.
DXRect EmoteMouseArea(int32_t orientation, float left, float top, float s);
// The button texture of emote n: its animation's name without the
// four-digit id and the underscore; false for an id without a name.
bool EmoteButtonTexture(int32_t emote, YTextShort& texture);
