// The one interface object that owns every window.
#pragma once

#include "ui/input/mouse_state.h"

#include <cstdint>
#include <vector>

class DXPanel;
class DXTexturePack;

class DXInterface {
public:
    // -1 takes the keyboard focus from every text input.
    void FocusTextInput(int32_t id, bool clear);
    // Negative when the interface did not take the input.
    int32_t HandleInput(const MouseState& mouse, bool withMouse, int32_t width, int32_t height);
    DXPanel* FindPanel(int32_t id);
    // Opens the window with that id; false when it is not built.
    bool OpenPanel(int32_t id);
    // The full-screen background behind the windows: 0 the main one, 2
    // loading, 3 teleport, 4 death; -1 none.
    void ShowBackground(int32_t index) { background = index; }

    int32_t background = 0;

    // The windows in drawing order, and the texture sets their and their
    // pieces' texture indexes name (not owned here).
    std::vector<DXPanel*> panels;
    std::vector<DXTexturePack*> textureSets;

    bool mouseCapture = false;
    void* hoveredPiece = nullptr;
    void* pressedPiece = nullptr;
};
