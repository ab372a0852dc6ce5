#include "panels/hud/engine_item_windows.h"

#include "core/engine.h"
#include "entities/inventory/item_windows.h"
#include "net/socket.h"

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
    void CloseTownPanels(int32_t) override { m_engine.CloseTownSubPanels(); }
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

private:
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
