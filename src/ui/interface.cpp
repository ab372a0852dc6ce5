/*
 * Builds the interface's windows and their pieces, passes the mouse to them from front to back,
 * and keeps track of which window and text input have the focus. AddPanel returns an index, which
 * the functions that add pieces take as w; the find, focus, open and toggle functions take a
 * window's id instead. Layer 0 is the front, and the layers of all panels together form the
 * numbers 0 to count - 1. Focusing or opening a window records it in activeWindow and sets
 * relayerRequest; the layers themselves change at the end of the next HandleInput. Init must come
 * before any piece is added, since it sets the fonts and the texture folder they use.
 */
#include "ui/interface.h"

#include "render/font/font.h"
#include "render/textures/texture_pack.h"
#include "ui/interface_graphics.h"
#include "ui/widgets/button.h"
#include "ui/widgets/scroll_bar.h"
#include "ui/widgets/slider_fixed.h"
#include "ui/widgets/switch.h"
#include "ui/text/text_input.h"
#include "ui/windows/panel.h"

#include <cmath>
#include <cstdio>

namespace {

// The scale is a percentage, and halves round away from zero: 125 with 10 points gives 12.5, so
// 13.
int32_t RoundedSize(float scale, float points) { return static_cast<int32_t>(std::round(scale * points / 100.0f)); }

// Returns the new piece's index in its own list. An index from one list, such as images, means
// nothing in another, such as frameImages.
template <typename T>
int32_t Append(std::vector<T*>& list, T* piece)
{
    list.push_back(piece);
    return static_cast<int32_t>(list.size()) - 1;
}

} // namespace

DXInterface::DXInterface(float scale) : scalePercent(scale) {}

// Clear goes first, so the pieces that were handed the fonts are gone before the fonts are
// deleted.
DXInterface::~DXInterface()
{
    Clear();
    delete normalFont;
    delete largeFont;
    delete smallFont;
}

// The folder and extension are what TextureIndex falls back on, so a piece added earlier would
// look for its texture without them. HandleInput returns -1 until ready is set.
bool DXInterface::Init(const char* textureFolder, const char* textureExtension)
{
    CreateFonts();
    folder = textureFolder;
    extension = textureExtension;
    ready = 1;
    return true;
}

// Deletes the old fonts and makes new ones from the current scale. Pieces are handed these
// pointers when they are added, so run this before adding any. At a scale of 150 the three rounded
// sizes are 18, 21 and 15.
void DXInterface::CreateFonts()
{
    const int32_t normal = RoundedSize(scalePercent, 12.0f);
    const int32_t large = RoundedSize(scalePercent, 14.0f);
    const int32_t small = RoundedSize(scalePercent, 10.0f);
    IDirect3DDevice9* device = graphics != nullptr ? graphics->Device() : nullptr;
    auto make = [device](int32_t nameSize, int32_t sizeValue) {
        char fontName[32];
        std::snprintf(fontName, sizeof fontName, "Bookman %d", nameSize);
        DXFont* font = new DXFont(fontName, static_cast<uint32_t>(sizeValue), 1.0f);
        // Without graphics or a device the font object is still made, just not loaded, so the
        // pointers handed to pieces are not null.
        if (device != nullptr)
            font->Load(device);
        return font;
    };
    delete normalFont;
    delete largeFont;
    delete smallFont;
    normalFont = make(normal, normal);
    largeFont = make(large, normal);
    smallFont = make(small, small);
}

// Deletes the windows, overlays and texture sets and leaves the fonts alone. Indices handed out
// earlier are invalid afterwards.
void DXInterface::Clear()
{
    delete dragIcon;
    dragIcon = nullptr;
    // These three point at pieces rather than own them, so they are dropped before the panels go.
    dragSource = nullptr;
    hoveredIconSlot = nullptr;
    hoveredImage = nullptr;
    for (DXPanel* panel : panels)
        delete panel;
    panels.clear();
    for (DXOverlay* overlay : backgrounds)
        delete overlay;
    backgrounds.clear();
    for (DXOverlay* overlay : screenOverlays)
        delete overlay;
    screenOverlays.clear();
    for (DXTexturePack* set : textureSets) {
        // Entries may be null. A set lets go of its textures before it is deleted.
        if (set != nullptr)
            set->ReleaseTextures();
        delete set;
    }
    textureSets.clear();
    // Emptied without a delete: it is a second list of pointers that were also handed to the
    // panels.
    textInputs.clear();
}

// Null without graphics, and pieces are then initialised with a null builder.
DXRectBuilder* DXInterface::Builder() const { return graphics != nullptr ? graphics->RectBuilder() : nullptr; }

int32_t DXInterface::ScreenWidth() const { return graphics != nullptr ? graphics->ScreenWidth() : 0; }

// Gives the texture's index, or -1 without graphics. All lookups share textureSets, which
// FindTexture is handed along with the name. A non-null from replaces the interface's own folder
// for this one lookup.
int32_t DXInterface::TextureIndex(const char* name, bool report, const char* from)
{
    if (graphics == nullptr)
        return -1;
    return graphics->FindTexture(textureSets, name, from != nullptr ? from : folder.c_str(), extension.c_str(),
                                 report);
}

// Takes an index, not a window id. A negative or too large index gives null, which the functions
// that add pieces turn into -1 before they allocate anything.
DXPanel* DXInterface::Window(int32_t w) const
{
    if (w < 0 || w >= static_cast<int32_t>(panels.size()))
        return nullptr;
    return panels[static_cast<size_t>(w)];
}

// The same rectangle serves for drawing and for hits. The returned index counts within
// screenOverlays.
int32_t DXInterface::AddScreenOverlay(const char* textureName, const DXRect& rect)
{
    DXOverlay* overlay = new DXOverlay();
    overlay->Init(textureName, rect, rect, Builder(), TextureIndex(textureName, true), true, 0);
    return Append(screenOverlays, overlay);
}

// The returned index is the one ShowBackground takes.
int32_t DXInterface::AddBackground(const char* textureName, const DXRect& rect)
{
    DXOverlay* overlay = new DXOverlay();
    overlay->Init(textureName, rect, rect, Builder(), TextureIndex(textureName, true), true, 0);
    return Append(backgrounds, overlay);
}

// The linked switch is searched for in the panels added so far, so the window holding it must be
// added before the one that links to it. With a key of 0, or one not found, the panel is given a
// null switch.
int32_t DXInterface::AddPanel(const char* caption, const char* backgroundTexture, const DXRect& draw,
                              const DXRect& window, const DXRect& drag, int32_t id, bool closeButton,
                              int32_t linkedSwitchKey, YAction* openAction, bool autoHide, bool keepOnScreen)
{
    DXPanel* panel = new DXPanel(&panels);
    DXSwitch* linked = FindLinkedSwitch(linkedSwitchKey);
    const int32_t texture = TextureIndex(backgroundTexture, true);
    panel->Init(caption, folder.c_str(), extension.c_str(), &textureSets, texture, draw, window, drag, Builder(), id,
                closeButton, scalePercent / 100.0f, linked, openAction, autoHide, keepOnScreen, graphics);
    const int32_t index = Append(panels, panel);
    // A new panel starts behind all others: the fourth one gets index 3 and layer 3. This keeps
    // each layer number in use exactly once, which HandleInput and Relayer build on.
    panel->layer = index;
    return index;
}

// Changes each panel with this id, should several share it. The id comes back even when none
// matched, so the result does not tell success.
int32_t DXInterface::SetPanelBackground(int32_t id, const char* textureName, const DXRect& draw,
                                        const DXRect& window, const DXRect& drag)
{
    const int32_t texture = TextureIndex(textureName, true);
    for (DXPanel* panel : panels) {
        if (panel->id == id)
            panel->SetBackground(texture, draw, window, drag);
    }
    return id;
}

// Replaces the previous drag icon. It belongs to no window, hence the id of -1, and has no
// actions. A texture name of "a" looks up "a", "a_f" and "a_s".
int32_t DXInterface::CreateDragIcon(const char* textureName, const DXRect& rect)
{
    int32_t textures[DXButton::StateTextureCount];
    const char* suffixes[DXButton::StateTextureCount] = {"", "_f", "_s"};
    for (int32_t i = 0; i < DXButton::StateTextureCount; ++i)
        textures[i] = TextureIndex((YTextShort(textureName) + suffixes[i]).c_str(), true);
    delete dragIcon;
    dragIcon = new DXButton();
    dragIcon->InitButton(textureName, rect, rect, Builder(), textures, -1, nullptr, nullptr, nullptr, false);
    return 0;
}

// Drawing and hit rectangles are separate here, so the area that reacts may differ from the
// picture.
int32_t DXInterface::AddImage(int32_t w, const char* name, const DXRect& draw, const DXRect& hit)
{
    DXPanel* panel = Window(w);
    if (panel == nullptr)
        return -1;
    DXOverlay* image = new DXOverlay();
    image->Init(name, draw, hit, Builder(), TextureIndex(name, true), false, 0);
    return Append(panel->images, image);
}

// Like AddImage, but the texture may come from another folder and the image shows a part of an
// atlas, whose place and size are set after Init because Init has no arguments for them.
int32_t DXInterface::AddImageEx(int32_t w, const char* name, const char* from, const DXRect& rect, int32_t atlasX,
                                int32_t atlasY, int32_t atlasSize)
{
    DXPanel* panel = Window(w);
    if (panel == nullptr)
        return -1;
    DXOverlay* image = new DXOverlay();
    image->Init(name, rect, rect, Builder(), TextureIndex(name, true, from), false, 256);
    image->atlasX = atlasX;
    image->atlasY = atlasY;
    image->atlasSize = atlasSize;
    return Append(panel->images, image);
}

// Goes into the panel's frameImages, so the index must not be used with the images that AddImage
// fills.
int32_t DXInterface::AddFrameImage(int32_t w, const char* name, const DXRect& rect, bool report)
{
    DXPanel* panel = Window(w);
    if (panel == nullptr)
        return -1;
    DXOverlay* image = new DXOverlay();
    image->Init(name, rect, rect, Builder(), TextureIndex(name, report), true, 0);
    return Append(panel->frameImages, image);
}

// The button is given the panel's id, not the index w, so it still names its window to code that
// searches by id.
int32_t DXInterface::AddButton(int32_t w, YAction* click, YAction* sound, const char* name, const DXRect& draw,
                               const DXRect& hit, bool runOnPress)
{
    DXPanel* panel = Window(w);
    if (panel == nullptr)
        return -1;
    int32_t textures[DXButton::StateTextureCount];
    const char* suffixes[DXButton::StateTextureCount] = {"", "_f", "_s"};
    for (int32_t i = 0; i < DXButton::StateTextureCount; ++i)
        textures[i] = TextureIndex((YTextShort(name) + suffixes[i]).c_str(), true);
    DXButton* button = new DXButton();
    button->InitButton(name, draw, hit, Builder(), textures, panel->id, click, nullptr, sound, runOnPress);
    return Append(panel->buttons, button);
}

int32_t DXInterface::AddTextButton(int32_t w, YAction* click, YAction* sound, const char* name, const char* caption,
                                   const DXRect& draw, const DXRect& hit)
{
    const int32_t index = AddButton(w, click, sound, name, draw, hit, false);
    // An index of 0 or more means AddButton found the window, so w needs no second range check.
    if (index >= 0)
        panels[static_cast<size_t>(w)]->buttons[static_cast<size_t>(index)]->SetText(caption);
    return index;
}

int32_t DXInterface::AddSwitch(int32_t w, YAction* toggle, YAction* rightClick, const char* name, const DXRect& draw,
                               const DXRect& hit, int32_t value, int32_t value2, bool passive)
{
    DXPanel* panel = Window(w);
    if (panel == nullptr)
        return -1;
    int32_t textures[DXSwitch::TextureCount];
    // The order fixes each texture's place in the array: the two off pictures at 0 and 1, the two
    // on pictures at 2 and 3. Reordering the suffixes would swap the pictures.
    const char* suffixes[DXSwitch::TextureCount] = {"_off", "_off_f", "_on", "_on_f"};
    for (int32_t i = 0; i < DXSwitch::TextureCount; ++i)
        textures[i] = TextureIndex((YTextShort(name) + suffixes[i]).c_str(), true);
    DXSwitch* piece = new DXSwitch();
    piece->InitSwitch(toggle, rightClick, name, draw, hit, textures, Builder(), value, value2, passive);
    return Append(panel->switches, piece);
}

int32_t DXInterface::AddSelector(int32_t w, YAction* setState, YAction* update, const char* name, const DXRect& draw,
                                 const DXRect& hit, DXTextList* list)
{
    DXPanel* panel = Window(w);
    if (panel == nullptr)
        return -1;
    int32_t textures[DXSelector::TextureCount];
    // The four plain pictures come first, then their _f variants in the same order, so picture 2
    // is at index 2 and its variant at 2 + 4 = 6.
    const char* suffixes[DXSelector::TextureCount] = {"_0", "_1", "_2", "_3", "_0_f", "_1_f", "_2_f", "_3_f"};
    for (int32_t i = 0; i < DXSelector::TextureCount; ++i)
        textures[i] = TextureIndex((YTextShort(name) + suffixes[i]).c_str(), true);
    DXSelector* piece = new DXSelector();
    piece->InitSelector(setState, update, name, draw, hit, textures, Builder(), -1);
    piece->textList = list;
    return Append(panel->selectors, piece);
}

// An icon slot is a DXButton with a second action and an extra frame texture. It is kept in
// iconSlots, apart from the panel's ordinary buttons.
int32_t DXInterface::AddIconSlot(int32_t w, YAction* click, YAction* second, const char* name, const DXRect& draw,
                                 const DXRect& hit)
{
    DXPanel* panel = Window(w);
    if (panel == nullptr)
        return -1;
    int32_t textures[DXButton::StateTextureCount];
    const char* suffixes[DXButton::StateTextureCount] = {"", "_f", "_s"};
    for (int32_t i = 0; i < DXButton::StateTextureCount; ++i)
        textures[i] = TextureIndex((YTextShort(name) + suffixes[i]).c_str(), true);
    DXButton* slot = new DXButton();
    slot->InitButton(name, draw, hit, Builder(), textures, panel->id, click, second, nullptr, false);
    slot->frameTexture = TextureIndex("icon_frame_overlay", true);
    return Append(panel->iconSlots, slot);
}

int32_t DXInterface::AddSlider(int32_t w, const char* name, const DXRect& draw, const DXRect& hit, bool horizontal,
                               bool hideWhenEmpty)
{
    DXPanel* panel = Window(w);
    if (panel == nullptr)
        return -1;
    // Held as a YTextShort so that suffixes can be added to it: "bar" looks up "bar",
    // "bar_slide_00", "bar_head_00" and "bar_overlay".
    const YTextShort base(name);
    DXSliderFixed* slider = new DXSliderFixed();
    slider->InitSlider(name, draw, hit, TextureIndex(name, true), TextureIndex((base + "_slide_00").c_str(), true),
                       TextureIndex((base + "_head_00").c_str(), true),
                       TextureIndex((base + "_overlay").c_str(), true), Builder(), normalFont, horizontal,
                       hideWhenEmpty);
    return Append(panel->sliders, slider);
}

// The bar is tied to the list it is given here, so make the list first and keep it alive as long
// as the bar.
int32_t DXInterface::AddScrollBar(int32_t w, const char* name, const DXRect& draw, const DXRect& hit,
                                  DXTextList* list, float trackStart, float trackEnd)
{
    DXPanel* panel = Window(w);
    if (panel == nullptr)
        return -1;
    int32_t textures[DXScrollBar::TextureCount];
    const char* suffixes[DXScrollBar::TextureCount] = {"", "_f", "_s"};
    for (int32_t i = 0; i < DXScrollBar::TextureCount; ++i)
        textures[i] = TextureIndex((YTextShort(name) + suffixes[i]).c_str(), true);
    DXScrollBar* bar = new DXScrollBar();
    bar->InitScrollBar(name, list, draw, hit, Builder(), textures, trackStart, trackEnd);
    return Append(panel->scrollBars, bar);
}

// The caller creates the input. It goes into two lists: the panel's, and the interface-wide one
// that FindTextInput and FocusTextInput search. Success gives 0, not an index.
int32_t DXInterface::AddTextInput(int32_t w, DXTextInput* input)
{
    DXPanel* panel = Window(w);
    if (panel == nullptr)
        return -1;
    panel->textInputs.push_back(input);
    textInputs.push_back(input);
    return 0;
}

int32_t DXInterface::AddTextList(int32_t w, int32_t capacity, int32_t displayRows, int32_t columns, float x, float y,
                                 float width, float rowHeight, uint32_t colour, bool highlight, bool centred,
                                 bool selectable, bool keepSelection)
{
    DXPanel* panel = Window(w);
    if (panel == nullptr)
        return -1;
    DXTextList* list = new DXTextList();
    list->Init(capacity, displayRows, columns, x, y, width, rowHeight, normalFont, colour, highlight, centred,
               selectable);
    // Set apart from the rest because Init takes no argument for it.
    list->keepSelection = keepSelection ? 1 : 0;
    return Append(panel->textLists, list);
}

// A list used as a single line: one row of one column in the large font, white and centred, with
// no highlight and no selection.
int32_t DXInterface::AddTextListLarge(int32_t w, float x, float y, float width, float rowHeight)
{
    DXPanel* panel = Window(w);
    if (panel == nullptr)
        return -1;
    DXTextList* list = new DXTextList();
    list->Init(1, 1, 1, x, y, width, rowHeight, largeFont, 0xFFFFFFFFu, false, true, false);
    return Append(panel->textLists, list);
}

// Rows are white, highlighted, selectable and not centred, in the small font.
int32_t DXInterface::AddTextListSmall(int32_t w, int32_t capacity, int32_t displayRows, int32_t columns, float x,
                                      float y, float width, float rowHeight)
{
    DXPanel* panel = Window(w);
    if (panel == nullptr)
        return -1;
    DXTextList* list = new DXTextList();
    list->Init(capacity, displayRows, columns, x, y, width, rowHeight, smallFont, 0xFFFFFFFFu, true, false, true);
    return Append(panel->textLists, list);
}

// Adds a list that already exists to the panel. Success gives 0, not an index, unlike the
// functions that create a list.
int32_t DXInterface::AttachTextList(int32_t w, DXTextList* list)
{
    DXPanel* panel = Window(w);
    if (panel == nullptr)
        return -1;
    panel->textLists.push_back(list);
    return 0;
}

int32_t DXInterface::AddLabel(int32_t w, const char* text, float x, float y, float width, float height, bool centred,
                              uint32_t colour)
{
    DXPanel* panel = Window(w);
    if (panel == nullptr)
        return -1;
    panel->AddLabelPiece(normalFont, text, x, y, width, height, static_cast<float>(ScreenWidth()), centred, colour,
                         0);
    // AddLabelPiece does the adding itself, so the index is read back from the size of labels.
    return static_cast<int32_t>(panel->labels.size()) - 1;
}

// Differs from AddLabel in taking a format, where that passes 0, and in fixing the colour to
// white.
int32_t DXInterface::AddLabelEx(int32_t w, const char* text, float x, float y, float width, float height,
                                bool centred, int32_t format)
{
    DXPanel* panel = Window(w);
    if (panel == nullptr)
        return -1;
    panel->AddLabelPiece(normalFont, text, x, y, width, height, static_cast<float>(ScreenWidth()), centred,
                         0xFFFFFFFFu, format);
    return static_cast<int32_t>(panel->labels.size()) - 1;
}

// With a shared id the lowest index wins, whereas FocusPanel, OpenPanel and TogglePanel act on
// each match.
int32_t DXInterface::FindPanelIndex(int32_t id) const
{
    for (size_t i = 0; i < panels.size(); ++i) {
        if (panels[i]->id == id)
            return static_cast<int32_t>(i);
    }
    return -1;
}

DXPanel* DXInterface::FindPanel(int32_t id) const
{
    int32_t index = -1;
    return FindPanel(id, index);
}

// Sets index to -1 when it returns null, so the caller can test either one.
DXPanel* DXInterface::FindPanel(int32_t id, int32_t& index) const
{
    index = FindPanelIndex(id);
    return index < 0 ? nullptr : panels[static_cast<size_t>(index)];
}

// Key 0 stands for no link and is never searched for. Otherwise the first panel, in the order of
// adding, that has such a switch decides.
DXSwitch* DXInterface::FindLinkedSwitch(int32_t key) const
{
    if (key == 0)
        return nullptr;
    for (DXPanel* panel : panels) {
        if (DXSwitch* found = panel->FindSwitch(key))
            return found;
    }
    return nullptr;
}

DXTextInput* DXInterface::FindTextInput(int32_t id) const
{
    for (DXTextInput* input : textInputs) {
        if (input->id == id)
            return input;
    }
    return nullptr;
}

// Looks at the front window alone, the open panel on layer 0, and returns its first shown list. If
// that panel is closed or shows no list, the result is null and windowIndex stays -1.
DXTextList* DXInterface::FindFocusedList(int32_t& windowIndex) const
{
    windowIndex = -1;
    for (size_t i = 0; i < panels.size(); ++i) {
        const DXPanel* panel = panels[i];
        if (panel->open == 0 || panel->layer != 0)
            continue;
        for (DXTextList* list : panel->textLists) {
            if (list->shown != 0) {
                windowIndex = static_cast<int32_t>(i);
                return list;
            }
        }
        // One panel holds layer 0, so there is no point in looking further, and a list in a window
        // behind must not be returned.
        return nullptr;
    }
    return nullptr;
}

// Rewrites the active flag of all panels. An unknown id therefore leaves none active, while
// activeWindow keeps its old value and no relayering is asked for.
bool DXInterface::FocusPanel(int32_t id)
{
    bool matched = false;
    for (size_t i = 0; i < panels.size(); ++i) {
        DXPanel* panel = panels[i];
        panel->active = panel->id == id ? 1 : 0;
        if (panel->id == id) {
            activeWindow = static_cast<uint32_t>(i);
            // The layers are not changed here because HandleInput calls this while walking them;
            // renumbering midway could make it visit a panel twice or skip one.
            relayerRequest = 1;
            matched = true;
        }
    }
    return matched;
}

// Opens and activates the window with this id and takes the active flag from the others. A window
// that is already open has its open action run again.
bool DXInterface::OpenPanel(int32_t id)
{
    bool matched = false;
    // The loop counts by index and reads the size anew each round, so an open action that adds a
    // window does not break it.
    for (size_t i = 0; i < panels.size(); ++i) {
        DXPanel* panel = panels[i];
        if (panel->id != id) {
            panel->active = 0;
            continue;
        }
        // Set before the action runs, so the action already finds the window open.
        panel->open = 1;
        if (panel->openAction != nullptr)
            panel->openAction->Run();
        panel->active = 1;
        // Written after the action, so this window is the one to be raised even if the action
        // focused another.
        activeWindow = static_cast<uint32_t>(i);
        relayerRequest = 1;
        matched = true;
    }
    return matched;
}

// True means the window was opened. Closing it gives false, the same as an unknown id, and in both
// cases the other panels have still lost their active flag.
bool DXInterface::TogglePanel(int32_t id)
{
    bool opened = false;
    for (size_t i = 0; i < panels.size(); ++i) {
        DXPanel* panel = panels[i];
        if (panel->id != id) {
            panel->active = 0;
            continue;
        }
        if (panel->open != 0) {
            // Closing leaves activeWindow and the layers as they are; no relayering is asked for.
            panel->Close();
            continue;
        }
        panel->open = 1;
        if (panel->openAction != nullptr)
            panel->openAction->Run();
        panel->active = 1;
        activeWindow = static_cast<uint32_t>(i);
        relayerRequest = 1;
        opened = true;
    }
    return opened;
}

// Shows one background and hides the rest. An index that matches none, such as -1, hides them all.
void DXInterface::ShowBackground(int32_t index)
{
    for (size_t i = 0; i < backgrounds.size(); ++i) {
        backgrounds[i]->state = 0;
        backgrounds[i]->visible = static_cast<int32_t>(i) == index ? 1 : 0;
    }
}

// Cuts the link without deleting the child. The child's id is read through the link, so call this
// while the pointer window still exists.
void DXInterface::DetachTutorialPointer()
{
    for (DXPanel* panel : panels) {
        if (panel->linkedChild != nullptr && panel->linkedChild->id == TutorialPointerWindowId)
            panel->linkedChild = nullptr;
    }
}

// Gives the focus to the input with this id and takes it from the others; -1 means no input, so it
// just clears the focus. Text is cleared in a matching input alone, not in those losing the focus.
bool DXInterface::FocusTextInput(int32_t id, bool clear)
{
    bool matched = false;
    for (DXTextInput* input : textInputs) {
        if (id != -1 && input->id == id) {
            input->focused = 1;
            if (clear)
                input->Clear();
            matched = true;
        } else {
            input->focused = 0;
        }
    }
    return matched;
}

// Affects the first input with this id and leaves the focus of others untouched. True means the
// input exists, not that it had the focus.
bool DXInterface::UnfocusTextInput(int32_t id, bool clear)
{
    DXTextInput* input = FindTextInput(id);
    if (input == nullptr)
        return false;
    input->focused = 0;
    if (clear)
        input->Clear();
    return true;
}

// Offers one poll's mouse state to the windows, front layer first, then works out what is hovered
// and applies a pending relayering. Returns 0 when a window took the input, and -1 when none did
// or Init has not run. Nothing called during the walks may add or remove panels, since that would
// invalidate the range loops over them.
int32_t DXInterface::HandleInput(const MouseState& mouse, bool cursorMode, int32_t screenWidth,
                                 int32_t screenHeight)
{
    if (ready == 0)
        return -1;
    MouseState copy = mouse;
    int32_t result = -1;
    bool consumed = false;
    hoveredIconSlot = nullptr;
    hoveredImage = nullptr;
    // Outside cursor mode the panels see no movement, while position, buttons and wheel still
    // reach them.
    if (!cursorMode) {
        copy.dx = 0;
        copy.dy = 0;
    }
    const int32_t count = static_cast<int32_t>(panels.size());
    // Searching for each layer number in turn gives front-to-back order without sorting. It relies
    // on the layers running from 0 to count - 1: a panel with a higher number would get no input.
    for (int32_t layer = 0; layer < count; ++layer) {
        for (DXPanel* panel : panels) {
            if (panel->layer != layer || panel->id == ToolTipWindowId)
                continue;
            // Panels further back are still called once the input is consumed; the flag tells them
            // so.
            const int32_t rc = panel->HandleInput(copy, consumed, screenWidth, screenHeight);
            // The result is graded: below 0 the panel took nothing, 0 just consumes the input, 1
            // also focuses the window, 2 to 99 also take the focus from the text inputs, and from
            // 100 on the input with id rc - 100 gets it. So 134 focuses input 34 and its window.
            // The test for 100 must come first, as such values also pass the test for 2.
            if (rc >= 100)
                FocusTextInput(rc - 100, false);
            else if (rc >= 2)
                FocusTextInput(-1, false);
            if (rc >= 1)
                FocusPanel(panel->id);
            if (rc >= 0) {
                consumed = true;
                result = 0;
            }
        }
    }
    // A separate walk, so hovering is read after all panels have handled this poll's input.
    for (int32_t layer = 0; layer < count; ++layer) {
        for (DXPanel* panel : panels) {
            if (panel->layer != layer || panel->id == ToolTipWindowId || panel->open == 0)
                continue;
            if (DXButton* slot = panel->FindHoveredIconSlot())
                hoveredIconSlot = slot;
            DXOverlay* image = nullptr;
            for (DXOverlay* candidate : panel->images) {
                // The last match in the list wins, so of several images the one added latest is
                // reported.
                if (candidate->visible != 0 && candidate->state == 1)
                    image = candidate;
            }
            // A panel without a match must not wipe out what another panel has already set.
            if (image != nullptr)
                hoveredImage = image;
        }
    }
    // Done after both walks, which need the layers to stand still. Several requests in one poll
    // lead to a single relayering.
    if (relayerRequest != 0) {
        relayerRequest = 0;
        Relayer();
    }
    return result;
}

// Collects the panels to raise, then moves each to layer 0 in turn, so the last one raised ends in
// front: open panels of class 2 before those of class 1, and these before the active ordinary
// window. With A, B and C on layers 0, 1 and 2, C active and B open with class 1, raising C gives
// A 1, B 2, C 0; raising B then gives A 2, B 0, C 1.
void DXInterface::Relayer()
{
    std::vector<size_t> order;
    auto add = [&order](size_t index) {
        for (size_t taken : order) {
            if (taken == index)
                return;
        }
        order.push_back(index);
    };
    // Clear empties the panels without resetting activeWindow, so the index may be out of range.
    // An active window with an on-top class is left to the loop below, which takes it if it is
    // open.
    if (activeWindow < panels.size() && panels[activeWindow]->onTopClass == 0)
        add(activeWindow);
    for (int32_t onTop = 1; onTop <= 2; ++onTop) {
        for (size_t i = 0; i < panels.size(); ++i) {
            if (panels[i]->open != 0 && panels[i]->onTopClass == onTop)
                add(i);
        }
    }
    for (size_t index : order) {
        DXPanel* raised = panels[index];
        // Already in front, so no panel has to make room.
        if (raised->layer == 0)
            continue;
        for (DXPanel* panel : panels) {
            // Just the panels in front of the raised one step back, filling the layer it leaves.
            // Those behind keep theirs, so each number stays in use exactly once.
            if (panel->layer < raised->layer)
                ++panel->layer;
        }
        raised->layer = 0;
    }
}
