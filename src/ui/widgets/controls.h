// The selector and the drop-down list (see overlay.h, button.h and
// text_list.h).
#pragma once

#include "core/critical_section.h"
#include "core/text.h"
#include "ui/input/mouse_state.h"
#include "ui/widgets/button.h"
#include "ui/widgets/overlay.h"
#include "ui/widgets/text_list.h"

#include <cstdint>
#include <vector>

class DXFont;
class DXTexturePack;
class YAction;

// A four-state switch: each click steps its state; the mouse over it shows
// the state's hover variant (state + 4).
class DXSelector : public DXOverlay {
public:
    static constexpr int32_t TextureCount = 8;

    DXSelector() = default;
    // Deletes the three actions.
    ~DXSelector() override;

    // Takes the actions over (the second slot empty); stores the name (cut
    // at 63), both rectangles, the eight texture indices, the rectangle
    // builder and the texture index; clears the pressed flag, builds the
    // vertex buffer and shows it.
    void InitSelector(YAction* select, YAction* update, const char* selectorName, const DXRect& drawn,
                      const DXRect& hit, const int32_t (&stateTextures)[TextureCount], DXRectBuilder* builder,
                      int32_t texture);
    // 6 when a mouse button is down on it, else 0. Disabled: 0.
    int32_t HandleInput(const MouseState& mouse);

    YAction* selectAction = nullptr;  // owned
    YAction* updateAction = nullptr;  // owned
    YAction* secondAction = nullptr;  // owned; always empty
    int32_t textures[TextureCount] = {-1, -1, -1, -1, -1, -1, -1, -1};
    uint8_t pressed = 0;
    uint8_t disabled = 0;
    DXTextList* textList = nullptr;  // the list whose rows it serves, not owned
};

// A button that opens a list of texts and shows the chosen one in its
// header. Held by a window in its list of drop-downs.
class DXDropDown {
public:
    static constexpr int32_t FrameCount = 6;

    DXDropDown();
    ~DXDropDown();
    DXDropDown(const DXDropDown&) = delete;
    DXDropDown& operator=(const DXDropDown&) = delete;

    // 0 nothing, 2 a row was chosen (the list closes and its text shows in
    // the header), otherwise the result of the button that took the mouse.
    int32_t HandleInput(const MouseState& mouse);
    // Deletes the frame overlays and the buttons.
    void Release();
    // Drawing (drop_down_draw_win32.cpp), in the window's order: every
    // drop-down's closed part, then the open lists on top. The closed part
    // is the main button with the texture of its state (nothing at all,
    // header included, when that texture is -1) and the header.
    void DrawClosed(DXFont& font, const std::vector<DXTexturePack*>& textureSets);
    void DrawHeader(DXFont& font);
    // The frame overlays that have a texture; the window then draws
    // `items`.
    void DrawOpen(const std::vector<DXTexturePack*>& textureSets);

    YCriticalSection lock;
    class DXRenderer* renderer = nullptr;  // not owned
    int32_t selectedIndex = -1;
    DXTextList header;
    DXTextList items;
    DXOverlay* frame[FrameCount] = {};  // owned
    uint8_t visible = 1;
    uint8_t open = 0;
    DXButton* mainButton = nullptr;     // owned
    DXButton* secondButton = nullptr;   // owned
    DXButton* thirdButton = nullptr;    // owned
};
