// The main thread's half of the reader threads' window refreshes.
#include "core/engine.h"

void YorvuEngine::ApplyPanelUpdates()
{
    const YPanelUpdates::Batch batch = panelUpdates.Take();
    if (batch.Empty())
        return;
    // The handlers wrote the player's records under the engine lock.
    YScopedLock hold(engineLock);
    if (batch.enterGame) {
        RefreshStatsPanel();
        FillCraftsBars();
    }
    for (int32_t place = 0; place < YPanelUpdates::ToolBeltPlaces; ++place) {
        if (batch.toolBelt[place])
            RefreshToolSlots(batch.entries[place].itemId, batch.entries[place].classId, place);
    }
    if (batch.inventory)
        ShowInventoryIcons();
}

void YorvuEngine::RefreshInventoryPanels() { panelUpdates.PostInventory(); }
