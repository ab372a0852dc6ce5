// A window of the interface as the renderer and the pieces see it: its
// flags, its background and its drop-down lists. Header only, so the
// pieces' input logic builds without the window framework.
#pragma once

#include "core/text.h"
#include "ui/pieces/controls.h"
#include "ui/input/mouse_state.h"

#include <cstdint>
#include <vector>

struct IDirect3DVertexBuffer9;

class DXPanel {
public:
    // Gives the mouse to each drop-down in order and returns the first
    // non-zero result; a drop-down reporting a chosen row (2) closes the
    // window's other drop-downs.
    int32_t HandleDropDownInput(const MouseState& mouse)
    {
        for (DXDropDown* dropDown : dropDowns) {
            const int32_t result = dropDown->HandleInput(mouse);
            if (result == 0)
                continue;
            if (result == 2) {
                for (DXDropDown* other : dropDowns) {
                    if (other != dropDown)
                        other->open = 0;
                }
            }
            return result;
        }
        return 0;
    }

    int32_t id = 0;
    uint8_t visible = 0;
    uint8_t open = 0;
    uint8_t highlight = 0;
    int32_t boundId = 0;
    YTextShort title;
    uint8_t redraw = 0;
    int32_t backgroundTexture = -1;                     // into the interface's texture sets
    IDirect3DVertexBuffer9* backgroundBuffer = nullptr;  // not owned here
    std::vector<DXDropDown*> dropDowns;                  // not owned here
};
