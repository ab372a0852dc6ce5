// What a released item does on the window under the cursor: the rules of
// the inventory, the bars, the tool belt and the container windows, over a
// plain picture of the windows involved. The engine's drop routines
// (item_drops_win32.cpp) describe the windows, ask these rules and then
// send the moves, show the refusals or call the target window's own
// operation. Nothing here sends or changes anything.
#pragma once

#include "data/records/item_record.h"

#include <cstdint>
#include <string>
#include <vector>

// One icon slot of a window, in building order.
struct DropSlot {
    int32_t number = -1;  // slot number: an inventory location, or a place index
    bool disabled = false;
    bool shown = false;
    ItemRecord item;
};

// A window as the rules see it, with where the release point lies in it.
struct DropWindow {
    int32_t id = -1;
    int32_t kind = 0;     // the category of the container it shows
    int32_t boundId = 0;  // the container or object it shows
    std::string name;
    std::vector<DropSlot> slots;
    int32_t enabledHit = -1;   // first enabled slot whose hit rectangle holds the point
    int32_t anyHit = -1;       // first slot, disabled or not, that holds it
    bool inFirstRect = false;  // the point lies in the window's background
    bool inPicture = false;    // the inventory's character picture holds it
};

// The dragged slot: its window, its index there and the dragged amount (0
// the whole stack).
struct DropSource {
    const DropWindow* window = nullptr;
    int32_t slot = -1;
    int32_t amount = 0;

    const DropSlot& Slot() const { return window->slots[static_cast<size_t>(slot)]; }
    const ItemRecord& Item() const { return Slot().item; }
    int32_t WindowId() const { return window->id; }
};

// The local player as the rules see it.
struct DropPlayer {
    int32_t id = 0;
    int32_t gender = 0;                           // 0 male, 1 female
    const InventoryRecord* inventory = nullptr;   // worn items and the ten carried containers
    int32_t lootSourceId = 0;
    int32_t siteContainerId = 0;
    const DropWindow* inventoryWindow = nullptr;  // window 26, for the other hand
};

// One item-move request (117) in the order SendItemMove takes its values.
struct ItemMove {
    int32_t itemId = 0;
    int32_t sourceSlot = 0;
    int32_t sourceContainerId = 0;
    int32_t sourceOwnerId = 0;
    int32_t amount = 0;
    int32_t targetItemId = 0;
    int32_t targetSlot = 0;
    int32_t targetContainerId = 0;
    int32_t equipOwnerId = 0;

    bool operator==(const ItemMove& other) const;
};

// Another window's own operation that takes the drop.
enum class DropHandOff {
    None,
    TradeOffer,         // 34: trade request 92, sub-code 17
    CraftItem,          // 51
    ConstructMaterial,  // 54
    CookIngredient,     // 56
    UpkeepItem,         // 64
    QuestReward,        // 78
    QuestCompletion,    // 79
    VendorListing,      // 90
};

struct DropOutcome {
    std::vector<std::string> alerts;  // refusals, 3000 ms each, in order
    std::vector<ItemMove> moves;      // sent in order through SendItemMove
    int32_t equipPlace = -1;          // tool-belt place to equip the item on (request 118)
    DropHandOff handOff = DropHandOff::None;
    bool passOver = false;            // the window does not take it: the search goes on below
    // The drop's result: fixed by the rule, or that of the last move's send.
    bool result = false;
    bool resultOfSend = false;

    void Refuse(const char* text) { alerts.emplace_back(text); }
};

// The carried container a window shows (40 to 44: 0 to 4; 45: 8); -1 for
// any other window.
int32_t CarriedContainerOfWindow(int32_t windowId);
// The first empty place of carried containers 0 to 4 (a container with id 0
// skipped); false when every place is taken.
bool FindFreePackSlot(const InventoryRecord& inventory, int32_t& containerId, int32_t& place);

// A window hit by an item dragged out of the inventory, a carried container
// or a bar (source 26, 40 to 45, 13, 14, 17, 18).
DropOutcome DropFromInventoryOnto(const DropPlayer& player, const DropSource& source, const DropWindow& target);
// A window hit by an item dragged out of the loot window or an external
// container (source 46 to 50).
DropOutcome DropFromWorldContainerOnto(const DropPlayer& player, const DropSource& source, const DropWindow& target);
// A carried (40 to 45) or external (47 to 50) window hit by a stock item of
// the construction site (slots numbered from 6).
DropOutcome DropSiteItemOnContainer(const DropPlayer& player, const DropSource& source, const DropWindow& target);

// The targets the routines above share, usable alone.
DropOutcome DropOnInventory(const DropPlayer& player, const DropSource& source, const DropWindow& target,
                            int32_t sourceContainerId, int32_t slotOffset);
DropOutcome DropOnCombatBar(const DropPlayer& player, const DropSource& source, const DropWindow& target,
                            int32_t sourceContainerId);
DropOutcome DropOnPacksBar(const DropPlayer& player, const DropSource& source, const DropWindow& target,
                           int32_t sourceContainerId);
DropOutcome DropOnToolBelt(const DropSource& source, const DropWindow& target);
