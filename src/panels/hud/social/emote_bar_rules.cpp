/*
 * Arithmetic for the emote bar, free of any window state: callers pass in the page, orientation,
 * corner and scale. Buttons are numbered in two runs of 48, and the position and texture rules
 * first turn a button into its emote, so both runs follow one layout.
 */
#include "panels/hud/social/emote_bar_rules.h"

#include "data/game_data.h"

int32_t StepEmotePage(int32_t page, int32_t step)
{
    page += step;
    if (page < 1)
        return EmotePageCount;
    if (page > EmotePageCount)
        return 1;
    return page;
}

bool EmoteButtonShown(int32_t button, int32_t page, int32_t orientation)
{
    const int32_t base = orientation == EmoteVertical ? EmoteCount : 0;
    if (button < base || button >= base + EmoteCount)
        return false;
    // Page 2 of the vertical run is 48 + 20 = 68 to 87. Page 3 has only eight buttons, as the test
    // above cuts the run off after 48.
    return button >= base + EmotesPerPage * (page - 1) && button < base + EmotesPerPage * page;
}

int32_t EmoteOfButton(int32_t button) { return button % EmoteCount + 1; }

DXRect EmoteButtonRect(int32_t button, float left, float top, float s)
{
    float x = 6.0f;
    float y = 6.0f;
    if (button >= 0 && button < EmoteButtonCount) {
        // Button 25 is sixth on its page: 44 + 18 * 5 = 134 along the bar.
        const float along = 44.0f + 18.0f * static_cast<float>((EmoteOfButton(button) - 1) % EmotesPerPage);
        (button < EmoteCount ? x : y) = along;
    } else if (button == EmoteArrowRightH) {
        x = 404.0f;
    } else if (button == EmoteArrowLeftH) {
        x = 26.0f;
    } else if (button == EmoteArrowRightV) {
        y = 404.0f;
    } else if (button == EmoteArrowLeftV) {
        y = 26.0f;
    }
    return MakeRect(top + y * s, left + x * s, top + (y + 16.0f) * s, left + (x + 16.0f) * s);
}

DXRect EmoteMouseArea(int32_t orientation, float left, float top, float s)
{
    const bool vertical = orientation == EmoteVertical;
    return MakeRect(top, left, top + (vertical ? 512.0f : 28.0f) * s, left + (vertical ? 28.0f : 512.0f) * s);
}

bool EmoteButtonTexture(int32_t emote, YTextShort& texture)
{
    YTextShort name;
    // Five characters or fewer would leave an empty texture name.
    if (!GameData().GetAnimationName(EmoteAnimationBase + emote, name) || name.Length() <= 5)
        return false;
    texture = name.c_str() + 5;
    return true;
}
