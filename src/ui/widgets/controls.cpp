/*
 * Handles input and ownership for two widgets: a switch cycling through four states and a button
 * with a list of choices. The switch keeps its step and its hover variant together in `state`. The
 * drop-down offers the mouse to its buttons first, and to its list only when they return 0 and the
 * list is open.
 */
#include "ui/widgets/controls.h"

#include "actions/action.h"
#include "render/font/font.h"

#include <algorithm>
#include <cstring>

DXSelector::~DXSelector()
{
    delete selectAction;
    delete updateAction;
    delete secondAction;
}

void DXSelector::InitSelector(YAction* select, YAction* update, const char* selectorName, const DXRect& drawn,
                              const DXRect& hit, const int32_t (&stateTextures)[TextureCount],
                              DXRectBuilder* builder, int32_t texture)
{
    selectAction = select;
    updateAction = update;
    secondAction = nullptr;
    name = selectorName;
    drawRect = drawn;
    hitRect = hit;
    std::copy(stateTextures, stateTextures + TextureCount, textures);
    renderer = builder;
    textureIndex = texture;
    pressed = 0;
    // The quad is built from renderer and drawRect, so both must be stored before this call.
    RebuildVertexBuffer();
    visible = 1;
}

int32_t DXSelector::HandleInput(const MouseState& mouse)
{
    if (disabled != 0)
        return 0;
    if (!hitRect.Contains(static_cast<float>(mouse.x), static_cast<float>(mouse.y))) {
        if (state >= 4)
            state -= 4;
        return 0;
    }
    if (state < 4) {
        if (updateAction != nullptr)
            updateAction->Run();
        state += 4;
    }
    const bool pressedNow = mouse.left == 2 || mouse.right == 2;
    if (pressedNow) {
        // Hovering has already lifted state to 4..7, so state 7 becomes 8 and wraps to 4, the
        // hover variant of state 0. The select action runs after the step and finds the new state.
        state += 1;
        if (state == 8)
            state = 4;
        if (selectAction != nullptr)
            selectAction->Run();
    }
    return mouse.left >= 2 || mouse.right >= 2 ? 6 : 0;
}

DXDropDown::DXDropDown() = default;

DXDropDown::~DXDropDown() { Release(); }

int32_t DXDropDown::HandleInput(const MouseState& mouse)
{
    if (visible == 0)
        return 0;
    if (mainButton != nullptr) {
        if (const int32_t result = mainButton->HandleInput(mouse))
            return result;
    }
    for (DXButton* button : {secondButton, thirdButton}) {
        if (button == nullptr || button->visible == 0)
            continue;
        if (const int32_t result = button->HandleInput(mouse))
            return result;
    }
    if (open == 0)
        return 0;
    const int32_t result = items.HandleInput(mouse);
    if (result == 2) {
        char chosen[YTextLong::Capacity];
        // Keeps the header text a valid empty string should the list write nothing.
        chosen[0] = '\0';
        selectedIndex = items.GetSelectedText(chosen, 0);
        header.SetRowText(chosen, 0);
        open = 0;
    }
    return result;
}

void DXDropDown::Release()
{
    // Each pointer is cleared after its delete, so the destructor can run this again after an
    // explicit Release.
    for (DXOverlay*& overlay : frame) {
        delete overlay;
        overlay = nullptr;
    }
    for (DXButton** button : {&mainButton, &secondButton, &thirdButton}) {
        delete *button;
        *button = nullptr;
    }
}
