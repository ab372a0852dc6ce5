/*
 * Builds, moves and closes one window and routes the mouse to what it holds. Init lays down the
 * rectangles and the background, the piece lists are filled, and HandleInput then offers the mouse
 * to a running drag, the auto-hide flags, the pieces, the text inputs, the lists and last the drag
 * strip. dragState carries a drag from one call to the next. Moves go through MoveAll, which
 * shifts rectangles and pieces together. Close hides the window but keeps its pieces for
 * reopening, while Clear deletes them.
 */
#include "ui/windows/panel.h"

#include "ui/interface_graphics.h"
#include "ui/widgets/button.h"
#include "ui/widgets/scroll_bar.h"
#include "ui/widgets/slider_fixed.h"
#include "ui/widgets/switch.h"
#include "ui/text/text_input.h"
#include "world/world.h"

#include <cmath>

namespace {

// The vector is emptied after the deletes so that no dangling pointers stay behind and a second
// call finds nothing to delete.
template <typename T>
void DeleteAll(std::vector<T*>& pieces)
{
    for (T* piece : pieces)
        delete piece;
    pieces.clear();
}

// The fraction is dropped toward zero before the test: 7.9 counts as 7 and is odd, -0.5 counts as
// 0 and is even.
bool IsOdd(float coordinate) { return (static_cast<int32_t>(coordinate) & 1) != 0; }

} // namespace

bool DXPanelAction_Close::Run()
{
    if (window == nullptr)
        return true;
    // Close leaves boundKey in place, which is why the key can still be matched against parent
    // keys further down.
    window->Close();
    for (DXTextInput* input : window->textInputs)
        input->focused = 0;
    if (window->linkedSwitch != nullptr)
        window->linkedSwitch->state = 0;
    // parentKey is 0 by default, so a zero bound key would match unrelated windows and close them.
    if (window->owners != nullptr && window->boundKey != 0) {
        for (DXPanel* other : *window->owners) {
            // This calls Close and not the other window's close command, so windows parented to
            // that one are not followed from here.
            if (other != nullptr && other->parentKey == window->boundKey)
                other->Close();
        }
    }
    return true;
}

DXPanel::DXPanel(std::vector<DXPanel*>* ownerList) : owners(ownerList) { boundBounds.Reset(); }

DXPanel::~DXPanel()
{
    // Clear leaves the two actions alone, so a window can be emptied and refilled without losing
    // them; they are deleted here.
    Clear();
    delete openAction;
    delete closeAction;
}

void DXPanel::Clear()
{
    boundKey = 0;
    for (int32_t& word : builderWords)
        word = 0;
    delete background;
    background = nullptr;
    linkedChild = nullptr;
    DeleteAll(images);
    DeleteAll(frameImages);
    DeleteAll(buttons);
    // closeButton points into the list just deleted, so it has to be reset along with it.
    closeButton = nullptr;
    DeleteAll(switches);
    DeleteAll(selectors);
    DeleteAll(iconSlots);
    DeleteAll(textInputs);
    DeleteAll(textLists);
    DeleteAll(labels);
    DeleteAll(scrollBars);
    DeleteAll(sliders);
}

// The panel takes ownership of openSound. It must not be the action the panel already holds,
// because that one is deleted before the new pointer is stored.
void DXPanel::Init(const char* caption, const char* folder, const char* extension,
                   std::vector<DXTexturePack*>* textureList, int32_t textureIndex, const DXRect& draw,
                   const DXRect& window, const DXRect& drag, DXRectBuilder* graphics, int32_t windowId,
                   bool closeButtonOn, float scale, DXSwitch* switchLink, YAction* openSound, bool hideAfterClick,
                   bool keepOnScreen, DXInterfaceGraphics* textureFinder)
{
    renderer = graphics;
    linkedSwitch = switchLink;
    name = caption;
    drawRect = draw;
    windowRect = window;
    dragRect = drag;
    id = windowId;
    autoHide = hideAfterClick ? 1 : 0;
    dragState = 0;
    // A freshly initialised window counts as open; a caller that wants it hidden has to clear the
    // flag afterwards.
    open = 1;
    delete openAction;
    openAction = openSound;
    delete background;
    background = new DXOverlay();
    const YTextShort backgroundName = name + "_br";
    background->name = backgroundName;
    background->drawRect = draw;
    background->hitRect = window;
    background->Init(backgroundName.c_str(), draw, window, graphics, textureIndex, keepOnScreen, 0);
    title.centred = 1;
    // This comes after the assignments above because the button is placed by windowRect and
    // created with the stored renderer and id.
    if (closeButtonOn)
        AddCloseButton(folder, extension, textureList, scale, textureFinder);
}

void DXPanel::AddCloseButton(const char* folder, const char* extension, std::vector<DXTexturePack*>* textureList,
                             float scale, DXInterfaceGraphics* textureFinder)
{
    const float size = 32.0f * scale;
    // The button is a square in the top right corner. With scale 1.5 the size is 48, so a window
    // with top 20 and right 500 gets a button from 452 to 500 across and from 20 to 68 down.
    const DXRect rect = MakeRect(windowRect.top, windowRect.right - size, windowRect.top + size, windowRect.right);
    // The indices stay at -1 when there is no texture finder or no texture list.
    int32_t textures[DXButton::StateTextureCount] = {-1, -1, -1};
    if (textureFinder != nullptr && textureList != nullptr) {
        const char* suffixes[DXButton::StateTextureCount] = {"", "_f", "_s"};
        for (int32_t i = 0; i < DXButton::StateTextureCount; ++i) {
            const YTextShort textureName = YTextShort("button_close") + suffixes[i];
            textures[i] = textureFinder->FindTexture(*textureList, textureName.c_str(), folder, extension, true);
        }
    }
    DXButton* button = new DXButton();
    button->InitButton("Close", rect, rect, renderer, textures, id, new DXPanelAction_Close(this), nullptr, nullptr,
                       false);
    // The list owns the button; closeButton is a second pointer to it and must not be deleted
    // separately.
    buttons.push_back(button);
    closeButton = button;
}

// Relies on the renderer and name stored by Init, and does nothing while there is no renderer. The
// three rectangles are replaced but the pieces stay where they are, unlike in Move.
void DXPanel::SetBackground(int32_t textureIndex, const DXRect& draw, const DXRect& window, const DXRect& drag)
{
    if (renderer == nullptr)
        return;
    delete background;
    drawRect = draw;
    windowRect = window;
    dragRect = drag;
    background = new DXOverlay();
    const YTextShort backgroundName = name + "_br";
    background->Init(backgroundName.c_str(), draw, window, renderer, textureIndex, true, 0);
}

void DXPanel::SetTitle(const DXRect& rect, const char* text)
{
    title.rect = rect;
    title.text = text;
    hasTitle = 1;
}

void DXPanel::AddLabelPiece(DXFont* font, const char* text, float x, float y, float width, float height,
                            float anchor, bool centred, uint32_t colour, int32_t format)
{
    DXLabel* label = new DXLabel();
    label->Set(x, y, width, height, anchor, font, centred, colour, format);
    label->text = text;
    labels.push_back(label);
}

// There is no early exit for a window that is already closed: its actions would run again. Callers
// that don't want that test open first, as CloseWindowsOutOfReach does.
void DXPanel::Close()
{
    // Cleared before the actions run, so they find the window already closed.
    open = 0;
    // The open action runs on closing too; closeAction runs on closing alone.
    if (openAction != nullptr)
        openAction->Run();
    if (closeAction != nullptr)
        closeAction->Run();
    if (linkedChild != nullptr) {
        // The child is hidden by its flag, so its own actions don't run, and the link is dropped
        // and has to be set again before the next opening.
        linkedChild->open = 0;
        linkedChild->autoHideArmed = 0;
        linkedChild = nullptr;
    }
    boundPosition = YPosition();
    boundBounds.Reset();
    boundReach = 0.0f;
}

// A reach of 0 or less keeps the binding but exempts the window from CloseWindowsOutOfReach.
void DXPanel::BindObject(int32_t key, int32_t kind, int32_t alternativeKey, int32_t alternativeKind,
                         const YPosition& position, const YBoundingVolume& bounds, float reach)
{
    boundKey = key;
    boundKind = kind;
    boundAlternativeKey = alternativeKey;
    boundAlternativeKind = alternativeKind;
    boundPosition = position;
    boundBounds = bounds;
    boundReach = reach;
}

bool DXPanel::BoundObjectInReach(YorvuWorld& world) const
{
    // Key and kind switch together. With key 500 of kind 2 and alternative key 0 the world is
    // asked about 500 and 2; with alternative 900 of kind 4 it is asked about 900 and 4. The
    // position and reach are the same in both cases.
    const bool alternative = boundAlternativeKey != 0;
    const int32_t key = alternative ? boundAlternativeKey : boundKey;
    const int32_t kind = alternative ? boundAlternativeKind : boundKind;
    return world.IsPlayerNearEntity(static_cast<uint32_t>(key), kind, boundPosition, boundReach);
}

DXSwitch* DXPanel::FindSwitch(int32_t value) const
{
    for (DXSwitch* piece : switches) {
        if (piece->value == value)
            return piece;
    }
    return nullptr;
}

DXButton* DXPanel::FindHoveredIconSlot() const
{
    for (DXButton* slot : iconSlots) {
        if (slot->visible != 0 && slot->state == 1)
            return slot;
    }
    return nullptr;
}

// Passing null takes the focus from all of the window's inputs, since none of them is skipped.
void DXPanel::UnfocusOtherInputs(DXTextInput* input)
{
    for (DXTextInput* other : textInputs) {
        if (other == input)
            continue;
        other->focused = 0;
        // The selection collapses onto the cursor: a selection from 2 to 6 with the cursor at 6
        // becomes 6 to 6.
        other->selectionStart = other->selectionEnd = other->cursor;
    }
}

void DXPanel::ResetLists()
{
    for (DXTextList* list : textLists) {
        if (list->keepSelection == 0)
            list->ClearMarks();
    }
}

// HandleInput calls this when the pointer is outside the window or the mouse was already consumed.
// It removes hover states but keeps switches and selectors on their chosen value.
void DXPanel::DropHover()
{
    for (DXOverlay* image : images)
        image->state = 0;
    for (DXButton* button : buttons)
        button->state = 0;
    for (DXButton* slot : iconSlots) {
        // An armed slot still runs its click action when the pointer has left the window. The
        // action must not add or remove this window's icon slots, because the loop is still
        // walking that list.
        if (slot->visible != 0 && slot->armed != 0) {
            if (slot->clickAction != nullptr)
                slot->clickAction->RunWithSource(slot);
            slot->armed = 0;
        }
    }
    // A separate loop, so the actions above run while the slots still have their states and
    // FindHoveredIconSlot can still find one.
    for (DXButton* slot : iconSlots)
        slot->state = 0;
    for (DXSwitch* piece : switches) {
        // 0 and 2 are off and on, 1 and 3 the same with the pointer over them, so leaving takes 3
        // back to 2 and not to 0.
        if (piece->state == 1)
            piece->state = 0;
        else if (piece->state == 3)
            piece->state = 2;
    }
    for (DXSelector* piece : selectors) {
        // States 4 to 7 are the hovered forms of 0 to 3; 6, for example, goes back to 2.
        if (piece->state >= 4 && piece->state <= 7)
            piece->state -= 4;
    }
    for (DXSliderFixed* slider : sliders) {
        if (slider->visible != 0)
            slider->state = 0;
    }
    for (DXScrollBar* bar : scrollBars)
        bar->state = 0;
}

int32_t DXPanel::HandleInput(const MouseState& mouse, bool consumed, int32_t screenWidth, int32_t screenHeight)
{
    if (open == 0)
        return -1;
    hovered = 0;
    const float x = static_cast<float>(mouse.x);
    const float y = static_cast<float>(mouse.y);
    // A running drag is handled before the hit test and before consumed is looked at, so it goes
    // on when the pointer outruns the window.
    if (dragState == 2) {
        Move(static_cast<float>(mouse.dx), static_cast<float>(mouse.dy), screenWidth, screenHeight);
        // MouseUp ends the drag as well, in case the call that carried the release never reached
        // this window.
        if (mouse.left == MouseReleased || mouse.left == MouseUp) {
            dragState = 0;
            // An odd left or top edge is pushed on by one pixel, so a window dropped at 101 goes
            // to 102 and one at 102 stays.
            const float snapX = IsOdd(drawRect.left) ? 1.0f : 0.0f;
            const float snapY = IsOdd(drawRect.top) ? 1.0f : 0.0f;
            if (snapX != 0.0f || snapY != 0.0f)
                Move(snapX, snapY, screenWidth, screenHeight);
            if (reportMoves != 0)
                movedByUser = 1;
        }
        return 1;
    }
    // A press arms the window and a later release hides it, so the release of the click that
    // opened it does no harm. This stands before the hit test so that clicks outside count too.
    // The rest of the call still runs after hiding, which lets the piece under the pointer receive
    // that same release.
    if (autoHide != 0) {
        const bool released = mouse.left == MouseReleased || mouse.right == MouseReleased;
        if (autoHideArmed != 0 && released) {
            open = 0;
            autoHideArmed = 0;
        } else if (mouse.left == MousePressed || mouse.right == MousePressed) {
            autoHideArmed = 1;
        }
    }
    if (!windowRect.Contains(x, y) || consumed) {
        DropHover();
        return -1;
    }
    hovered = 1;
    int32_t result = -1;
    // Turns a piece's answer into the window's: 2 or 3 gives 1, 1 gives 0, and 0 leaves result as
    // it was. A later piece overrides an earlier one, so a button answering 2 followed by a scroll
    // bar answering 1 ends as 0. An answer from 1 to 3 also disarms the drag, so pressing a piece
    // on the drag strip does not move the window.
    auto pressedOrHovered = [&](int32_t answer) {
        if (answer == 2 || answer == 3)
            result = 1;
        else if (answer == 1)
            result = 0;
        if (answer >= 1 && answer <= 3)
            dragState = 0;
    };
    for (DXButton* button : buttons) {
        if (button->visible != 0)
            pressedOrHovered(button->HandleInput(mouse));
    }
    for (DXScrollBar* bar : scrollBars) {
        if (bar->visible != 0)
            pressedOrHovered(bar->HandleInput(mouse));
    }
    for (DXButton* slot : iconSlots)
        pressedOrHovered(slot->HandleInput(mouse));
    for (DXSwitch* piece : switches) {
        if (piece->visible == 0)
            continue;
        const int32_t answer = piece->HandleInput(mouse);
        if (answer == 2)
            result = 1;
        else if (answer == 1)
            result = 0;
        if (answer == 1 || answer == 2)
            dragState = 0;
        // A passive switch takes the mouse without activating the window: its answer of 2 gives 1
        // above and is lowered to 0 here.
        if (piece->passive != 0 && result > 0)
            result = 0;
    }
    for (DXSelector* piece : selectors) {
        if (piece->visible != 0 && piece->HandleInput(mouse) == 6) {
            result = 1;
            dragState = 0;
        }
    }
    // Sliders and images get the mouse too, but their answers don't count towards the result.
    for (DXSliderFixed* slider : sliders) {
        if (slider->visible != 0)
            slider->HitTest(mouse);
    }
    for (DXOverlay* image : images) {
        if (image->visible != 0)
            image->HitTest(mouse);
    }
    // A piece that answered wins over text inputs and lists, which then don't see the mouse in
    // this call.
    if (result >= 0)
        return result;
    for (DXTextInput* input : textInputs) {
        const int32_t answer = input->HandleMouse(mouse);
        if (answer == 2) {
            ResetLists();
            UnfocusOtherInputs(input);
            // Input 3 gives 103. Ids must not be negative, or the sum could fall among the other
            // answers.
            return 100 + input->id;
        }
        if (answer == 1)
            result = 0;
    }
    if (result >= 0)
        return result;
    for (DXTextList* list : textLists) {
        const int32_t answer = list->HandleInput(mouse);
        if (answer == 0)
            continue;
        if (answer == 2) {
            // Choosing in a list takes the focus from all text inputs.
            UnfocusOtherInputs(nullptr);
            return 1;
        }
        return 0;
    }
    if (dragRect.Contains(x, y)) {
        if (mouse.left == MousePressed) {
            // A drag needs two calls: one with the pointer on the strip and no press sets 1, then
            // a press sets 2 and returns 2, and the calls after that move the window. A press on
            // the first call over the strip is taken but starts nothing.
            if (dragState == 1) {
                for (DXTextInput* input : textInputs)
                    input->focused = 0;
                ResetLists();
                dragState = 2;
                return 2;
            }
            return 0;
        }
        dragState = 1;
        return 0;
    }
    if (dragState == 1)
        dragState = 0;
    return id == BuffsWindowId ? -1 : 0;
}

void DXPanel::Move(float dx, float dy, int32_t screenWidth, int32_t screenHeight)
{
    MoveAll(dx, dy, screenWidth, screenHeight, true);
}

void DXPanel::MovePieces(float dx, float dy, int32_t screenWidth, int32_t screenHeight)
{
    // The flag stays off after this call. Clamping a child by its own edges would pull it out of
    // line with its parent.
    if (background != nullptr)
        background->keepOnScreen = 0;
    MoveAll(dx, dy, screenWidth, screenHeight, false);
}

// A new kind of piece has to be shifted here as well, or it stays behind when the window moves.
// The child is moved without its own child, so linked windows can't send the call round in a
// circle.
void DXPanel::MoveAll(float dx, float dy, int32_t screenWidth, int32_t screenHeight, bool withChild)
{
    if (background != nullptr)
        background->Move(dx, dy, screenWidth, screenHeight);
    drawRect.Offset(dx, dy);
    windowRect.Offset(dx, dy);
    dragRect.Offset(dx, dy);
    if (withChild && linkedChild != nullptr)
        linkedChild->MovePieces(dx, dy, screenWidth, screenHeight);
    title.rect.Offset(dx, dy);
    for (DXLabel* label : labels)
        label->rect.Offset(dx, dy);
    for (DXTextInput* input : textInputs)
        input->rect.Offset(dx, dy);
    for (DXTextList* list : textLists)
        list->Move(dx, dy);
    for (DXOverlay* piece : images)
        piece->Move(dx, dy, screenWidth, screenHeight);
    for (DXOverlay* piece : frameImages)
        piece->Move(dx, dy, screenWidth, screenHeight);
    for (DXButton* piece : buttons)
        piece->Move(dx, dy, screenWidth, screenHeight);
    for (DXScrollBar* bar : scrollBars) {
        bar->Move(dx, dy, screenWidth, screenHeight);
        // The track ends are vertical coordinates, so dx does not apply to them.
        bar->trackStart += dy;
        bar->trackEnd += dy;
    }
    for (DXSwitch* piece : switches)
        piece->Move(dx, dy, screenWidth, screenHeight);
    for (DXSelector* piece : selectors)
        piece->Move(dx, dy, screenWidth, screenHeight);
    for (DXButton* piece : iconSlots)
        piece->Move(dx, dy, screenWidth, screenHeight);
    for (DXSliderFixed* slider : sliders)
        slider->MoveSlider(dx, dy);
}

void DXPanel::CenterAt(float x, float y, int32_t screenWidth, int32_t screenHeight)
{
    // With left 100, right 300 and x 400, half the width is 100 and dx is 400 - 100 - 100 = 200,
    // which puts the window at 300 to 500 with its middle on 400.
    const float dx = x - (drawRect.right - drawRect.left) / 2.0f - drawRect.left;
    const float dy = y - (drawRect.bottom - drawRect.top) / 2.0f - drawRect.top;
    Move(dx, dy, screenWidth, screenHeight);
}

// HandleInput does not call this, so the window's owner has to. A non-zero answer ends the loop,
// and the drop-downs after it don't get the mouse.
int32_t DXPanel::HandleDropDownInput(const MouseState& mouse)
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
