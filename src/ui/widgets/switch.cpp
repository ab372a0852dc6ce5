/*
 * Keeps an on/off value in the overlay state and turns mouse presses over the hit rectangle into a
 * flip and a run of the toggle action. Both public input calls end in Handle and differ only in
 * the radio flag. A latch holds between calls, so one long press acts once.
 */
#include "ui/widgets/switch.h"

#include "actions/action.h"
#include "render/font/font.h"
#include "ui/text/text_sink.h"

#include <algorithm>

DXSwitch::~DXSwitch()
{
    // The header only declares YAction, so the full type must be included here for its destructor
    // to run. The two pointers must be different objects.
    delete toggleAction;
    delete rightClickAction;
}

void DXSwitch::InitSwitch(YAction* toggle, YAction* rightClick, const char* switchName, const DXRect& draw,
                          const DXRect& hit, const int32_t (&stateTextures)[TextureCount], DXRectBuilder* builder,
                          int32_t switchValue, int32_t switchValue2, bool passiveSwitch)
{
    toggleAction = toggle;
    rightClickAction = rightClick;
    name = switchName;
    drawRect = draw;
    hitRect = hit;
    renderer = builder;
    value = switchValue;
    value2 = switchValue2;
    passive = passiveSwitch ? 1 : 0;
    std::copy(stateTextures, stateTextures + TextureCount, textures);
    keepOnScreen = 0;
    RebuildVertexBuffer();
    visible = 1;
}

int32_t DXSwitch::HandleInput(const MouseState& mouse) { return Handle(mouse, radioMode != 0); }

int32_t DXSwitch::HandleInputRadio(const MouseState& mouse) { return Handle(mouse, true); }

int32_t DXSwitch::Handle(const MouseState& mouse, bool radio)
{
    if (disabled != 0)
        return 0;
    if (!hitRect.Contains(static_cast<float>(mouse.x), static_cast<float>(mouse.y))) {
        // Leaving takes the hover off and keeps on or off: 3 becomes 2, 1 becomes 0.
        if (state == 3)
            state = 2;
        else if (state == 1)
            state = 0;
        return 0;
    }
    // Returns before the latch, so with this action set a right press does not flip the switch.
    if (!radio && rightClickAction != nullptr && mouse.right == MousePressed) {
        rightClickAction->Run();
        return state;
    }
    const bool pressed = mouse.left == MousePressed || mouse.right == MousePressed;
    if (!pressed) {
        if (state == 2)
            state = 3;
        else if (state == 0)
            state = 1;
    } else if (latched == 0) {
        // The flip comes before the action, so the action already sees the new value through IsOn.
        // Radio leaves the state to the action.
        if (!radio) {
            if (state == 3)
                state = 1;
            else if (state == 1)
                state = 3;
        }
        latched = 1;
        if (toggleAction != nullptr) {
            toggleAction->Run();
            toggleAction->RunWithSource(&value);
        }
    }
    if (mouse.left != MouseReleased && mouse.right != MouseReleased)
        return 1;
    // Opens when either button reads MouseReleased over the switch; until then further presses do
    // nothing.
    latched = 0;
    return 2;
}

void DXSwitch::DrawTexts(DXFont* textFont)
{
    if (textFont == nullptr)
        return;
    FontTextSink sink(*textFont);
    DrawTexts(textFont, sink);
}

void DXSwitch::DrawTexts(DXFont* textFont, TextSink& sink)
{
    if (textFont == nullptr || subText.enabled == 0)
        return;
    // An out-of-range placement is drawn as the middle one, and the stored value is put back
    // afterwards.
    const int32_t placement = subTextPlacement;
    if (placement < SubTextTop || placement > SubTextBelow)
        subTextPlacement = SubTextMiddle;
    PlaceText(textFont, false, sink);
    subTextPlacement = placement;
}
