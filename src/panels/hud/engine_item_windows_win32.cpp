/*
 * Carries item and container events to the engine's windows, and lets request code send without
 * holding a connection. Many calls pass straight on to an engine method; the rest find a window by
 * id, then a piece in it by slot number, and change its icon, item record and flags directly. A
 * window or piece that is not found makes such a call do nothing. Both adapters keep only a
 * reference to the engine and look up the renderer, interface or socket at each call, so these may
 * be absent or replaced between calls.
 */
#include "panels/hud/engine_item_windows.h"

#include "core/engine.h"
#include "entities/inventory/item_windows.h"
#include "net/socket.h"
#include "render/renderer.h"
#include "ui/interface.h"
#include "ui/widgets/button.h"
#include "ui/windows/panel.h"

namespace {

class EngineWindows final : public YItemWindows {
public:
    // The reference is not owned: the engine has to outlive this object, which is a static of the
    // process.
    explicit EngineWindows(YorvuEngine& engine) : m_engine(engine) {}

    void SetupContainerPanel(int32_t itemId, int32_t itemKind, int32_t slot, int32_t capacity,
                             const YTextShort& name) override
    {
        m_engine.SetupContainerPanel(itemId, itemKind, slot, capacity, name);
    }
    void RefreshCraftSelection2021() override { m_engine.RefreshCraftSelection2021(); }
    void RemoveCraftItem(int32_t itemId) override { m_engine.RemoveCraftItem(itemId); }
    void UpdateCraftItemCount(int32_t itemId, int32_t count, int32_t flag) override
    {
        m_engine.UpdateCraftItemCount(itemId, count, flag);
    }
    void RemoveCookIngredient(int32_t itemId) override { m_engine.RemoveCookIngredient(itemId); }
    void UpdateCookIngredientCount(int32_t itemId, int32_t count) override
    {
        m_engine.UpdateCookIngredientCount(itemId, count);
    }
    void RemoveUpkeepItem(int32_t itemId) override { m_engine.RemoveUpkeepItem(itemId); }
    void RemoveQuestReward(int32_t itemId) override { m_engine.RemoveQuestReward(itemId); }
    void ClearQuestCompletionItem(int32_t itemId) override { m_engine.ClearQuestCompletionItem(itemId); }
    void ClearVendorListingItem(int32_t itemId) override { m_engine.ClearVendorListingItem(itemId); }
    void CloseContainerPanels(int32_t id, int32_t key) override { m_engine.CloseContainerPanels(id, key); }
    void CloseTownPanels(int32_t id) override
    {
        DXPanel* town = Window(TownWindowId);
        // An id of 0 closes the town window whatever it is bound to. With a bound key of 7, ids 7
        // and 0 close it and id 8 leaves it open.
        if (town != nullptr && town->open != 0 && (id == 0 || town->boundKey == id)) {
            town->open = 0;
            // Reached only when the town window was open, so a repeated close does not close the
            // sub panels again.
            m_engine.CloseTownSubPanels();
        }
    }
    void OpenLootContainer(int32_t id, int32_t kind, const YPosition& place, uint8_t value,
                           const YTextShort& name) override
    {
        m_engine.ShowLootPanel(id, kind, place, value, name);
    }
    void OpenExternalContainer(int32_t id, int32_t kind, int32_t a, int32_t b, const YPosition& place,
                               uint8_t value, const YTextShort& name) override
    {
        m_engine.OpenExternalContainer(id, kind, a, b, place, value, name);
    }
    void UpdateConstructSiteCounts(YorvuPlayer& player, int32_t count, const ItemRecord* items) override
    {
        m_engine.UpdateConstructSiteCounts(&player, count, items);
    }
    void RefreshInventoryPanels() override { m_engine.RefreshInventoryPanels(); }
    bool CraftingPanelSetting() const override { return m_engine.options.newCraftWindow; }
    bool IsCraftingPanelOpen() const override
    {
        const DXPanel* crafting = Window(CraftingWindowId);
        return crafting != nullptr && crafting->open != 0;
    }
    // Crafting panels: the crafting window's item pieces are not built yet.
    int32_t CraftPieceCount() const override { return 0; }
    // 0 is the id that the other methods here treat as no item.
    int32_t CraftPieceItem(int32_t) const override { return 0; }

    // The item pieces of the inventory and container windows, found by
    // their slot number (a location, or a place index). The inventory
    // window's icons are drawn by its own refresh on the main thread
    // (RefreshInventoryPanels): its handlers may run on a reader thread.
    void ShowItemIcon(int32_t window, int32_t piece, const ItemRecord& item, const float* tint, bool) override
    {
        // The inventory window is treated as having no piece, so the call ends before any icon is
        // touched.
        DXButton* slot = window != InventoryWindowId ? Piece(window, piece) : nullptr;
        DXInterface* ui = Interface();
        // If SetItemIcon fails, the tint and both flags keep their earlier values.
        if (slot == nullptr || ui == nullptr || !ui->SetItemIcon(*slot, item))
            return;
        // Only the three colour components are written; the fourth stays as it is. A null tint
        // gives plain white, and any other must point to at least three floats.
        for (int32_t k = 0; k < 3; ++k)
            slot->tint[k] = tint != nullptr ? tint[k] : 1.0f;
        slot->inUse = 1;
        slot->visible = 1;
    }
    bool PieceShowsItem(int32_t window, int32_t piece, int32_t itemId) const override
    {
        const DXButton* slot = Piece(window, piece);
        // A hidden piece does not count even if its record still names the item, and id 0 matches
        // nothing.
        return slot != nullptr && slot->visible != 0 && itemId != 0 && slot->item.itemId == itemId;
    }
    void SetPieceCount(int32_t window, int32_t piece, int32_t count) override
    {
        DXButton* slot = Piece(window, piece);
        DXInterface* ui = Interface();
        // An emptied piece has item id 0 and is skipped, so a late count cannot bring its icon
        // back.
        if (slot == nullptr || ui == nullptr || slot->item.itemId == 0)
            return;
        // The quantity is set on a copy, and the piece's own record is left to SetItemIcon, so the
        // record and the picture are updated by the same call. The count itself is not checked
        // here.
        ItemRecord item = slot->item;
        item.SetQuantity(count);
        ui->SetItemIcon(*slot, item);
    }
    void ClearPieceIcon(int32_t window, int32_t piece) override
    {
        if (DXButton* slot = Piece(window, piece)) {
            slot->ClearIcon();
            // Hiding the piece is not enough: SetPieceCount looks at the item id, not at visible,
            // to tell whether there is an item.
            slot->item.itemId = 0;
            slot->item.classId = 0;
            slot->inUse = 0;
            slot->visible = 0;
        }
    }
    // A drag of the item ends: the drag icon is hidden.
    void ResetDraggedItem(int32_t itemId) override
    {
        DXInterface* ui = Interface();
        // The drag goes on unless it is of this very item, so a change to one item does not
        // interrupt the dragging of another.
        if (ui == nullptr || ui->dragIcon == nullptr || itemId == 0 || ui->dragIcon->item.itemId != itemId)
            return;
        ui->dragIcon->visible = 0;
        ui->dragSource = nullptr;
    }

    // The container window closes unbound (its pieces are the panels').
    void ResetContainerPanel(int32_t window) override
    {
        if (DXPanel* panel = Window(window)) {
            // With the key back at 0, a later ClosePanelsBoundTo for the old item no longer
            // matches this window.
            panel->boundKey = 0;
            panel->open = 0;
            panel->active = 0;
        }
    }
    void ClosePanelsBoundTo(int32_t itemId) override
    {
        DXInterface* ui = m_engine.renderer != nullptr ? m_engine.renderer->ui : nullptr;
        // 0 is the key of an unbound panel, as ResetContainerPanel leaves it; without this check
        // an id of 0 would close every such panel.
        if (ui == nullptr || itemId == 0)
            return;
        for (DXPanel* panel : ui->panels) {
            // Several panels may be bound to the same item, so the search does not stop at the
            // first. The key is kept, unlike in ResetContainerPanel.
            if (panel != nullptr && panel->boundKey == itemId) {
                panel->open = 0;
                panel->active = 0;
            }
        }
    }

private:
    DXInterface* Interface() const { return m_engine.renderer != nullptr ? m_engine.renderer->ui : nullptr; }
    DXButton* Piece(int32_t window, int32_t piece) const
    {
        DXPanel* panel = Window(window);
        if (panel == nullptr)
            return nullptr;
        for (DXButton* slot : panel->iconSlots) {
            // The piece number is compared with the first slot number, not used as an index into
            // iconSlots, so the order of the pieces does not matter. If two carry the same number,
            // the first one is returned.
            if (slot->slotNumbers[0] == piece)
                return slot;
        }
        return nullptr;
    }
    DXPanel* Window(int32_t id) const
    {
        return m_engine.renderer != nullptr && m_engine.renderer->ui != nullptr ? m_engine.renderer->ui->FindPanel(id)
                                                                                : nullptr;
    }

    YorvuEngine& m_engine;
};

// Stands in for the connection, so its holder needs no new pointer when the engine's socket
// changes.
class EngineSocket final : public YNetSocket {
public:
    explicit EngineSocket(YorvuEngine& engine) : m_engine(engine) {}
    void Send(const void* message) override
    {
        // Without a connection the message is dropped: it is not queued, and the caller gets no
        // sign of it.
        if (m_engine.socket != nullptr)
            m_engine.socket->Send(message);
    }

private:
    YorvuEngine& m_engine;
};

} // namespace

YItemWindows& EngineItemWindows(YorvuEngine& engine)
{
    // Made on the first call and bound to the engine given then; an engine passed later has no
    // effect.
    static EngineWindows windows(engine);
    return windows;
}

YNetSocket& EngineRequestSocket(YorvuEngine& engine)
{
    // The same rule as for the windows: the first engine is kept, and the returned reference stays
    // valid until the process ends.
    static EngineSocket socket(engine);
    return socket;
}
