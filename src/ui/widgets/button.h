// The clickable piece of a window. One class serves plain buttons (three
// state textures: normal, focused, selected), text buttons (a main text)
// and icon slots (inventory, container, equipment, action-bar and crafting
// slots: an item's icon with its count, a copy of the item, and a part in
// dragging). A button runs commands it owns: the click action for the left
// button, the second action for the right one and the sound action at every
// press.
//
// Main thread: mouse handling and refreshes; the actions run inside
// HandleInput.
#pragma once

#include "data/records/item_record.h"
#include "ui/widgets/overlay.h"

#include <cstdint>

class YAction;

class DXButton : public DXOverlay {
public:
    static constexpr int32_t StateTextureCount = 3;
    static constexpr int32_t SlotNumberCount = 5;

    DXButton() = default;
    // Deletes the three actions.
    ~DXButton() override;

    // Stores the builder, name, rectangles, owner window, state textures and
    // the actions (taking them over), makes the quad and shows the button.
    bool InitButton(const char* buttonName, const DXRect& draw, const DXRect& hit, DXRectBuilder* builder,
                    const int32_t (&textures)[StateTextureCount], int32_t owner, YAction* click, YAction* second,
                    YAction* sound, bool pressRuns);

    // 0 nothing, 1 hovered, 2 left-pressed (or armed in drag mode), 3
    // right-pressed. A press counts only after the mouse hovered the button
    // in an earlier frame; the click runs at the release (every frame while
    // held with run on press); the sound at the press.
    int32_t HandleInput(const MouseState& mouse);
    // The mouse left it: an armed slot fires its drag; state 0.
    void LeaveHover();
    // The texture index drawn for the state (placed textures while filled).
    int32_t TextureForState() const;

    void SetSlot(const char* slotName, int32_t value, int32_t background);
    void Reset();
    void ClearIcon();
    void SetEmpty(const char* slotName, const char* textureName, const int32_t (&textures)[StateTextureCount],
                  int32_t owner, bool clearTexts);
    void SetItem(const ItemRecord& shown, const int32_t (&textures)[StateTextureCount], const char* textureName);
    // Places another slot's item here (crafting ingredients): its name,
    // count, colour and textures, its count shown in the middle.
    void SetItemFrom(const DXButton& source);
    void ClearItem();
    // "have / need": the placed quantity (at most need) over need.
    void SetHaveNeedText(int32_t need);
    void CopyIconFrom(const DXButton& source);
    void CopyIconWithText(const DXButton& source);
    void Assign(const DXButton& source);

    int32_t stateTextures[StateTextureCount] = {-1, -1, -1};
    int32_t placedTextures[StateTextureCount] = {-1, -1, -1};
    int32_t backgroundTexture = -1;
    int32_t frameTexture = -1;
    uint8_t runOnPress = 0;
    uint8_t dragMode = 0;
    int32_t armed = 0;
    // Holds something: its background is drawn and it takes the mouse even
    // while invisible.
    uint8_t inUse = 0;
    int32_t slotValues[2] = {0, 0};
    int32_t slotCode = 0;
    uint8_t disabled = 0;
    // Presses and releases ignored; hovering still works.
    uint8_t inputBlocked = 0;
    // The sub text shows only while hovered.
    uint8_t countOnHover = 0;
    uint8_t panelFlag = 1;
    int32_t ownerId = -1;
    int32_t slotNumbers[SlotNumberCount] = {-1, -1, -1, -1, -1};
    int32_t needCount = 0;
    float panelValue = 0.0f;
    uint32_t panelTime = 0;
    ItemRecord item;
    YAction* clickAction = nullptr;   // owned
    YAction* secondAction = nullptr;  // owned
    YAction* soundAction = nullptr;   // owned
    YTextShort placedName;
    int32_t placedItemId = 0;
    int32_t placedQuantity = 0;
    uint32_t placedColour = 0;
    uint8_t filled = 0;
};
