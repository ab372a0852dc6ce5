/*
 * Exercises a creature's object slots, its condition lookup, its world box and its swim check
 * without a world around it. The slot test puts objects into the model's places through
 * SetEquipmentSlot, searches them by id and empties the places again, watching the id and class
 * arrays on the creature alongside. Ownership matters throughout: an object left in a slot goes
 * with the model, while a cleared or refused one stays with the test. The other tests set fields
 * directly and compare the answer with worked values.
 */
#include "entities/animation/animation_test_files.h"

#include "entities/creature.h"
#include "world/position.h"
#include "world/world_object.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Starts with visible at 0, so the 1 read later can only have come from SetEquipmentSlot.
YObject* MakeObject(uint32_t id, uint32_t classId)
{
    auto* object = new YObject();
    object->id = id;
    object->classId = classId;
    object->visible = 0;
    return object;
}

} // namespace

TEST(CreatureEquipment, SlotsHoldObjectsAndCarriedOnesAreFoundInOrder)
{
    YorvuCreature c;
    c.id = 42;
    c.SetModel(SmallModel().release());
    // Cleared from its slot below, so kept here.
    std::unique_ptr<YObject> ring(MakeObject(500, 9));
    YObject* torch = MakeObject(501, 11);
    YObject* bundle = MakeObject(502, 12);
    c.SetEquipmentSlot(torch, 27);
    c.SetEquipmentSlot(ring.get(), 31);
    c.SetEquipmentSlot(bundle, 20);
    c.SetEquipmentSlot(MakeObject(503, 13), 34);
    // Neither 19 nor 35 is an object slot, so no call takes this pointer over and the test has to
    // free it itself.
    std::unique_ptr<YObject> stray(MakeObject(504, 14));
    c.SetEquipmentSlot(stray.get(), 19);  // not an object slot
    c.SetEquipmentSlot(stray.get(), 35);
    c.SetEquipmentSlot(nullptr, 26);

    EXPECT_EQ(torch->visible, 1);
    EXPECT_EQ(c.equipmentIds[27], 501u);
    EXPECT_EQ(c.equipmentClasses[27], 11);
    EXPECT_EQ(c.equipmentIds[19], 0u);
    EXPECT_EQ(c.model->attached[AttachedIndexOfSlot(26)], nullptr);

    struct Case {
        uint32_t id;
        const YObject* found;
        int32_t slot;  // -7: left as it was
    };
    const Case cases[] = {
        {501, torch, 27},
        {500, ring.get(), 31},
        {502, nullptr, -7},  // slot 20 is worn, not carried
        {503, nullptr, -7},  // the towed object
        {999, nullptr, -7},
    };
    for (const Case& k : cases) {
        // The marker -7 is no slot number, so finding it again after a failed search shows that
        // slot was not written.
        int32_t slot = -7;
        EXPECT_EQ(c.FindCarriedObject(k.id, slot), k.found) << k.id;
        EXPECT_EQ(slot, k.slot) << k.id;
    }
    // The same id in slots 26 and 31: 26 is searched first.
    YObject* twin = MakeObject(500, 9);
    c.SetEquipmentSlot(twin, 26);
    int32_t slot = 0;
    EXPECT_EQ(c.FindCarriedObject(500, slot), twin);
    EXPECT_EQ(slot, 26);

    // Clearing empties the place and keeps the object.
    EXPECT_TRUE(c.ClearEquipmentSlot(27));
    EXPECT_EQ(c.model->attached[AttachedIndexOfSlot(27)], nullptr);
    EXPECT_EQ(c.equipmentIds[27], 0u);
    EXPECT_EQ(torch->id, 501u);
    // After the clearing above nothing else frees this object.
    delete torch;
    EXPECT_FALSE(c.ClearEquipmentSlot(5));
    EXPECT_FALSE(c.ClearEquipmentSlot(35));
    EXPECT_FALSE(c.ClearEquipmentSlot(-1));
    // The ring must leave slot 31 before the test ends. Locals are destroyed in reverse order, so
    // the ring goes before the creature, whose model would be left with a freed object.
    EXPECT_TRUE(c.ClearEquipmentSlot(31));

    // Without a model nothing changes.
    YorvuCreature bare;
    bare.equipmentIds[27] = 77;
    EXPECT_FALSE(bare.ClearEquipmentSlot(27));
    bare.SetEquipmentSlot(ring.get(), 27);
    EXPECT_EQ(bare.equipmentIds[27], 77u);
}

TEST(CreatureEquipment, ConditionsOutsideTheTableAreNotSet)
{
    YorvuCreature c;
    c.conditions.slots[5].active = 1;
    c.conditions.slots[127].active = 1;
    struct Case {
        int32_t condition;
        bool set;
    };
    // 128 and -1 fall just outside the table on either side and must answer false.
    for (const Case& k : {Case{5, true}, Case{127, true}, Case{6, false}, Case{128, false}, Case{-1, false}})
        EXPECT_EQ(c.HasCondition(k.condition), k.set) << k.condition;
}

TEST(CreatureEquipment, WorldBoxTurnsWithTheAngles)
{
    struct Case {
        float yaw;
        float pitch;
        bool scaled;
        YVector3 minimum;
        YVector3 maximum;
    };
    // The box reaches 1 along x and 0.5 along z from its centre. Turned by 45 degrees a corner
    // reaches (1 + 0.5) * 0.7071 = 1.0607, so x runs from 8.9393 to 11.0607.
    const float d = 1.5f * std::sqrt(0.5f);  // corner reach at 45 degrees
    const Case cases[] = {
        {0.0f, 0.0f, false, {9.0f, 5.0f, 19.5f}, {11.0f, 7.0f, 20.5f}},
        {1.5707964f, 0.0f, false, {9.5f, 5.0f, 19.0f}, {10.5f, 7.0f, 21.0f}},
        {0.7853982f, 0.0f, false, {10.0f - d, 5.0f, 20.0f - d}, {10.0f + d, 7.0f, 20.0f + d}},
        {0.0f, 0.0f, true, {8.0f, 5.0f, 19.0f}, {12.0f, 9.0f, 21.0f}},
        // Pitched a quarter turn: the height lies along z.
        {0.0f, 1.5707964f, false, {9.0f, 4.5f, 20.0f}, {11.0f, 5.5f, 22.0f}},
    };
    for (const Case& k : cases) {
        YorvuCreature c;
        // The scale is 2 in every row, so the rows with scaled false also show that it is left out
        // there. The scaled row doubles the reach along x from 1 to 2, giving 8 to 12.
        c.scale = 2.0f;
        c.position.x = 10.0f;
        c.position.y = 5.0f;
        c.position.z = 20.0f;
        c.position.yaw = k.yaw;
        c.position.pitch = k.pitch;
        c.box.SetFromPoints(YVector3(-1.0f, 0.0f, -0.5f), YVector3(1.0f, 2.0f, 0.5f));
        c.ComputeWorldBounds(k.scaled);
        SCOPED_TRACE(::testing::Message() << "yaw " << k.yaw << " pitch " << k.pitch << " scaled " << k.scaled);
        EXPECT_TRUE(VectorNear(c.worldBox.minimum, k.minimum, 1e-4f));
        EXPECT_TRUE(VectorNear(c.worldBox.maximum, k.maximum, 1e-4f));
    }
    // An empty box: the position's point.
    YorvuCreature empty;
    empty.position.x = 3.0f;
    empty.ComputeWorldBounds();
    EXPECT_TRUE(VectorNear(empty.worldBox.minimum, YVector3(3.0f, 0.0f, 0.0f), 0.0f));
    EXPECT_TRUE(VectorNear(empty.worldBox.maximum, YVector3(3.0f, 0.0f, 0.0f), 0.0f));
}

TEST(CreatureEquipment, SwimmingIsReadFromTheModelsSlots)
{
    YorvuCreature c;
    // Stays at 61 to the end while the answer differs between the two clips, so this field alone
    // does not decide it.
    c.playingAnimation = 61;
    EXPECT_FALSE(c.IsSwimAnimationPlaying());  // no model
    c.SetModel(SmallModel().release());
    EXPECT_FALSE(c.IsSwimAnimationPlaying());
    for (int32_t key : {10061, 11}) {
        std::unique_ptr<CharacterAnimation> clip =
            TurningClip(key, 4, SmallSkeletonIds(), [](int32_t f, int32_t) { return 0.1f * f; });
        ASSERT_GE(c.model->StartAnimation(clip.get(), FullWeight()), 0);
        EXPECT_EQ(c.IsSwimAnimationPlaying(), key == 10061) << key;
        // Stopped before the clip is freed at the end of the pass. A 10061 still running would
        // also count as swimming when 11 is tried.
        c.model->StopAnimation(key);
    }
}
