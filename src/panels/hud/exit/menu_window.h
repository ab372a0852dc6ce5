// The exit (3) and help (11) windows share their shape: 256 x 256 reference
// pixels, horizontally centred with the bottom edge at the screen's
// vertical centre, no close button, built closed, and a column of
// "button_128" buttons in the upper part, each with its caption and the
// "button_thump" click sound.
#pragma once

#include <cstdint>

class YAction;
class YorvuEngine;

struct MenuButton {
    const char* caption;
    YAction* click;  // owned by the button once added; deleted when not
};

// Adds the window and its buttons in order; false when the window or a
// button cannot be added (the commands not yet given to a button are
// deleted).
bool AddMenuWindow(YorvuEngine& engine, const char* caption, const char* background, int32_t id,
                   int32_t linkedSwitchKey, MenuButton* buttons, int32_t count);
