/*
 * Turns mouse states into selector steps, text selections and drop-down choices. Each handler
 * returns a number, 0 meaning the mouse did nothing there, and callers act on it: a row reports 2
 * when it is pressed, the list records that row as selected, and the drop-down copies its text to
 * the header and closes. Text rows keep their selection state between calls, so a drag is followed
 * over many of them.
 */
#include "ui/pieces/controls.h"

#include "actions/action.h"
#include "render/font/font.h"

#include <algorithm>
#include <cstring>

// The texture indices are copied, so the caller's array may be temporary. The current state and
// the disabled flag are left as they are.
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
    RebuildVertexBuffer();
    visible = 1;
}

int32_t DXSelector::HandleInput(const MouseState& mouse)
{
    if (disabled != 0)
        return 0;
    if (!hitRect.Contains(static_cast<float>(mouse.x), static_cast<float>(mouse.y))) {
        // Leaving drops the hover variant but keeps the setting: state 6 goes back to 2.
        if (state >= 4)
            state -= 4;
        return 0;
    }
    // Below 4 means the mouse has just arrived, so the update action runs once per entry and not
    // on every call.
    if (state < 4) {
        if (updateAction != nullptr)
            updateAction->Run();
        state += 4;
    }
    const bool pressedNow = mouse.left == 2 || mouse.right == 2;
    if (pressedNow) {
        // Stepping stays within the hover states 4 to 7: 5 becomes 6, and 7 wraps to 4. The select
        // action runs afterwards and so finds the new state.
        state += 1;
        if (state == 8)
            state = 4;
        if (selectAction != nullptr)
            selectAction->Run();
    }
    return mouse.left >= 2 || mouse.right >= 2 ? 6 : 0;
}

int32_t TextListEntry::CharacterAt(const MouseState& mouse, const DXRect& area) const
{
    if (font == nullptr)
        return 0;
    const bool centre = centred != 0;
    const float originX = centre ? (area.left + area.right) * 0.5f : area.left;
    return font->GetCharAtPoint(text.c_str(), static_cast<float>(mouse.x), static_cast<float>(mouse.y), originX,
                                area.top, false, centre);
}

void TextListEntry::SelectTo(int32_t position)
{
    // The anchor stays put while the cursor moves, so dragging backwards works: anchor 7 and
    // cursor 3 select 3 to 7.
    cursor = position;
    selectionStart = std::min(anchor, cursor);
    selectionEnd = std::max(anchor, cursor);
}

int32_t TextListEntry::HandleMouse(const MouseState& mouse)
{
    const uint8_t selectingPress = singlePress != 0 ? 2 : 3;
    const bool selectPressed = mouse.left == selectingPress;
    DXRect area = rect;
    // Moves the area so that its middle lies on the rectangle's left edge: 100 to 300 becomes 0 to
    // 200, centred on 100.
    if (centred != 0 && noCentreAdjust == 0) {
        const float half = (area.right - area.left) * 0.5f;
        area.left -= half;
        area.right -= half;
    }
    const bool inside = area.Contains(static_cast<float>(mouse.x), static_cast<float>(mouse.y));
    if (!inside) {
        // A selection in progress follows the mouse outside the row and ends only when the left
        // button reads 0.
        if (selectState == 2) {
            SelectTo(CharacterAt(mouse, area));
            if (mouse.left == 0)
                selectState = 0;
        } else {
            anchor = 0;
            selectState = 0;
        }
        return selectState;
    }
    // The press that focuses a row returns 2 without changing selectState, so the list counts the
    // row as chosen although no text is selected.
    if (focused == 0 && singlePress == 0) {
        if (mouse.left == 2) {
            focused = 1;
            return 2;
        }
        return selectState;
    }
    if (selectPressed) {
        const int32_t at = CharacterAt(mouse, area);
        // Only the first press sets the anchor; later calls extend from it.
        if (selectState != 2) {
            anchor = at;
            selectionStart = at;
            selectionEnd = at;
        }
        selectState = 2;
        SelectTo(at);
        return 2;
    }
    if (selectState == 2)
        SelectTo(CharacterAt(mouse, area));
    selectState = 1;
    return 1;
}

int32_t DXTextList::HandleInput(const MouseState& mouse)
{
    YScopedLock hold(lock);
    int32_t result = 0;
    for (size_t row = 0; row < rows.size(); ++row) {
        const int32_t rowResult = rows[row].HandleMouse(mouse);
        // The first row to report 2 wins, but the later rows still get the mouse so that they can
        // update their own state.
        if (rowResult == 2 && result != 2) {
            selectedRow = static_cast<int32_t>(row);
            result = 2;
        }
        result = std::max(result, rowResult);
    }
    return result;
}

void DXTextList::GetSelectedText(char* buffer, int32_t) const
{
    buffer[0] = '\0';
    if (selectedRow < 0 || selectedRow >= static_cast<int32_t>(rows.size()))
        return;
    // Copies the full capacity whatever the text's length, so the buffer must hold at least
    // YTextLong::Capacity bytes.
    std::memcpy(buffer, rows[static_cast<size_t>(selectedRow)].text.c_str(), YTextLong::Capacity);
}

int32_t DXTextList::GetSelectedListIndex() const { return selectedRow < 0 ? -1 : topIndex + selectedRow; }

void DXTextList::SetRowText(const char* value, int32_t row)
{
    if (row < 0)
        return;
    if (static_cast<size_t>(row) >= rows.size())
        rows.resize(static_cast<size_t>(row) + 1);
    rows[static_cast<size_t>(row)].text = value;
}

DXDropDown::DXDropDown() = default;

DXDropDown::~DXDropDown() { Release(); }

int32_t DXDropDown::HandleInput(const MouseState& mouse)
{
    if (visible == 0)
        return 0;
    // The buttons come before the open list, and the first one to return non-zero keeps the mouse
    // from everything after it.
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
        items.GetSelectedText(chosen, 0);
        selectedIndex = items.GetSelectedListIndex();
        header.SetRowText(chosen, 0);
        open = 0;
    }
    return result;
}

void DXDropDown::Release()
{
    // Each pointer is nulled after its delete, so the destructor can call this again after an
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
