// The dispatcher cases of world objects, the local player's items and
// containers, and the records of entering the world, read through
// DispatchToEngine at the offsets the server writes them.
#include "net/dispatch/engine_dispatch.h"

#include "core/alert_list.h"
#include "core/byte_writer.h"
#include "core/engine.h"
#include "entities/animation/character.h"
#include "entities/player.h"
#include "environment/scene_effects.h"
#include "render/engine_selection_drawer.h"
#include "render/renderer.h"
#include "ui/interface.h"
#include "ui/windows/panel.h"
#include "world/world_services.h"
#include "support/writers/message_builder.h"
#include "support/object_mesh_fixture.h"
#include "support/writers/record_writer.h"
#include "world/trees/falling_tree.h"
#include "world/collision/quadtree.h"
#include "world/sectors/sector.h"
#include "world/world.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// The sector number the fixture gives to its single loaded sector. Tests place objects here when
// they must appear, and use 55 for a sector that is not loaded.
constexpr int32_t LoadedSector = 200;

// Builds an item whose class id is 500 + id, the numbering SetUp uses for its box meshes. An id
// that is to stand in the world as an object must therefore be in SetUp's list; ids such as 61 or
// 72 only pass through item records. Slot -1 is for an item that has no slot of its own.
ItemFixture Item(int32_t id, int32_t slot)
{
    ItemFixture item;
    item.itemId = id;
    item.classId = 500 + id;
    item.flags[1] = 1;  // a physical object
    item.slot = slot;
    item.name = "Thing";
    return item;
}

// Message 45: u16 count, u16 padding, sector, 44-byte entries.
MessageBytes SectorObjects(int32_t sector, const std::vector<uint32_t>& ids)
{
    ByteWriter w;
    w.U16(static_cast<uint16_t>(ids.size())).U16(0).I32(sector);
    for (uint32_t id : ids) {
        // The place depends on the id, so that objects of one message do not coincide: id 11
        // stands at x = 21, id 12 at x = 22.
        w.U32(id).U32(900).I32(1).F32(10.0f + static_cast<float>(id)).F32(0.0f).F32(20.0f);
        // The fields above take 24 bytes; four floats, one byte and three bytes of padding bring
        // the entry to its 44. An entry of another size would shift all the entries after it.
        w.F32(0.0f).F32(0.0f).F32(0.0f).F32(1.0f).U8(0).Zeros(3);
    }
    return BuildMessage(45, w);
}

// Puts an item record behind the fields that a message has in front of it. The length of head
// decides where the record starts: with the 8 bytes of message 119 and the 12-byte message header
// it starts at +20.
MessageBytes WithItem(uint16_t id, const ByteWriter& head, const ItemFixture& item)
{
    ByteWriter w;
    w.Bytes(head.Data(), head.Buffer().size());
    const RecordBytes bytes = WriteItemMessage(item);
    w.Bytes(bytes.data(), bytes.size());
    return BuildMessage(id, w);
}

// Message 163 for an external container (kind 5) holding the items.
MessageBytes ContainerOpen(int32_t containerId, const std::vector<ItemFixture>& items)
{
    ByteWriter w;
    // 77 is the id of the fixture's player. The 16 is the capacity, which decides the item slots
    // that are accepted: 0 to 15.
    w.I32(containerId).I32(77).I32(5).I32(16).I32(0).I32(0);
    WritePosition(w, YPosition());
    // The item count stands before the 64-byte title, and the records follow the title without a
    // gap.
    w.Zeros(1).U8(0).Zeros(2).U32(static_cast<uint32_t>(items.size())).Text("Chest", 64);
    for (const ItemFixture& item : items) {
        const RecordBytes bytes = WriteItemMessage(item);
        w.Bytes(bytes.data(), bytes.size());
    }
    return BuildMessage(163, w);
}

// Copies the live alert lines into strings, so that a test can compare the whole list at once and
// also notices an alert it did not expect. Snapshot returns how many lines it filled; the rest of
// the array is not read.
std::vector<std::string> AlertTexts(const AlertList& alerts)
{
    AlertLine lines[AlertList::LineCount];
    const int32_t live = alerts.Snapshot(lines);
    std::vector<std::string> texts;
    for (int32_t i = 0; i < live; ++i)
        texts.push_back(lines[i].text);
    return texts;
}

// Joins a world with one loaded sector, a local player with id 77 and an alert list to the
// process's engine, so that a dispatched message changes objects the test can look at. The engine
// is shared by the process, while the world, the player and the alerts belong to one test; the
// engine must let go of them before they are destroyed.
class ObjectCasesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The item objects of these tests (class 500 + id) have box meshes.
        for (int32_t id : {31, 32, 33, 41, 42, 70}) {
            // The class id leads to the mesh name: item 31 has class 531, named "thing31", and its
            // mesh is "thing31.mesh".
            files.AddClass(500 + id, "thing" + std::to_string(id));
            ASSERT_TRUE(files.AddBoxSet("thing" + std::to_string(id) + ".mesh", {-0.5f, 0.0f, -0.5f},
                                        {0.5f, 1.0f, 0.5f}));
        }
        // The bag of 3 (message 122).
        ASSERT_TRUE(files.AddBoxSet("thing70_3.mesh", {-0.5f, 0.0f, -0.5f}, {0.5f, 1.0f, 0.5f}));
        // Reads the class list, so it has to come after the loop that adds the classes.
        ASSERT_TRUE(files.LoadClasses());
        world.meshLists.device.device = MeshTestDevice();
        // The grid slot (4) and the sector number (200) differ on purpose here: messages and
        // ObjectTree name a sector by its number, and a lookup that took the one for the other
        // would fail.
        world.sectors[4] = new YorvuSector(512);
        world.sectors[4]->gridSlot = 4;
        world.sectors[4]->sectorIndex = LoadedSector;
        world.player = &local;
        world.alerts = &alerts;
        engine.world = &world;
        engine.player = &local;
    }
    void TearDown() override
    {
        // The engine outlives the fixture. Without these two lines it would keep pointers to the
        // world and the player, which are destroyed right after TearDown.
        engine.world = nullptr;
        engine.player = nullptr;
    }
    // Hands over the complete message, header included. Most callers pass a temporary, so the
    // bytes live only until the call returns.
    void Dispatch(const MessageBytes& m) { DispatchToEngine(engine, m.data(), static_cast<uint32_t>(m.size())); }

    // Lists the ids in the loaded sector's quadtree by a query with a box of a million units each
    // way, which covers the places used here. With itemObjects false it looks at the objects of
    // message 45. A missing tree gives an empty list, as an empty tree does.
    std::vector<uint32_t> TreeIds(bool itemObjects)
    {
        std::vector<uint32_t> ids;
        const Quadtree* tree = world.ObjectTree(LoadedSector, itemObjects);
        if (tree != nullptr) {
            YBoundingVolume all;
            all.SetFromPoints(YVector3(-1.0e6f, -1.0e6f, -1.0e6f), YVector3(1.0e6f, 1.0e6f, 1.0e6f));
            tree->root->Query(all, ids);
        }
        return ids;
    }

    ObjectMeshFixture files;
    YorvuEngine& engine = Engine();
    // Messages that name a character must carry 77 to reach this player; tests use 5 for another
    // character.
    YorvuPlayer local{77};
    AlertList alerts{800, 600};
    // Declared last, so it is destroyed first, while the player, the alerts and the mesh files it
    // refers to still exist.
    YorvuWorld world;
};

// An object must be found in two places, by its id in the world and by its bounds in the sector's
// tree, and a removal has to clear both. An entry left in the tree alone would still be returned
// by queries.
TEST_F(ObjectCasesTest, SectorObjectsAddAndRemove)
{
    Dispatch(SectorObjects(LoadedSector, {11, 12}));
    Dispatch(SectorObjects(55, {13}));  // not loaded: nothing
    EXPECT_NE(nullptr, world.FindServerObject(11, false));
    EXPECT_NE(nullptr, world.FindServerObject(12, false));
    EXPECT_EQ(nullptr, world.FindServerObject(13, false));
    EXPECT_EQ(nullptr, world.ObjectTree(55, false));
    EXPECT_EQ(2u, TreeIds(false).size());

    // Message 46 carries the object id and no sector, so the world has to find the sector itself.
    Dispatch(BuildMessage(46, ByteWriter().U32(11)));
    EXPECT_EQ(nullptr, world.FindServerObject(11, false));
    EXPECT_EQ(std::vector<uint32_t>{12}, TreeIds(false));
}

// Message 46 of an object that a selection shows, through the engine's own
// object services: the selection marker (by its object, or by its creature
// when it marks no object) lets go with the player's use target and the use
// menu (117); a glow selection lets go alone; the removal of another object
// leaves them all as they were.
TEST_F(ObjectCasesTest, RemovingASelectedSectorObjectClearsItsSelections)
{
    // Stands in for the use menu. It is recognised by its id, 117, among the panels of the
    // interface set up below.
    DXPanel menu;
    menu.id = 117;
    DXRenderer renderer;
    renderer.ui = new DXInterface();
    renderer.ui->panels.push_back(&menu);
    DXRegistered<YorvuCircleSelection> circle(nullptr);
    YorvuGlowSelection glow(EngineSelectionDrawer(Engine()));
    // Remembers three engine pointers when it is constructed, which must happen before the test
    // sets its own. Its destructor puts them back on each way out, a failed ASSERT included. It is
    // declared after the renderer and the selections and is therefore destroyed before them, so
    // the engine is not left pointing at dead locals.
    struct Swap {
        DXRenderer* renderer = Engine().renderer;
        YorvuCircleSelection* circle = Engine().circleSelection;
        YorvuGlowSelection* hover = Engine().hoverSelection;
        ~Swap()
        {
            Engine().renderer = renderer;
            Engine().circleSelection = circle;
            Engine().hoverSelection = hover;
        }
    } swap;
    engine.renderer = &renderer;
    engine.circleSelection = &circle;
    engine.hoverSelection = &glow;
    // Connects the world to the engine's object services; without them the removal of an object
    // would not reach the selections, the use target or the menu.
    ConnectObjectServices(engine, world);

    // Says which selection holds the object about to be removed. CircleOther marks the object that
    // stays, to show that a removal compares objects and does not simply clear whatever is
    // selected.
    enum class Mark { CircleObject, CircleCreature, Glow, CircleOther };
    struct Case {
        const char* what;
        Mark mark;
        // The use target and the menu share one expectation, because they are reset together, and
        // only along with the circle.
        bool circleCleared, glowCleared, useTargetReset;
    } cases[] = {
        {"the circle's object", Mark::CircleObject, true, false, true},
        {"the circle's creature, no object", Mark::CircleCreature, true, false, true},
        {"the glow's object", Mark::Glow, false, true, false},
        {"another object", Mark::CircleOther, false, false, false},
    };
    // Two new ids for each case, 60 and 61, then 62 and 63, so that no case meets an object of an
    // earlier one.
    uint32_t id = 60;
    for (const Case& c : cases) {
        Dispatch(SectorObjects(LoadedSector, {id, id + 1}));
        YObject* removed = world.FindServerObject(id, false);
        YObject* kept = world.FindServerObject(id + 1, false);
        ASSERT_TRUE(removed != nullptr && kept != nullptr) << c.what;
        circle.Clear();
        glow.Clear();
        // Values that differ from the cleared state, which is sector 0 and key -1. In the glow
        // case the circle marks neither an object nor a creature, so these two alone show that it
        // was left as it was.
        circle.objectSector = 2;
        circle.key = 5;
        // In the creature case the circle's creature pointer gets the address of the removed
        // object and its object stays null, so the match can come only from the creature. In the
        // glow case the circle marks nothing.
        if (c.mark == Mark::CircleObject)
            circle.object = removed;
        else if (c.mark == Mark::CircleCreature)
            circle.creature = reinterpret_cast<YorvuCreature*>(removed);
        else if (c.mark == Mark::CircleOther)
            circle.object = kept;
        // The glow holds the object that stays in the three other cases, so clearing it there
        // would be noticed.
        glow.object = c.mark == Mark::Glow ? removed : kept;
        menu.open = 1;
        menu.active = 1;
        local.useTarget.flags[0] = 1;

        Dispatch(BuildMessage(46, ByteWriter().U32(id)));
        EXPECT_EQ(world.FindServerObject(id, false), nullptr) << c.what;
        // Counts as cleared only when all four values are back. A circle that lost its object but
        // kept its key would fail the cases that expect a clear.
        const bool circleClear = circle.object == nullptr && circle.creature == nullptr && circle.objectSector == 0 &&
                                 circle.key == -1;
        EXPECT_EQ(circleClear, c.circleCleared) << c.what;
        EXPECT_EQ(glow.object == nullptr, c.glowCleared) << c.what;
        EXPECT_EQ(local.useTarget.flags[0] == 0, c.useTargetReset) << c.what;
        EXPECT_EQ(menu.open == 0 && menu.active == 0, c.useTargetReset) << c.what;
        // The selections let go first, so that removing the second object has nothing to clear,
        // and the next case starts without leftovers from this one.
        circle.Clear();
        glow.Clear();
        Dispatch(BuildMessage(46, ByteWriter().U32(id + 1)));
        id += 2;
    }
    // Disconnects the services while the menu, the renderer and the selections they lead to still
    // exist.
    world.objectServices = nullptr;
}

// Entries with object id 0 are skipped; the light comes with the placed
// object only.
TEST_F(ObjectCasesTest, ObjectBatchPlacesTheCountedEntries)
{
    ByteWriter w;
    // The count of entries to read. It includes the entry with id 0, so the last counted entry is
    // item 33.
    w.U32(4);
    ObjectFixture entries[4];
    // The entry without an object stands first, which shows that it is passed over and does not
    // end the reading.
    entries[0].item = Item(0, -1);
    entries[1].item = Item(31, -1);
    // The bytes below the top one are red, green and blue: FF, 20 and 10, or 255, 32 and 16. The
    // top byte, 80, does not become the alpha, which is expected to be 1.
    entries[1].lightColour = 0x80FF2010u;
    entries[1].lightRange = 6.0f;
    entries[1].lightFade = 0.5f;
    entries[2].item = Item(32, -1);
    entries[3].item = Item(33, -1);
    for (int i = 0; i < 4; ++i)
        entries[i].position.sector = LoadedSector;
    entries[3].position.sector = 55;  // not loaded: not placed, no light
    entries[3].lightRange = 2.0f;
    for (const ObjectFixture& entry : entries) {
        const RecordBytes bytes = WriteObjectRecord(entry);
        w.Bytes(bytes.data(), bytes.size());
    }
    // Six empty places of 892 bytes after the four counted ones. The count, not the length of the
    // message, says where reading stops.
    w.Zeros(892 * 6);
    Dispatch(BuildMessage(50, w));

    EXPECT_EQ(nullptr, world.FindServerObject(0, true));
    EXPECT_NE(nullptr, world.FindServerObject(31, true));
    EXPECT_NE(nullptr, world.FindServerObject(32, true));
    EXPECT_EQ(nullptr, world.FindServerObject(33, true));
    // Four entries give one light: item 31 is placed and has a range, item 32 sets no range, and
    // item 33 has a range but no loaded sector.
    ASSERT_EQ(1u, world.lights.size());
    // The message's colour bytes become the light's colour: each over 255,
    // alpha 1.
    const EntityLight& light = world.lights[0];
    EXPECT_EQ(31u, light.owner);
    EXPECT_FLOAT_EQ(1.0f, light.light.Diffuse.r);
    EXPECT_FLOAT_EQ(32.0f / 255.0f, light.light.Diffuse.g);
    EXPECT_FLOAT_EQ(16.0f / 255.0f, light.light.Diffuse.b);
    EXPECT_FLOAT_EQ(1.0f, light.light.Diffuse.a);
    EXPECT_FLOAT_EQ(6.0f, light.light.Range);

    // Message 51 removes an item object by its id. Its light is switched off with it, though its
    // record can still be read from the list.
    Dispatch(BuildMessage(51, ByteWriter().U32(31)));
    EXPECT_EQ(nullptr, world.FindServerObject(31, true));
    EXPECT_FALSE(world.lights[0].on);
}

// Id 49: light and falling tree only for a placed object.
TEST_F(ObjectCasesTest, ObjectPlacementWithLightAndFall)
{
    // Builds message 49 with just the parts that vary here: the sector, the light's range, the
    // fall value and the item. The colour is always white, so a range of 0 is what leaves the
    // light out.
    auto placement = [](int32_t sector, float range, int32_t fall, const ItemFixture& item) {
        YPosition p;
        p.sector = sector;
        ByteWriter head;
        WritePosition(head, p);
        head.F32(1.0f).Zeros(8).I32(0).I32(0).U32(0xFFFFFFFFu).F32(range).F32(0.0f).I32(fall);
        return WithItem(49, head, item);
    };
    // Asks for a light and a fall in a sector that is not loaded. Neither may appear, since both
    // would refer to an object that does not exist.
    Dispatch(placement(55, 4.0f, 1, Item(41, -1)));
    EXPECT_TRUE(world.lights.empty());
    EXPECT_TRUE(world.motionControllers.empty());

    Dispatch(placement(LoadedSector, 0.0f, 1, Item(42, -1)));
    YObject* tree = world.FindServerObject(42, true);
    ASSERT_NE(nullptr, tree);
    EXPECT_FLOAT_EQ(tree->pitch, -1.57079632679489661923f) << "the controller stood the tree up to fall";
    EXPECT_TRUE(world.lights.empty()) << "range 0: no light";
    ASSERT_EQ(1u, world.motionControllers.size());
    // The controller knows its tree by the entity id, which is the item id of the message.
    EXPECT_EQ(42u, world.motionControllers[0]->entityId);
    // The test frees the controller itself and empties the list, so that the world keeps no
    // pointer to it.
    delete world.motionControllers[0];
    world.motionControllers.clear();
}

// The player has four records for open containers. A message for a container that is already open
// must be matched by its id before a free record is sought, or the second 1001 would be refused
// although it has a record.
TEST_F(ObjectCasesTest, AFifthContainerIsRefusedWithItsText)
{
    YPlayerItems& items = local.Items();
    Dispatch(ContainerOpen(1001, {Item(61, 3)}));
    EXPECT_EQ(1001, items.openContainers[0].containerId);
    EXPECT_EQ(61, items.openContainers[0].items[3].itemId);
    EXPECT_EQ(16, items.openContainers[0].capacity);
    // Fills the three remaining records with empty containers.
    for (int32_t id : {1002, 1003, 1004})
        Dispatch(ContainerOpen(id, {}));
    // Already open: its own record takes the new contents.
    Dispatch(ContainerOpen(1001, {Item(65, 4)}));
    EXPECT_TRUE(AlertTexts(alerts).empty());
    // Slot 3 held item 61 after the first opening. It is empty now, so the new contents replace
    // the old ones and are not merged with them.
    EXPECT_EQ(0, items.openContainers[0].items[3].itemId);
    EXPECT_EQ(65, items.openContainers[0].items[4].itemId);

    // No record is free and none has this id. The message changes no record and leaves one alert,
    // the only one of the whole test.
    Dispatch(ContainerOpen(1005, {}));
    EXPECT_EQ(std::vector<std::string>{"You have four containers already open."}, AlertTexts(alerts));
    for (const ItemContainer& c : items.openContainers)
        EXPECT_NE(1005, c.containerId);
}

// An item in a slot outside the container's capacity (16 here) is left out.
TEST_F(ObjectCasesTest, ContainerItemsOutsideTheirPlacesAreLeftOut)
{
    // Both edges of the range: 15 is the last slot of a capacity of 16 and 16 the first outside
    // it. Slot -1 would lie before the first place, and 64 is far beyond the capacity.
    Dispatch(ContainerOpen(1001, {Item(62, 64), Item(63, -1), Item(64, 15), Item(65, 16)}));
    const ItemContainer& chest = local.Items().openContainers[0];
    EXPECT_EQ(64, chest.items[15].itemId);
    // Counts over all the places of the record, so that an item moved to another slot, and not
    // left out, would be found too.
    int32_t held = 0;
    for (const ItemRecord& item : chest.items)
        held += item.itemId != 0 ? 1 : 0;
    EXPECT_EQ(1, held);
}

// Follows one bag through its life: put on, filled, emptied, given a quantity and taken off. The
// inventory slot, the container record, the free places and the object on the player's model have
// to agree after these steps.
TEST_F(ObjectCasesTest, InventoryAddRemoveAndContainerItems)
{
    // The player's model carries the bag.
    static_cast<YorvuCreature&>(local).SetModel(new Character());
    // Slot 27 is the one whose bag becomes container record 1, as the checks below show.
    ItemFixture bag = Item(70, 27);
    bag.values2[2] = 8;  // capacity
    // The message starts with the id of the character it concerns. The same message for character
    // 5 must leave this player's slot 28 empty.
    Dispatch(WithItem(119, ByteWriter().U32(77).U32(0), bag));
    Dispatch(WithItem(119, ByteWriter().U32(5).U32(0), Item(71, 28)));  // another character
    InventoryRecord& inventory = local.Items().inventory;
    EXPECT_EQ(70, inventory.items[27].itemId);
    EXPECT_EQ(0, inventory.items[28].itemId);
    EXPECT_EQ(70, inventory.containers[1].containerId);
    // The bag's 8 places are added to the total of free places, which was 0 without a container.
    EXPECT_EQ(8, inventory.freeContainerSlots);

    // The container id and the place (2) come from the message's own fields; the item record has
    // slot -1 and does not decide the place. One place is used, so both the container's count and
    // the total go from 8 to 7.
    Dispatch(WithItem(124, ByteWriter().I32(70).I32(2), Item(72, -1)));
    EXPECT_EQ(72, inventory.containers[1].items[2].itemId);
    EXPECT_EQ(7, inventory.containers[1].free);
    EXPECT_EQ(7, inventory.freeContainerSlots);
    // Messages 126 and 125 name an item by its id alone, so it has to be found inside the bag. The
    // quantity does not change the free places; the removal gives one back.
    Dispatch(BuildMessage(126, ByteWriter().I32(72).I32(15).U8(0).Zeros(3)));
    EXPECT_EQ(15, inventory.containers[1].items[2].GetQuantity());
    Dispatch(BuildMessage(125, ByteWriter().I32(72)));
    EXPECT_EQ(0, inventory.containers[1].items[2].itemId);
    EXPECT_EQ(8, inventory.freeContainerSlots);

    // The bag's quantity also selects its look: with 3 the mesh is "thing70_3.mesh", so the object
    // attached to the model has to be made anew.
    Dispatch(BuildMessage(122, ByteWriter().I32(70).U32(77).U32(0).I32(3)));
    EXPECT_EQ(3, inventory.items[27].GetQuantity());
    const YorvuCreature& carrier = local;
    // Stops the test when nothing is attached, because the next check reads through this pointer.
    ASSERT_NE(carrier.model->attached[AttachedIndexOfSlot(27)], nullptr);
    EXPECT_EQ(carrier.model->attached[AttachedIndexOfSlot(27)]->quantity, 3) << "the bag's new object";

    // Taking the bag off must take its container record and its 8 free places with it, or items
    // could be offered places in a bag that is gone.
    Dispatch(BuildMessage(120, ByteWriter().I32(70).U32(0).U32(77).I32(27)));
    EXPECT_EQ(0, inventory.items[27].itemId);
    EXPECT_EQ(0, inventory.containers[1].containerId);
    EXPECT_EQ(0, inventory.freeContainerSlots);
    EXPECT_EQ(carrier.model->attached[AttachedIndexOfSlot(27)], nullptr);

    // A slot outside the 37 records changes nothing.
    Dispatch(WithItem(123, ByteWriter().U32(77), Item(73, 37)));
    // The other side of the range, a slot below 0. As slots run from 0 to 36, the 37 of the
    // message before it is the first one past the end.
    Dispatch(BuildMessage(120, ByteWriter().I32(73).U32(0).U32(77).I32(-1)));
    for (const ItemRecord& item : inventory.items)
        EXPECT_NE(73, item.itemId);
}

// Writes values at chosen offsets of message 16 and reads them back from the player. Where a field
// repeats, its last element is often the one set, since a wrong element size or a missing padding
// byte shows most clearly at the end.
TEST_F(ObjectCasesTest, EnteringTheWorldFillsThePlayersRecord)
{
    // 4524 bytes in all, of which BuildMessage adds the 12 of the header. Bytes not set below stay
    // 0.
    MessageBytes m = BuildMessage(16, ByteWriter().Zeros(4524 - 12));
    // Stores a value with its lowest byte first, at an offset counted from the start of the
    // header: put(168, 44) gives the bytes 44, 0, 0, 0.
    auto put = [&m](size_t at, uint32_t v) {
        for (size_t b = 0; b < 4; ++b)
            m[at + b] = static_cast<uint8_t>(v >> (8 * b));
    };
    // Copies the bits of the float; a plain conversion to an integer would store 55 for 55.5.
    auto putF = [&put](size_t at, float f) {
        uint32_t v;
        std::memcpy(&v, &f, 4);
        put(at, v);
    };
    // 19 characters fill the 20-byte field except for its terminating zero, which is already in
    // the message.
    std::memcpy(m.data() + 16, "NineteenCharacters!", 19);
    put(36, 0xFFFFFFFFu);  // birth day right after the 20-byte name
    put(40, 7);
    // Pairs an offset with the appearance value it fills: +64 goes to value 6 and +92 to value 11.
    // The order differs from the offsets, and +60 is left out. Each value is 1000 plus its index,
    // so a swap shows which two were mixed up.
    const size_t appearanceAt[] = {48, 52, 56, 64, 68, 72, 76, 80, 84, 88, 92, 96};
    const int32_t appearanceValue[] = {0, 1, 2, 6, 5, 7, 8, 9, 3, 11, 16, 17};
    for (size_t i = 0; i < 12; ++i)
        put(appearanceAt[i], 1000 + static_cast<uint32_t>(appearanceValue[i]));
    // Eight pairs of current value and maximum, from +100 up to +164.
    for (size_t k = 0; k < 8; ++k) {
        putF(100 + 8 * k, 10.0f + static_cast<float>(k));
        putF(104 + 8 * k, 20.0f + static_cast<float>(k));
    }
    m[165] = 3;
    put(168, 44);
    // The skills lie in five separate arrays of 250, not in one record each: values from +172,
    // lock bytes from +1172, then recent uses, total uses and levels from +1424, +2424 and +3424.
    // The 250 bytes end at +1422, so two bytes of padding follow them. Index 249 is the last of
    // each array; its value is at 172 + 996 = +1168.
    putF(172 + 4 * 249, 55.5f);
    m[1172 + 249] = 2;
    put(1424 + 4 * 249, 6);
    put(2424 + 4 * 249, 600);
    put(3424 + 4 * 249, 9);
    // The fifth entry of the tool slots, which start at +4424, so it is read back at index 4.
    put(4424 + 16, 8080);
    // The position starts with the sector. The height at +4472 is not set and stays 0.
    put(4464, LoadedSector);
    putF(4468, 1.0f);
    putF(4476, 3.0f);
    putF(4484, 0.75f);
    putF(4492, 2.0f);
    putF(4496, 0.5f);
    putF(4500, 1.0f);
    putF(4504, 0.25f);
    // Four values up to the very end of the message: the last one starts at +4520 and ends at
    // 4524.
    for (size_t k = 0; k < 4; ++k)
        put(4508 + 4 * k, 90 + static_cast<uint32_t>(k));
    Dispatch(m);

    EXPECT_STREQ("NineteenCharacters!", local.name.c_str());
    EXPECT_EQ(-1, local.birthDay);
    EXPECT_EQ(7, local.birthMonth);
    for (int32_t v : appearanceValue)
        EXPECT_EQ(1000 + v, local.appearance.values[v]) << v;
    // Value 4 has no offset in the table above, so it is still 0.
    EXPECT_EQ(0, local.appearance.values[4]);
    EXPECT_EQ(1, local.appearance.values[13]) << "untouched values keep their defaults";
    // Record order 0, 1, 2, 3, 4, 6, 7, 5.
    const int32_t statAt[] = {0, 1, 2, 3, 4, 6, 7, 5};
    // The sixth pair, 15 and 25, belongs to stats[6], and the eighth, 17 and 27, to stats[5].
    for (int32_t k = 0; k < 8; ++k) {
        EXPECT_FLOAT_EQ(10.0f + static_cast<float>(k), local.stats[statAt[k]].current) << k;
        EXPECT_FLOAT_EQ(20.0f + static_cast<float>(k), local.stats[statAt[k]].maximum) << k;
    }
    EXPECT_EQ(3, local.mode);
    EXPECT_EQ(44, local.groupId);
    const SkillRecord& skill = local.skills[249];
    EXPECT_FLOAT_EQ(55.5f, skill.value);
    EXPECT_EQ(2, skill.lockState);
    EXPECT_EQ(6, skill.recentUses);
    EXPECT_EQ(600, skill.totalUses);
    EXPECT_EQ(9, skill.level);
    EXPECT_EQ(8080, local.toolSlotItems[4]);
    EXPECT_EQ(LoadedSector, local.position.sector);
    // The previous position is set along with the current one, so the two start out alike.
    EXPECT_EQ(LoadedSector, local.previousPosition.sector);
    EXPECT_FLOAT_EQ(3.0f, local.previousPosition.z);
    EXPECT_FLOAT_EQ(0.75f, local.position.yaw);
    EXPECT_FLOAT_EQ(2.0f, local.scale);
    // Half extents (0.5, 1, 0.25) around the feet, scaled by 2.
    EXPECT_FLOAT_EQ(-1.0f, local.box.minimum.x);
    // The box is relative to the player's place, not to the world: x runs from -0.5 * 2 = -1
    // although the player stands at x = 1. Upwards it starts at the feet and has the full height,
    // 2 * 1 * 2 = 4.
    EXPECT_FLOAT_EQ(4.0f, local.box.maximum.y);
    EXPECT_FLOAT_EQ(0.5f, local.box.maximum.z);
    EXPECT_EQ(93, local.entryValues[3]);
}

TEST_F(ObjectCasesTest, PlayerRecordMessages)
{
    // 114: a whisper to the player names its sender; the echo of one sent
    // does not.
    auto chat = [](uint32_t type, const char* sender, const char* recipient) {
        return BuildMessage(114, ByteWriter().U32(type).Text(sender, 32).Text(recipient, 32).Text("hi", 1024));
    };
    Dispatch(chat(9, "Ann", ""));
    Dispatch(chat(9, "Me", "Bob"));
    // Type 1 is not a whisper, so Cid must not replace Ann although the recipient is empty as in
    // Ann's message.
    Dispatch(chat(1, "Cid", ""));
    EXPECT_STREQ("Ann", local.lastWhisperer.c_str());

    // 212 and 86: the flags.
    Dispatch(BuildMessage(212, ByteWriter().U32(5)));
    EXPECT_EQ(0, local.endAction);
    Dispatch(BuildMessage(212, ByteWriter().U32(77)));
    EXPECT_EQ(1, local.endAction);
    local.craftRequestPending = 1;
    Dispatch(BuildMessage(86));
    EXPECT_EQ(0, local.craftRequestPending);

    // 68: one skill; an index outside the records is refused.
    Dispatch(BuildMessage(68, ByteWriter().I32(12).I32(4).F32(33.0f).U8(1).Zeros(3).I32(2).I32(3).U8(0).Zeros(3)));
    EXPECT_FLOAT_EQ(33.0f, local.skills[12].value);
    EXPECT_EQ(4, local.skills[12].level);
    // The records end at index 249, so 250 is the first one refused.
    Dispatch(BuildMessage(68, ByteWriter().I32(250).I32(4).F32(33.0f).Zeros(16)));

    // 165 and 166: the pet list and a state.
    ByteWriter pets;
    pets.U32(2);
    for (int32_t id : {501, 502}) {
        // An entry has 220 bytes, the three at its end included. Only 502 has state 2 and so
        // becomes the active pet; 501 has state 0.
        pets.I32(id).I32(9).I32(0).I32(1).U8(0).Zeros(3).I32(id == 502 ? 2 : 0).U8(0);
        pets.Text("Rex", 64).Text("b", 64).Text("c", 64).Zeros(3);
    }
    Dispatch(BuildMessage(165, pets));
    ASSERT_EQ(2u, local.pets.size());
    EXPECT_EQ(502, local.activePet.petId);
    EXPECT_STREQ("Rex", local.pets[1].names[0].c_str());
    // The active pet has a state of its own, which must follow the message.
    Dispatch(BuildMessage(166, ByteWriter().I32(502).I32(4)));
    EXPECT_EQ(4, local.activePet.state);

    // 88: a recipe once.
    auto recipe = [](int32_t key) {
        // The key stands 12 bytes into the body; the 32-byte name follows the 76 zero bytes after
        // it.
        return BuildMessage(88, ByteWriter().I32(0).I32(0).U8(0).U8(0).Zeros(2).I32(key).Zeros(76).Text("Stew", 32));
    };
    Dispatch(recipe(17));
    Dispatch(recipe(17));
    ASSERT_EQ(1u, local.recipes.size());
    EXPECT_STREQ("Stew", local.recipes[0].name.c_str());

    // 206: the stats, current values and maxima in the order 0-4, 6, 7, 5.
    ByteWriter stats;
    // The values 1 to 24 tell their own place: 1 to 8 are the current values and 9 to 16 the
    // maxima. The eighth current value, 8, belongs to stats[5], and the seventh maximum, 15, to
    // stats[7].
    for (int32_t i = 0; i < 24; ++i)
        stats.F32(static_cast<float>(i + 1));
    Dispatch(BuildMessage(206, stats));
    EXPECT_FLOAT_EQ(8.0f, local.stats[5].current);
    EXPECT_FLOAT_EQ(15.0f, local.stats[7].maximum);
    EXPECT_FLOAT_EQ(24.0f, local.stats[7].extra[1]);

    // 149: the territory the minimap shows: +12 its name, +44 the owning
    // tribe (32 each), +76 danger, +80 relation, +84 warnings.
    Dispatch(BuildMessage(149, ByteWriter().Text("Red Hills", 32).Text("Wolves", 32).U32(3).U32(2).U32(5)));
    EXPECT_STREQ("Red Hills", local.territory.name.c_str());
    EXPECT_STREQ("Wolves", local.territory.tribeName.c_str());
    EXPECT_EQ(3u, local.territory.danger);
    EXPECT_EQ(2u, local.territory.relation);
    EXPECT_EQ(5u, local.territory.warning);
}

}  // namespace
