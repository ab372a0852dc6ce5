// Where the level-up and stat-up windows stand and how their pieces are
// added: 330 x 420 reference pixels over a 512 x 512 background, centred
// horizontally, 100 from the top, in front of every other window.
#pragma once

#include "ui/widgets/dx_rect.h"

#include <cstdint>

class DXInterface;
class DXPanel;
class YAction;
class YorvuEngine;

struct AdvancementWindow {
    int32_t index = -1;  // in the interface's window list; -1 when not added
    float left = 0.0f;
    float top = 0.0f;
    float scale = 1.0f;

    // A rectangle at reference (x, y) from the corner, w x h.
    DXRect At(float x, float y, float w, float h) const;
};

// Adds the hidden window; index -1 when it cannot be added.
AdvancementWindow AddAdvancementWindow(YorvuEngine& engine, DXInterface& ui, const char* caption,
                                       const char* background, int32_t id);
// A text button that plays the interface sound at its press; false when it
// cannot be added.
bool AddAdvancementTextButton(YorvuEngine& engine, DXInterface& ui, const AdvancementWindow& window, YAction* click,
                              const char* sound, const char* caption, const DXRect& rect);
// Label text of a float with two decimals.
void SetLabelFloat(DXPanel& window, int32_t label, float value);
void SetLabelText(DXPanel& window, int32_t label, const char* text);
void SetLabelInt(DXPanel& window, int32_t label, int32_t value);
