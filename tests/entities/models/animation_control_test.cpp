/*
 * Drives animation starts, stops, loop releases and unloading on a YorvuWorld whose loader makes
 * up clips on demand. A test adds creatures, finds them again by id through the world's calls, and
 * then checks the slots of their models, fields on the creatures, or the bytes the recording
 * socket collected. The local player sits outside the character list and is reached through
 * world.player; its id 77, sector 4321 and target class 364 come back in the expected messages.
 */
#include "entities/models/model_test_files.h"

#include "entities/models/animation_requests.h"
#include "entities/models/animation_rules.h"
#include "entities/player.h"
#include "core/byte_writer.h"
#include "net/socket.h"
#include "support/recorders/recording_character_services.h"
#include "support/recorders/recording_socket.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// A world whose animation files are made up for any key (frames = 4), with
// characters that carry the small skeleton.
class AnimationControl : public ::testing::Test {
protected:
    AnimationControl() : local(77)
    {
        // The loader succeeds for every key and builds the clip with that key as its id. A wrongly
        // computed key therefore shows up as a wrong id in Playing, not as a failed load.
        world.animationLibrary.loader = [](CharacterAnimation& animation, const YTextLong&, int32_t key) {
            std::unique_ptr<CharacterAnimation> clip =
                TurningClip(key, 4, SmallSkeletonIds(), [](int32_t f, int32_t k) { return 0.01f * static_cast<float>(f + k); });
            animation = *clip;
            return true;
        };
        world.socket = &socket;
        local.position.sector = 4321;
        local.actionTargetClass = 364;
        world.player = &local;
    }
    ~AnimationControl() override
    {
        // The fixture owns the creatures made in Add, since the world's list holds plain pointers.
        // Members are destroyed in reverse order, so local goes before world; clearing the player
        // pointer first keeps the world from pointing at a dead object.
        for (YorvuCreature* c : world.characters)
            delete c;
        world.characters.clear();
        world.player = nullptr;
    }

    // Puts a creature with its own small model into the world's list. The returned reference stays
    // valid when later calls grow the list, because the vector stores pointers and the creature
    // itself does not move.
    YorvuCreature& Add(uint32_t id, int32_t set, int32_t alternateSet = 0)
    {
        auto* c = new YorvuCreature();
        c->setUp = 1;
        c->id = id;
        c->SetModel(SmallModel().release());
        c->model->animationSet = set;
        c->model->alternateAnimationSet = alternateSet;
        world.characters.push_back(c);
        return *c;
    }

    // The keys playing on a creature's model, in slot order.
    static std::vector<int32_t> Playing(const YorvuCreature& c)
    {
        std::vector<int32_t> keys;
        for (const AnimationSlot& slot : c.model->slots) {
            // A slot counts when it is active and has a clip, so a stopped slot drops out even if
            // its clip pointer remains.
            if (slot.active != 0 && slot.animation != nullptr)
                keys.push_back(slot.animation->id);
        }
        return keys;
    }

    YorvuWorld world;
    YorvuPlayer local;
    RecordingSocket socket;
};

TEST_F(AnimationControl, KeysFromTheModelSetsAndTheRider)
{
    struct Case {
        int32_t animation;
        uint32_t riderId;
        int32_t key;
    };
    // The key is set * 10000 + animation, with main set 2 and alternate set 3: 11 gives 20011 and
    // 5001 gives 35001. The choice is not a simple threshold, as 5041 stays in the main set at
    // 25041 while the lower 3054 uses the alternate one.
    const Case cases[] = {
        {11, 0, 20011},   // main set
        {5001, 0, 35001}, // alternate set
        {3054, 0, 33054},
        {5041, 0, 25041},
        {1, 0, 20001},
        {1, 99, 20005},   // a carried rider: idle variant 5
        {11, 99, 20011},
    };
    for (const Case& c : cases) {
        // The id comes from the case's index, 10 to 16, so each case gets a fresh creature and no
        // earlier clip can appear in its slots.
        YorvuCreature& creature = Add(10 + static_cast<uint32_t>(&c - cases), 2, 3);
        creature.riderId = c.riderId;
        ASSERT_TRUE(world.StartCharacterAnimation(&creature, c.animation, -1, false, 1.0f, 0.0f, 0.0f, 0));
        EXPECT_EQ(Playing(creature), std::vector<int32_t>{c.key}) << c.animation << " rider " << c.riderId;
        // The creature remembers the id that was asked for next to the key really used: with rider
        // 99 these are 1 and 20005.
        EXPECT_EQ(creature.startedAnimation, c.animation);
        EXPECT_EQ(creature.startedAnimationKey, c.key);
    }
    YorvuCreature modelless;
    EXPECT_FALSE(world.StartCharacterAnimation(&modelless, 1, -1, false, 1.0f, 0.0f, 0.0f, 0));
    EXPECT_FALSE(world.StartCharacterAnimation(nullptr, 1, -1, false, 1.0f, 0.0f, 0.0f, 0));
}

TEST_F(AnimationControl, RiderMappingStartsTheMountFirst)
{
    struct Case {
        int32_t mountKind;
        int32_t animation;
        int32_t riderKey;
        int32_t mountKey;  // 0: the mount plays nothing
    };
    // Kinds 50024 and 50025 add 7000 to the low ids and 50016 and 50017 add 6000, so 11 becomes
    // 7011 and the mount plays 11 itself. Ids 3001 and 3030 gain 500, 4001 and 4048 stay as they
    // are, and in those cases the mount is left still. Kind 7 maps nothing.
    const Case cases[] = {
        {50024, 11, 7011, 11},   {50025, 1, 7001, 1},     {50016, 1, 6001, 1}, {50017, 15, 6015, 15},
        {50024, 3001, 3501, 0},  {50016, 3030, 3530, 0},  {50024, 4001, 4001, 0}, {50024, 4048, 4048, 0},
        {7, 11, 11, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.animation);
        // Every round reuses ids 100 and 200, so the previous pair must leave the list or a lookup
        // by id could find the old mount.
        for (YorvuCreature* old : world.characters)
            delete old;
        world.characters.clear();
        YorvuCreature& rider = Add(100, 0);
        YorvuCreature& mount = Add(200, 0);
        // The link is set from both ends: mountId leads from the rider to the mount, and the
        // mount's riderId is what turns its idle 1 into variant 5.
        rider.mountId = 200;
        rider.mountKind = c.mountKind;
        mount.riderId = 100;
        ASSERT_TRUE(world.StartCharacterAnimation(&rider, c.animation, 0, false, 1.0f, 0.1f, 0.1f, 3));
        EXPECT_EQ(Playing(rider), std::vector<int32_t>{c.riderKey});
        if (c.mountKey == 0) {
            EXPECT_TRUE(Playing(mount).empty());
        } else {
            // A carried mount's idle is its variant 5.
            EXPECT_EQ(Playing(mount), std::vector<int32_t>{c.mountKey == 1 ? 5 : c.mountKey});
            // The call passes 3 as its last argument, yet the mount's clip begins at frame 0.
            EXPECT_EQ(mount.model->slots[0].params.startFrame, 0);
        }
    }
}

TEST_F(AnimationControl, WaterShiftAndHumanWaterHeight)
{
    struct Case {
        int32_t creatureClass;
        bool swimming;
        int32_t animation;
        int32_t played;
    };
    // The shift adds 200, so 5402 becomes 5602, and needs both class 50001 and swimming. 5205 is
    // already a shifted id and must not move again; 5406 lies just past 5405 and stays too.
    const Case cases[] = {
        {50001, true, 5402, 5602}, {50001, true, 5005, 5205}, {50001, true, 5015, 5215},
        {50001, true, 5401, 5601}, {50001, true, 5405, 5605}, {50001, true, 5205, 5205},
        {50001, true, 5406, 5406}, {50001, false, 5402, 5402}, {50000, true, 5402, 5402},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WaterShiftedAnimation(c.animation, c.creatureClass, c.swimming), c.played)
            << c.creatureClass << " " << c.swimming << " " << c.animation;
    }
    // Through the world: the shifted id is played and sent.
    YorvuCreature& swimmer = Add(300, 0);
    swimmer.creatureClass = 50001;
    swimmer.swimming = 1;
    ASSERT_TRUE(world.PlayCharacterAnimation(300, 5402, 0));
    EXPECT_EQ(Playing(swimmer), std::vector<int32_t>{5602});
    ASSERT_EQ(socket.sent.size(), 1u);
    int32_t sentId = 0;
    // The animation id follows a 12-byte header and the 4-byte character id, hence offset 16.
    std::memcpy(&sentId, socket.sent[0].data() + 16, 4);
    EXPECT_EQ(sentId, 5602);

    // Humans seen from outside: a swimming id sets the flag, any other but
    // a death clears it.
    YorvuCreature& human = Add(301, 0);
    human.creatureClass = 50000;
    // The order matters: 61 raises the flag, 2623 has to find it raised to show that a death keeps
    // it, and 11 then clears it.
    world.PlayCharacterAnimationEx(301, 61, false, -1, false, 1.0f, 0.0f, 0.0f, 0);
    EXPECT_EQ(human.swimming, 1);
    world.PlayCharacterAnimationEx(301, 2623, false, 0, true, 1.0f, 0.0f, 0.0f, 0);
    EXPECT_EQ(human.swimming, 1);
    world.PlayCharacterAnimationEx(301, 11, false, -1, false, 1.0f, 0.0f, 0.0f, 0);
    EXPECT_EQ(human.swimming, 0);
}

// The three requests, byte for byte.
TEST_F(AnimationControl, RequestsAreSentByteForByte)
{
    // Four different bytes in the id make a swapped byte order visible in the comparison.
    YorvuCreature& c = Add(0x01020304, 0);
    c.actionCount = 6;
    c.position.sector = 1234;
    ASSERT_TRUE(world.PlayCharacterAnimationEx(0x01020304, 3001, true, 2, true, 1.5f, 0.25f, 0.5f, 9));
    ASSERT_TRUE(world.StopCharacterLoops(0x01020304, true, 5, 1));
    ASSERT_TRUE(world.SendReleaseLoops());
    ASSERT_TRUE(world.PlayStanceAnimation(77, 4001));

    // The 52 is the whole message: 12 bytes of header and 40 of body. The count 6 comes from the
    // character but 364 from the local player, and the last field is 0 although the call passed 9.
    const std::vector<uint8_t> started = ByteWriter()
                                             .U16(132).U16(0).U32(52).U16(0).U16(0)
                                             .U32(0x01020304).I32(3001).I32(2).U8(1).Zeros(3)
                                             .F32(1.5f).F32(0.25f).F32(0.5f).I32(6).I32(364).I32(0)
                                             .Release();
    // Sector 1234 is the character's own, not the player's 4321. The 5 given to the call does not
    // appear in the message, while the final 1 does.
    const std::vector<uint8_t> ended =
        ByteWriter().U16(210).U16(0).U32(24).U16(0).U16(0).U32(0x01020304).I32(1234).U8(0).U8(1).Zeros(2).Release();
    const std::vector<uint8_t> released =
        ByteWriter().U16(211).U16(0).U32(20).U16(0).U16(0).U32(77).I32(4321).Release();
    const std::vector<uint8_t> stance = ByteWriter()
                                            .U16(132).U16(0).U32(52).U16(0).U16(0)
                                            .U32(77).I32(4001).I32(0).U8(0).Zeros(3)
                                            .F32(1.0f).F32(0.1f).F32(0.0f).I32(0).I32(364).I32(0)
                                            .Release();
    ASSERT_EQ(socket.sent.size(), 4u);
    EXPECT_EQ(socket.sent[0], started);
    EXPECT_EQ(socket.sent[1], ended);
    EXPECT_EQ(socket.sent[2], released);
    EXPECT_EQ(socket.sent[3], stance);

    // Nothing for an unknown id, for a send not asked, or offline.
    EXPECT_FALSE(world.PlayCharacterAnimation(999, 1, 0));
    EXPECT_FALSE(world.StopCharacterLoops(999, true, 1, 1));
    world.PlayCharacterAnimationEx(0x01020304, 1, false, 0, false, 1.0f, 0.1f, 0.1f, 0);
    // Without a socket the animation still plays and reports success, whereas the release request
    // reports failure.
    world.socket = nullptr;
    EXPECT_TRUE(world.PlayCharacterAnimation(0x01020304, 1, 0));
    EXPECT_FALSE(world.SendReleaseLoops());
    EXPECT_EQ(socket.sent.size(), 4u);
}

TEST_F(AnimationControl, LoopsSpeedAndStopReachOnlyTheirCharacter)
{
    YorvuCreature& a = Add(1, 0);
    YorvuCreature& b = Add(2, 0);
    for (YorvuCreature* c : {&a, &b}) {
        world.StartCharacterAnimation(c, 11, -1, false, 1.0f, 0.0f, 0.0f, 0);
        // The hold is set by hand on both creatures, so a release that reached beyond id 1 would
        // show on b.
        c->model->slots[0].holdRequested = 1;
    }
    EXPECT_TRUE(world.ServerReleaseLoops(1));
    EXPECT_EQ(a.model->slots[0].holdRequested, 0);
    EXPECT_EQ(b.model->slots[0].holdRequested, 1);

    // A female character's speed change addresses key id + 10000.
    b.appearance.values[AppearanceGender] = 1;
    // Set 1 makes the started key 10015, the one the speed change must address when given 15. The
    // new clip lands in slot 1 because 11 still occupies slot 0.
    b.model->animationSet = 1;
    world.StartCharacterAnimation(&b, 15, -1, false, 1.0f, 0.0f, 0.0f, 0);
    EXPECT_TRUE(world.SetCharacterAnimationSpeed(2, 15, 2.5f));
    EXPECT_FLOAT_EQ(b.model->slots[1].params.frameTimeScale, 2.5f);

    // Stopping on a world character leaves the local player's model alone.
    static_cast<YorvuCreature&>(local).SetModel(SmallModel().release());
    world.StartCharacterAnimation(&local, 11, -1, false, 1.0f, 0.0f, 0.0f, 0);
    EXPECT_TRUE(world.StopCharacterAnimation(1, 11));
    EXPECT_TRUE(Playing(a).empty());
    EXPECT_EQ(Playing(local), std::vector<int32_t>{11});

    // The player's loop stop keeps the first pending value.
    local.actionAnimation = 1;
    // The second stop, with 9, must not replace the pending 4; actionAnimation is reset to 0 along
    // the way.
    world.StopCharacterLoops(77, false, 4, 0);
    world.StopCharacterLoops(77, false, 9, 0);
    EXPECT_EQ(local.pendingLoopStop, 4);
    EXPECT_EQ(local.actionAnimation, 0);
}

TEST_F(AnimationControl, UnloadSparesModelsOutsideTheList)
{
    YorvuCreature& walker = Add(1, 0);
    world.StartCharacterAnimation(&walker, 11, -1, false, 1.0f, 0.0f, 0.0f, 0);
    // A select-screen model plays 12; nothing plays 13.
    std::unique_ptr<Character> selectModel = SmallModel();
    selectModel->StartAnimation(world.animationLibrary.At(world.FindOrLoadAnimation(12)), FullWeight());
    world.FindOrLoadAnimation(13);
    RecordingCharacterServices services;
    // The selection model is not in world.characters, so the unload can learn that clip 12 is in
    // use through this list.
    services.otherModels.push_back(selectModel.get());
    world.characterServices = &services;

    // Three clips are loaded: 11, 12 and 13. The limit of 60000 keeps them all, while 1 drops 13,
    // the one no model plays.
    world.UnloadIdleAnimations(60000);
    EXPECT_EQ(world.animationLibrary.Count(), 3);
    world.UnloadIdleAnimations(1);
    ASSERT_EQ(world.animationLibrary.Count(), 2);
    EXPECT_EQ(world.animationLibrary.Find(13), -1);
    EXPECT_NE(world.animationLibrary.Find(12), -1);
    EXPECT_NE(world.animationLibrary.Find(11), -1);
    // The services object is local to this test and dies before the fixture does, so the world
    // must let go of it here.
    world.characterServices = nullptr;
}

} // namespace
