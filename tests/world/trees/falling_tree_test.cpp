// The falling-tree controller: the update counts of its contacts, the pitch
// it writes and the passes over the grid sectors.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/math/angles.h"
#include "world/trees/falling_tree.h"
#include "world/sectors/sector.h"
#include "world/world.h"
#include "world/world_object.h"

namespace {

// Drives the controller by hand against a world with sectors in slots 2 and 5 only, with no frame
// loop. A test enters objects in the slots' tables, builds a controller for their id, and then
// steps it until Update returns false. The controller reaches its objects through those tables, so
// a test can take a tree away by clearing them while the fixture still owns the object. Contacts
// are read off the controller's bounce count, and the fall off the objects' pitch.
struct TreeFixture : ::testing::Test {
    TreeFixture()
    {
        for (int slot : {2, 5}) {
            world.sectors[slot] = new YorvuSector(512);
            world.sectors[slot]->gridSlot = slot;
        }
    }
    YObject* AddObject(int slot, uint32_t id, float pitch)
    {
        auto o = std::make_unique<YObject>();
        o->id = id;
        o->pitch = pitch;
        // The table gets a bare pointer, and the same id may be entered in several slots as
        // separate objects.
        world.slotObjects[slot].sectorObjects.FindOrInsert(static_cast<int32_t>(id)) = o.get();
        owned.push_back(std::move(o));
        return owned.back().get();
    }

    // The objects leave the sector tables (they stay owned here).
    void ClearObjects()
    {
        for (YSectorObjects& slot : world.slotObjects)
            slot.sectorObjects.Clear();
    }

    // Update indexes (from 1) at which a contact happened, and the one that
    // returned false.
    static void Run(YorvuFallingTreeController& c, float dt, std::vector<int>& contacts, int& last)
    {
        last = 0;
        // The bound keeps a controller that never ends from hanging the test; last then stays 0,
        // which matches none of the expected counts.
        for (int i = 1; i < 100000; ++i) {
            const int before = c.bounces;
            const bool going = c.Update(dt);
            if (c.bounces != before)
                contacts.push_back(i);
            if (!going) {
                last = i;
                return;
            }
        }
    }

    // Declared before the world so that it is destroyed after it: the world's tables point at
    // these objects.
    std::vector<std::unique_ptr<YObject>> owned;
    YorvuWorld world;
};

} // namespace

TEST_F(TreeFixture, ContactUpdateCounts)
{
    struct Case {
        float dt;
        std::vector<int> contacts; // the last is the ending (sixth) one
    };
    // The zeros are fillers: for steps other than 0.01 only the first and last counts are
    // compared. A step of 0.5 is expected to give the same counts as 0.1, so a long frame brings
    // the tree down in no fewer updates.
    const Case cases[] = {
        {0.01f, {142, 247, 265, 267, 268, 269}},
        {0.5f, {45, 0, 0, 0, 0, 84}},
        {0.1f, {45, 0, 0, 0, 0, 84}},
    };
    for (const Case& c : cases) {
        AddObject(5, 77, 0.0f);
        YorvuFallingTreeController controller(77, &world);
        std::vector<int> contacts;
        int last = 0;
        Run(controller, c.dt, contacts, last);
        ASSERT_EQ(contacts.size(), 6u) << c.dt;
        EXPECT_EQ(contacts.front(), c.contacts.front()) << c.dt;
        EXPECT_EQ(last, c.contacts.back()) << c.dt;
        EXPECT_EQ(contacts.back(), last) << c.dt;
        if (c.dt == 0.01f) {
            EXPECT_EQ(contacts, c.contacts);
        }
        // The controller is still alive here and is destroyed at the end of this pass, when the
        // tables are already empty. The next case starts with a new tree under the same id.
        ClearObjects();
    }
}

TEST_F(TreeFixture, ThirtiethSecondFrames)
{
    AddObject(5, 77, 0.0f);
    YorvuFallingTreeController controller(77, &world);
    std::vector<int> contacts;
    int last = 0;
    // The counts do not scale with the step: first contact comes after 78 / 30 = 2.6 seconds here,
    // against 142 x 0.01 = 1.42 seconds in the finest case above.
    Run(controller, 1.0f / 30.0f, contacts, last);
    ASSERT_EQ(contacts.size(), 6u);
    EXPECT_EQ(contacts.front(), 78);
    EXPECT_EQ(last, 147);
}

TEST_F(TreeFixture, StandsUprightThenEndsAtTheSavedPitch)
{
    YObject* a = AddObject(2, 9, 0.3f);
    YObject* b = AddObject(5, 9, 0.3f);
    {
        YorvuFallingTreeController controller(9, &world);
        EXPECT_FLOAT_EQ(controller.savedPitch, 0.3f);
        // Every copy stands upright.
        EXPECT_FLOAT_EQ(a->pitch, -HalfPi);
        EXPECT_FLOAT_EQ(b->pitch, -HalfPi);
        EXPECT_TRUE(controller.Update(0.01f));
        // Only the first sector holding it is moved.
        EXPECT_NE(a->pitch, -HalfPi);
        EXPECT_FLOAT_EQ(b->pitch, -HalfPi);
        while (controller.Update(0.05f)) {
        }
        EXPECT_EQ(controller.bounces, 6);
    }
    // Both copies are back at exactly the saved value once the controller is gone, including b,
    // which the first update left upright.
    EXPECT_EQ(a->pitch, 0.3f);
    EXPECT_EQ(b->pitch, 0.3f);
}

TEST_F(TreeFixture, FirstContactReversesSpeed)
{
    AddObject(5, 3, 0.0f);
    YorvuFallingTreeController controller(3, &world);
    float speed = 0.0f;
    // The speed is sampled before each update, so after the loop it holds the value from just
    // before the contact step. The assertion also stops the test if the controller ends without a
    // contact.
    while (controller.bounces == 0) {
        speed = controller.speed;
        ASSERT_TRUE(controller.Update(0.1f));
    }
    // speed before the step, plus this step's gain, less the slowing near
    // the ground, then reversed and reduced.
    const float atContact = speed + 0.1f * 0.01f - 0.1f * 0.006f;
    // A speed of 0.04 before the step, for example, gives 0.04 + 0.001 - 0.0006 = 0.0404 at
    // contact and -0.01212 after it.
    EXPECT_NEAR(controller.speed, -0.3f * atContact, 1e-6f);
    EXPECT_EQ(controller.progress, 0.0f);
    ASSERT_TRUE(controller.Update(0.1f));
    EXPECT_GT(controller.progress, 0.0f); // rises again
}

TEST_F(TreeFixture, PitchHalfwayIsMinusQuarterPi)
{
    YObject* o = AddObject(5, 4, 0.0f);
    YorvuFallingTreeController controller(4, &world);
    controller.progress = 0.5f + 0.0f;
    // The step adds 0.01 x 0.01 = 0.0001 to the speed, which cancels this value, so progress stays
    // at 0.5 and the pitch is half of -HalfPi.
    controller.speed = -0.0001f; // progress 0.5 after the step's gain
    ASSERT_TRUE(controller.Update(0.01f));
    EXPECT_NEAR(o->pitch, -(1.0f - controller.progress) * 0.0f - controller.progress * HalfPi, 1e-6f);
    EXPECT_NEAR(o->pitch, -HalfPi / 2.0f, 1e-5f);
}

TEST_F(TreeFixture, RemovedObjectEndsTheControllerAndIsLeftAlone)
{
    YObject* o = AddObject(5, 8, 0.7f);
    auto controller = std::make_unique<YorvuFallingTreeController>(8, &world);
    ClearObjects();
    EXPECT_FALSE(controller->Update(0.01f));
    controller.reset();
    // The pitch is still the upright one, not the saved 0.7: with the id gone from the tables,
    // neither the last update nor the destructor writes to the object.
    EXPECT_FLOAT_EQ(o->pitch, -HalfPi);
}

TEST_F(TreeFixture, NoObjectFoundKeepsPitchZero)
{
    YorvuFallingTreeController controller(1234, &world);
    EXPECT_EQ(controller.savedPitch, 0.0f);
    EXPECT_FALSE(controller.Update(0.01f));
}
