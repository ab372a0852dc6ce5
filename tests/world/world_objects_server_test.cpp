// The world's objects from the server: sector objects and item-backed objects
// in the slot tables and the sector trees, the light pool, effects and the
// falling tree of a felled one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/byte_writer.h"
#include "data/records/item_record.h"
#include "entities/creature.h"
#include "entities/player.h"
#include "world/trees/falling_tree.h"
#include "world/collision/quadtree.h"
#include "world/sectors/sector.h"
#include "world/world.h"

namespace {

// The 44-byte record of message 45.
std::vector<uint8_t> SectorObjectEntry(uint32_t id, uint32_t classId, float x, float z, uint8_t state = 0)
{
    // Ten 4-byte fields fill bytes 0 to 39: id, class, kind, x, y, z, three angles and scale. The
    // state byte sits at 40, and three zeros pad the record to 44.
    ByteWriter w;
    w.U32(id).U32(classId).I32(3).F32(x).F32(10.0f).F32(z).F32(0.1f).F32(0.2f).F32(0.3f).F32(1.5f).U8(state).Zeros(3);
    return w.Buffer();
}

ItemRecord PhysicalItem(int32_t id, int32_t classId)
{
    ItemRecord item;
    item.itemId = id;
    item.classId = classId;
    // This flag is what makes the item a physical world object; with 0 in its place both placing
    // and updating are refused.
    item.flags[1] = 1;
    std::strcpy(item.name, "Crate");
    return item;
}

YPosition At(int32_t sector, float x, float z)
{
    YPosition p;
    p.sector = sector;
    p.x = x;
    p.y = 4.0f;
    p.z = z;
    return p;
}

// Ids of the sector tree's leaves, once each.
std::vector<uint32_t> TreeIds(const Quadtree* tree)
{
    std::vector<uint32_t> ids;
    if (tree == nullptr)
        return ids;
    YBoundingVolume all;
    // A box far larger than any position used here, so the query reaches every leaf.
    all.SetFromPoints(YVector3(-1.0e6f, -1.0e6f, -1.0e6f), YVector3(1.0e6f, 1.0e6f, 1.0e6f));
    tree->root->Query(all, ids);
    // An object may lie in several leaves and be reported by each. unique drops just neighbouring
    // repeats, so the ids must be sorted first; callers therefore compare against ascending lists.
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

// Console is a free function with no access to the fixture, so it finds the running test's list
// through this pointer.
std::vector<YTextLong>* g_console = nullptr;
void Console(const YTextLong& text) { g_console->push_back(text); }

// Grid slots 3 and 4 hold sectors 100 and 101.
struct ServerObjectsTest : ::testing::Test {
    ServerObjectsTest()
    {
        for (int32_t slot : {3, 4}) {
            world.sectors[slot] = new YorvuSector(512);
            world.sectors[slot]->gridSlot = slot;
            // 97 + 3 = 100 and 97 + 4 = 101. Slot and sector numbers differ on purpose, so mixing
            // them up makes a test fail.
            world.sectors[slot]->sectorIndex = 97 + slot;
        }
        g_console = &console;
        world.consoleLine = Console;
    }
    // The list dies with the fixture, so the pointer to it is cleared.
    ~ServerObjectsTest() override { g_console = nullptr; }

    bool Add(int32_t sector, const std::vector<uint8_t>& entry)
    {
        return world.ServerObjectAdd(sector, entry.data(), entry.size());
    }
    // Hands back the table's entry and not the object, so a test can tell a missing entry from one
    // that holds null.
    YObject* const* SectorTableEntry(int32_t slot, uint32_t id)
    {
        return world.slotObjects[slot].sectorObjects.Find(static_cast<int32_t>(id));
    }

    YorvuWorld world;
    std::vector<YTextLong> console;
};

TEST_F(ServerObjectsTest, SectorObjectGoesIntoItsSlotAndTree)
{
    ASSERT_TRUE(Add(101, SectorObjectEntry(7, 900, 40.0f, 300.0f, 5)));
    int32_t slot = -1;
    YObject* object = world.FindServerObject(7, false, &slot);
    ASSERT_NE(nullptr, object);
    EXPECT_EQ(4, slot);
    EXPECT_EQ(900u, object->classId);
    EXPECT_EQ(3, object->kind);
    EXPECT_EQ(101, object->sector);
    EXPECT_FLOAT_EQ(40.0f, object->x);
    EXPECT_FLOAT_EQ(0.2f, object->yaw);
    EXPECT_FLOAT_EQ(1.5f, object->scale);
    EXPECT_TRUE(object->IsPlaced());
    EXPECT_TRUE(object->IsCollidable());
    // The record's single state byte lands in the second element of states.
    EXPECT_EQ(5, object->states[1]);
    EXPECT_EQ(std::vector<uint32_t>{7}, TreeIds(world.ObjectTree(101, false)));
    // The second argument picks the item-backed side. The two kinds are filed apart, so object 7
    // must show up in neither the tree nor the lookup for items.
    EXPECT_EQ(nullptr, world.ObjectTree(101, true));
    EXPECT_EQ(nullptr, world.FindServerObject(7, true));
}

TEST_F(ServerObjectsTest, RecordsThatCannotBeFiledChangeNothing)
{
    // The record itself is good, so each case is refused for its one fault: a sector outside the
    // grid, or 43 bytes instead of 44.
    const std::vector<uint8_t> entry = SectorObjectEntry(8, 900, 1.0f, 1.0f);
    struct Case {
        const char* what;
        int32_t sector;
        size_t size;
    };
    const Case cases[] = {
        {"sector not loaded", 55, entry.size()},
        {"short record", 101, entry.size() - 1},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(world.ServerObjectAdd(c.sector, entry.data(), c.size)) << c.what;
        EXPECT_EQ(nullptr, world.FindServerObject(8, false)) << c.what;
    }
    EXPECT_EQ(nullptr, world.ObjectTree(55, false));
    EXPECT_FALSE(world.ServerObjectRemove(8));
}

TEST_F(ServerObjectsTest, RemovalClearsTableAndTreeOnce)
{
    ASSERT_TRUE(Add(100, SectorObjectEntry(9, 900, 5.0f, 5.0f)));
    ASSERT_TRUE(Add(100, SectorObjectEntry(10, 900, 6.0f, 6.0f)));
    EXPECT_TRUE(world.ServerObjectRemove(9));
    EXPECT_FALSE(world.ServerObjectRemove(9));
    YObject* const* entry = SectorTableEntry(3, 9);
    // Removal may erase the entry or leave it holding null; both count as gone.
    EXPECT_TRUE(entry == nullptr || *entry == nullptr);
    EXPECT_EQ(std::vector<uint32_t>{10}, TreeIds(world.ObjectTree(100, false)));
    EXPECT_NE(nullptr, world.FindServerObject(10, false));
}

TEST_F(ServerObjectsTest, ItemsWithoutPhysicalFormAreRefusedWithTheirText)
{
    ItemRecord ghost = PhysicalItem(21, 4711);
    ghost.flags[1] = 0;
    EXPECT_FALSE(world.ServerObjectPlace(ghost, At(100, 1.0f, 1.0f), 1.0f));
    EXPECT_FALSE(world.ServerObjectUpdate(ghost, At(100, 1.0f, 1.0f), 1.0f, 0, 0));
    // One line for each refused call, worded differently for place and update. Both name the class
    // id 4711, not the item id 21.
    ASSERT_EQ(2u, console.size());
    EXPECT_STREQ("Object ID: 4711 is not a valid physical world object.", console[0].c_str());
    EXPECT_STREQ("Object: 4711 is not a valid physical world object.", console[1].c_str());
    EXPECT_EQ(nullptr, world.FindServerObject(21, true));
}

TEST_F(ServerObjectsTest, ObjectsOfSectorsThatLeftTheGridAreDropped)
{
    ASSERT_TRUE(Add(100, SectorObjectEntry(30, 900, 1.0f, 1.0f)));
    ASSERT_NE(nullptr, world.ObjectTree(100, false));
    // Sector 100 leaves; its slot's table goes with it, as the streaming does.
    world.sectors[3]->sectorIndex = 102;
    world.slotObjects[3] = YSectorObjects();
    // Object 30 is never removed by hand. After an add to another sector, the departed sector's
    // tree must be gone as well as its table.
    ASSERT_TRUE(Add(101, SectorObjectEntry(31, 900, 1.0f, 1.0f)));
    EXPECT_EQ(nullptr, world.ObjectTree(100, false));
    EXPECT_EQ(nullptr, world.FindServerObject(30, false));
    EXPECT_FALSE(world.ServerObjectRemove(30));
}

TEST_F(ServerObjectsTest, LightPoolReusesSwitchedOffRecords)
{
    const float red[4] = {255.0f, 0.0f, 0.0f, 255.0f};
    EXPECT_TRUE(world.SetEntityLight(5, 0, red, 0.0f, 1.0f));
    EXPECT_TRUE(world.lights.empty()) << "range 0 without a record makes none";
    world.SetEntityLight(5, 1, red, 8.0f, 1.0f);
    world.SetEntityLight(6, 0, red, 4.0f, 1.0f);
    ASSERT_EQ(2u, world.lights.size());
    // Record 0 was made with kind 1 and is switched off here with kind 0, so the owner's id alone
    // finds it.
    world.SetEntityLight(5, 0, red, 0.0f, 0.0f);
    EXPECT_FALSE(world.lights[0].on);
    // Owner 7 has no record yet and takes over the one that owner 5 left switched off, so the pool
    // stays at two.
    world.SetEntityLight(7, 0, red, 3.0f, 0.5f);
    ASSERT_EQ(2u, world.lights.size());
    EXPECT_EQ(7u, world.lights[0].owner);
    EXPECT_FLOAT_EQ(3.0f, world.lights[0].light.Range);
    // The record keeps the colour as the light's: 0..1 a component.
    EXPECT_FLOAT_EQ(1.0f, world.lights[0].light.Diffuse.r);
    EXPECT_FLOAT_EQ(1.0f, world.lights[0].light.Diffuse.a);
    EXPECT_TRUE(world.lightsChanged);

    // Removing an object switches its light off.
    EXPECT_FALSE(world.RemoveWorldObject(6));
    EXPECT_FALSE(world.lights[1].on);
}

TEST_F(ServerObjectsTest, LightsOfCharactersShineStronger)
{
    YorvuPlayer player(9);
    // The world gets a pointer to a local object, so it is set back to null before the player goes
    // out of scope.
    world.player = &player;
    auto* character = new YorvuCreature();
    character->id = 12;
    world.characters.push_back(character);
    struct Case {
        uint32_t owner;
        uint8_t kind;
        float intensity;
    };
    const Case cases[] = {
        {9, 1, 2.5f},   // the local player
        {12, 1, 2.5f},  // a world character
        {12, 0, 1.0f},  // kind 0: an object's light whatever the id
        {40, 1, 1.0f},  // nobody in the world
    };
    const float white[4] = {255.0f, 255.0f, 255.0f, 255.0f};
    for (const Case& c : cases) {
        // An empty pool puts each case's light at index 0.
        world.lights.clear();
        world.SetEntityLight(c.owner, c.kind, white, 5.0f, 1.0f);
        ASSERT_EQ(1u, world.lights.size());
        EXPECT_FLOAT_EQ(c.intensity, world.lights[0].dayFactor) << c.owner << " kind " << int(c.kind);
    }
    // Switched off by range 0, the record keeps its colour and range.
    const float red[4] = {255.0f, 0.0f, 0.0f, 255.0f};
    // This is the white light of the last case, owner 40 with range 5. Had the red been stored,
    // green would now read 0 instead of 1.
    world.SetEntityLight(40, 1, red, 0.0f, 0.0f);
    EXPECT_FALSE(world.lights[0].on);
    EXPECT_FLOAT_EQ(5.0f, world.lights[0].light.Range);
    EXPECT_FLOAT_EQ(1.0f, world.lights[0].light.Diffuse.g);
    world.characters.clear();
    delete character;
    world.player = nullptr;
}

TEST_F(ServerObjectsTest, EffectsAndFallingTrees)
{
    // Nothing in the world has id 5: no effect is set.
    EXPECT_FALSE(world.SetCharacterEffect(5, 12, 1, 0));
    EXPECT_FALSE(world.SetCharacterEffect(5, 0, 0, 0));

    // Of the two values tried for the second argument, 2 starts nothing and 1 adds a controller
    // for object 40.
    EXPECT_FALSE(world.StartFallingTree(40, 2));
    EXPECT_TRUE(world.motionControllers.empty());
    EXPECT_TRUE(world.StartFallingTree(40, 1));
    ASSERT_EQ(1u, world.motionControllers.size());
    EXPECT_EQ(40u, world.motionControllers[0]->entityId);
    EXPECT_NE(nullptr, dynamic_cast<YorvuFallingTreeController*>(world.motionControllers[0]));
    // The test frees the controller itself and then empties the list, so the world is not left
    // with a dangling pointer.
    delete world.motionControllers[0];
    world.motionControllers.clear();
}

}  // namespace
