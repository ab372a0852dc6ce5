// The selector, the text list with its rows and the drop-down list (see
// overlay.h and button.h).
#pragma once

#include "core/critical_section.h"
#include "core/text.h"
#include "ui/input/mouse_state.h"
#include "ui/pieces/button.h"
#include "ui/pieces/overlay.h"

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

    // Stores the actions (the second slot null), the name (cut at 63), both
    // rectangles, the eight texture indices, the rectangle builder and the
    // texture index; clears the pressed flag, builds the vertex buffer and
    // shows it.
    void InitSelector(YAction* select, YAction* update, const char* selectorName, const DXRect& drawn,
                      const DXRect& hit, const int32_t (&stateTextures)[TextureCount], DXRectBuilder* builder,
                      int32_t texture);
    // 6 when a mouse button is down on it, else 0. Disabled: 0.
    int32_t HandleInput(const MouseState& mouse);

    YAction* selectAction = nullptr;  // not owned
    YAction* updateAction = nullptr;  // not owned
    YAction* secondAction = nullptr;
    int32_t textures[TextureCount] = {-1, -1, -1, -1, -1, -1, -1, -1};
    uint8_t pressed = 0;
    uint8_t disabled = 0;
};

// One row of a text list: its text, and the characters the mouse selects
// in it.
class TextListEntry {
public:
    // The row's new selection state (0 outside, 1 inside, 2 selecting), or
    // 2 when a press focused the row.
    int32_t HandleMouse(const MouseState& mouse);

    uint8_t focused = 0;
    YTextLong text;
    DXRect rect;
    // A single press starts a selection (and an unfocused row selects).
    uint8_t singlePress = 0;
    int32_t selectState = 0;
    int32_t cursor = 0;
    int32_t anchor = 0;
    int32_t selectionStart = 0;
    int32_t selectionEnd = 0;
    const DXFont* font = nullptr;  // not owned
    uint8_t fontOption = 0;
    // The text is centred on the rectangle's left coordinate.
    uint8_t centred = 0;
    uint8_t noCentreAdjust = 0;

private:
    // The character under the mouse, from the top-left corner or, centred,
    // the top centre of the rectangle.
    int32_t CharacterAt(const MouseState& mouse, const DXRect& area) const;
    void SelectTo(int32_t position);
};

// A list of rows, `topIndex` the first one shown.
class DXTextList : public DXOverlay {
public:
    // Hands the mouse to every row under the list's lock; 2 when a row was
    // chosen (it becomes the selected row), else the largest row result.
    int32_t HandleInput(const MouseState& mouse);
    // The selected row's text (1024 bytes); empty without one. The column
    // is the window framework's.
    void GetSelectedText(char* buffer, int32_t column) const;
    // topIndex + the selected row; -1 when none.
    int32_t GetSelectedListIndex() const;
    // Replaces a row's text; rows are added up to it.
    void SetRowText(const char* value, int32_t row);
    // The rows' texts, each at its rectangle, with the font (the window
    // framework's drawing; the least body draws the plain text).
    void Draw(DXFont& font);

    YCriticalSection lock;
    std::vector<TextListEntry> rows;
    int32_t topIndex = 0;
    int32_t selectedRow = -1;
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
