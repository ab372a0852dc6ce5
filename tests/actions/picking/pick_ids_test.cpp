// The picker's ids and its readback over 3 x 3 buffers, then the decoded
// targets applied to the hover in a world.
#include "actions/picking/pick_ids.h"
#include "actions/picking/pick_resolver.h"
#include "entities/creature.h"
#include "environment/selection/selection.h"
#include "world/world.h"
#include "world/world_object.h"
#include "world/world_test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// The tests follow a picked pixel from its encoding to its effect in the world. Ids are built and
// decoded into kind, slot, index and part code, a 3 x 3 pixel block is reduced to one id, and
// ApplyPick turns decoded ids into a hovered object or creature. The fixture's world uses slot 4
// as the centre slot, where an object's pick index is the order of its Place call. The drawer
// draws nothing, as the checks look at state.
class NoDrawer : public SelectionTargetDrawer {
public:
    void DrawCharacter(YorvuCreature&) override {}
    void DrawObject(YObject&) override {}
};

TEST(PickIds, EncodingAndDecoding)
{
    struct Case {
        uint32_t id;
        uint32_t expected;
        PickTarget::Kind kind;
        int32_t slot;
        int32_t index;
        int32_t part;
    };
    // An object id holds its kind in the top two bits, the slot from bit 24 and the index in bits
    // 8-23: slot 4 with index 258 (0x102) gives 0x44010200. A creature id holds index + 1 from bit
    // 8 up, which keeps creature 0 apart from the empty pixel 0; 70000 becomes 0x11171 and then
    // 0x01117100. With both top bits set the value is Ignored and its slot reads 0.
    const Case cases[] = {
        {PlacedObjectPickId(0, 0), 0x40000000u, PickTarget::PlacedObject, 0, 0, -1},
        {PlacedObjectPickId(8, 0xFFFF), 0x48FFFF00u, PickTarget::PlacedObject, 8, 0xFFFF, -1},
        {PlacedObjectPickId(4, 258), 0x44010200u, PickTarget::PlacedObject, 4, 258, -1},
        {OtherObjectPickId(8, 3), 0x88000300u, PickTarget::OtherObject, 8, 3, -1},
        {OtherObjectPickId(0, 0), 0x80000000u, PickTarget::OtherObject, 0, 0, -1},
        {CreaturePickId(0), 0x00000100u, PickTarget::Creature, 0, 0, 0},
        {CreaturePickId(70000), 0x01117100u, PickTarget::Creature, 0, 70000, 0},
        // The effect writes the part code into bits 0-7 of a creature's id.
        {CreaturePickId(4) | 7u, 0x00000507u, PickTarget::Creature, 0, 4, 7},
        {0xC1020300u, 0xC1020300u, PickTarget::Ignored, 0, 0x0203, -1},
        {0u, 0u, PickTarget::Nothing, 0, 0, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.expected, c.id) << std::hex << c.expected;
        const PickTarget t = DecodePickValue(c.id);
        EXPECT_EQ(c.kind, t.kind) << std::hex << c.id;
        EXPECT_EQ(c.slot, t.slot) << std::hex << c.id;
        // Value 0 names no target, so its index is left unchecked.
        if (c.kind != PickTarget::Nothing) {
            EXPECT_EQ(c.index, t.index) << std::hex << c.id;
        }
        EXPECT_EQ(c.part, t.partCode) << std::hex << c.id;
    }
    float rgba[4];
    // Red takes bits 16-23, green 8-15, blue 0-7 and alpha 24-31, so the top byte 0x44 comes out
    // in alpha as 68/255.
    PickIdColour(0x44010280u, rgba);
    EXPECT_FLOAT_EQ(1.0f / 255.0f, rgba[0]);
    EXPECT_FLOAT_EQ(2.0f / 255.0f, rgba[1]);
    EXPECT_FLOAT_EQ(128.0f / 255.0f, rgba[2]);
    EXPECT_FLOAT_EQ(68.0f / 255.0f, rgba[3]);
}

TEST(PickIds, ReadbackOrderOver3x3Buffers)
{
    struct Case {
        const char* what;
        uint32_t pixels[9];
        uint32_t expected;
    };
    // A non-zero centre decides at once. Otherwise the last row with a non-zero pixel wins, and
    // within it the leftmost pixel: 2 in row 0 and 9 in row 2 give 9.
    const Case cases[] = {
        {"empty sky", {0, 0, 0, 0, 0, 0, 0, 0, 0}, 0},
        {"the centre wins", {1, 2, 3, 4, 5, 6, 7, 8, 9}, 5},
        {"edge: a neighbour of an empty centre", {0, 0, 0, 0, 0, 6, 0, 0, 0}, 6},
        {"row 2 replaces row 0", {0, 2, 0, 0, 0, 0, 0, 0, 9}, 9},
        {"the first of a row from the left", {0, 0, 0, 4, 0, 6, 0, 0, 0}, 4},
        {"row 1 replaces row 0, row 2 empty", {1, 0, 0, 0, 0, 6, 0, 0, 0}, 6},
        {"row 0 alone", {0, 0, 3, 0, 0, 0, 0, 0, 0}, 3},
    };
    for (const Case& c : cases) {
        // Rows 16 bytes apart, as a locked surface's pitch may be wider.
        std::vector<uint8_t> surface(48, 0xAB);
        // Four bytes of 0xAB remain after the 12 pixel bytes of each row, so a reader that ignored
        // the pitch would take them for a pixel.
        for (int row = 0; row < 3; ++row)
            std::memcpy(surface.data() + row * 16, c.pixels + row * 3, 12);
        EXPECT_EQ(c.expected, ReadPickValue(surface.data(), 16)) << c.what;
    }
}

class PickResolver : public ::testing::Test {
protected:
    void SetUp() override
    {
        PlaceGridAround(world, Centre);
        player.sector = Centre;
        player.x = 100.0f;
        player.z = 100.0f;
    }
    // The objects are declared after the world and so destroyed before it; emptying the map
    // entries here keeps dangling pointers out of the world's destructor.
    void TearDown() override
    {
        for (YObject& o : objects)
            world.slotObjects[4].sectorObjects.FindOrInsert(static_cast<int32_t>(o.id)) = nullptr;
    }
    // An object of the centre slot at x, listed as pick index i.
    void Place(YObject& object, uint32_t id, float x)
    {
        object.id = id;
        object.x = x;
        object.z = 100.0f;
        world.slotObjects[4].sectorObjects.FindOrInsert(static_cast<int32_t>(id)) = &object;
        // The list entry carries the id and not the pointer, so the object must also stand in
        // sectorObjects under the same id.
        world.slotObjects[4].draw.staticOpaque.push_back({id, 1002});
    }

    static constexpr int32_t Centre = 3362;
    YorvuWorld world;
    YPosition player;
    YObject objects[3];
};

TEST_F(PickResolver, ObjectsAndCreaturesWithinReach)
{
    Place(objects[0], 501, 130.0f);  // 30 away
    Place(objects[1], 502, 160.0f);  // 60 away
    YorvuCreature* closeBy = new YorvuCreature();
    closeBy->id = 900;
    closeBy->setUp = 1;
    closeBy->position = player;
    closeBy->position.x = 140.0f;
    YorvuCreature* farOff = new YorvuCreature();
    farOff->id = 901;
    farOff->setUp = 1;
    farOff->position = player;
    farOff->position.x = 160.0f;
    world.characters = {closeBy, farOff};

    struct Case {
        const char* what;
        uint32_t value;
        bool freeCamera;
        const void* object;
        const void* creature;
        int32_t key;
    };
    // The free camera lifts the reach limit for the object 60 away but not for the creature 60
    // away. Slot 9 is one past the nine slots, and index 2 is one past the two objects and the two
    // creatures.
    const Case cases[] = {
        {"object within 50", PlacedObjectPickId(4, 0), false, &objects[0], nullptr, -1},
        {"object 60 away", PlacedObjectPickId(4, 1), false, nullptr, nullptr, -1},
        {"object 60 away, free camera", PlacedObjectPickId(4, 1), true, &objects[1], nullptr, -1},
        {"index out of the list", PlacedObjectPickId(4, 2), false, nullptr, nullptr, -1},
        {"slot out of range", OtherObjectPickId(9, 0), false, nullptr, nullptr, -1},
        {"an empty slot's list", OtherObjectPickId(4, 0), false, nullptr, nullptr, -1},
        {"creature with its part", CreaturePickId(0) | 3u, false, nullptr, closeBy, 3},
        {"creature 60 away, free camera", CreaturePickId(1), true, nullptr, nullptr, -1},
        {"creature index out of the list", CreaturePickId(2), false, nullptr, nullptr, -1},
    };
    for (const Case& c : cases) {
        NoDrawer drawer;
        YorvuGlowSelection hover(drawer);
        const bool changed = ApplyPick(world, player, c.freeCamera, DecodePickValue(c.value), hover);
        EXPECT_EQ(c.object != nullptr || c.creature != nullptr, changed) << c.what;
        EXPECT_EQ(c.object, hover.object) << c.what;
        EXPECT_EQ(c.creature, hover.creature) << c.what;
        EXPECT_EQ(c.key, hover.key) << c.what;
        if (c.object != nullptr) {
            EXPECT_EQ(Centre, hover.objectSector) << c.what;
        }
    }
    // The marks sit on the targets themselves, so they outlast the selection of each case.
    EXPECT_EQ(1, objects[0].render.highlight[0]);
    EXPECT_EQ(1, closeBy->hover);
    EXPECT_EQ(0, farOff->hover);
}

} // namespace
