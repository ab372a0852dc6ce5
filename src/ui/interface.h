// The one interface object: it owns every window, the full-screen
// backgrounds, the screen overlays (the crosshair), the texture list every
// piece takes its texture from, the three interface fonts and the drag icon;
// it keeps the registry of text inputs and the per-frame nearby-character
// and plant entries the draw pass stamps. It offers the adders the window
// builders create pieces through, lookup of windows by id, opening,
// toggling and activation, text-input focus and the per-frame mouse
// routing over the windows front to back.
//
// Main thread only: building, input routing and drawing. The draw pass and
// every vertex-buffer change hold the UI lock (process_locks.h).
#pragma once

#include "core/critical_section.h"
#include "core/text.h"
#include "ui/input/mouse_state.h"
#include "ui/widgets/dx_rect.h"

#include <cstdint>
#include <vector>

class DXButton;
class DXFont;
class DXInterfaceGraphics;
class DXOverlay;
class DXRectBuilder;
class DXPanel;
class DXSwitch;
class DXTextInput;
class DXTextList;
class DXTexturePack;
class YAction;

// The tooltip window, left out of the mouse routing.
constexpr int32_t ToolTipWindowId = 113;
// The template windows drawn once per nearby character and per plant.
constexpr int32_t CharInteractWindowId = 30;
constexpr int32_t PlantInteractWindowId = 31;

struct NearbyCharacterEntry {
    float x = 0.0f;  // the screen point window 30 is centred on
    float y = 0.0f;
    int32_t firstBar = 0;  // percent (health)
    int32_t currentPoints = 0;
    int32_t maximumPoints = 0;
    int32_t secondBar = 0;  // percent
    float ordering = 0.0f;  // highest first
    YTextShort name;
    YTextShort secondLine;
    int32_t colourIndex = 0;
    uint8_t showSecondBar = 0;
};

struct PlantEntry {
    float x = 0.0f;  // the screen point window 31 is centred on
    float y = 0.0f;
    float distance = 0.0f;  // from the player, horizontally; farthest drawn first
    // For bars 0, 3, 1, 4, 2 and 5 in that order.
    int32_t bars[6] = {};
    YTextShort firstLine;
    YTextShort secondLine;
    int32_t colourIndex = 0;
};

// The order in which the plant entry's bars fill the window's sliders.
constexpr int32_t PlantBarSlider[6] = {0, 3, 1, 4, 2, 5};

class DXInterface {
public:
    explicit DXInterface(float scale = 100.0f);
    ~DXInterface();
    DXInterface(const DXInterface&) = delete;
    DXInterface& operator=(const DXInterface&) = delete;

    // Fonts, folder and extension (each cut at 63); ready.
    bool Init(const char* folder, const char* extension);
    // "Bookman " + round(scale x 12 / 100) and so on; loads are not checked.
    void CreateFonts();
    // Deletes the windows, overlays, backgrounds, texture sets and drag icon.
    void Clear();

    // Top-level objects; each returns the new index.
    int32_t AddScreenOverlay(const char* textureName, const DXRect& rect);
    int32_t AddBackground(const char* textureName, const DXRect& rect);
    int32_t AddPanel(const char* caption, const char* backgroundTexture, const DXRect& draw, const DXRect& window,
                     const DXRect& drag, int32_t id, bool closeButton, int32_t linkedSwitchKey, YAction* openAction,
                     bool autoHide, bool keepOnScreen);
    int32_t SetPanelBackground(int32_t id, const char* textureName, const DXRect& draw, const DXRect& window,
                               const DXRect& drag);
    int32_t CreateDragIcon(const char* textureName, const DXRect& rect);

    // Piece adders: the index of the new piece in its window's list, -1 for
    // a window index outside the list (nothing is created then).
    int32_t AddImage(int32_t w, const char* name, const DXRect& draw, const DXRect& hit);
    int32_t AddImageEx(int32_t w, const char* name, const char* folder, const DXRect& rect, int32_t atlasX,
                       int32_t atlasY, int32_t atlasSize);
    int32_t AddFrameImage(int32_t w, const char* name, const DXRect& rect, bool report);
    // A new render-target texture set of width x height behind the picture.
    int32_t AddRenderTarget(int32_t w, const char* name, int32_t width, int32_t height, const DXRect& rect);
    int32_t AddButton(int32_t w, YAction* click, YAction* sound, const char* name, const DXRect& draw,
                      const DXRect& hit, bool runOnPress);
    int32_t AddTextButton(int32_t w, YAction* click, YAction* sound, const char* name, const char* caption,
                          const DXRect& draw, const DXRect& hit);
    int32_t AddSwitch(int32_t w, YAction* toggle, YAction* rightClick, const char* name, const DXRect& draw,
                      const DXRect& hit, int32_t value, int32_t value2, bool passive);
    int32_t AddSelector(int32_t w, YAction* setState, YAction* update, const char* name, const DXRect& draw,
                        const DXRect& hit, DXTextList* list);
    int32_t AddIconSlot(int32_t w, YAction* click, YAction* second, const char* name, const DXRect& draw,
                        const DXRect& hit);
    int32_t AddSlider(int32_t w, const char* name, const DXRect& draw, const DXRect& hit, bool horizontal,
                      bool hideWhenEmpty);
    int32_t AddScrollBar(int32_t w, const char* name, const DXRect& draw, const DXRect& hit, DXTextList* list,
                         float trackStart, float trackEnd);
    int32_t AddTextInput(int32_t w, DXTextInput* input);
    int32_t AddTextList(int32_t w, int32_t capacity, int32_t displayRows, int32_t columns, float x, float y,
                        float width, float rowHeight, uint32_t colour, bool highlight, bool centred, bool selectable,
                        bool keepSelection);
    int32_t AddTextListLarge(int32_t w, float x, float y, float width, float rowHeight);
    int32_t AddTextListSmall(int32_t w, int32_t capacity, int32_t displayRows, int32_t columns, float x, float y,
                             float width, float rowHeight);
    int32_t AttachTextList(int32_t w, DXTextList* list);
    int32_t AddLabel(int32_t w, const char* text, float x, float y, float width, float height, bool centred,
                     uint32_t colour);
    int32_t AddLabelEx(int32_t w, const char* text, float x, float y, float width, float height, bool centred,
                       int32_t format);

    // Icons (interface_icons.cpp); each true on success. A texture triple
    // with a missing member falls back to the "icon_blank" triple.
    bool SetIconTextures(DXButton& slot, const char* name, const char* textureName, int32_t ownerId,
                         bool clearTexts);
    // False (slot unchanged) when the item's class has no client name.
    bool SetItemIcon(DXButton& slot, const struct ItemRecord& item);
    bool SetOverlayTexture(DXOverlay& overlay, const char* name, const char* fallbackName);
    bool SetAtlasImage(DXOverlay& image, const char* name, const char* fallbackName, int32_t atlasX,
                       int32_t atlasY, int32_t atlasSize, const char* from);
    bool SetTextIcon(DXButton& slot, const char* name, int32_t code, const char* textureName);

    // Lookup.
    int32_t FindPanelIndex(int32_t id) const;
    DXPanel* FindPanel(int32_t id) const;
    DXPanel* FindPanel(int32_t id, int32_t& index) const;
    DXSwitch* FindLinkedSwitch(int32_t key) const;
    DXTextInput* FindTextInput(int32_t id) const;
    // The first shown list of the front window (open, layer 0).
    DXTextList* FindFocusedList(int32_t& windowIndex) const;

    // Activation and visibility.
    bool FocusPanel(int32_t id);
    bool OpenPanel(int32_t id);
    // True only when a window was opened.
    bool TogglePanel(int32_t id);
    void ShowBackground(int32_t index);
    void DetachTutorialPointer();

    // -1 takes the keyboard focus from every text input.
    bool FocusTextInput(int32_t id, bool clear);
    bool UnfocusTextInput(int32_t id, bool clear);

    // -1 when no window took the mouse, 0 when one did.
    int32_t HandleInput(const MouseState& mouse, bool cursorMode, int32_t screenWidth, int32_t screenHeight);

    // The texture index of name in the interface's list (folder and
    // extension the interface's unless given); -1 when missing.
    int32_t TextureIndex(const char* name, bool report, const char* folder = nullptr);

    DXInterfaceGraphics* graphics = nullptr;  // not owned; set right after construction
    YTextShort folder;
    YTextShort extension;
    YCriticalSection lock;  // taken by none of its operations: the UI lock guards the interface
    uint8_t ready = 0;
    DXFont* normalFont = nullptr;  // owned
    DXFont* largeFont = nullptr;   // owned
    DXFont* smallFont = nullptr;   // owned
    uint32_t activeWindow = 0;
    uint8_t relayerRequest = 0;
    float scalePercent = 100.0f;
    std::vector<DXOverlay*> screenOverlays;  // owned; entry 0 the crosshair
    std::vector<DXOverlay*> backgrounds;     // owned; at most one visible
    std::vector<DXPanel*> panels;            // owned, in creation order
    std::vector<DXTexturePack*> textureSets; // owned
    std::vector<DXTextInput*> textInputs;    // not owned
    DXButton* dragIcon = nullptr;            // owned
    DXButton* dragSource = nullptr;          // not owned
    DXButton* hoveredIconSlot = nullptr;     // not owned
    DXOverlay* hoveredImage = nullptr;       // not owned
    std::vector<NearbyCharacterEntry> nearbyCharacters;
    std::vector<PlantEntry> plants;

private:
    DXPanel* Window(int32_t w) const;
    DXRectBuilder* Builder() const;
    int32_t ScreenWidth() const;
    void Relayer();
};

// The id of the tutorial's pointer window.
constexpr int32_t TutorialPointerWindowId = 146;
