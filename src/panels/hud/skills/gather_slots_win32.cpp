// The resource bar's five gather slots (buttons 2-6 of windows 19 and 20):
// refilled whenever the ground, the water, the tree in reach or its contact
// changes, and every 30 seconds.
#include "core/engine.h"

#include "data/game_data.h"
#include "data/gather/gather_slot.h"
#include "entities/player.h"
#include "render/renderer.h"
#include "ui/interface.h"
#include "ui/widgets/button.h"
#include "ui/windows/panel.h"
#include "world/sectors/sector.h"
#include "world/world.h"

namespace {

constexpr int32_t GatherResourceBarHorizontal = 19;
constexpr int32_t GatherResourceBarVertical = 20;
// Gather slot k is button 2 + k and key command 57 + k: the last, k = 4, is button 6 and command
// 61.
constexpr int32_t GatherFirstGatherButton = 2;
constexpr int32_t GatherFirstGatherCommand = 57;
// 10 units, squared.
constexpr float GatherTreeReachSq = 100.0f;

// Shows one gather slot on one bar, or hides it when the resource is negative. A bar without that
// button is left alone.
void GatherShowGatherSlot(YorvuEngine& engine, DXInterface& ui, DXPanel& bar, int32_t k, const GatherSlot& gather)
{
    const size_t index = static_cast<size_t>(GatherFirstGatherButton + k);
    if (index >= bar.iconSlots.size())
        return;
    DXButton& slot = *bar.iconSlots[index];
    if (gather.resource >= 0) {
        YTextShort name("Gather ");
        name.Append(gather.name.c_str());
        ui.SetIconTextures(slot, name.c_str(), gather.icon.c_str(), bar.id, false);
        // What the gather command sends.
        slot.slotValues[0] = gather.resource;
        int32_t key = engine.keyBindings.FindKey(GatherFirstGatherCommand + k);
        if (key < 0)
            key = 0;
        slot.SetSubText(engine.keyNames.GetName(static_cast<uint32_t>(key)).c_str(), SubTextTopRight);
        slot.subText.enabled = 1;
        slot.visible = 1;
    } else {
        // An emptied slot also loses its item and its resource value, so nothing of the earlier
        // resource stays behind the hidden button.
        slot.subText.enabled = 0;
        slot.item.Clear();
        slot.slotValues[0] = 0;
        slot.visible = 0;
    }
    slot.state = OverlayNormal;
}

} // namespace

// Gathers the player's surroundings, asks gatherWatch whether they call for a refill, and fills
// both bars from one set of slots. True only when the bars were refilled.
bool YorvuEngine::UpdateGatherSlots()
{
    if (player == nullptr)
        return false;
    int32_t tree = -1;
    bool contact = false;
    // The same squared limit and contact flag go through every sector's search, and a tree found
    // in a later sector replaces an earlier one.
    float best = GatherTreeReachSq;
    if (world != nullptr) {
        // The sector-move thread swaps sectors in: the walk holds the
        // world's read lock and each sector's access.
        const YPosition at = player->position;
        world->ForEachGridSector([&](YorvuSector& sector, int32_t) {
            const int32_t found = sector.FindNearestTree(at, contact, best);
            if (found != -1)
                tree = found;
            return true;
        });
    }
    const int32_t ground = static_cast<int32_t>(player->groundSurface);
    // Swimming and wading count alike, so going from one to the other is no change.
    const uint8_t water = (player->swimming != 0 || player->wading != 0) ? 1 : 0;
    const uint8_t refresh = world != nullptr ? world->gatherRefresh : 0;
    // Due stores the new values when it gives true, so asking twice in one pass would give false
    // the second time unless the refresh flag is set.
    if (!gatherWatch.Due(ground, player->gatherGround, water, refresh, tree, contact))
        return false;
    DXInterface* ui = renderer != nullptr ? renderer->ui : nullptr;
    DXPanel* bars[2] = {ui != nullptr ? ui->FindPanel(GatherResourceBarHorizontal) : nullptr,
                        ui != nullptr ? ui->FindPanel(GatherResourceBarVertical) : nullptr};
    if (bars[0] == nullptr || bars[1] == nullptr)
        return false;
    GatherSlot slots[GatherSlotCount];
    GameData().FillGatherSlots(ground, slots, refresh, gameClock.season, tree, contact, water);
    // Cleared only after the slots are filled, so a pass that stopped for missing bars leaves the
    // request standing. A refresh of 1 also means that world is not null.
    if (refresh == 1)
        world->gatherRefresh = 0;
    for (int32_t k = 0; k < GatherSlotCount; ++k) {
        for (DXPanel* bar : bars)
            GatherShowGatherSlot(*this, *ui, *bar, k, slots[k]);
    }
    return true;
}

// Only raises the flag; the next UpdateGatherSlots does the refill. At 16 ms a frame that is every
// 1875 frames. Tick comes first in the condition, so the clock runs even without a world.
void YorvuEngine::AdvanceGatherRefresh(uint32_t frameMs)
{
    if (gatherWatch.Tick(frameMs) && world != nullptr)
        world->gatherRefresh = 1;
}
