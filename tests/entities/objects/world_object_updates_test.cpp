// Item-backed world objects: made and updated from item records in the
// sector of their position, moved across sector edges, given children and
// signs, thrown, removed, and the lock order of the handlers that do it.
#include "core/math/angles.h"
#include "core/math/vector3.h"
#include "data/records/item_record.h"
#include "entities/player.h"
#include "support/sector_square.h"
#include "support/recorders/recording_object_services.h"
#include "support/recorders/recording_socket.h"
#include "render/meshes/mesh_set.h"
#include "support/object_mesh_fixture.h"
#include "support/writers/pack_writer.h"
#include "support/recorders/report_capture.h"
#include "world/collision/quadtree.h"
#include "world/sectors/sector.h"
#include "world/trees/falling_tree.h"
#include "world/world.h"
#include "world/world_object.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <vector>

namespace {

// The centre sector, grid slot 4. In the tests UpdatesCentre + 1 lands in slot 5 and UpdatesCentre
// + 80 in slot 7, so a step of 80 moves one row on; UpdatesCentre + 500 lies outside the nine
// slots.
constexpr int32_t UpdatesCentre = 3281;
constexpr int32_t CrateClass = 8101;
constexpr int32_t LampClass = 8102;
constexpr int32_t BulbClass = 8103;
constexpr int32_t BareClass = 8104;  // no mesh
constexpr int32_t HallClass = 8105;
constexpr int32_t GhostClass = 8106; // no mesh

// The record the tests start from; they overwrite further fields on their own copy. Without
// flags[1] set, ServerObjectPlace refuses the item, as the dropped-item test shows.
ItemRecord Item(int32_t id, int32_t classId)
{
    ItemRecord item;
    item.itemId = id;
    item.classId = classId;
    item.flags[1] = 1;  // a physical object
    std::strcpy(item.name, "Thing");
    return item;
}

YPosition At(int32_t sector, float x, float y, float z, float yaw = 0.0f)
{
    YPosition p;
    p.sector = sector;
    p.x = x;
    p.y = y;
    p.z = z;
    p.yaw = yaw;
    return p;
}

// A tree without a root counts as empty. The query box of a million units each way takes in every
// position used here, and an id returned more than once is folded into one, so the result compares
// with a plain sorted list.
std::vector<uint32_t> TreeIds(const YSectorObjects& objects)
{
    std::vector<uint32_t> ids;
    if (objects.itemObjectTree.root == nullptr)
        return ids;
    YBoundingVolume all;
    all.SetFromPoints(YVector3(-1.0e6f, -1.0e6f, -1.0e6f), YVector3(1.0e6f, 1.0e6f, 1.0e6f));
    objects.itemObjectTree.root->Query(all, ids);
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

// The nine grid sectors around UpdatesCentre and classes with box meshes: a crate
// (with a collision set for variant 2), a lamp with three children (the
// second without a mesh), a hall with a sign row and a child of its own,
// and the sign boards of facilities 1 and 3.
struct WorldObjectUpdates : ::testing::Test {
    // Class, attachment and sign rows have to be added before LoadClasses runs. BareClass,
    // GhostClass and sign1 get a class row but no mesh file, and the tests of missing meshes rely
    // on that.
    void SetUp() override
    {
        ObjectClassCsv crate;
        crate.classID = std::to_string(CrateClass);
        crate.catID = "9";
        crate.className = "crate";
        crate.colName = "crate_col";
        files.AddClass(crate);
        files.AddClass(LampClass, "lamp");
        files.AddClass(BulbClass, "bulb");
        files.AddClass(BareClass, "bare");
        files.AddClass(HallClass, "hall");
        files.AddClass(GhostClass, "ghost");
        files.AddClass(11844, "sign1");
        files.AddClass(11846, "sign3");
        files.AddAttachment(LampClass, BulbClass, YVector3(0.0f, 2.0f, 1.0f));
        files.AddAttachment(LampClass, BareClass, YVector3(0.0f, 3.0f, 0.0f));
        files.AddAttachment(LampClass, BulbClass, YVector3(0.0f, 4.0f, 0.0f));
        files.AddAttachment(HallClass, BulbClass, YVector3(1.0f, 1.0f, 1.0f));
        files.AddSignPlacement(HallClass, 90.0f, YVector3(2.0f, 3.0f, 0.0f));
        ASSERT_TRUE(files.LoadClasses());
        for (const char* name : {"crate.mesh", "crate_2.mesh", "lamp.mesh", "bulb.mesh", "hall.mesh", "sign3.mesh"})
            ASSERT_TRUE(files.AddBoxSet(name, {-0.5f, 0.0f, -0.5f}, {0.5f, 1.0f, 0.5f})) << name;
        // The collision box reaches x = 1.0 where the mesh box reaches 0.5, so a test can tell
        // which of the two a volume came from.
        ASSERT_TRUE(files.AddBoxSet("crate_col_2.ymesh", {-1.0f, 0.0f, -1.0f}, {1.0f, 0.25f, 1.0f}));
        // k % 3 picks the column and k / 3 the row: slot 4 gets the offsets 0 and 0, slot 5 gets
        // 512 and 0, slot 7 gets 0 and 512.
        for (int32_t k = 0; k < GridSlotCount; ++k) {
            world.sectors[k] = new YorvuSector(512, (k % 3 - 1) * 512, (k / 3 - 1) * 512, UpdatesCentre);
            world.sectors[k]->gridSlot = k;
        }
        world.meshLists.device.device = MeshTestDevice();
        world.objectServices = &services;
        // A fixed clock makes times predictable: the test of thrown objects expects this very
        // value in timeValue.
        world.snapshotClock = [] { return 123456u; };
        // Drops whatever was reported during set-up, so that a test comparing the reports with an
        // exact list sees just its own messages.
        reports.Take();
    }

    bool Update(const ItemRecord& item, const YPosition& position, float scale = 1.0f, int32_t state = 0)
    {
        return world.ServerObjectUpdate(item, position, scale, state, 0);
    }
    // Gives null when the slot's item table has no entry for the id. IsLoaded() is not checked, so
    // a deactivated object is still returned; the tests use that to look at the old copy after a
    // sector change.
    YObject* Entry(int32_t slot, uint32_t id)
    {
        YObject* const* entry = world.slotObjects[slot].itemObjects.Find(static_cast<int32_t>(id));
        return entry != nullptr ? *entry : nullptr;
    }
    // A set that does not exist counts as 0 references. The search by name gives -1 for a released
    // set, and the fetch is expected to turn that into null.
    int32_t References(const char* setName)
    {
        const MeshSet* set = world.ObjectMeshSetAt(world.FindObjectMeshSet(setName));
        return set != nullptr ? set->referenceCount : 0;
    }

    // Members are built in this order and destroyed in reverse, so the mesh files and the report
    // capture exist before the world and outlive it.
    ObjectMeshFixture files;
    ReportCapture reports;
    YorvuWorld world;
    RecordingObjectServices services;
    // Short names bound to the recorder's own fields. They come after services because members are
    // initialised in declaration order.
    std::vector<const YObject*>& selectionsCleared = services.selectionsCleared;
    std::vector<uint32_t>& panelsClosed = services.panelsClosed;
    int32_t& sorts = services.sorts;
};

TEST_F(WorldObjectUpdates, AnUpdateFillsTheObjectFromItsItemRecord)
{
    ItemRecord item = Item(20, CrateClass);
    // Different numbers show up a field filled from the wrong index: values[1] must arrive as 101
    // in itemSecond, values[4] as 104 in subKind, values[6] as 106 in quantity and values[9] as
    // 109 in itemValues[2]. Entries 0 and 5 are overwritten below.
    for (int32_t i = 0; i < 10; ++i)
        item.values[i] = 100 + i;
    item.values[0] = 3;       // kind
    item.values[5] = 18;      // numbering mode: filed with world volume 5
    item.value10 = 111;
    // Alpha is 0x80 and red 0xFF, so red is expected as 255 / 255 = 1.0 and premultiplied red as
    // 128 / 255, about 0.502.
    item.colour = 0x80FF0000u;
    item.flags[0] = 7;
    item.flags[2] = 8;
    item.values2[0] = 55;
    item.values2[1] = 2;      // variant
    // The fill ratio is expected to be values3[1] / values3[2], here 3 / 4 = 0.75.
    item.values3[1] = 3;
    item.values3[2] = 4;
    item.value4 = -1;         // unsigned quality
    item.value5 = 66;
    item.values6[0] = 77;
    item.values6[1] = 91;
    item.values6[3] = 92;
    item.values6[7] = 0;
    item.values6[8] = 5000;
    item.flag6 = 1;
    for (int16_t i = 0; i < 6; ++i)
        item.shorts[i] = static_cast<int16_t>(i + 1);
    std::strcpy(item.text2, "Label");
    std::strcpy(item.ownerName, "Owner");
    std::strcpy(item.permName1, "Group A");
    std::strcpy(item.permName2, "Group B");
    ASSERT_TRUE(Update(item, At(UpdatesCentre, 100.0f, 2.0f, 200.0f, 0.5f), 2.0f, 4));

    YObject* object = Entry(4, 20);
    ASSERT_NE(object, nullptr);
    EXPECT_TRUE(object->IsLoaded());
    EXPECT_EQ(object->fromItem, 1);
    EXPECT_EQ(object->classId, static_cast<uint32_t>(CrateClass));
    EXPECT_EQ(object->category, 9) << "the class's category";
    // Values are widened to double so that one table can hold integers and floats; a double holds
    // 4294967295, the unsigned reading of value4 = -1, exactly.
    struct Field {
        const char* name;
        double got;
        double want;
    } fields[] = {
        {"kind", static_cast<double>(object->kind), 3},
        {"second integer", static_cast<double>(object->itemSecond), 101},
        {"sub-kind", static_cast<double>(object->subKind), 104},
        {"numbering mode", static_cast<double>(object->numberingMode), 18},
        {"quantity", static_cast<double>(object->quantity), 106},
        {"third value", static_cast<double>(object->itemValues[2]), 109},
        {"first item integer", static_cast<double>(object->itemFirst), 111},
        {"first state", static_cast<double>(object->states[0]), 7},
        {"second state", static_cast<double>(object->states[1]), 8},
        {"collidable (physical)", static_cast<double>(object->IsCollidable()), 1},
        {"variant", static_cast<double>(object->variant), 2},
        {"further integer", static_cast<double>(object->extraValue), 55},
        {"fill ratio", static_cast<double>(object->fillRatio), 0.75},
        {"quality", static_cast<double>(object->quality), 4294967295.0},
        {"link value", static_cast<double>(object->linkValue), 66},
        {"owner", static_cast<double>(object->ownerId), 77},
        {"second group", static_cast<double>(object->groupIds[1]), 92},
        {"time value", static_cast<double>(object->timeValue), 5000},
        {"safe", static_cast<double>(object->safe), 1},
        {"sixth small value", static_cast<double>(object->smallValues[5]), 6},
        {"colour red", static_cast<double>(object->colourRecord.color.r), 1.0},
        {"premultiplied red", static_cast<double>(object->colourRecord.premultiplied.r), 128.0 / 255.0},
        {"placement state", static_cast<double>(object->placementState), 4},
        {"scale", static_cast<double>(object->scale), 2.0},
        {"yaw", static_cast<double>(object->yaw), 0.5},
    };
    // The tolerance is 0.001 for values up to 1 and a thousandth of the value above that. Integers
    // below 1000 therefore have to match exactly, while 5000 may differ by 5.
    for (const Field& f : fields)
        EXPECT_NEAR(f.got, f.want, 1e-3 * std::max(1.0, std::fabs(f.want))) << f.name;
    EXPECT_STREQ(object->displayName, "Thing");
    EXPECT_STREQ(object->label.c_str(), "Label");
    EXPECT_STREQ(object->ownerName.c_str(), "Owner");
    EXPECT_STREQ(object->groupNames[1].c_str(), "Group B");

    // The variant's meshes, four LOD references; volume 2 from the
    // collision set, the sets the class lacks copy volume 0.
    EXPECT_EQ(object->lodMeshSets[0], world.FindObjectMeshSet("crate_2"));
    EXPECT_EQ(References("crate_2"), 4);
    // Volume 2 keeps the collision box's own 1.0 although the object has scale 2. Volume 1 is in
    // world space: the box bottom 0 times 2, plus the object's y of 2, gives 2.0.
    EXPECT_FLOAT_EQ(object->volumes[2].maximum.x, 1.0f);
    EXPECT_FLOAT_EQ(object->volumes[4].maximum.x, object->volumes[0].maximum.x);
    EXPECT_NEAR(object->volumes[1].minimum.y, 2.0f, 1e-4f);
    EXPECT_EQ(TreeIds(world.slotObjects[4]), std::vector<uint32_t>{20});

    YPosition where;
    EXPECT_EQ(world.GetObjectPosition(20, where), 4);
    EXPECT_FLOAT_EQ(where.z, 200.0f);
    EXPECT_EQ(where.sector, UpdatesCentre);
    // An unknown id gives 0 and leaves the caller's position as it was, so the 9.0 put in
    // beforehand must survive.
    YPosition untouched = At(1, 9.0f, 9.0f, 9.0f);
    EXPECT_EQ(world.GetObjectPosition(21, untouched), 0);
    EXPECT_FLOAT_EQ(untouched.x, 9.0f);
}

// Moved into the east sector, the object is deactivated in the old one and
// made in the new; moved back, the old sector's object is revived.
TEST_F(WorldObjectUpdates, AnUpdateInAnotherSectorDeactivatesTheOldCopy)
{
    // Colour channels are given on a scale of 0 to 255; the removal test reads a channel of 255
    // back as 1.0.
    const float white[4] = {255.0f, 255.0f, 255.0f, 255.0f};
    ASSERT_TRUE(Update(Item(30, CrateClass), At(UpdatesCentre, 10.0f, 0.0f, 10.0f)));
    YObject* first = Entry(4, 30);
    world.SetEntityLight(30, 0, white, 5.0f, 1.0f);
    StandardPackFiles scripts;
    // The effect file has to be there before effect 12 is asked for; without it there would be no
    // particleEffect whose release could be checked after the move.
    ASSERT_TRUE(scripts.WriteLoose("Scripts", {{"fx_012.effect", {'f', 'x'}}}));
    ASSERT_TRUE(world.SetCharacterEffect(30, 12, 0, 0));
    ASSERT_NE(first->particleEffect, nullptr);

    ASSERT_TRUE(Update(Item(30, CrateClass), At(UpdatesCentre + 1, 20.0f, 0.0f, 10.0f)));
    ASSERT_EQ(Entry(4, 30), first) << "the old copy stays in its table";
    EXPECT_FALSE(first->IsLoaded());
    // Deactivation clears the object's own id but not the key in the table, which is why Entry(4,
    // 30) still reaches it. Being in the table therefore says nothing about being loaded.
    EXPECT_EQ(first->id, 0u);
    EXPECT_EQ(first->classId, 0u);
    EXPECT_TRUE(TreeIds(world.slotObjects[4]).empty());
    EXPECT_EQ(selectionsCleared, std::vector<const YObject*>{first});
    EXPECT_FALSE(world.lights[0].on) << "the owner's light is free";
    EXPECT_EQ(world.lights[0].owner, 30u);
    EXPECT_EQ(first->particleEffect, nullptr) << "the deactivated copy's effect is freed";
    YObject* second = Entry(5, 30);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->IsLoaded());
    EXPECT_EQ(world.FindServerObject(30, true), second);
    // The count is 4 and not 8, because the old copy gave back its four LOD references when it was
    // deactivated.
    EXPECT_EQ(References("crate"), 4) << "one object's references";

    // Going back reuses the object that slot 4's table still holds: the pointer is the same, the
    // new x of 11 is taken over, and slot 5's copy becomes the deactivated one.
    ASSERT_TRUE(Update(Item(30, CrateClass), At(UpdatesCentre, 11.0f, 0.0f, 10.0f)));
    EXPECT_EQ(Entry(4, 30), first);
    EXPECT_TRUE(first->IsLoaded());
    EXPECT_FLOAT_EQ(first->x, 11.0f);
    EXPECT_FALSE(second->IsLoaded());
    EXPECT_EQ(References("crate"), 4);
}

// A new class swaps the meshes; the old class's set is released.
TEST_F(WorldObjectUpdates, AnUpdateWithANewClassSwapsTheMeshes)
{
    ASSERT_TRUE(Update(Item(31, CrateClass), At(UpdatesCentre, 10.0f, 0.0f, 10.0f)));
    // The index is taken while the set exists, since the name no longer leads to it after the
    // swap. Null at this old index shows that the set itself is gone.
    const int32_t crateSet = world.FindObjectMeshSet("crate");
    ASSERT_TRUE(Update(Item(31, HallClass), At(UpdatesCentre, 10.0f, 0.0f, 10.0f)));
    const YObject* object = Entry(4, 31);
    EXPECT_EQ(object->classId, static_cast<uint32_t>(HallClass));
    EXPECT_EQ(object->lodMeshSets[0], world.FindObjectMeshSet("hall"));
    EXPECT_EQ(world.ObjectMeshSetAt(crateSet), nullptr);
    EXPECT_EQ(References("hall"), 4);
}

// Children up to the first class without a mesh, placed by the parent's
// turn and scale; every update rebuilds them.
TEST_F(WorldObjectUpdates, ChildrenAreRebuiltByEveryUpdate)
{
    // Two passes over the same item show that the old children are dropped first: if new ones were
    // merely added, the lamp would end with two bulbs instead of one.
    for (int32_t pass = 0; pass < 2; ++pass)
        ASSERT_TRUE(Update(Item(32, LampClass), At(UpdatesCentre, 10.0f, 5.0f, 20.0f, HalfPi), 2.0f));
    const YObject* lamp = Entry(4, 32);
    ASSERT_EQ(lamp->attached.size(), 1u);
    const YObject& bulb = *lamp->attached[0];
    // The child's offset (0, 2, 1) times scale 2 is (0, 4, 2). The quarter turn carries z into x,
    // giving (2, 4, 0), and the lamp at (10, 5, 20) brings it to (12, 9, 20).
    EXPECT_NEAR(bulb.x, 12.0f, 1e-4f);
    EXPECT_NEAR(bulb.y, 9.0f, 1e-4f);
    EXPECT_NEAR(bulb.z, 20.0f, 1e-4f);
    EXPECT_FLOAT_EQ(bulb.yaw, HalfPi);
    EXPECT_FLOAT_EQ(bulb.scale, 2.0f);
    EXPECT_FLOAT_EQ(bulb.attachOffset.z, 1.0f);
    EXPECT_EQ(bulb.attachedChild, 1);
    EXPECT_TRUE(bulb.IsLoaded());
    EXPECT_EQ(bulb.lodMeshSets[0], world.FindObjectMeshSet("bulb"));
    // A child holds a single reference to its set, where a top-level object holds four.
    EXPECT_EQ(References("bulb"), 1);

    // The lamp pointer stays usable after the removal because the deactivated object remains in
    // the slot's table. Its list of children is emptied, so bulb must not be read from here on.
    ASSERT_TRUE(world.RemoveWorldObject(32));
    EXPECT_TRUE(lamp->attached.empty());
    EXPECT_EQ(world.FindObjectMeshSet("bulb"), -1) << "the child's set is released";
}

// A building keeps only its facility sign (1 to 4), at its row's offset and
// turn; it stands above the ground by its offset.
TEST_F(WorldObjectUpdates, BuildingsShowTheirFacilitySign)
{
    struct Case {
        int32_t facility;
        float y;
        bool sign;
        float groundOffset;
    } cases[] = {
        {3, 2.0f, true, 2.0f},   // sign3
        {0, 0.03f, false, 0.0f}, // no facility; too near the ground for an offset
        {1, 0.0f, false, 0.0f},  // sign1 has no mesh
    };
    // The cases use the ids 40, 41 and 42, so no building can inherit a sign or a ground offset
    // from the case before it.
    uint32_t id = 40;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.facility);
        ItemRecord hall = Item(static_cast<int32_t>(id), HallClass);
        // Kind 6 makes the hall a building. HallClass also has an ordinary bulb among its
        // attachments, and the expected counts of 1 and 0 show that a building leaves it out.
        hall.values[0] = 6;
        hall.values6[7] = c.facility;
        ASSERT_TRUE(Update(hall, At(UpdatesCentre, 50.0f, c.y, 60.0f)));
        const YObject* building = Entry(4, id++);
        EXPECT_FLOAT_EQ(building->groundOffset, c.groundOffset);
        ASSERT_EQ(building->attached.size(), c.sign ? 1u : 0u);
        if (!c.sign)
            continue;
        const YObject& sign = *building->attached[0];
        EXPECT_EQ(sign.lodMeshSets[0], world.FindObjectMeshSet("sign3"));
        // At yaw 0 and scale 1 the sign row's offset (2, 3, 0) is simply added: 50 + 2 = 52 and 2
        // + 3 = 5. The row's 90 degrees become about 1.5708 radians.
        EXPECT_NEAR(sign.x, 52.0f, 1e-4f);
        EXPECT_NEAR(sign.y, c.y + 3.0f, 1e-4f);
        EXPECT_NEAR(sign.yaw, 90.0f * 0.017453292f, 1e-6f);
    }
}

// The item with values2[5] = 34 gets a velocity along its facing, which at yaw 0 is 50 along z;
// the one without that value stays still. A second update restarts the throw from the new place, z
// = 9, without listing the object twice, and removal takes it off the list.
TEST_F(WorldObjectUpdates, ThrownObjectsFlyAlongTheirFacing)
{
    ItemRecord stone = Item(50, CrateClass);
    stone.values2[5] = 34;
    ASSERT_TRUE(Update(stone, At(UpdatesCentre + 80, 7.0f, 1.0f, 8.0f)));
    ASSERT_TRUE(Update(stone, At(UpdatesCentre + 80, 7.0f, 1.0f, 9.0f)));
    ASSERT_TRUE(Update(Item(51, CrateClass), At(UpdatesCentre, 7.0f, 1.0f, 8.0f)));
    const YObject* flying = Entry(7, 50);
    EXPECT_NEAR(flying->velocity.x, 0.0f, 1e-5f);
    EXPECT_NEAR(flying->velocity.z, 50.0f, 1e-4f);
    EXPECT_FLOAT_EQ(flying->thrownStart.z, 9.0f);
    EXPECT_EQ(flying->timeValue, 123456);
    const std::vector<std::pair<uint32_t, int32_t>> listed{{50u, 7}};
    EXPECT_EQ(world.thrownObjects, listed) << "one entry per object";
    EXPECT_FLOAT_EQ(Entry(4, 51)->velocity.z, 0.0f);
    ASSERT_TRUE(world.RemoveWorldObject(50));
    EXPECT_TRUE(world.thrownObjects.empty());
}

// Without LOD 0 nothing of the object is kept, also when an earlier update
// of the id had made it.
TEST_F(WorldObjectUpdates, AMissingMeshRemovesTheObject)
{
    EXPECT_FALSE(Update(Item(60, GhostClass), At(UpdatesCentre, 1.0f, 0.0f, 1.0f)));
    // The order counts too: first the missing LOD 0, then the failure with the item's id and
    // class.
    EXPECT_EQ(reports.Take(), (std::vector<std::string>{"Missing LOD 0 For Mesh: ghost",
                                                        "Unable to Reset Motic for entity: 60 classID: 8106"}));
    EXPECT_EQ(Entry(4, 60), nullptr);

    // Here the id is already loaded as a crate. A normal removal leaves a deactivated object in
    // the table, but a failed update takes the entry out altogether, so Entry gives null.
    ASSERT_TRUE(Update(Item(61, CrateClass), At(UpdatesCentre, 1.0f, 0.0f, 1.0f)));
    EXPECT_FALSE(Update(Item(61, GhostClass), At(UpdatesCentre, 1.0f, 0.0f, 1.0f)));
    EXPECT_EQ(Entry(4, 61), nullptr);
    EXPECT_TRUE(TreeIds(world.slotObjects[4]).empty());
    EXPECT_EQ(world.FindObjectMeshSet("crate"), -1) << "its references went with it";

    EXPECT_FALSE(Update(Item(62, CrateClass), At(UpdatesCentre + 500, 1.0f, 0.0f, 1.0f))) << "not in the grid";
    for (int32_t k = 0; k < GridSlotCount; ++k)
        EXPECT_EQ(world.slotObjects[k].itemObjects.Count(), 0u);
}

// A move keeps the object in its table and tree; removal deactivates it once,
// switches its lights off and closes its windows.
TEST_F(WorldObjectUpdates, MoveAndRemove)
{
    ASSERT_TRUE(Update(Item(70, CrateClass), At(UpdatesCentre, 10.0f, 0.0f, 10.0f)));
    // Unlike an update, a move does not file the object anew: the target is the east sector, yet
    // the object stays in slot 4's table and tree while its sector field and transform change.
    EXPECT_TRUE(world.MoveObject(70, UpdatesCentre + 1, YVector3(1.0f, 2.0f, 3.0f), YVector3(0.1f, 0.2f, 0.3f)));
    EXPECT_FALSE(world.MoveObject(71, UpdatesCentre, YVector3(1.0f, 2.0f, 3.0f), YVector3(0.0f, 0.0f, 0.0f)));
    YObject* object = Entry(4, 70);
    EXPECT_EQ(object->sector, UpdatesCentre + 1);
    EXPECT_FLOAT_EQ(object->roll, 0.3f);
    // At x = 1 the slightly turned box, 0.5 to each side, ends well below 2; at the old x of 10 it
    // ended at 10.5. In the same way its top rises from 1 to about 3.
    EXPECT_LT(object->volumes[1].maximum.x, 2.0f) << "transform rebuilt";
    EXPECT_GT(object->volumes[1].maximum.y, 2.0f);
    EXPECT_EQ(TreeIds(world.slotObjects[4]), std::vector<uint32_t>{70});

    const float red[4] = {255.0f, 0.0f, 0.0f, 255.0f};
    world.SetEntityLight(70, 0, red, 5.0f, 1.0f);
    EXPECT_TRUE(world.RemoveWorldObject(70));
    EXPECT_FALSE(object->IsLoaded());
    EXPECT_EQ(world.FindServerObject(70, true), nullptr);
    EXPECT_TRUE(TreeIds(world.slotObjects[4]).empty());
    // Switched off as a range of 0 does: colour and range stay for the
    // record's next owner to overwrite.
    const EntityLight& light = world.lights[0];
    EXPECT_FALSE(light.on);
    EXPECT_FLOAT_EQ(light.light.Range, 5.0f);
    EXPECT_FLOAT_EQ(light.light.Diffuse.r, 1.0f);
    EXPECT_EQ(world.FindObjectMeshSet("crate"), -1);
    EXPECT_EQ(panelsClosed, std::vector<uint32_t>{70});

    // The table entry is still there, but a deactivated object does not count, so the second
    // removal fails and clears no selection again.
    EXPECT_FALSE(world.RemoveWorldObject(70)) << "no loaded object carries the id any more";
    EXPECT_EQ(selectionsCleared.size(), 1u);
}

// Every change the world makes to its objects keeps the boxes the sector
// trees hold in step: after each, every region's tree query finds what a scan
// of the slot's objects finds (the part of the region over the sector).
TEST_F(WorldObjectUpdates, TreeQueriesMatchAScanAfterEveryKindOfChange)
{
    // Sends the object as record bytes through ServerObjectAdd, which files it in the sector
    // object table, where Update files in the item table. Using an id again, as a later step does
    // with 200, moves that object.
    auto sectorObject = [this](uint32_t id, float x, float z, float scale) {
        SectorObjectFixture record;
        record.id = id;
        record.classId = CrateClass;
        record.position = YVector3(x, 2.0f, z);
        record.angles = YVector3(0.0f, 0.7f, 0.0f);
        record.scale = scale;
        const MeshBytes bytes = WriteSectorObjectRecord(record);
        return world.ServerObjectAdd(UpdatesCentre, bytes.data(), bytes.size());
    };
    // The steps capture this record by reference, so it has to live as long as they do.
    ItemRecord filedByVolume5 = Item(103, CrateClass);
    filedByVolume5.values[5] = 18;
    // The steps run in order on one world and build on each other: 102 is made before it changes
    // sector, and 201 is placed before it is removed. A change returns true when it went as
    // expected, so the last one negates Update, which has to fail.
    const struct Step {
        const char* name;
        std::function<bool()> change;
    } steps[] = {
        {"sector objects placed, one across a leaf side",
         [&] { return sectorObject(200, 63.8f, 100.0f, 4.0f) && sectorObject(201, 400.0f, 20.0f, 1.0f); }},
        {"item objects made",
         [&] {
             return Update(Item(100, CrateClass), At(UpdatesCentre, 128.0f, 0.0f, 128.0f), 8.0f) &&
                    Update(Item(101, LampClass), At(UpdatesCentre, 300.0f, 1.0f, 40.0f)) &&
                    Update(Item(102, HallClass), At(UpdatesCentre, 511.8f, 0.0f, 250.0f), 3.0f) &&
                    Update(filedByVolume5, At(UpdatesCentre, 200.0f, 0.0f, 200.0f));
         }},
        {"an item updated at a new place and scale",
         [&] { return Update(Item(100, CrateClass), At(UpdatesCentre, 190.0f, 3.0f, 60.0f), 20.0f); }},
        {"an item moved in its sector",
         [&] { return world.MoveObject(101, UpdatesCentre, YVector3(40.0f, 6.0f, 450.0f), YVector3(0.0f, 1.0f, 0.0f)); }},
        {"an item filed by volume 5 moved",
         [&] { return world.MoveObject(103, UpdatesCentre, YVector3(260.0f, 0.0f, 330.0f), YVector3(0.3f, 0.0f, 0.0f)); }},
        {"an item updated into the next sector", [&] { return Update(Item(102, HallClass), At(UpdatesCentre + 1, 5.0f, 0.0f, 250.0f)); }},
        {"a sector object sent again elsewhere", [&] { return sectorObject(200, 250.0f, 260.0f, 2.0f); }},
        {"a sector object removed", [&] { return world.ServerObjectRemove(201); }},
        {"an item removed", [&] { return world.RemoveWorldObject(101); }},
        {"an item updated to a class without a mesh", [&] { return !Update(Item(100, GhostClass), At(UpdatesCentre, 9.0f, 0.0f, 9.0f)); }},
    };

    // The 64 tiles cover the 512 by 512 sector without gaps. The second box of a pair crosses a
    // tile side: for i = 1 it runs from x = 44 to 74, over the side at 64. For i = 0 it starts at
    // -20, outside the sector, so clipping is exercised as well.
    std::vector<YBoundingVolume> regions;
    for (int i = 0; i < 8; ++i)
        for (int j = 0; j < 8; ++j) {
            const float x = i * 64.0f, z = j * 64.0f;
            YBoundingVolume tile, offset;
            tile.SetFromPoints(YVector3(x, -100.0f, z), YVector3(x + 64.0f, 100.0f, z + 64.0f));
            offset.SetFromPoints(YVector3(x - 20.0f, 1.0f, z + 20.0f), YVector3(x + 10.0f, 4.0f, z + 50.0f));
            regions.push_back(tile);
            regions.push_back(offset);
        }
    // Walks the table as the reference for the tree. Unloaded entries are skipped, since
    // deactivated objects stay in the table but must be out of the tree. A failed ASSERT_EQ leaves
    // just this lambda, so the remaining slots and steps still run.
    auto checkTree = [&](const char* step, int32_t slot, const Quadtree& tree, const YObjectTable& table, bool items) {
        for (const YBoundingVolume& region : regions) {
            const YBoundingVolume over = OverSectorSquare(region, 512.0f);
            std::vector<uint32_t> expected;
            YIdTablePosition walk;
            table.First(walk);
            YObject* const* entry = nullptr;
            while (table.Next(walk, entry)) {
                const YObject* object = *entry;
                if (object == nullptr || !object->IsLoaded())
                    continue;
                // The scan has to use the same box the tree was given: volume 5 for items with
                // numbering mode 18, volume 1 for other items and for sector objects whatever
                // their mode.
                const YBoundingVolume& box = object->volumes[items && object->numberingMode == 18 ? 5 : 1];
                if (box.Overlaps(over))
                    expected.push_back(object->id);
            }
            std::vector<uint32_t> found;
            if (tree.root != nullptr)
                tree.root->QueryOverlapping(region, found);
            // Sorting removes differences in visiting order, but repeats are kept:
            // QueryOverlapping has to return an object once even when its box spans several
            // leaves, or the lists differ.
            std::sort(expected.begin(), expected.end());
            std::sort(found.begin(), found.end());
            ASSERT_EQ(expected, found) << step << ", slot " << slot << (items ? " items" : " sector objects")
                                       << ", region at " << region.minimum.x << ", " << region.minimum.z;
        }
    };
    for (const Step& step : steps) {
        ASSERT_TRUE(step.change()) << step.name;
        // Looking at all nine slots after a step also catches a box left behind in the sector an
        // object came from.
        for (int32_t k = 0; k < GridSlotCount; ++k) {
            const YSectorObjects& objects = world.slotObjects[k];
            checkTree(step.name, k, objects.sectorObjectTree, objects.sectorObjects, false);
            checkTree(step.name, k, objects.itemObjectTree, objects.itemObjects, true);
        }
    }
    std::vector<uint32_t> found;
    world.slotObjects[4].itemObjectTree.root->QueryOverlapping(Entry(4, 103)->volumes[5], found);
    EXPECT_EQ(found, std::vector<uint32_t>{103}) << "the moved item filed by volume 5 is found at its place";
}

TEST_F(WorldObjectUpdates, FallingTreeIsStoodUpByItsController)
{
    ItemRecord tree = Item(80, CrateClass);
    YPosition p = At(UpdatesCentre, 30.0f, 0.0f, 30.0f);
    // This is the pitch the controller has to remember, distinct from both 0 and the -HalfPi that
    // the fall starts with.
    p.pitch = 0.25f;
    ASSERT_TRUE(Update(tree, p));
    // A deactivated copy of the id elsewhere is left alone.
    ASSERT_TRUE(Update(tree, At(UpdatesCentre + 1, 30.0f, 0.0f, 30.0f)));
    // The first update made the tree in slot 4, the second moved it to slot 5, and this one
    // revives slot 4's copy. The id now has a loaded and a deactivated object, and
    // StartFallingTree has to pick the loaded one.
    ASSERT_TRUE(Update(tree, p));
    ASSERT_TRUE(world.StartFallingTree(80, 1));
    EXPECT_FLOAT_EQ(Entry(4, 80)->pitch, -HalfPi);
    EXPECT_FLOAT_EQ(Entry(5, 80)->pitch, 0.0f);
    // Deleting the controller is what restores the pitch. The list holds plain pointers, so it is
    // cleared straight afterwards; otherwise the world would keep one to freed memory.
    delete world.motionControllers[0];
    world.motionControllers.clear();
    EXPECT_FLOAT_EQ(Entry(4, 80)->pitch, 0.25f) << "the controller's end restores the pitch";
}

// Message 47: the item lands on the ground ahead of the player, is made (the
// draw lists sorted) or moved, and its resting place goes back as request 48.
TEST_F(WorldObjectUpdates, ADroppedItemIsPlacedAndReported)
{
    RecordingSocket socket;
    world.socket = &socket;
    // The player stands at z = 100 with yaw 0, and the item is expected at z = 100.75 on ground
    // height 0. The position (300, 9, 300) passed with the item does not decide where it lands.
    world.placementPlayer.position = At(UpdatesCentre, 100.0f, 0.0f, 100.0f);
    ASSERT_TRUE(world.ServerObjectPlace(Item(90, CrateClass), At(UpdatesCentre, 300.0f, 9.0f, 300.0f), 1.0f));
    ASSERT_TRUE(world.ServerObjectPlace(Item(90, CrateClass), At(UpdatesCentre, 300.0f, 9.0f, 300.0f), 1.0f));
    EXPECT_EQ(sorts, 1) << "only a new object re-sorts the lists";
    const YObject* object = Entry(4, 90);
    ASSERT_NE(object, nullptr);
    EXPECT_NEAR(object->z, 100.75f, 1e-4f);
    EXPECT_NEAR(object->y, 0.0f, 1e-4f);
    ASSERT_EQ(socket.sent.size(), 2u);
    // Both calls send a request, the one that makes the object and the one that moves it; the
    // second is read here.
    const std::vector<uint8_t>& request = socket.sent[1];
    ASSERT_EQ(request.size(), 48u);
    uint32_t words[3];
    float z = 0.0f;
    // Id, class and sector are 32-bit words from byte 12 on, and the resting z sits at byte 32.
    // They are copied out because a byte buffer promises no alignment for wider types.
    std::memcpy(words, request.data() + 12, sizeof words);
    std::memcpy(&z, request.data() + 32, sizeof z);
    EXPECT_EQ(words[0], 90u);
    EXPECT_EQ(words[1], static_cast<uint32_t>(CrateClass));
    EXPECT_EQ(words[2], static_cast<uint32_t>(UpdatesCentre));
    EXPECT_NEAR(z, 100.75f, 1e-4f);

    ItemRecord ghost = Item(91, CrateClass);
    // Without this flag the item is refused before anything is sent, so the count of requests
    // stays at 2. The number in the report is the class id 8101, not the item id 91.
    ghost.flags[1] = 0;
    EXPECT_FALSE(world.ServerObjectPlace(ghost, At(UpdatesCentre, 1.0f, 0.0f, 1.0f), 1.0f));
    EXPECT_EQ(socket.sent.size(), 2u);
    EXPECT_EQ(reports.Take(), std::vector<std::string>{"Object ID: 8101 is not a valid physical world object."});
}

// The handlers take the frame/input lock before the world's: a thread that
// holds the frame/input lock and then asks for the world's write lock (the
// frame) is never kept waiting by a handler that waits for the frame/input
// lock while holding a read hold or a sector lock.
TEST_F(WorldObjectUpdates, HandlersTakeTheFrameInputLockBeforeTheWorldsLocks)
{
    YCriticalSection frameInput;
    world.frameInputLock = &frameInput;
    world.placementPlayer.position = At(UpdatesCentre, 100.0f, 0.0f, 100.0f);
    // Item 95 is made beforehand in the centre sector, so that the first case really crosses an
    // edge and the removal finds a loaded object.
    ASSERT_TRUE(Update(Item(95, CrateClass), At(UpdatesCentre, 10.0f, 0.0f, 10.0f)));
    struct Case {
        const char* what;
        std::function<bool()> handler;
    } cases[] = {
        {"update across a sector edge", [&] { return Update(Item(95, CrateClass), At(UpdatesCentre + 1, 10.0f, 0.0f, 10.0f)); }},
        {"dropped item", [&] { return world.ServerObjectPlace(Item(96, CrateClass), At(UpdatesCentre, 10.0f, 0.0f, 10.0f), 1.0f); }},
        {"removal", [&] { return world.RemoveWorldObject(95); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both futures are declared outside the inner block, so the lock is released before they
        // are waited for. A future from std::async waits for its task when destroyed; doing that
        // with the lock held would hang on a handler that needs the lock.
        std::future<bool> handler;
        std::future<void> writer;
        {
            YScopedLock frame(frameInput);
            handler = std::async(std::launch::async, c.handler);
            // Gives the handler time to run up to the held lock; the check below means something
            // once the handler is waiting there.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            // Plays the part of the frame, which wants the write lock while the frame/input lock
            // is held. It gets through within the two seconds if the waiting handler holds no
            // world lock.
            writer = std::async(std::launch::async, [&] { YWriteHold hold(world.sectorsCS); });
            EXPECT_EQ(writer.wait_for(std::chrono::seconds(2)), std::future_status::ready)
                << "the handler holds a world lock while it waits for the frame/input lock";
        }
        // The frame/input lock is free again, so the handler can finish. It has to succeed,
        // because the removal case needs the state the first case leaves.
        EXPECT_TRUE(handler.get());
        writer.get();
    }
    // frameInput is local to this test while the world, a fixture member, lives on after it, so
    // the pointer is taken back before the lock is destroyed.
    world.frameInputLock = nullptr;
}

}  // namespace
