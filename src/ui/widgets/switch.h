// The two-state switch of the interface: check boxes, tabs, the control
// bar's window toggles and radio groups. Its overlay state is its value: 0
// off, 1 off and hovered, 2 on, 3 on and hovered.
//
// Main thread only.
#pragma once

#include "ui/widgets/overlay.h"

#include <cstdint>

class YAction;

class DXSwitch : public DXOverlay {
public:
    static constexpr int32_t TextureCount = 4;  // off, off hovered, on, on hovered

    DXSwitch() = default;
    // Deletes both actions.
    ~DXSwitch() override;

    // Takes the actions over; stores the name (cut at 63), rectangles,
    // values and textures, clears keep-on-screen, makes the quad and shows
    // the switch.
    void InitSwitch(YAction* toggle, YAction* rightClick, const char* switchName, const DXRect& draw,
                    const DXRect& hit, const int32_t (&stateTextures)[TextureCount], DXRectBuilder* builder,
                    int32_t switchValue, int32_t switchValue2, bool passiveSwitch);
    // 0 outside (or disabled), 1 while a button is down, 2 otherwise (the
    // latch then opens). A press flips it once until a release.
    int32_t HandleInput(const MouseState& mouse);
    // As HandleInput without the right-click action and the flip: the
    // action decides.
    int32_t HandleInputRadio(const MouseState& mouse);
    bool IsOn() const { return state == 2 || state == 3; }
    // The hover text (sub text) at its placement, when enabled.
    void DrawTexts(DXFont* textFont);
    void DrawTexts(DXFont* textFont, TextSink& sink);

    // The toggle action's source points at value, value 2 follows it.
    int32_t value = -1;
    int32_t value2 = -1;
    uint8_t latched = 0;
    uint8_t passive = 0;
    int32_t textures[TextureCount] = {-1, -1, -1, -1};
    uint8_t radioMode = 0;
    uint8_t disabled = 0;
    YAction* toggleAction = nullptr;      // owned
    YAction* rightClickAction = nullptr;  // owned

private:
    int32_t Handle(const MouseState& mouse, bool radio);
};
