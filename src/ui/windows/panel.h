// One window of the interface: a background picture, a window rectangle that
// takes the mouse, an optional drag strip, lists of pieces by kind, a title,
// labels, an optional close button, and the flags that decide whether it is
// open, which window is in front and how it reacts to the mouse. A window
// can be bound to a world object (it closes when the player walks out of
// reach) and can carry a linked child that moves and closes with it.
//
// Main thread only. Moving rebuilds the pieces' vertex buffers, which takes
// the UI lock inside the overlay operations.
#pragma once

#include "actions/action.h"
#include "core/math/bounding_volume.h"
#include "core/text.h"
#include "ui/input/mouse_state.h"
#include "ui/widgets/controls.h"
#include "ui/widgets/dx_rect.h"
#include "ui/widgets/label.h"
#include "ui/widgets/text_list.h"
#include "world/position.h"

#include <cstdint>
#include <vector>

class DXButton;
class DXFont;
class DXOverlay;
class DXPanel;
class DXRectBuilder;
class DXScrollBar;
class DXSliderFixed;
class DXSwitch;
class DXTextInput;
class DXTexturePack;
class YorvuWorld;

// The window that passes clicks outside its pieces through.
constexpr int32_t BuffsWindowId = 121;

// The window's title: its text, rectangle and centring.
struct DXPanelTitle {
    YTextLong text;
    DXRect rect;
    uint8_t centred = 0;
};

// The command of every window's close button.
class DXPanelAction_Close : public YAction {
public:
    explicit DXPanelAction_Close(DXPanel* closed) : window(closed) {}
    // Closes the window, takes the focus from its inputs, turns its linked
    // switch off and closes the windows whose parent key is its bound key.
    bool Run() override;

    DXPanel* window = nullptr;  // not owned
};

class DXPanel {
public:
    static constexpr int32_t BuilderWordCount = 5;
    static constexpr float TooltipSpacing = 48.0f;

    explicit DXPanel(std::vector<DXPanel*>* ownerList = nullptr);
    ~DXPanel();
    DXPanel(const DXPanel&) = delete;
    DXPanel& operator=(const DXPanel&) = delete;

    // Deletes the background and every piece; clears the bound key, the
    // builder words and the child.
    void Clear();
    // scale is the UI scale percent / 100. textureFinder looks the close
    // button's textures up (see interface.h).
    void Init(const char* caption, const char* folder, const char* extension,
              std::vector<DXTexturePack*>* textureList, int32_t textureIndex, const DXRect& draw,
              const DXRect& window, const DXRect& drag, DXRectBuilder* graphics, int32_t windowId,
              bool closeButtonOn, float scale, DXSwitch* switchLink, YAction* openSound, bool hideAfterClick,
              bool keepOnScreen, class DXInterfaceGraphics* textureFinder);
    void AddCloseButton(const char* folder, const char* extension, std::vector<DXTexturePack*>* textureList,
                        float scale, DXInterfaceGraphics* textureFinder);
    void SetBackground(int32_t textureIndex, const DXRect& draw, const DXRect& window, const DXRect& drag);
    void SetTitle(const DXRect& rect, const char* text);
    void AddLabelPiece(DXFont* font, const char* text, float x, float y, float width, float height, float anchor,
                       bool centred, uint32_t colour, int32_t format);
    // Closed; the open and close actions run; the child closes; the bound
    // position, bounds and reach are cleared.
    void Close();
    // -1 not taken, 0 taken, 1 taken and activate, 2 a drag starts, 100 + n
    // text input n was clicked.
    int32_t HandleInput(const MouseState& mouse, bool consumed, int32_t screenWidth, int32_t screenHeight);
    void Move(float dx, float dy, int32_t screenWidth, int32_t screenHeight);
    // Move without the child; a child is never clamped on its own.
    void MovePieces(float dx, float dy, int32_t screenWidth, int32_t screenHeight);
    void CenterAt(float x, float y, int32_t screenWidth, int32_t screenHeight);
    void BindObject(int32_t key, int32_t kind, int32_t alternativeKey, int32_t alternativeKind,
                    const YPosition& position, const YBoundingVolume& bounds, float reach);
    // Whether the player is within reach of the bound object (see
    // bound_windows.h).
    bool BoundObjectInReach(YorvuWorld& world) const;
    DXSwitch* FindSwitch(int32_t value) const;
    DXButton* FindHoveredIconSlot() const;
    void UnfocusOtherInputs(DXTextInput* input);
    void ResetLists();

    std::vector<DXPanel*>* owners = nullptr;  // the interface's window list, not owned
    uint8_t open = 0;
    uint8_t active = 0;
    int32_t onTopClass = 0;  // 0 ordinary, 1 before ordinary windows, 2 before all
    uint8_t hasTitle = 0;
    uint8_t autoHide = 0;
    uint8_t autoHideArmed = 0;
    int32_t id = -1;
    int32_t layer = 0;  // 0 is the front
    int32_t boundKey = 0;
    int32_t boundValue = 0;  // a container window's parent: the object that carries the container
    // A container window's kind: the category of the container it shows.
    int32_t kind = 0;
    int32_t parentKey = 0;
    int32_t builderWords[BuilderWordCount] = {};
    int32_t dragState = 0;  // 0 idle, 1 armed, 2 dragging
    int32_t hovered = 0;
    uint8_t reportMoves = 0;
    uint8_t movedByUser = 0;
    // Set by a handler so that the window's builder refills it.
    uint8_t redraw = 0;
    DXPanelTitle title;
    YTextShort name;
    DXRectBuilder* renderer = nullptr;  // not owned
    std::vector<DXOverlay*> images;
    std::vector<DXOverlay*> frameImages;
    std::vector<DXButton*> buttons;
    std::vector<DXSwitch*> switches;
    std::vector<DXSelector*> selectors;
    std::vector<DXButton*> iconSlots;
    std::vector<DXTextInput*> textInputs;
    std::vector<DXTextList*> textLists;
    std::vector<DXLabel*> labels;
    std::vector<DXScrollBar*> scrollBars;
    std::vector<DXSliderFixed*> sliders;
    std::vector<DXDropDown*> dropDowns;  // not owned here
    DXPanel* linkedChild = nullptr;      // not owned
    int32_t selectedTab = 0;
    DXRect drawRect;
    DXRect windowRect;
    DXRect dragRect;
    int32_t tooltipSpacing = 48;
    DXOverlay* background = nullptr;     // owned
    DXSwitch* linkedSwitch = nullptr;    // not owned
    DXButton* closeButton = nullptr;     // in buttons
    YAction* closeAction = nullptr;      // owned
    YAction* openAction = nullptr;       // owned
    int32_t boundKind = 0;
    int32_t boundAlternativeKey = 0;
    int32_t boundAlternativeKind = 0;
    YPosition boundPosition;
    YBoundingVolume boundBounds;
    float boundReach = 0.0f;

    // Gives the mouse to each drop-down in order and returns the first
    // non-zero result; a drop-down reporting a chosen row (2) closes the
    // window's other drop-downs.
    int32_t HandleDropDownInput(const MouseState& mouse);

private:
    void DropHover();
    void MoveAll(float dx, float dy, int32_t screenWidth, int32_t screenHeight, bool withChild);
};
