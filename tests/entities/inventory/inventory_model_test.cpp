// The local player's slot records, containers and free container places as
// the inventory and container messages change them, and the windows they
// poke (a recording stand-in).
#include "core/alert_list.h"
#include "core/math/numeric.h"
#include "data/records/item_record.h"
#include "entities/animation/character.h"
#include "entities/player.h"
#include "render/skinned/skin_mesh.h"
#include "render/textures/texture_pack.h"
#include "support/object_mesh_fixture.h"
#include "support/writers/record_writer.h"
#include "support/recorders/recording_item_windows.h"
#include "support/recorders/report_capture.h"
#include "world/world.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr uint32_t ModelPlayerId = 77;

// The class is always 500 + id, so item 70 has class 570. The slot is where the item is carried,
// while equipmentSlot goes into link. Items meant for a container or for wearing get slot -1 here,
// since their place comes from elsewhere.
ItemRecord Item(int32_t id, int32_t slot, int32_t equipmentSlot = 20)
{
    ItemRecord item;
    item.itemId = id;
    item.classId = 500 + id;
    item.slot = slot;
    item.link = equipmentSlot;
    std::snprintf(item.name, sizeof item.name, "Item %d", id);
    return item;
}

// Slot and link are the same for a bag. The kind 3 and the capacity reappear in the recorded call,
// as in "SetupContainerPanel 70 3 27 10".
ItemRecord Bag(int32_t id, int32_t slot, int32_t capacity)
{
    ItemRecord bag = Item(id, slot, slot);
    bag.values2[ItemRecord::CapacityIndex] = capacity;
    bag.values[0] = 3;  // kind
    return bag;
}

// count item messages of 840 bytes, one after the other.
std::vector<uint8_t> ItemMessages(const std::vector<ItemFixture>& items)
{
    // Packs the records without a header or gaps, so record n starts at byte 840 * n.
    ByteWriter w;
    for (const ItemFixture& item : items) {
        const RecordBytes bytes = WriteItemMessage(item);
        w.Bytes(bytes.data(), bytes.size());
    }
    return w.Buffer();
}

// Builds the wire form of an item, for messages that carry their items as bytes. Its classes start
// at 900, apart from the 500 range that Item uses.
ItemFixture InSlot(int32_t id, int32_t slot)
{
    ItemFixture item;
    item.itemId = id;
    item.classId = 900 + id;
    item.slot = slot;
    return item;
}

std::vector<std::string> AlertTexts(const AlertList& alerts)
{
    AlertLine lines[AlertList::LineCount];
    // Snapshot fills the array and returns how many lines are live. The rest of the array is not
    // read.
    const int32_t live = alerts.Snapshot(lines);
    std::vector<std::string> texts;
    for (int32_t i = 0; i < live; ++i)
        texts.push_back(lines[i].text);
    return texts;
}

// Joins a world to a local player, an alert list and recording windows, so a server message can be
// followed from the call on the world into the records and out to the windows. The world only
// points at the others. It is declared last and therefore destroyed first, while everything it
// points to still exists.
struct InventoryModelTest : ::testing::Test {
    InventoryModelTest()
    {
        world.player = &local;
        world.alerts = &alerts;
        world.itemWindows = &windows;
    }

    InventoryRecord& Inventory() { return local.Items().inventory; }
    bool OpenContainer(int32_t id, int32_t kind, int32_t capacity, const std::vector<ItemFixture>& items)
    {
        // These bytes live only until the call returns, so whatever the tests read from the
        // containers afterwards has been copied out of them.
        const std::vector<uint8_t> bytes = ItemMessages(items);
        return world.ServerContainerOpen(id, 77, kind, capacity, 1, 2, YPosition(), static_cast<int32_t>(items.size()),
                                         bytes.data(), bytes.size(), 9, "Chest");
    }

    YorvuPlayer local{ModelPlayerId};
    AlertList alerts{800, 600};
    RecordingItemWindows windows;
    ReportCapture reports;
    YorvuWorld world;
};

// A bag of capacity 10 in slot 27 raises the free places by 10, an item
// in it lowers them by one, and the bag's removal takes its 9 free places.
TEST_F(InventoryModelTest, ABagCountsItsFreePlacesFromAddToRemoval)
{
    // The record, the free places and the window calls all follow from this one message: capacity
    // 10 in an empty inventory gives a total of 10.
    ASSERT_TRUE(world.ServerInventoryAdd(ModelPlayerId, Bag(70, 27, 10)));
    InventoryRecord& inventory = Inventory();
    EXPECT_EQ(10, inventory.freeContainerSlots);
    EXPECT_EQ(1, inventory.updated);
    EXPECT_EQ(70, inventory.items[27].itemId);
    EXPECT_EQ(570, inventory.items[27].classId);
    // Container records are numbered from slot 26 on: slot 27 is container 1, slot 30 is container
    // 4 and the towed slot 34 is container 8.
    const ItemContainer& bag = inventory.containers[1];
    EXPECT_EQ(70, bag.containerId);
    EXPECT_EQ(10, bag.capacity);
    EXPECT_EQ(10, bag.free);
    // The whole list is compared, so an extra call or a changed order fails as well as a missing
    // one. The panel is set up before the icon is shown.
    EXPECT_EQ((std::vector<std::string>{"SetupContainerPanel 70 3 27 10 Item 70", "ShowItemIcon 26 27 70",
                                        "RefreshCraftSelection2021"}),
              windows.calls);
    EXPECT_EQ(70, windows.PieceAt(InventoryWindowId, 27).itemId);

    ItemRecord rope = Item(72, -1);
    rope.values3[0] = 3;  // grade 3
    windows.calls.clear();
    // The rope's own slot is -1. Its place comes from the message, here position 4 of container
    // 70.
    ASSERT_TRUE(world.ServerContainerAdd(rope, 70, 4));
    EXPECT_EQ(9, inventory.freeContainerSlots);
    EXPECT_EQ(9, bag.free);
    EXPECT_EQ(72, bag.items[4].itemId);
    // Container 1 shows its items in window 41, just as container 0 uses window 40 and container 4
    // uses window 44.
    const RecordingItemWindows::Piece piece = windows.PieceAt(41, 4);
    EXPECT_EQ(72, piece.itemId);
    // The tint is the grade's colour with each byte divided by 256, red taken from bits 16 to 23
    // and blue from the lowest byte.
    const uint32_t grade = ColourFromIndex(GradeColourIndex(3));
    EXPECT_FLOAT_EQ(static_cast<float>((grade >> 16) & 0xFF) / 256.0f, piece.tint[0]);
    EXPECT_FLOAT_EQ(static_cast<float>(grade & 0xFF) / 256.0f, piece.tint[2]);

    windows.calls.clear();
    // The total loses the places still free, 9 - 9 = 0. Taking off the full capacity of 10 would
    // leave it at -1, because the rope had already cost one place.
    ASSERT_TRUE(world.ServerInventoryRemove(ModelPlayerId, 70, 27));
    EXPECT_EQ(0, inventory.freeContainerSlots) << "the bag's 9 free places left the total";
    EXPECT_EQ(0, bag.containerId);
    // The reference still leads to the same record, which now shows that the rope went with its
    // bag.
    EXPECT_EQ(0, bag.items[4].itemId);
    EXPECT_EQ(0, inventory.items[27].itemId);
    // An emptied record has item id 0 but slot -1.
    EXPECT_EQ(-1, inventory.items[27].slot);
    // Other panels that may refer to the item let go of it first, then its icon and its container
    // panel are cleared, and the craft selection is refreshed last.
    EXPECT_EQ((std::vector<std::string>{"RemoveQuestReward 70", "ClearQuestCompletionItem 70",
                                        "ClearVendorListingItem 70", "ResetDraggedItem 70", "ClearPieceIcon 26 27",
                                        "ResetContainerPanel 41", "RemoveCraftItem 70", "RemoveCookIngredient 70",
                                        "RemoveUpkeepItem 70", "RefreshCraftSelection2021"}),
              windows.calls);
    // The rope had no clearing call of its own. Its piece went with the reset of panel 41.
    EXPECT_FALSE(windows.PieceAt(41, 4).icon);
}

// The towed object's container (slot 34) is not counted in the free places;
// its items show in window 45.
TEST_F(InventoryModelTest, TheTowedContainerStaysOutOfTheFreePlaces)
{
    ASSERT_TRUE(world.ServerInventorySet(ModelPlayerId, Bag(80, 34, 20)));
    InventoryRecord& inventory = Inventory();
    EXPECT_EQ(0, inventory.freeContainerSlots);
    EXPECT_EQ(80, inventory.containers[8].containerId);
    EXPECT_STREQ("Item 80", inventory.items[34].name) << "message 123 copies the whole item";
    ASSERT_TRUE(world.ServerContainerAdd(Item(81, -1), 80, 0));
    // The container keeps its own count, 20 - 1 = 19, while the inventory's total stays at 0 both
    // when the item enters and when it leaves.
    EXPECT_EQ(19, inventory.containers[8].free);
    EXPECT_EQ(0, inventory.freeContainerSlots);
    EXPECT_EQ(81, windows.PieceAt(TowedWindowId, 0).itemId);
    // The message names the item alone, so the container holding it has to be found by searching,
    // and the towed one is part of that search.
    ASSERT_TRUE(world.ServerContainerRemove(81));
    EXPECT_EQ(20, inventory.containers[8].free);
    EXPECT_EQ(0, inventory.freeContainerSlots);
    EXPECT_FALSE(windows.PieceAt(TowedWindowId, 0).icon);

    // Taking the cart away also closes the panels bound to it, besides resetting window 45.
    ASSERT_TRUE(world.ServerInventoryRemove(ModelPlayerId, 80, 34));
    EXPECT_EQ(0, inventory.containers[8].containerId) << "the cart's contents leave with it";
    EXPECT_EQ(1u, windows.CallsOf("ClosePanelsBoundTo 80").size());
    EXPECT_EQ(1u, windows.CallsOf("ResetContainerPanel 45").size());
}

// Message 124 for a position the window already shows the item at only
// changes its count; a position outside the capacity changes nothing.
TEST_F(InventoryModelTest, ContainerAddPositions)
{
    ASSERT_TRUE(world.ServerInventoryAdd(ModelPlayerId, Bag(70, 26, 8)));
    InventoryRecord& inventory = Inventory();
    ItemRecord stack = Item(72, -1);
    // The quantity differs between the two adds, so the second one can be told from the first in
    // both the record and the window.
    stack.SetQuantity(3);
    ASSERT_TRUE(world.ServerContainerAdd(stack, 70, 2));
    windows.calls.clear();
    stack.SetQuantity(5);
    ASSERT_TRUE(world.ServerContainerAdd(stack, 70, 2));
    EXPECT_EQ((std::vector<std::string>{"SetPieceCount 40 2 5", "RefreshCraftSelection2021"}), windows.calls);
    EXPECT_EQ(5, inventory.containers[0].items[2].GetQuantity());

    const int32_t freeBefore = inventory.freeContainerSlots;
    windows.calls.clear();
    // With capacity 8, position 8 is the first one refused. 63 fits the record but not this bag,
    // 64 fits neither, and -1 and 1 << 30 would index far outside the array.
    for (int32_t position : {8, 63, 64, -1, 1 << 30}) {
        EXPECT_FALSE(world.ServerContainerAdd(Item(73, -1), 70, position)) << position;
    }
    EXPECT_EQ(freeBefore, inventory.freeContainerSlots);
    EXPECT_EQ(6, inventory.containers[0].free);
    // The refusal comes before any window is touched, so not even the craft selection is
    // refreshed.
    EXPECT_TRUE(windows.calls.empty());

    struct Refusal {
        ItemRecord item;
        int32_t container;
        const char* warning;
    };
    // The item id is checked with its own warning. Container 0 needs its row because unused
    // container records carry id 0 and must not be taken for a match.
    const Refusal refusals[] = {
        {Item(0, -1), 70, "Invalid entityID on ServerContainerAdd"},
        {Item(74, -1), 71, "Container Not Found on ServerContainerAdd"},
        {Item(74, -1), 0, "Container Not Found on ServerContainerAdd"},
    };
    // Drops whatever was reported before, so that each comparison in the loop sees the one warning
    // of its own call. Take empties the list again on every pass.
    reports.Take();
    for (const Refusal& r : refusals) {
        EXPECT_FALSE(world.ServerContainerAdd(r.item, r.container, 0));
        EXPECT_EQ(std::vector<std::string>{r.warning}, reports.Take()) << r.container;
    }
    EXPECT_EQ(freeBefore, inventory.freeContainerSlots);
}

// A capacity from the server past the 64 positions is kept at 64.
TEST_F(InventoryModelTest, CapacitiesAreBoundedByTheRecord)
{
    // The bound has to reach both numbers. A total raised by the raw 1000 would no longer agree
    // with the container's 64.
    ASSERT_TRUE(world.ServerInventoryAdd(ModelPlayerId, Bag(70, 28, 1000)));
    EXPECT_EQ(64, Inventory().containers[2].capacity);
    EXPECT_EQ(64, Inventory().freeContainerSlots);
    // 63 is the last position of a full-sized container and 64 the first one past it.
    EXPECT_TRUE(world.ServerContainerAdd(Item(71, -1), 70, 63));
    EXPECT_FALSE(world.ServerContainerAdd(Item(72, -1), 70, 64));
}

TEST_F(InventoryModelTest, RemovingAnItemNoContainerHoldsChangesNothing)
{
    ASSERT_TRUE(world.ServerInventoryAdd(ModelPlayerId, Bag(70, 26, 4)));
    ASSERT_TRUE(world.ServerContainerAdd(Item(72, -1), 70, 0));
    reports.Take();
    // 99 is an id nobody holds. 0 is the id in the bag's three empty positions, and matching one
    // of them would raise the free count from 3 to 4.
    for (int32_t id : {99, 0}) {
        EXPECT_FALSE(world.ServerContainerRemove(id)) << id;
        EXPECT_EQ(std::vector<std::string>{"ServerContainerRemove calling non existing item"}, reports.Take());
    }
    EXPECT_EQ(3, Inventory().freeContainerSlots) << "empty positions (id 0) are not removed";
    EXPECT_EQ(3, Inventory().containers[0].free);
    EXPECT_EQ(72, Inventory().containers[0].items[0].itemId);
}

// Message 122 changes only items carried in slots 26, 27, 28, 32, 33, 31.
// The classes of the carried objects have their meshes (every name falls
// back to "no_art_0"), and the local player, a world character and its
// mount have models.
struct CarriedItemsTest : InventoryModelTest {
    // Adds what the plain model test does without: classes and a mesh for the carried objects, and
    // models for them to be attached to. Without a model a creature has no place to hold an
    // object.
    CarriedItemsTest()
    {
        // Item gives class 500 + id, so items 60 to 65 need exactly the classes 560 to 565.
        for (int32_t id : {60, 61, 62, 63, 64, 65})
            files.AddClass(500 + id, "thing" + std::to_string(id));
        EXPECT_TRUE(files.LoadClasses());
        EXPECT_TRUE(files.AddBoxSet("no_art_0.mesh", {-0.1f, 0.0f, -0.1f}, {0.1f, 0.2f, 0.1f}));
        world.meshLists.device.device = MeshTestDevice();
        static_cast<YorvuCreature&>(local).SetModel(new Character());
        for (uint32_t id : {RiderId, MountId}) {
            auto* creature = new YorvuCreature;
            creature->id = id;
            creature->setUp = 1;
            creature->SetModel(new Character());
            world.characters.push_back(creature);
        }
        // Links the rider to its mount, which sends a towed object on to the mount's model.
        world.GetCharacterById(RiderId)->mountId = MountId;
    }
    // The object in an equipment slot of a character's model.
    const YObject* Held(uint32_t characterId, int32_t slot)
    {
        // Null means an empty slot, but also an unknown character or one without a model.
        const YorvuCreature* creature = world.FindCreature(characterId);
        return creature != nullptr && creature->model != nullptr
                   ? creature->model->attached[AttachedIndexOfSlot(slot)]
                   : nullptr;
    }

    static constexpr uint32_t RiderId = 900;
    static constexpr uint32_t MountId = 901;
    ObjectMeshFixture files;
};

// Messages 119, 122, 120 and 123 for another character: the objects come
// and go in its model's slots (a towed object in its mount's), and the
// local player's records stay as they were.
TEST_F(CarriedItemsTest, EveryCharacterCarriesTheObjectsOfItsItems)
{
    ASSERT_TRUE(world.ServerInventoryAdd(RiderId, Item(64, 32)));
    const YObject* torch = Held(RiderId, 32);
    ASSERT_NE(torch, nullptr);
    EXPECT_EQ(torch->id, 64u);
    EXPECT_EQ(torch->classId, 564u);
    EXPECT_EQ(Inventory().items[32].itemId, 0) << "not the local player's";

    // The count is changed by putting a new object in the slot, so the pointer taken before is not
    // used again and the slot is read afresh.
    ASSERT_TRUE(world.ServerCarriedItemValue(RiderId, 64, 5));
    const YObject* counted = Held(RiderId, 32);
    ASSERT_NE(counted, nullptr);
    EXPECT_EQ(counted->quantity, 5) << "a new object for the new count";
    EXPECT_EQ(counted->id, 64u);
    EXPECT_FALSE(world.ServerCarriedItemValue(RiderId, 65, 5)) << "not carried";

    ASSERT_TRUE(world.ServerInventoryRemove(RiderId, 64, 32));
    EXPECT_EQ(Held(RiderId, 32), nullptr);

    // The objects of slots 29 to 31 are replaced, removed and freed as any
    // other (the leak checker of the sanitizer build sees one left behind);
    // the last goes with the rider's model.
    for (int32_t slot : {29, 30, 31}) {
        // Two sets on one slot without a removal between them: the second has to replace object 60
        // with 61.
        ASSERT_TRUE(world.ServerInventorySet(RiderId, Item(60, slot)));
        ASSERT_TRUE(world.ServerInventorySet(RiderId, Item(61, slot)));
        ASSERT_NE(Held(RiderId, slot), nullptr);
        EXPECT_EQ(Held(RiderId, slot)->id, 61u) << slot;
        ASSERT_TRUE(world.ServerInventoryRemove(RiderId, 61, slot));
        EXPECT_EQ(Held(RiderId, slot), nullptr) << slot;
    }
    ASSERT_TRUE(world.ServerInventoryAdd(RiderId, Item(62, 30)));

    // The towed object of a mounted rider goes on to the mount, and leaves
    // it with the rider's item.
    ASSERT_TRUE(world.ServerInventorySet(RiderId, Item(65, 34)));
    EXPECT_EQ(Held(RiderId, 34), nullptr);
    ASSERT_NE(Held(MountId, 34), nullptr);
    EXPECT_EQ(Held(MountId, 34)->id, 65u);
    // The message names the rider, yet the object that disappears is the one on the mount.
    ASSERT_TRUE(world.ServerInventoryRemove(RiderId, 65, 34));
    EXPECT_EQ(Held(MountId, 34), nullptr);
    EXPECT_TRUE(windows.CallsOf("ShowItemIcon").empty()) << "no window shows another character's items";
    EXPECT_TRUE(windows.CallsOf("ClearPieceIcon").empty());

    // The local player's own item: its object and its record.
    ASSERT_TRUE(world.ServerInventoryAdd(ModelPlayerId, Item(63, 33)));
    // For the local player both sides are kept, the object on the model and the record in the
    // inventory. Other characters have the object alone.
    ASSERT_NE(Held(ModelPlayerId, 33), nullptr);
    EXPECT_EQ(Inventory().items[33].itemId, 63);
}

TEST_F(CarriedItemsTest, CarriedItemValues)
{
    InventoryRecord& inventory = Inventory();
    ASSERT_TRUE(world.ServerInventorySet(ModelPlayerId, Item(60, 33)));
    ASSERT_TRUE(world.ServerInventorySet(ModelPlayerId, Item(61, 29)));
    windows.calls.clear();
    // Slot 33 is among those searched, so the count reaches the record and the crafting, cooking
    // and upkeep panels, but no SetPieceCount is recorded.
    EXPECT_TRUE(world.ServerCarriedItemValue(ModelPlayerId, 60, 12));
    EXPECT_EQ(12, inventory.items[33].GetQuantity());
    EXPECT_EQ((std::vector<std::string>{"UpdateCraftItemCount 60 12 0", "UpdateCookIngredientCount 60 12",
                                        "RemoveUpkeepItem 60", "RefreshCraftSelection2021"}),
              windows.calls)
        << "slot 33 has no count on its piece";
    // The record does hold item 61, so the refusal comes from its slot. The quantity stays at 0.
    EXPECT_FALSE(world.ServerCarriedItemValue(ModelPlayerId, 61, 5)) << "slot 29 is not searched";
    EXPECT_EQ(0, inventory.items[29].GetQuantity());
    EXPECT_FALSE(world.ServerCarriedItemValue(ModelPlayerId, 62, 5));
    EXPECT_FALSE(world.ServerCarriedItemValue(ModelPlayerId + 1, 60, 5)) << "no such character";

    ASSERT_TRUE(world.ServerInventorySet(ModelPlayerId, Item(63, 26)));
    // With this set, UpdateCraftItemCount drops out of the list. Slot 26, unlike 33, does get its
    // count, on piece 26 of window 26.
    windows.craftingPanelSetting = true;
    windows.calls.clear();
    EXPECT_TRUE(world.ServerCarriedItemValue(ModelPlayerId, 63, 4));
    EXPECT_EQ((std::vector<std::string>{"SetPieceCount 26 26 4", "UpdateCookIngredientCount 63 4",
                                        "RemoveUpkeepItem 63", "RefreshCraftSelection2021"}),
              windows.calls);
}

TEST_F(InventoryModelTest, ContainerItemValues)
{
    ASSERT_TRUE(world.ServerInventoryAdd(ModelPlayerId, Bag(70, 30, 4)));
    ASSERT_TRUE(world.ServerContainerAdd(Item(72, -1), 70, 3));
    windows.calls.clear();
    // Found by item id in container 4 at position 3, which is piece 3 of window 44. The third
    // argument is passed on as the last number of UpdateCraftItemCount.
    EXPECT_TRUE(world.ServerContainerItemValue(72, 0, 1));
    EXPECT_EQ(0, Inventory().containers[4].items[3].GetQuantity());
    EXPECT_EQ((std::vector<std::string>{"UpdateCraftItemCount 72 0 1", "UpdateCookIngredientCount 72 0",
                                        "RemoveUpkeepItem 72", "SetPieceCount 44 3 0", "RefreshCraftSelection2021"}),
              windows.calls);
    // A count of 0 is written to the record but not displayed on the piece.
    EXPECT_FALSE(windows.PieceAt(44, 3).countShown);
    EXPECT_FALSE(world.ServerContainerItemValue(99, 1, 0));
    EXPECT_FALSE(world.ServerContainerItemValue(0, 1, 0)) << "an empty position is no item";
}

// Worn items go through the equipment display; a character it does not
// know ends the add.
TEST_F(InventoryModelTest, WornItemsTakeTheSlotTheEquipmentShowsThemIn)
{
    // The player's model wears class 590 as the mesh "gloves", which names
    // slot 7.
    static_cast<YorvuCreature&>(local).SetModel(new Character());
    // The name is filled in for any class. The return value alone says whether it counts, and that
    // is true for class 590, the class of item 90.
    world.objectClientClassName = [](int32_t classId, YTextShort& name) {
        name = "gloves";
        return classId == 590;
    };
    world.characterAssets.meshLoader = [](const CharacterMeshRequest& request) {
        std::unique_ptr<DXSkinMesh> mesh;
        if (std::string(request.name.c_str()) == "gloves") {
            mesh = std::make_unique<DXSkinMesh>(nullptr, nullptr);
            mesh->name = request.name;
            // Part 7 is what makes the display answer with slot 7.
            mesh->parts = {7};
        }
        return mesh;
    };
    // No textures are available in this test, and the item is still worn.
    world.characterAssets.textureLoader = [](const char*) { return std::unique_ptr<DXTexturePack>(); };

    // The item arrives with slot -1, so its record cannot be placed by that. It goes to the slot
    // in which the display shows it.
    ASSERT_TRUE(world.ServerInventoryAdd(ModelPlayerId, Item(90, -1, 7)));
    EXPECT_EQ(90, Inventory().items[7].itemId);
    EXPECT_EQ(90, windows.PieceAt(InventoryWindowId, 7).itemId);
    // The display finds no character with this id, so the add stops before slot 8 of the local
    // player's records is written.
    EXPECT_FALSE(world.ServerInventoryAdd(ModelPlayerId + 5, Item(91, -1, 8)));
    EXPECT_EQ(0, Inventory().items[8].itemId);

    // The message says slot 3, but the item is worn in 7. The worn slot is looked up by item id
    // and wins over the one in the message.
    ASSERT_TRUE(world.ServerInventoryRemove(ModelPlayerId, 90, 3));
    EXPECT_EQ(0, Inventory().items[7].itemId);
    EXPECT_EQ(1u, windows.CallsOf("ClearPieceIcon 26 7").size()) << "the slot the item was worn in";
}

// Slots from the server outside the 37 records change no record.
TEST_F(InventoryModelTest, SlotsOutsideTheRecordsAreRefused)
{
    // The records run from 0 to 36, so 37 is the first slot outside. The larger ones would write
    // well beyond the array if they were used as an index.
    for (int32_t slot : {37, 64, 1 << 20}) {
        EXPECT_FALSE(world.ServerInventorySet(ModelPlayerId, Item(95, slot, 36))) << slot;
        // A removal with such a slot still answers true, unlike the set above it, though it clears
        // no record and no icon.
        EXPECT_TRUE(world.ServerInventoryRemove(ModelPlayerId, 95, slot)) << slot;
    }
    EXPECT_EQ(0, Inventory().freeContainerSlots);
    EXPECT_TRUE(windows.CallsOf("ShowItemIcon").empty());
    EXPECT_TRUE(windows.CallsOf("ClearPieceIcon").empty());
    reports.Take();
    // Item id 0 is refused with a warning although the slot itself is valid.
    EXPECT_FALSE(world.ServerInventoryRemove(ModelPlayerId, 0, 27));
    EXPECT_EQ(std::vector<std::string>{"Invalid entityID in ServerInventoryRemove"}, reports.Take());
}

// Message 163 by kind: loot by the items' slots, the construction site's
// window, and at most four external containers.
TEST_F(InventoryModelTest, ContainersTheServerOpens)
{
    YPlayerItems& items = local.Items();
    // Loot is stored by each item's own slot and not by its order in the message. 3 and 36 land in
    // the record, while 37 and -1 lie outside and are dropped.
    ASSERT_TRUE(OpenContainer(300, 1, 10, {InSlot(1, 3), InSlot(2, 36), InSlot(3, 37), InSlot(4, -1)}));
    EXPECT_EQ(300, items.lootContainerId);
    EXPECT_EQ(1, items.loot.items[3].itemId);
    EXPECT_EQ(2, items.loot.items[36].itemId);
    EXPECT_EQ(std::vector<std::string>{"OpenLootContainer 300 1 9 Chest"}, windows.CallsOf("OpenLootContainer"));
    // Kind 0 uses the same loot record as kind 1, so it has to be emptied before the new contents
    // go in, even when there are none.
    ASSERT_TRUE(OpenContainer(301, 0, 10, {}));
    EXPECT_EQ(0, items.loot.items[3].itemId) << "a new loot container starts empty";

    // Kind 13 hands its items to the window as a count followed by their ids, here 2, 5 and 6. The
    // capacity of 0 does not hold them back.
    ASSERT_TRUE(OpenContainer(400, 13, 0, {InSlot(5, 0), InSlot(6, 1)}));
    EXPECT_EQ(400, items.siteContainerId);
    EXPECT_EQ(std::vector<std::string>{"UpdateConstructSiteCounts 2 5 6"}, windows.CallsOf("UpdateConstructSiteCounts"));

    // Capacity 16 allows positions 0 to 15, so 3 and 15 are kept. 16 and 63 would fit the array of
    // 64 but not this container.
    ASSERT_TRUE(OpenContainer(1001, 5, 16, {InSlot(61, 3), InSlot(62, 15), InSlot(63, 16), InSlot(64, 63)}));
    const ItemContainer& chest = items.openContainers[0];
    EXPECT_EQ(1001, chest.containerId);
    EXPECT_EQ(16, chest.capacity);
    EXPECT_EQ(61, chest.items[3].itemId);
    EXPECT_EQ(62, chest.items[15].itemId);
    EXPECT_EQ(0, chest.items[16].itemId) << "past the capacity";
    EXPECT_EQ(0, chest.items[63].itemId) << "past the capacity";
    // Together with 1001 these use up all four places for external containers.
    for (int32_t id : {1002, 1003, 1004})
        ASSERT_TRUE(OpenContainer(id, 5, 4, {}));
    // No place is free any more, so this works only because an open container with the same id is
    // looked for first. Its old contents are cleared, and item 61 is gone from position 3.
    ASSERT_TRUE(OpenContainer(1001, 5, 16, {InSlot(65, 4)})) << "open already: refilled in place";
    EXPECT_EQ(0, chest.items[3].itemId);
    EXPECT_EQ(65, chest.items[4].itemId);
    EXPECT_TRUE(AlertTexts(alerts).empty());

    // A fifth id finds neither itself nor a free place. The player is told by an alert and the
    // four open containers stay as they are.
    EXPECT_FALSE(OpenContainer(1005, 5, 4, {}));
    EXPECT_EQ(std::vector<std::string>{"You have four containers already open."}, AlertTexts(alerts));
    for (const ItemContainer& c : items.openContainers)
        EXPECT_NE(1005, c.containerId);
}

TEST_F(InventoryModelTest, CraftSlotsDropItemsThePlayerNoLongerHas)
{
    ASSERT_TRUE(world.ServerInventoryAdd(ModelPlayerId, Bag(70, 26, 4)));
    ASSERT_TRUE(world.ServerContainerAdd(Item(72, -1), 70, 0));
    ASSERT_TRUE(world.ServerInventorySet(ModelPlayerId, Item(73, 22)));
    // Ownership covers both the containers, where 72 lies in the bag, and the slot records, where
    // 73 sits in slot 22. Id 0 stands for an empty place and is never owned.
    EXPECT_TRUE(world.PlayerHasItem(72));
    EXPECT_TRUE(world.PlayerHasItem(73));
    EXPECT_FALSE(world.PlayerHasItem(74));
    EXPECT_FALSE(world.PlayerHasItem(0));

    EXPECT_FALSE(world.RefreshCraftSlots()) << "crafting window closed";
    windows.craftingOpen = true;
    // 74 is not owned either but stays, being the first piece. 72 and 73 are owned, 0 is an empty
    // slot, and so 75 is the one that gets removed.
    windows.craftItems = {74, 72, 0, 73, 75};
    windows.calls.clear();
    EXPECT_TRUE(world.RefreshCraftSlots());
    EXPECT_EQ((std::vector<std::string>{"RemoveCraftItem 75"}), windows.calls) << "the first piece is not an item";
}

} // namespace
