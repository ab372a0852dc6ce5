/*
 * Drives the drag and drop rules without a user interface and checks what each drop yields:
 * alerts, item moves in sending order, a belt place to equip, or a hand-off to another window. A
 * test builds a Scene, puts items into its records and windows, aims at a slot and calls one of
 * the Drop functions with a source made by From. The rules look at both the inventory record and
 * the window slots, so the Scene helpers fill the two together. The two-handed tests turn the
 * moves into request bytes; the others compare the ItemMove values directly.
 */
#include "panels/hud/items/item_drop_rules.h"

#include "core/byte_writer.h"
#include "entities/inventory/item_requests.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// The ids all differ, so an owner, container or item that ends up in the wrong field of a move
// cannot match by chance.
constexpr int32_t PlayerId = 900;
constexpr int32_t BagId = 700;     // carried container 0, window 40
constexpr int32_t PouchId = 710;   // carried container 1, window 41
constexpr int32_t ChestId = 800;   // an external container, window 47
constexpr int32_t LootedId = 950;  // the looted character

// The cases fill this by position, so the order of the fields matters and a new one belongs at the
// end. {12, 0, -1, -1, 0, 40, 0, 2} reads as id 12, default class, no wear or location, no
// restriction, quantity 40, category 0 and storage 2.
struct ItemFields {
    int32_t id = 0;
    int32_t classId = 0;
    int32_t wear = -1;
    int32_t location = -1;
    int32_t restriction = 0;
    int32_t quantity = 1;
    int32_t category = 0;
    int32_t storage = 0;
    int32_t form = 0;
    int32_t maxStack = 1;
    int32_t toolKind = 0;
    int32_t capacity = 0;
    int32_t free = 0;
};

ItemRecord Item(const ItemFields& s)
{
    ItemRecord item;
    item.itemId = s.id;
    // Without a class of its own an item gets 1000 + id, so id 14 becomes class 1014 and two
    // different items do not share a class by accident. Id 0 keeps class 0 and stays an empty
    // record.
    item.classId = s.classId != 0 ? s.classId : (s.id != 0 ? 1000 + s.id : 0);
    // link holds the location the item is made for, and slot the one it lies in now. The two
    // differ for an axe made for the belt (20) and held in hand 32.
    item.link = s.wear;
    item.slot = s.location;
    item.values[0] = s.category;
    item.values[1] = s.toolKind;
    item.values[4] = s.storage;
    item.values[5] = s.form;
    item.values[6] = s.quantity;
    item.values[7] = s.maxStack;
    item.values2[2] = s.capacity;
    item.values2[3] = s.free;
    item.values2[4] = s.restriction;
    return item;
}

// Slots are numbered from 0, so number and index agree until a test changes them. boundId is what
// the window shows: a container id for bags and chests, the looted character for the loot window.
DropWindow Window(int32_t id, const char* name, int32_t slots, int32_t kind = 0, int32_t bound = 0)
{
    DropWindow window;
    window.id = id;
    window.name = name;
    window.kind = kind;
    window.boundId = bound;
    window.inFirstRect = true;
    for (int32_t i = 0; i < slots; ++i) {
        DropSlot slot;
        slot.number = i;
        window.slots.push_back(slot);
    }
    return window;
}

void Put(DropWindow& window, int32_t index, const ItemRecord& item)
{
    window.slots[static_cast<size_t>(index)].item = item;
    // An item id of 0 means an empty place, so putting an empty record here hides the slot again.
    // The index is not checked and has to lie within the window's slots.
    window.slots[static_cast<size_t>(index)].shown = item.itemId != 0;
}

// Sets both hit results to the same slot, as when the pointer is over a slot that is also enabled.
// Tests of the inventory picture leave this out and set inPicture instead.
void Aim(DropWindow& window, int32_t index)
{
    window.enabledHit = index;
    window.anyHit = index;
}

// The player, its inventory window (26, slots numbered by location), a bag
// of ten places (40), a pouch (41), an external chest (47), the loot window
// (46), the combat bar (13) and the tool belt (15).
struct Scene {
    Scene()
    {
        inventory->containers[0].Set(BagId, 1, 10, 10, 0, 0, 0, 0);
        inventory->containers[1].Set(PouchId, 1, 5, 5, 0, 0, 0, 0);
        player.id = PlayerId;
        player.gender = 0;
        player.inventory = inventory.get();
        player.lootSourceId = LootedId;
        player.siteContainerId = 600;
        // The player keeps plain pointers to the inventory and to this window, which belong to the
        // Scene. A Scene therefore has to stay where it was built; in a moved one the pointer
        // would still lead to the old window.
        player.inventoryWindow = &inventoryWindow;
        // The first two slots of the bar stand for the hands, so index 1 on the bar means location
        // 33. The other slots carry 99, a number that SlotAcceptsItem refuses for any item.
        combat.slots[0].number = 32;
        combat.slots[1].number = 33;
        for (size_t i = 2; i < combat.slots.size(); ++i)
            combat.slots[i].number = 99;
    }

    // An item in a place of the bag, in the record and its window.
    void InBag(int32_t place, const ItemRecord& item)
    {
        // The rules may read the item from the record or from the window, so a test that filled
        // only one of them would describe a state in which the two disagree.
        inventory->containers[0].items[place] = item;
        inventory->containers[0].free -= 1;
        Put(bag, place, item);
    }
    // An item worn at a location, in the record and the window.
    void Worn(int32_t location, const ItemRecord& item)
    {
        inventory->items[location] = item;
        Put(inventoryWindow, location, item);
    }
    // Leaves no free place in either pack. Bag places already in use are skipped, so items a test
    // put there earlier survive; call it after placing them. The pouch is filled in the record
    // only, and its window still looks empty.
    void FillPacks()
    {
        for (int32_t p = 0; p < 10; ++p)
            if (inventory->containers[0].items[p].itemId == 0)
                InBag(p, Item({3000 + p}));
        for (int32_t p = 0; p < 5; ++p)
            inventory->containers[1].items[p] = Item({3100 + p});
    }

    std::unique_ptr<InventoryRecord> inventory = std::make_unique<InventoryRecord>();
    DropPlayer player;
    // With 36 slots numbered from 0, the slot index in this window is the inventory location
    // itself, so Aim(inventoryWindow, 33) means hand 33.
    DropWindow inventoryWindow = Window(26, "Inventory", 36);
    DropWindow bag = Window(40, "Container_0", 10, 4, BagId);
    DropWindow pouch = Window(41, "Container_1", 5, 4, PouchId);
    DropWindow chest = Window(47, "Container_External_0", 50, 0, ChestId);
    DropWindow loot = Window(46, "Container_Loot", 36, 1, LootedId);
    DropWindow combat = Window(13, "Action_Combat", 6);
    DropWindow belt = Window(15, "Action_Skills", 5);
};

// The source points at the window and does not copy it, so the window has to outlive the drop. An
// amount of 0 is the usual value here; some rules send it on unchanged and others replace it with
// the item's quantity.
DropSource From(const DropWindow& window, int32_t slot, int32_t amount = 0) { return {&window, slot, amount}; }

// Request 117 spelled from its layout: +0 u16 117, +4 u32 56, +8 u16 0,
// +12 u32 0, +16 item, +20 target item, +24 source container, +28 target
// container, +32 source owner, +36 equip owner, +40 source slot, +44 target
// slot, +48 amount, +52 byte 0 (and three bytes of padding).
std::vector<uint8_t> Spelled(int32_t item, int32_t targetItem, int32_t sourceContainer, int32_t targetContainer,
                             int32_t owner, int32_t equipOwner, int32_t sourceSlot, int32_t targetSlot,
                             int32_t amount)
{
    // The lengths add up to the 56 written in the header: 16 bytes of header, nine fields of 4
    // bytes, and 4 bytes for the last byte with its padding. The padding is written out because
    // the comparison covers the whole structure.
    return ByteWriter()
        .U16(117).U16(0).U32(56).U16(0).U16(0).U32(0)
        .I32(item).I32(targetItem).I32(sourceContainer).I32(targetContainer)
        .I32(owner).I32(equipOwner).I32(sourceSlot).I32(targetSlot).I32(amount)
        .U8(0).U8(0).U8(0).U8(0)
        .Release();
}

std::vector<std::vector<uint8_t>> Requests(const DropOutcome& outcome)
{
    std::vector<std::vector<uint8_t>> requests;
    for (const ItemMove& m : outcome.moves) {
        // The source comes first here and the target second, while Spelled follows the byte layout
        // and mixes them. Keep the two orders apart when adding a case.
        const ItemMoveRequest r = MakeItemMove(m.itemId, m.sourceSlot, m.sourceContainerId, m.sourceOwnerId, m.amount,
                                               m.targetItemId, m.targetSlot, m.targetContainerId, m.equipOwnerId);
        // Copies the raw bytes of the structure, padding included, so the requests match only if
        // MakeItemMove leaves the padding at zero.
        const uint8_t* p = reinterpret_cast<const uint8_t*>(&r);
        requests.emplace_back(p, p + sizeof r);
    }
    return requests;
}

// Restriction 3 is what makes the sword two-handed; the same field holds 1 or 2 for items limited
// to one gender. Wear 24 lets a hand accept it.
const ItemFields Sword{501, 2001, 24, -1, 3};   // two-handed, made for the belt
const ItemFields Axe{601, 2002, 20, 32};        // in hand 32
const ItemFields Knife{602, 2003, 22, 33};      // in hand 33

} // namespace

// A two-handed item dropped on hand 33 lands in hand 32; the item in 33
// goes back where the sword came from, or, with both hands full, to the
// first free pack place; with none free nothing is sent.
TEST(ItemDropRules, ATwoHandedItemOnTheInventorysHandsSendsItsMovesInOrder)
{
    {
        Scene s;
        s.InBag(3, Item(Sword));
        // Occupies the first pack place, so the knife has to go to place 1. Without this item a
        // rule that simply used place 0 would pass as well.
        s.InBag(0, Item({3000}));
        s.Worn(32, Item(Axe));
        s.Worn(33, Item(Knife));
        Aim(s.inventoryWindow, 33);
        const DropOutcome out = DropOnInventory(s.player, From(s.bag, 3), s.inventoryWindow, BagId, 0);
        EXPECT_TRUE(out.alerts.empty());
        EXPECT_TRUE(out.result);
        // The sword trades places with the axe, so the axe returns to bag place 3 without a move
        // of its own. Only the knife in 33 needs a second request, and it must not aim at place 3,
        // which the axe now takes.
        const std::vector<std::vector<uint8_t>> expected = {
            Spelled(501, 601, BagId, 0, PlayerId, PlayerId, 3, 32, 0),
            Spelled(602, 0, 0, BagId, PlayerId, PlayerId, 33, 1, 0),
        };
        EXPECT_EQ(expected, Requests(out));
    }
    {
        Scene s;
        s.InBag(3, Item(Sword));
        s.Worn(33, Item(Knife));
        Aim(s.inventoryWindow, 33);
        const DropOutcome out = DropOnInventory(s.player, From(s.bag, 3), s.inventoryWindow, BagId, 0);
        // Nothing comes back from hand 32 this time, so place 3 is free once the sword has left.
        // The knife goes there although place 0 is also empty.
        const std::vector<std::vector<uint8_t>> expected = {
            Spelled(501, 0, BagId, 0, PlayerId, PlayerId, 3, 32, 0),
            Spelled(602, 0, 0, BagId, PlayerId, PlayerId, 33, 3, 0),
        };
        EXPECT_EQ(expected, Requests(out)) << "hand 32 empty: the knife takes the sword's place";
    }
    {
        Scene s;
        s.InBag(3, Item(Sword));
        s.Worn(32, Item(Axe));
        s.Worn(33, Item(Knife));
        s.FillPacks();
        Aim(s.inventoryWindow, 33);
        const DropOutcome out = DropOnInventory(s.player, From(s.bag, 3), s.inventoryWindow, BagId, 0);
        // The free place is looked for before any move is recorded, so the refusal leaves no
        // half-finished exchange with the sword already sent.
        EXPECT_EQ(std::vector<std::string>{"Not enough room in your packs to do this!"}, out.alerts);
        EXPECT_TRUE(out.moves.empty());
    }
}

// A one-handed item into the empty hand 33 while a two-handed item is
// held: the new item into 33, then the two-handed item to where the new
// one came from.
TEST(ItemDropRules, AOneHandedItemBesideATwoHandedOneSendsTheTwoHandedItemBack)
{
    Scene s;
    // A copy of the sword that lies in hand 32, since Sword itself has no location.
    ItemFields held = Sword;
    held.location = 32;
    s.Worn(32, Item(held));
    s.InBag(2, Item({603, 2004, 22}));
    Aim(s.inventoryWindow, 33);
    const DropOutcome out = DropOnInventory(s.player, From(s.bag, 2), s.inventoryWindow, BagId, 0);
    // The order matters: the new item leaves bag place 2 first, and only then can the sword be
    // sent from hand 32 into that same place.
    const std::vector<std::vector<uint8_t>> expected = {
        Spelled(603, 0, BagId, 0, PlayerId, PlayerId, 2, 33, 0),
        Spelled(501, 0, 0, BagId, PlayerId, PlayerId, 32, 2, 0),
    };
    EXPECT_EQ(expected, Requests(out));
}

// The combat bar moves a two-handed item aimed at 33 into 32; the item in
// 33 goes to the first empty place of the sword's window, or the drop is
// refused when there is none.
TEST(ItemDropRules, ATwoHandedItemOnTheCombatBarSendsItsMovesInOrder)
{
    {
        Scene s;
        ItemFields sword = Sword;
        sword.quantity = 1;
        s.InBag(5, Item(sword));
        // The hands are filled on the bar only, while the inventory record keeps them empty, so
        // the moves below show that this rule reads the held items from the bar's slots.
        Put(s.combat, 0, Item(Axe));
        Put(s.combat, 1, Item(Knife));
        Aim(s.combat, 1);
        const DropOutcome out = DropOnCombatBar(s.player, From(s.bag, 5), s.combat, BagId);
        // The amounts are 1 although the drag carried 0: this bar sends the quantity of each item.
        // The knife goes to bag place 0, the first empty one, not to place 5, where the axe lands
        // in exchange for the sword.
        const std::vector<std::vector<uint8_t>> expected = {
            Spelled(501, 601, BagId, 0, PlayerId, PlayerId, 5, 32, 1),
            Spelled(602, 0, 0, BagId, PlayerId, PlayerId, 33, 0, 1),
        };
        EXPECT_EQ(expected, Requests(out));
        EXPECT_TRUE(out.result);
    }
    {
        Scene s;
        s.InBag(5, Item(Sword));
        s.FillPacks();
        Put(s.combat, 0, Item(Axe));
        Put(s.combat, 1, Item(Knife));
        Aim(s.combat, 1);
        const DropOutcome out = DropOnCombatBar(s.player, From(s.bag, 5), s.combat, BagId);
        // The bar has a refusal text of its own, different from the one the inventory window gives
        // for the same lack of room.
        EXPECT_EQ(std::vector<std::string>{"You don't have room for this move!"}, out.alerts);
        EXPECT_TRUE(out.moves.empty());
    }
}

// A one-handed item dragged out of a hand onto a container place holding a
// two-handed item: the other hand empties into the packs first, then the
// two swap; without a free pack place nothing moves.
TEST(ItemDropRules, AHandItemSwappedWithATwoHandedItemInABagEmptiesTheOtherHandFirst)
{
    {
        Scene s;
        s.Worn(32, Item(Axe));
        s.Worn(33, Item(Knife));
        s.InBag(0, Item(Sword));
        Aim(s.bag, 0);
        const DropOutcome out = DropFromInventoryOnto(s.player, From(s.inventoryWindow, 32), s.bag);
        // Hand 33 has to be empty before the sword arrives in 32, so the knife goes first, to
        // place 1, because the sword still holds place 0. In the second move the equip owner is 0,
        // since its target is a bag and not the player.
        const std::vector<std::vector<uint8_t>> expected = {
            Spelled(602, 0, 0, BagId, PlayerId, PlayerId, 33, 1, 0),
            Spelled(601, 501, 0, BagId, PlayerId, 0, 32, 0, 0),
        };
        EXPECT_EQ(expected, Requests(out));
        EXPECT_TRUE(out.result);
    }
    {
        Scene s;
        s.Worn(32, Item(Axe));
        s.Worn(33, Item(Knife));
        s.InBag(0, Item(Sword));
        // Place 0 already holds the sword and is skipped, so the nine other bag places and the
        // five of the pouch are filled and the knife has nowhere to go.
        s.FillPacks();
        Aim(s.bag, 0);
        const DropOutcome out = DropFromInventoryOnto(s.player, From(s.inventoryWindow, 32), s.bag);
        EXPECT_EQ(std::vector<std::string>{"Not enough room in your packs to do this!"}, out.alerts);
        EXPECT_TRUE(out.moves.empty());
    }
}

// Drops out of the inventory and the carried containers, target by
// target: the refusal texts, or the moves sent.
TEST(ItemDropRules, DropsFromTheInventoryAndTheBagsRefuseOrMove)
{
    struct Case {
        const char* what;
        // Each function prepares its own part of the scene and returns the outcome, so a case can
        // change kinds, items and aim without touching the next one.
        std::function<DropOutcome(Scene&)> drop;
        std::vector<std::string> alerts;
        // Read by position as item, source slot, source container, source owner, amount, target
        // item, target slot, target container and equip owner. {14, 1, BagId, PlayerId, 0, 0, 4,
        // BagId, 0} takes item 14 from place 1 to the empty place 4 of the same bag.
        std::vector<ItemMove> moves;
    };
    const Case cases[] = {
        {"onto the loot window",
         [](Scene& s) {
             s.Worn(5, Item({11, 0, 5, 5}));
             Aim(s.loot, 0);
             return DropFromInventoryOnto(s.player, From(s.inventoryWindow, 5), s.loot);
         },
         {"You can't place items here."}, {}},
        {"an ordinary item onto a window of kind 16",
         [](Scene& s) {
             s.Worn(5, Item({11, 0, 5, 5}));
             // Kind 16 refuses an item of storage class 0. A later case drops storage class 3 on
             // the same kind and gets past this check to the one on the occupant.
             s.chest.kind = 16;
             Aim(s.chest, 0);
             return DropFromInventoryOnto(s.player, From(s.inventoryWindow, 5), s.chest);
         },
         {"You can't place that here."}, {}},
        {"storage class 2 into an ordinary container",
         [](Scene& s) {
             s.InBag(1, Item({12, 0, -1, -1, 0, 40, 0, 2}));
             Aim(s.chest, 0);
             return DropFromInventoryOnto(s.player, From(s.bag, 1), s.chest);
         },
         {"You can't carry that here."}, {}},
        {"storage class 2 into a window of kind 6 moves the whole quantity",
         [](Scene& s) {
             s.InBag(1, Item({12, 0, -1, -1, 0, 40, 0, 2}));
             s.chest.kind = 6;
             Aim(s.chest, 4);
             // The drag asks for 5, yet the move carries 40: items of storage class 2 go into such
             // a window as a whole, whatever amount was picked.
             return DropFromInventoryOnto(s.player, From(s.bag, 1, 5), s.chest);
         },
         {}, {{12, 1, BagId, PlayerId, 40, 0, 4, ChestId, 0}}},
        {"a backpack that still holds items",
         [](Scene& s) {
             // Category 4 marks a container, and capacity 10 with 7 free means three places are in
             // use, which is why it may not be stored.
             s.Worn(26, Item({13, 0, 26, 26, 0, 1, 4, 0, 0, 1, 0, 10, 7}));
             Aim(s.chest, 0);
             return DropFromInventoryOnto(s.player, From(s.inventoryWindow, 26), s.chest);
         },
         {"You can't store a non empty container here."}, {}},
        {"a container onto its own window",
         [](Scene& s) {
             // The dragged item has the same id as the container the window shows, so the drop
             // would put the bag inside itself. The item has category 0 here, so the ids alone
             // lead to the refusal.
             s.Worn(26, Item({BagId, 0, 26, 26}));
             Aim(s.bag, 2);
             return DropFromInventoryOnto(s.player, From(s.inventoryWindow, 26), s.bag);
         },
         {"You can't carry that here."}, {}},
        {"within one bag: moved from place 1 to place 4",
         [](Scene& s) {
             s.InBag(1, Item({14}));
             Aim(s.bag, 4);
             return DropFromInventoryOnto(s.player, From(s.bag, 1), s.bag);
         },
         {}, {{14, 1, BagId, PlayerId, 0, 0, 4, BagId, 0}}},
        {"onto the dragged place itself",
         [](Scene& s) {
             s.InBag(1, Item({14}));
             // Source and target are the same place. The drop ends silently, without an alert and
             // without a request.
             Aim(s.bag, 1);
             return DropFromInventoryOnto(s.player, From(s.bag, 1), s.bag);
         },
         {}, {}},
        {"from the bag into the pouch",
         [](Scene& s) {
             s.InBag(1, Item({14}));
             Aim(s.pouch, 2);
             // The amount of 3 goes into the move as dragged; the record's quantity of 1 plays no
             // part between two carried containers.
             return DropFromInventoryOnto(s.player, From(s.bag, 1, 3), s.pouch);
         },
         {}, {{14, 1, BagId, PlayerId, 3, 0, 2, PouchId, 0}}},
        {"a worn coat swapped with a belt item in a chest",
         [](Scene& s) {
             s.Worn(5, Item({15, 0, 5, 5}));
             // A swap would send the item for belt place 20 to clothing place 5, which accepts
             // only wear 5. The coat itself could go into the chest, so the occupant is what stops
             // the drop.
             Put(s.chest, 3, Item({16, 0, 20}));
             Aim(s.chest, 3);
             return DropFromInventoryOnto(s.player, From(s.inventoryWindow, 5), s.chest);
         },
         {"You can't swap these objects."}, {}},
        {"out of a bag-kind window onto a non-container item",
         [](Scene& s) {
             // The occupant would have to go back into a window of kind 6, and as an ordinary item
             // of category 0 it is not let in there.
             s.bag.kind = 6;
             s.InBag(1, Item({17, 0, -1, -1, 0, 1, 0, 3}));
             Put(s.chest, 3, Item({18}));
             Aim(s.chest, 3);
             return DropFromInventoryOnto(s.player, From(s.bag, 1), s.chest);
         },
         {"You can't swap these objects."}, {}},
        {"onto a filled container in a window of kind 16",
         [](Scene& s) {
             s.InBag(1, Item({17, 0, -1, -1, 0, 1, 0, 3}));
             s.chest.kind = 16;
             // Capacity 10 with 2 free means eight places are in use, so this container may not be
             // moved by a swap either.
             Put(s.chest, 3, Item({19, 0, -1, -1, 0, 1, 4, 0, 0, 1, 0, 10, 2}));
             Aim(s.chest, 3);
             return DropFromInventoryOnto(s.player, From(s.bag, 1), s.chest);
         },
         {"You can't swap with a non empty container."}, {}},
        {"a clothing item for 5 dropped on 6",
         [](Scene& s) {
             s.InBag(1, Item({20, 0, 5}));
             Aim(s.inventoryWindow, 6);
             return DropFromInventoryOnto(s.player, From(s.bag, 1), s.inventoryWindow);
         },
         {"You can't equip that here."}, {}},
        {"a clothing item for 5 dropped on the picture",
         [](Scene& s) {
             s.InBag(1, Item({20, 0, 5}));
             s.Worn(5, Item({21, 0, 5, 5}));
             // No slot is aimed at: over the picture the item's own wear location picks the
             // target. Wear 5 leads to slot 5, and the item already worn there, 21, becomes the
             // target item of the swap.
             s.inventoryWindow.inPicture = true;
             return DropFromInventoryOnto(s.player, From(s.bag, 1, 1), s.inventoryWindow);
         },
         {}, {{20, 1, BagId, PlayerId, 1, 21, 5, 0, PlayerId}}},
        {"an item already worn dropped on the picture",
         [](Scene& s) {
             s.Worn(5, Item({21, 0, 5, 5}));
             s.inventoryWindow.inPicture = true;
             return DropFromInventoryOnto(s.player, From(s.inventoryWindow, 5), s.inventoryWindow);
         },
         {"You are already wearing that."}, {}},
        {"a female-only item on a male's picture",
         [](Scene& s) {
             // The player's gender is 0, male, and restriction 1 admits females only. The general
             // refusal comes first and the reason from the gender check second; a drop on the
             // clothing place differs only in the first text.
             s.InBag(1, Item({22, 0, 7, -1, 1}));
             s.inventoryWindow.inPicture = true;
             return DropFromInventoryOnto(s.player, From(s.bag, 1), s.inventoryWindow);
         },
         {"You can't wear that.", "Only females can wear this."}, {}},
        {"a female-only item on a male's clothing place",
         [](Scene& s) {
             s.InBag(1, Item({22, 0, 7, -1, 1}));
             Aim(s.inventoryWindow, 7);
             return DropFromInventoryOnto(s.player, From(s.bag, 1), s.inventoryWindow);
         },
         {"You can't equip that here.", "Only females can wear this."}, {}},
        {"a belt item for 24 into hand 32 takes its whole quantity",
         [](Scene& s) {
             // Hands take belt items, wear 24 among them. The drag carried amount 0, and the move
             // takes the 3 from the item's quantity.
             s.InBag(1, Item({23, 0, 24, -1, 0, 3}));
             Aim(s.inventoryWindow, 32);
             return DropFromInventoryOnto(s.player, From(s.bag, 1), s.inventoryWindow);
         },
         {}, {{23, 1, BagId, PlayerId, 3, 0, 32, 0, PlayerId}}},
        {"a stack of storage class 2 on a holder with room 3",
         [](Scene& s) {
             s.InBag(1, Item({24, 0, 20, -1, 0, 10, 0, 2}));
             // The holder has 7 of at most 10, so only 10 - 7 = 3 of the dragged ten are sent and
             // the rest stays in the bag. The holder goes into the move as the target item; one
             // with 10 of 10, as in the next case, is refused.
             s.Worn(20, Item({25, 0, 20, 20, 0, 7, 0, 0, 2, 10}));
             Aim(s.inventoryWindow, 20);
             return DropFromInventoryOnto(s.player, From(s.bag, 1), s.inventoryWindow);
         },
         {}, {{24, 1, BagId, PlayerId, 3, 25, 20, 0, PlayerId}}},
        {"a stack of storage class 2 on a full holder",
         [](Scene& s) {
             s.InBag(1, Item({24, 0, 20, -1, 0, 10, 0, 2}));
             s.Worn(20, Item({25, 0, 20, 20, 0, 10, 0, 0, 2, 10}));
             Aim(s.inventoryWindow, 20);
             return DropFromInventoryOnto(s.player, From(s.bag, 1), s.inventoryWindow);
         },
         {"This spot is full."}, {}},
        {"from a bag onto the backpack's own place",
         [](Scene& s) {
             // The item's wear location matches the place, and the drop is still refused: a
             // backpack cannot be put on by dragging it out of a bag.
             s.InBag(1, Item({26, 0, 26}));
             Aim(s.inventoryWindow, 26);
             return DropFromInventoryOnto(s.player, From(s.bag, 1), s.inventoryWindow);
         },
         {"You can't do that."}, {}},
        {"locations 34 and 35 take nothing",
         [](Scene& s) {
             // The item claims wear 34 to show that a matching number does not help, since these
             // two locations accept no item at all.
             s.InBag(1, Item({27, 0, 34}));
             Aim(s.inventoryWindow, 34);
             return DropFromInventoryOnto(s.player, From(s.bag, 1), s.inventoryWindow);
         },
         {"You can't equip that here."}, {}},
    };
    for (const Case& c : cases) {
        Scene s;
        const DropOutcome out = c.drop(s);
        EXPECT_EQ(c.alerts, out.alerts) << c.what;
        EXPECT_EQ(c.moves, out.moves) << c.what;
    }
}

TEST(ItemDropRules, TheToolBeltTakesOnlyItsPlacesToolKind)
{
    struct Case {
        int32_t place;
        int32_t toolKind;
        const char* refusal;
    };
    // The place and the item's toolKind have to match: 1916 fits both places 1 and 2, while place
    // 2 refuses 1848. A null refusal marks the pairs that are accepted, and an item with toolKind
    // 0 is turned away.
    const Case cases[] = {
        {0, 1848, nullptr}, {0, 1916, "You can only equip an Axe in this slot!"},
        {1, 1916, nullptr}, {2, 1916, nullptr}, {2, 1848, "You can only equip an Shovel in this slot!"},
        {3, 4628, nullptr}, {3, 1888, "You can only equip a Fishing Pole in this slot!"},
        {4, 1888, nullptr}, {4, 0, "You can only equip a Blade in this slot!"},
    };
    for (const Case& c : cases) {
        Scene s;
        ItemFields tool{30};
        tool.toolKind = c.toolKind;
        s.InBag(1, Item(tool));
        Aim(s.belt, c.place);
        const DropOutcome out = DropFromInventoryOnto(s.player, From(s.bag, 1), s.belt);
        if (c.refusal == nullptr) {
            // The belt reports the place to equip through equipPlace, which stays -1 after a
            // refusal.
            EXPECT_EQ(c.place, out.equipPlace);
            EXPECT_TRUE(out.alerts.empty());
        } else {
            EXPECT_EQ(-1, out.equipPlace) << c.place;
            EXPECT_EQ(std::vector<std::string>{c.refusal}, out.alerts);
        }
    }
}

// The trade window takes an offer while one of its first ten places is
// free; a full one lets the drop fall to the windows below; other windows
// hand the drop to their own operation.
TEST(ItemDropRules, TheTradeAndOtherWindowsTakeTheDropThemselves)
{
    Scene s;
    s.InBag(1, Item({31}));
    DropWindow trade = Window(34, "Trade", 20);
    // Slot 12 lies beyond the first ten, yet the offer is accepted below, so the free place counts
    // and not the slot under the pointer.
    Aim(trade, 12);
    for (int32_t k = 0; k < 9; ++k)
        Put(trade, k, Item({40 + k}));
    EXPECT_EQ(DropHandOff::TradeOffer, DropFromInventoryOnto(s.player, From(s.bag, 1), trade).handOff);
    Put(trade, 9, Item({49}));
    const DropOutcome full = DropFromInventoryOnto(s.player, From(s.bag, 1), trade);
    EXPECT_TRUE(full.passOver);
    EXPECT_EQ(DropHandOff::None, full.handOff);
    // All ten places are now taken, but one of them by the dragged item itself. That is recognised
    // before the window counts as full, so the drop neither passes to the windows below nor makes
    // a second offer.
    Put(trade, 9, Item({31}));
    const DropOutcome offered = DropFromInventoryOnto(s.player, From(s.bag, 1), trade);
    EXPECT_FALSE(offered.passOver);
    EXPECT_EQ(DropHandOff::None, offered.handOff) << "already offered";

    const struct {
        int32_t id;
        // The window's id alone selects the operation, since all these windows share a name and
        // hold no items. Id 3 stands for windows without an operation of their own.
        DropHandOff to;
    } others[] = {{51, DropHandOff::CraftItem},       {54, DropHandOff::ConstructMaterial},
                  {56, DropHandOff::CookIngredient},  {64, DropHandOff::UpkeepItem},
                  {78, DropHandOff::QuestReward},     {79, DropHandOff::QuestCompletion},
                  {90, DropHandOff::VendorListing},   {3, DropHandOff::None}};
    for (const auto& other : others) {
        DropWindow window = Window(other.id, "Other", 4);
        EXPECT_EQ(other.to, DropFromInventoryOnto(s.player, From(s.bag, 1), window).handOff) << other.id;
    }
}

// Drops out of the loot window and the external containers.
TEST(ItemDropRules, DropsFromTheLootAndTheChestsRefuseOrMove)
{
    struct Case {
        const char* what;
        std::function<DropOutcome(Scene&)> drop;
        std::vector<std::string> alerts;
        std::vector<ItemMove> moves;
    };
    const Case cases[] = {
        {"loot onto the inventory",
         [](Scene& s) {
             // The item is made for location 3 and is aimed at 3, so only its origin can be the
             // reason for the refusal: loot does not go straight onto the body.
             Put(s.loot, 3, Item({51, 0, 3, 3}));
             Aim(s.inventoryWindow, 3);
             return DropFromWorldContainerOnto(s.player, From(s.loot, 3), s.inventoryWindow);
         },
         {"You can't do that."}, {}},
        {"a looted backpack",
         [](Scene& s) {
             // Index 30 is where LootPlaceOfItem puts location 26, the backpack. It is refused
             // even with an empty chest place as the target.
             Put(s.loot, 30, Item({52, 0, 26, 26}));
             Aim(s.chest, 0);
             return DropFromWorldContainerOnto(s.player, From(s.loot, 30), s.chest);
         },
         {"You can't take that."}, {}},
        {"loot onto a taken chest place",
         [](Scene& s) {
             Put(s.loot, 3, Item({51, 0, 3, 3}));
             // Loot can only go to an empty place; a swap would put the player's item on the
             // looted character.
             Put(s.chest, 2, Item({53}));
             Aim(s.chest, 2);
             return DropFromWorldContainerOnto(s.player, From(s.loot, 3), s.chest);
         },
         {"You can't do that."}, {}},
        {"loot onto an empty chest place",
         [](Scene& s) {
             Put(s.loot, 3, Item({51, 0, 3, 3}));
             Aim(s.chest, 2);
             // The source container is 0 because the item lies on a character, who is named as the
             // owner instead.
             return DropFromWorldContainerOnto(s.player, From(s.loot, 3, 1), s.chest);
         },
         {}, {{51, 3, 0, LootedId, 1, 0, 2, ChestId, 0}}},
        {"loot into an empty bag place goes from its looted location",
         [](Scene& s) {
             // The window index is 25, the location 23 and the wear 22. The move has to carry 23,
             // since the server knows the item by its location on the character and not by its
             // place in this window.
             Put(s.loot, 25, Item({54, 0, 22, 23}));
             Aim(s.bag, 6);
             return DropFromWorldContainerOnto(s.player, From(s.loot, 25), s.bag);
         },
         {}, {{54, 23, 0, LootedId, 0, 0, 6, BagId, 0}}},
        {"loot onto the loot window",
         [](Scene& s) {
             Put(s.loot, 3, Item({51, 0, 3, 3}));
             // The text of this refusal has no full stop, unlike the others, and the comparison is
             // exact.
             Aim(s.loot, 5);
             return DropFromWorldContainerOnto(s.player, From(s.loot, 3), s.loot);
         },
         {"You can't do that"}, {}},
        {"from the chest into the bag",
         [](Scene& s) {
             Put(s.chest, 7, Item({55, 0, -1, 7}));
             Aim(s.bag, 2);
             // A chest has no owning character, so the source owner is 0 and the container id says
             // where the item comes from.
             return DropFromWorldContainerOnto(s.player, From(s.chest, 7), s.bag);
         },
         {}, {{55, 7, ChestId, 0, 0, 0, 2, BagId, 0}}},
        {"from the chest onto the inventory",
         [](Scene& s) {
             Put(s.chest, 7, Item({56, 0, 24, 7}));
             Aim(s.inventoryWindow, 24);
             // Equipping from a chest fills in the player as both owner and equip owner, and sends
             // the item's quantity of 1 in place of the dragged 0.
             return DropFromWorldContainerOnto(s.player, From(s.chest, 7), s.inventoryWindow);
         },
         {}, {{56, 7, ChestId, PlayerId, 1, 0, 24, 0, PlayerId}}},
        {"storage class 2 from the chest into a bag",
         [](Scene& s) {
             Put(s.chest, 7, Item({57, 0, -1, 7, 0, 5, 0, 2}));
             Aim(s.bag, 2);
             return DropFromWorldContainerOnto(s.player, From(s.chest, 7), s.bag);
         },
         {"You can't carry that here."}, {}},
        {"a filled container into a container-kind chest",
         [](Scene& s) {
             Put(s.chest, 7, Item({58, 0, 27, 7, 0, 1, 4, 0, 0, 1, 0, 5, 3}));
             // Another name for the same chest, which is therefore both source and target. It gets
             // kind 4 like the bags, and the item in place 7 has 3 of 5 places free, so it still
             // holds something.
             DropWindow& other = s.chest;
             other.kind = 4;
             Aim(other, 1);
             return DropFromWorldContainerOnto(s.player, From(s.chest, 7), other);
         },
         {"You can't store a non empty container here."}, {}},
        {"one of the player's own filled pouches into the hand cart",
         [](Scene& s) {
             // The dragged record has category 0 and no capacity, so it does not look filled. Its
             // id matches the player's container 1, whose record says 3 of 5 places are free, and
             // the refusal comes from there.
             s.inventory->containers[1].free = 3;
             Put(s.chest, 7, Item({PouchId, 0, 27, 7}));
             DropWindow cart = Window(45, "Container_8", 40, 0, 777);
             Aim(cart, 0);
             return DropFromWorldContainerOnto(s.player, From(s.chest, 7), cart);
         },
         {"You can't store a non empty container here."}, {}},
    };
    for (const Case& c : cases) {
        Scene s;
        const DropOutcome out = c.drop(s);
        EXPECT_EQ(c.alerts, out.alerts) << c.what;
        EXPECT_EQ(c.moves, out.moves) << c.what;
    }
}

// A stock item of the construction site (slots from 6) merges onto a stack
// of its class when the total fits, else it is refused.
TEST(ItemDropRules, ASiteStockItemMergesOnlyWithAFittingStackOfItsClass)
{
    struct Case {
        const char* what;
        int32_t targetClass;
        int32_t targetQuantity;
        std::vector<std::string> alerts;
        std::vector<ItemMove> moves;
    };
    // The stock item brings 4 to a stack limited to 10: 4 + 6 = 10 still fits, 4 + 7 = 11 does
    // not. The moves name source slot 2, because slot 8 of the window is 8 - 6 in the site's
    // stock, and container 600 is the player's siteContainerId.
    const Case cases[] = {
        {"onto an empty place", 0, 0, {}, {{61, 2, 600, 0, 0, 0, 3, BagId, 0}}},
        {"onto a stack with room", 4000, 6, {}, {{61, 2, 600, 0, 0, 62, 3, BagId, 0}}},
        {"onto a stack without room", 4000, 7, {"You can't do that."}, {}},
        {"onto another class", 4001, 1, {"You can't swap these objects."}, {}},
    };
    for (const Case& c : cases) {
        Scene s;
        DropWindow site = Window(54, "Construct_Site", 12);
        site.slots[8].number = 8;
        Put(site, 8, Item({61, 4000, -1, -1, 0, 4, 0, 0, 0, 10}));
        // Class 0 in the table leaves the target place empty; otherwise item 62 becomes the stack
        // the stock item meets.
        if (c.targetClass != 0)
            s.InBag(3, Item({62, c.targetClass, -1, -1, 0, c.targetQuantity, 0, 0, 0, 10}));
        Aim(s.bag, 3);
        const DropOutcome out = DropSiteItemOnContainer(s.player, From(site, 8), s.bag);
        EXPECT_EQ(c.alerts, out.alerts) << c.what;
        EXPECT_EQ(c.moves, out.moves) << c.what;
    }
}

TEST(ItemDropRules, AFreePackPlaceIsTheFirstEmptyPlaceOfTheFirstFiveContainers)
{
    Scene s;
    // Both are written by the search and mean something only when it returns true, which is why
    // the checks that read them come after ASSERT_TRUE.
    int32_t container = 0;
    int32_t place = 0;
    ASSERT_TRUE(FindFreePackSlot(*s.inventory, container, place));
    EXPECT_EQ(BagId, container);
    EXPECT_EQ(0, place);
    s.InBag(0, Item({70}));
    s.InBag(1, Item({71}));
    ASSERT_TRUE(FindFreePackSlot(*s.inventory, container, place));
    EXPECT_EQ(2, place);
    s.FillPacks();
    // The pouch's free count was not lowered by FillPacks, so the search has to look at the places
    // themselves to find nothing.
    EXPECT_FALSE(FindFreePackSlot(*s.inventory, container, place));
    // Carried containers 5 to 9 (the hand cart among them) are not packs.
    s.inventory->containers[8].Set(777, 1, 10, 10, 0, 0, 0, 0);
    EXPECT_FALSE(FindFreePackSlot(*s.inventory, container, place));
    // A capacity beyond the record's 64 places reads no further.
    s.inventory->containers[2].Set(720, 1, 1000, 1000, 0, 0, 0, 0);
    // Fills the places the record really has. If the search trusted the capacity of 1000, it would
    // read past the end of the array and could take whatever lies there for an empty place.
    for (int32_t p = 0; p < ItemContainer::ItemCount; ++p)
        s.inventory->containers[2].items[p] = Item({4000 + p});
    EXPECT_FALSE(FindFreePackSlot(*s.inventory, container, place));
}
