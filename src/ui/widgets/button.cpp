/*
 * Runs a button's mouse handling and fills it with pictures, texts and an item. HandleInput moves
 * the state from normal through hovered to pressed and runs the commands, and TextureForState
 * picks the picture for that state. A button holds two sets of contents: its own item and
 * textures, and a placed set copied from another button, which takes over the picture while filled
 * is set. The button owns its commands, so copying between buttons transfers settings and never
 * the pointers.
 */
#include "ui/widgets/button.h"

#include "actions/action.h"

#include <algorithm>
#include <utility>

namespace {

void CopyTextures(int32_t (&to)[DXButton::StateTextureCount], const int32_t (&from)[DXButton::StateTextureCount])
{
    std::copy(from, from + DXButton::StateTextureCount, to);
}

void EmptyText(DXLabel& label)
{
    label.text = "";
    label.enabled = 0;
}

// A new plain command for a slot that lacks one, then the source's
// settings (not its kind).
void CopyActionSettings(YAction*& to, const YAction* from)
{
    // Without a source command the target keeps the one it has.
    if (from == nullptr)
        return;
    if (to == nullptr)
        to = new YAction();
    to->owner = from->owner;
    to->parameter = from->parameter;
    to->commandNumber = from->commandNumber;
    to->trigger = from->trigger;
    to->argument2 = from->argument2;
    to->argument3 = from->argument3;
}

} // namespace

// All three commands are deleted here, so none may be shared with another button or sit in two
// slots.
DXButton::~DXButton()
{
    delete clickAction;
    delete secondAction;
    delete soundAction;
}

bool DXButton::InitButton(const char* buttonName, const DXRect& draw, const DXRect& hit, DXRectBuilder* builder,
                          const int32_t (&textures)[StateTextureCount], int32_t owner, YAction* click,
                          YAction* second, YAction* sound, bool pressRuns)
{
    renderer = builder;
    name = buttonName;
    drawRect = draw;
    hitRect = hit;
    ownerId = owner;
    CopyTextures(stateTextures, textures);
    // Ownership passes to the button. The comparison matters when the same command is passed
    // again, since deleting the old one would destroy the one being set.
    if (click != clickAction)
        delete std::exchange(clickAction, click);
    if (second != secondAction)
        delete std::exchange(secondAction, second);
    if (sound != soundAction)
        delete std::exchange(soundAction, sound);
    runOnPress = pressRuns ? 1 : 0;
    textureIndex = -1;
    RebuildVertexBuffer();
    visible = 1;
    return true;
}

void DXButton::LeaveHover()
{
    // Only a press in drag mode arms the button, so moving off it then runs the click command with
    // this button as the source.
    if (visible != 0 && armed != 0) {
        if (clickAction != nullptr)
            clickAction->RunWithSource(this);
        armed = 0;
    }
    state = OverlayNormal;
}

int32_t DXButton::HandleInput(const MouseState& mouse)
{
    // An invisible button still reacts while its slot is in use.
    if (disabled != 0 || (visible == 0 && inUse == 0))
        return 0;
    if (!hitRect.Contains(static_cast<float>(mouse.x), static_cast<float>(mouse.y))) {
        LeaveHover();
        return 0;
    }
    // A blocked button can show the hover state but runs no command and returns 0.
    if (inputBlocked != 0) {
        if (mouse.left != MouseReleased)
            state = OverlayHovered;
        return 0;
    }

    if (mouse.left == MousePressed || mouse.left == MouseHeld) {
        // The button must have been hovered before the press; a mouse that arrives with its button
        // already down changes nothing.
        if (state != OverlayNormal) {
            // The sound belongs to the press itself and does not repeat on held frames.
            if (mouse.left == MousePressed && soundAction != nullptr)
                soundAction->Run();
            state = OverlayPressed;
            if (clickAction != nullptr) {
                if (dragMode != 0) {
                    if (visible != 0 && mouse.left == MousePressed)
                        armed = armed != 0 ? 0 : 1;
                    return 2;
                }
                // Held frames come through here too, so the command repeats for as long as the
                // button is down.
                if (runOnPress != 0)
                    clickAction->Run();
            }
        }
    } else if (mouse.right == MousePressed || mouse.right == MouseHeld) {
        if (state != OverlayNormal) {
            if (mouse.right == MousePressed && soundAction != nullptr)
                soundAction->Run();
            state = 3;
        }
    } else if (mouse.left == MouseUp) {
        // Hovering begins only with the left button up, which is what lets a later press count.
        state = OverlayHovered;
    }

    if (mouse.left == MouseReleased) {
        if (state != OverlayNormal) {
            // An ordinary click takes effect on release over a visible button; drag mode goes to
            // the branch below instead.
            if (clickAction != nullptr && dragMode == 0 && visible != 0) {
                clickAction->Run();
                clickAction->RunWithSource(this);
            } else if (dragMode != 0 && armed != 0) {
                // Disarmed before the command runs, so the command finds the button already
                // disarmed.
                armed = 0;
                if (clickAction != nullptr)
                    clickAction->RunWithSource(this);
            }
            state = OverlayNormal;
        }
        return 0;
    }
    // The right button mirrors the click with the second command; without one, only the state
    // resets.
    if (mouse.right == MouseReleased && state != OverlayNormal) {
        if (secondAction != nullptr && visible != 0) {
            secondAction->Run();
            secondAction->RunWithSource(this);
        }
        state = OverlayNormal;
        return 0;
    }
    return state;
}

int32_t DXButton::TextureForState() const
{
    // A right press sets state 3, which has no picture of its own and is clamped to the one at
    // index 2.
    const int32_t index = std::clamp(state, 0, 2);
    return filled != 0 ? placedTextures[index] : stateTextures[index];
}

void DXButton::SetSlot(const char* slotName, int32_t value, int32_t background)
{
    name = slotName;
    slotValues[0] = value;
    slotValues[1] = 0;
    backgroundTexture = background;
    // From here on HandleInput accepts the mouse even while the button is invisible.
    inUse = 1;
}

void DXButton::Reset()
{
    // Placed contents go first, then the button's own, then the slot data. Commands and rectangles
    // stay, so the slot can be filled again without InitButton.
    ClearItem();
    ClearIcon();
    name = "";
    slotValues[0] = slotValues[1] = 0;
    backgroundTexture = 0;
    inUse = 0;
    item.Clear();
    EmptyText(subText);
}

void DXButton::ClearIcon()
{
    item.Clear();
    panelValue = 0.0f;
    // A texture of -1 means no picture, which CopyIconFrom tests for.
    stateTextures[0] = stateTextures[1] = stateTextures[2] = -1;
    EmptyText(subText);
    state = OverlayNormal;
    visible = 0;
}

void DXButton::SetEmpty(const char* slotName, const char* textureName,
                        const int32_t (&textures)[StateTextureCount], int32_t owner, bool clearTexts)
{
    name = slotName;
    secondName = textureName;
    item.Clear();
    // The owner is set after clearing the item, so that the clearing cannot undo it.
    item.SetOwnerId(owner);
    panelValue = 0.0f;
    CopyTextures(stateTextures, textures);
    if (clearTexts) {
        EmptyText(mainText);
        EmptyText(subText);
    }
    tint[0] = tint[1] = tint[2] = 1.0f;
}

void DXButton::SetItem(const ItemRecord& shown, const int32_t (&textures)[StateTextureCount],
                       const char* textureName)
{
    item = shown;
    name = shown.name;
    secondName = textureName;
    panelValue = 0.0f;
    panelTime = 0;
    CopyTextures(stateTextures, textures);
    EmptyText(mainText);
    EmptyText(subText);
    // Both texts were just emptied, so an item with quantity 0 shows no count left over from the
    // previous one; a quantity of 25 shows "25".
    if (shown.GetQuantity() != 0) {
        YTextShort count;
        count.AppendInt(shown.GetQuantity());
        subText.text = count.c_str();
        subText.enabled = 1;
    }
}

// Fills only the placed set, leaving this button's own name, item and state textures intact
// beneath it. The source's sub text, which carries its count, becomes the third text here.
void DXButton::SetItemFrom(const DXButton& source)
{
    placedName = source.name;
    filled = 1;
    visible = source.visible;
    placedItemId = source.item.itemId;
    placedQuantity = source.item.GetQuantity();
    placedColour = source.item.colour;
    textureIndex = source.textureIndex;
    CopyTextures(placedTextures, source.stateTextures);
    dragMode = source.dragMode;
    thirdText.Assign(source.subText);
    thirdText.enabled = 1;
}

void DXButton::ClearItem()
{
    visible = 0;
    // With filled cleared, TextureForState falls back to the button's own textures.
    filled = 0;
    placedName = "";
    placedItemId = 0;
    placedQuantity = 0;
    placedColour = 0;
    placedTextures[0] = placedTextures[1] = placedTextures[2] = -1;
    dragMode = 0;
    EmptyText(thirdText);
}

void DXButton::SetHaveNeedText(int32_t need)
{
    needCount = need;
    YTextShort counts;
    // The amount held is capped at the need: 12 of 10 shows "10 / 10", and 3 of 10 shows "3 / 10".
    // It reads placedQuantity, so call this after SetItemFrom and again when the item changes.
    counts.AppendInt(std::min(placedQuantity, need));
    counts.Append(" / ");
    counts.AppendInt(need);
    subText.text = counts.c_str();
    subText.enabled = 1;
    subText.centred = 1;
}

void DXButton::CopyIconFrom(const DXButton& source)
{
    textureIndex = source.textureIndex;
    // A source without a picture of its own lends its placed textures instead.
    CopyTextures(stateTextures, source.stateTextures[0] == -1 ? source.placedTextures : source.stateTextures);
    item = source.item;
    name = source.name;
}

void DXButton::CopyIconWithText(const DXButton& source)
{
    CopyIconFrom(source);
    // Only the words and their on-off flag are taken; other label settings, such as centring, stay
    // as they are here.
    subText.text = source.subText.text;
    subText.enabled = source.subText.enabled;
}

// Copies looks, item and command settings, but not the rectangles, renderer, placed set or sound
// command, so the button keeps its own place on screen.
void DXButton::Assign(const DXButton& source)
{
    // std::copy must not write onto the range it reads from, which copying a button to itself
    // would do.
    if (&source == this)
        return;
    name = source.name;
    secondName = source.secondName;
    visible = source.visible;
    keepOnScreen = source.keepOnScreen;
    runOnPress = source.runOnPress;
    tileSize = source.tileSize;
    item = source.item;
    needCount = source.needCount;
    std::copy(source.slotNumbers, source.slotNumbers + SlotNumberCount, slotNumbers);
    textureIndex = source.textureIndex;
    CopyTextures(stateTextures, source.stateTextures);
    state = source.state;
    dragMode = source.dragMode;
    mainText.Assign(source.mainText);
    subText.Assign(source.subText);
    // Copying the pointers instead would make both buttons delete the same command.
    CopyActionSettings(clickAction, source.clickAction);
    CopyActionSettings(secondAction, source.secondAction);
}
