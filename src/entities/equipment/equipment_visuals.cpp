// Worn items (slots 0 to 19) on a creature. Until character meshes are
// loaded the item's own equipment slot stands for the slot its mesh names;
// the local player's slot records follow what is shown and hidden.
#include "world/world.h"

#include "data/item_record.h"
#include "entities/player.h"

namespace {

constexpr int32_t WornSlotCount = 20;

} // namespace

int32_t YorvuWorld::ShowEquipment(uint32_t entityId, const ItemRecord& item)
{
    const bool local = player != nullptr && player->id == entityId;
    if (!local && GetCharacterById(entityId) == nullptr)
        return -1;
    const int32_t slot = item.GetEquipmentSlot();
    if (slot < 0 || slot >= WornSlotCount)
        return -1;
    if (local) {
        ItemRecord& record = player->Items().inventory.items[slot];
        record = item;
        record.slot = slot;
    }
    return slot;
}

int32_t YorvuWorld::HideEquipment(uint32_t entityId, int32_t itemId)
{
    if (player == nullptr || player->id != entityId || itemId == 0)
        return 0;
    InventoryRecord& inventory = player->Items().inventory;
    for (int32_t slot = 0; slot < WornSlotCount; ++slot) {
        if (inventory.items[slot].itemId == itemId) {
            inventory.items[slot].Clear();
            return slot;
        }
    }
    return 0;
}
