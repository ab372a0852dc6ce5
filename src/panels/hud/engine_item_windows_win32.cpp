#include "panels/hud/engine_item_windows.h"

#include "core/engine.h"
#include "entities/inventory/item_windows.h"
#include "net/socket.h"
#include "render/renderer.h"
#include "ui/interface.h"
#include "ui/windows/panel.h"

namespace {

class EngineWindows final : public YItemWindows {
public:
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
        if (town != nullptr && town->open != 0 && (id == 0 || town->boundKey == id)) {
            town->open = 0;
            m_engine.CloseTownSubPanels();
        }
    }
    void OpenLootContainer(int32_t id, int32_t kind, const YPosition& place, uint8_t value,
                           const YTextShort& name) override
    {
        m_engine.OpenLootContainer(id, kind, place, value, name);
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
    int32_t CraftPieceItem(int32_t) const override { return 0; }

    // HUD, inventory and character panels: the item pieces of the
    // inventory, bag and container windows (and the dragged piece) are not
    // built yet.
    void ShowItemIcon(int32_t, int32_t, const ItemRecord&, const float*, bool) override {}
    bool PieceShowsItem(int32_t, int32_t, int32_t) const override { return false; }
    void SetPieceCount(int32_t, int32_t, int32_t) override {}
    void ClearPieceIcon(int32_t, int32_t) override {}
    void ResetDraggedItem(int32_t) override {}

    // The container window closes unbound (its pieces are the panels').
    void ResetContainerPanel(int32_t window) override
    {
        if (DXPanel* panel = Window(window)) {
            panel->boundKey = 0;
            panel->open = 0;
            panel->active = 0;
        }
    }
    void ClosePanelsBoundTo(int32_t itemId) override
    {
        DXInterface* ui = m_engine.renderer != nullptr ? m_engine.renderer->ui : nullptr;
        if (ui == nullptr || itemId == 0)
            return;
        for (DXPanel* panel : ui->panels) {
            if (panel != nullptr && panel->boundKey == itemId) {
                panel->open = 0;
                panel->active = 0;
            }
        }
    }

private:
    DXPanel* Window(int32_t id) const
    {
        return m_engine.renderer != nullptr && m_engine.renderer->ui != nullptr ? m_engine.renderer->ui->FindPanel(id)
                                                                                : nullptr;
    }

    YorvuEngine& m_engine;
};

class EngineSocket final : public YNetSocket {
public:
    explicit EngineSocket(YorvuEngine& engine) : m_engine(engine) {}
    void Send(const void* message) override
    {
        if (m_engine.socket != nullptr)
            m_engine.socket->Send(message);
    }

private:
    YorvuEngine& m_engine;
};

} // namespace

YItemWindows& EngineItemWindows(YorvuEngine& engine)
{
    static EngineWindows windows(engine);
    return windows;
}

YNetSocket& EngineRequestSocket(YorvuEngine& engine)
{
    static EngineSocket socket(engine);
    return socket;
}
