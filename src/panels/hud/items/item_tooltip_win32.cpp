// The tooltip window (113): built hidden, hidden at every hover change,
// filled from a slot's own copy of the item or from the server's answer
// (182) to the item-details request (181), and placed beside the slot.
// Main thread only: the hover dispatch runs in the frame's interface step,
// message 182 is drained on the main thread.
#include "core/engine.h"

#include "core/error_reporter.h"
#include "core/time/system_clock.h"
#include "net/socket.h"
#include "panels/hud/hud_window_place.h"
#include "panels/hud/items/item_details.h"
#include "net/requests/item_details_messages.h"
#include "panels/hud/items/item_tooltip_place.h"
#include "render/renderer.h"
#include "ui/interface.h"
#include "ui/widgets/button.h"
#include "ui/widgets/text_list.h"
#include "ui/windows/panel.h"

namespace {

// Shortest time between two requests for one slot; hovers in between are served from the slot's
// own item.
constexpr uint32_t ToolTipRequestIntervalMs = 1000;
constexpr int32_t ToolTipRows = 14;
// The window's builder word holding the id of the item it shows (0 none).
constexpr int32_t ToolTipItemWord = 0;

DXInterface* ToolTipInterface(YorvuEngine& engine)
{
    return engine.renderer != nullptr ? engine.renderer->ui : nullptr;
}

// Looks the window up on each call and gives null while the renderer, its interface or the window
// does not exist, so callers must test the result.
DXPanel* ToolTipWindow(YorvuEngine& engine)
{
    DXInterface* ui = ToolTipInterface(engine);
    return ui != nullptr ? ui->FindPanel(ToolTipWindowId) : nullptr;
}

DXTextList* ToolTipList(DXPanel& window)
{
    return window.textLists.empty() ? nullptr : window.textLists[0];
}

// Closed (without close actions), its list not shown, no item remembered.
void HideToolTip(YorvuEngine& engine)
{
    DXPanel* window = ToolTipWindow(engine);
    if (window == nullptr)
        return;
    window->open = 0;
    // Clearing the id together with the open flag keeps HideToolTipForPanel from matching an item
    // that is no longer displayed.
    window->builderWords[ToolTipItemWord] = 0;
    if (DXTextList* list = ToolTipList(*window))
        list->shown = 0;
}

} // namespace

bool YorvuEngine::BuildToolTipPanel()
{
    DXInterface* ui = ToolTipInterface(*this);
    if (ui == nullptr)
        return false;
    const float s = InterfaceScale(*this);
    const DXRect area = MakeRect(0.0f, 0.0f, 256.0f * s, 256.0f * s);
    const int32_t w = ui->AddPanel("ToolTip", "panel_blank", area, area, DXRect(), ToolTipWindowId, false, 0, nullptr,
                                   false, true);
    // A negative index means the window was not added; it must be ruled out before the index is
    // used on the panel list.
    if (w < 0)
        return false;
    DXPanel& window = *ui->panels[static_cast<size_t>(w)];
    window.open = 0;
    window.active = 0;
    const int32_t list = ui->AddTextList(w, ToolTipRows, ToolTipRows, 1, 0.0f, 0.0f, 800.0f * s, 14.0f * s,
                                         0xFFFFFFFFu, false, false, false, false);
    if (list < 0)
        return false;
    // ToolTipList takes entry 0, so this list has to remain the window's first.
    window.textLists[static_cast<size_t>(list)]->shown = 0;
    return true;
}

void YorvuEngine::UpdateToolTipHover(DXButton* slot, DXButton* previousSlot, DXOverlay* image,
                                     DXOverlay* previousImage)
{
    // Hiding comes first because the new content may arrive only with the server's answer; until
    // then the old item must not stay on screen.
    HideToolTip(*this);
    // A slot change takes precedence: the image is looked at only when the slot stayed the same.
    if (slot != previousSlot) {
        if (slot != nullptr)
            SendItemToolTipRequest(slot);
    } else if (image != previousImage && image != nullptr) {
        ShowStatusToolTip(image);
    }
}

void YorvuEngine::SendItemToolTipRequest(DXButton* slot)
{
    // An empty slot, or one whose panelFlag is zero, gets neither a request nor a local tooltip.
    if (slot == nullptr || slot->item.itemId == 0 || slot->panelFlag == 0)
        return;
    const uint32_t now = TimerMilliseconds();
    const float x = slot->drawRect.left;
    const float y = slot->drawRect.top;
    // Hovering again 400 ms after the last request draws the tooltip at once from the slot's copy;
    // from 1000 ms on the server is asked again. This path leaves panelTime alone, so repeated
    // hovers do not push the next request back.
    if (now - slot->panelTime < ToolTipRequestIntervalMs) {
        ShowItemToolTip(slot->item, x, y);
        return;
    }
    slot->panelTime = now;
    if (socket == nullptr)
        return;
    // The anchor travels with the item id, and the answer is placed by the anchor it carries.
    const ItemDetailsRequest request = MakeItemDetailsRequest(slot->item.itemId, x, y);
    socket->Send(&request);
}

void YorvuEngine::ShowItemToolTip(const ItemRecord& item, float x, float y)
{
    DXInterface* ui = ToolTipInterface(*this);
    DXPanel* window = ToolTipWindow(*this);
    if (window == nullptr)
        return;
    window->builderWords[ToolTipItemWord] = item.itemId;
    window->onTopClass = 2;
    DXTextList* list = ToolTipList(*window);
    // A negative coordinate skips placement: the window opens where it last stood, with its former
    // alignment.
    if (x >= 0.0f && y >= 0.0f) {
        const ToolTipPlace place = ItemToolTipPlace(x, y, static_cast<float>(window->tooltipSpacing),
                                                    renderer->window.halfWidth, renderer->window.halfHeight);
        // Move is given a distance, not a position: a window at left 300 that belongs at 540 gets
        // 240.
        window->Move(place.left - window->windowRect.left, place.top - window->windowRect.top,
                     renderer->window.width, renderer->window.height);
        if (list != nullptr)
            list->drawFlags = place.align;
    }
    window->open = 1;
    ui->FocusPanel(ToolTipWindowId);
    // Without a list the window is still open and focused, just without text.
    if (list == nullptr)
        return;
    WriteDetailRows(ItemToolTipRows(item), *list);
    list->shown = 1;
}

// The statuses' names and descriptions are not in the game data, nor their
// keys on the buffs window's images: a status image shows no tooltip.
void YorvuEngine::ShowStatusToolTip(DXOverlay*) {}

void YorvuEngine::ServerItemDetails(const uint8_t* message, uint32_t size)
{
    ItemDetails details;
    if (!ReadItemDetails(message, size, details)) {
        LogText("Item details: message 182 too short for its item");
        return;
    }
    DXInterface* ui = ToolTipInterface(*this);
    // The cursor may have moved on while the request was under way. An answer is used only if the
    // hovered slot still holds the same item id; otherwise it is dropped and no slot is updated.
    if (ui == nullptr || ui->hoveredIconSlot == nullptr || ui->hoveredIconSlot->item.itemId != details.item.itemId)
        return;
    for (DXPanel* window : ui->panels) {
        for (DXButton* slot : window->iconSlots) {
            // Each visible slot showing this item gets the details, in whatever window, so a
            // repeated hover within the request interval can draw them from the slot.
            if (slot->visible != 0 && slot->item.itemId == details.item.itemId)
                CopyItemDetails(details.item, slot->item);
        }
    }
    ShowItemToolTip(details.item, details.anchorX, details.anchorY);
}

// Takes the tooltip away when the given window holds the item it describes. The match is by item
// id, not by slot.
void YorvuEngine::HideToolTipForPanel(DXPanel* toggled)
{
    DXInterface* ui = ToolTipInterface(*this);
    DXPanel* window = ToolTipWindow(*this);
    if (toggled == nullptr || window == nullptr || window->open == 0)
        return;
    const int32_t shown = window->builderWords[ToolTipItemWord];
    for (const DXButton* slot : toggled->iconSlots) {
        if (shown != 0 && slot->item.itemId == shown) {
            HideToolTip(*this);
            // Besides hiding, the hovered slot is forgotten, so an answer still on its way fails
            // the check in ServerItemDetails and cannot reopen the tooltip.
            ui->hoveredIconSlot = nullptr;
            return;
        }
    }
}
