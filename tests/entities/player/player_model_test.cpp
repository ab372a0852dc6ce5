// The local player's own model: its movement starts the walk on the
// creature's model, the model step advances it and queues its script
// events, which the player's update then runs; the carried effect runs
// out; the eye follows the head bone; the combat offset comes from the
// weapon in its own hand slot.
#include "entities/player/player_control.h"

#include "entities/animation/animation_test_files.h"
#include "entities/animation/character_animation.h"
#include "player_world_fixture.h"
#include "render/camera.h"
#include "environment/particles/effect.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// A started effect without emitters whose life ends in its second update
// of the given length.
std::unique_ptr<YEffect> EffectOfTwoUpdates(float seconds)
{
    std::unique_ptr<YEffect> effect(new YEffect());
    effect->life = seconds * 1.5f;
    effect->started = 1;
    return effect;
}

// The player with the small skeleton as its model; every animation key
// loads as a clip over all of its bones, with a state event (kind 1, text
// "9") on frame 1 of the walk.
class PlayerModel : public ::testing::Test {
protected:
    void SetUp() override
    {
        w.Flat(10.0f);
        w.player.position.y = 10.0f;
        w.player.previousPosition = w.player.position;
        w.player.SetModel(SmallModel().release());
        w.world.animationLibrary.loader = [](CharacterAnimation& animation, const YTextLong&, int32_t key) {
            animation = *TurningClip(key, 30, SmallSkeletonIds(), [](int32_t f, int32_t) { return 0.02f * f; });
            if (key % 10000 == 11) {
                AnimationEvent event;
                event.type = 1;
                event.frame = 1;
                event.text = "9";
                animation.events.push_back(event);
            }
            return true;
        };
    }
    // The keys the model's active slots play.
    std::vector<int32_t> PlayingKeys() const
    {
        std::vector<int32_t> keys;
        for (const AnimationSlot& slot : w.player.model->slots) {
            if (slot.active != 0 && slot.animation != nullptr)
                keys.push_back(slot.animation->id);
        }
        return keys;
    }
    bool Plays(int32_t key) const
    {
        for (int32_t k : PlayingKeys())
            if (k == key)
                return true;
        return false;
    }

    PlayerWorld w;
    DXCamera camera;
    YPlayerControlSettings settings;
};

} // namespace

TEST_F(PlayerModel, WalkingStartsTheWalkOnTheCreaturesOwnModelAndItAdvancesWithItsEvents)
{
    w.player.requests.autoMove = 1;
    w.player.requests.walkToggle = 1;
    w.Frame();
    EXPECT_EQ(w.player.wantedAnimation, 11);
    EXPECT_TRUE(Plays(11)) << "the movement's walk starts on the model";
    EXPECT_EQ(w.player.playingAnimation, 11);

    // The model step moves the walk on and queues its frame-1 event; the
    // player's own update runs it.
    settings.frameSeconds = 0.1f;
    int32_t frameBefore = -1;
    for (const AnimationSlot& slot : w.player.model->slots)
        if (slot.active != 0 && slot.animation != nullptr && slot.animation->id == 11)
            frameBefore = slot.frame;
    ASSERT_TRUE(UpdatePlayerModel(w.player, camera, settings));
    int32_t frameAfter = -1;
    for (const AnimationSlot& slot : w.player.model->slots)
        if (slot.active != 0 && slot.animation != nullptr && slot.animation->id == 11)
            frameAfter = slot.frame;
    EXPECT_GT(frameAfter, frameBefore);
    ASSERT_EQ(w.player.animationEvents.size(), 1u);
    EXPECT_TRUE(w.player.ProcessAnimationEvents(w.world));
    EXPECT_EQ(w.player.eventState, 9);

    // Standing again: the idle of the model's set takes over.
    w.player.requests.autoMove = 0;
    w.player.eventState = 0;
    w.Frame();
    EXPECT_EQ(w.player.wantedAnimation, 1);
    EXPECT_TRUE(Plays(1));
}

TEST_F(PlayerModel, TheModelStepRunsTheCarriedEffectOutAndTheEyeFollowsTheHead)
{
    settings.frameSeconds = 0.1f;
    w.player.attachedEffect = EffectOfTwoUpdates(settings.frameSeconds);
    ASSERT_TRUE(UpdatePlayerModel(w.player, camera, settings));
    EXPECT_NE(w.player.attachedEffect, nullptr);
    ASSERT_TRUE(UpdatePlayerModel(w.player, camera, settings));
    EXPECT_EQ(w.player.attachedEffect, nullptr) << "an effect that has ended is freed";

    // Following the player (camera mode 1) the eye is 0.94 above the feet;
    // otherwise it is the head bone's place in the pose, raised by 0.125
    // (0.1125 for gender 1), scaled and turned with the player.
    camera.mode = 1;
    ASSERT_TRUE(UpdatePlayerModel(w.player, camera, settings));
    EXPECT_TRUE(VectorNear(w.player.eyePoint, YVector3(256.0f, 10.0f + 0.94f * w.player.scale, 256.0f), 1e-4f));
    camera.mode = 0;
    const Character& model = *w.player.model;
    YVector3 head;
    for (size_t i = 0; i < model.boneIds.size(); ++i)
        if (model.boneIds[i] == 90)
            head = model.bones[i].markerPosition;
    const YPosition& p = w.player.position;
    for (const int32_t gender : {0, 1}) {
        w.player.appearance.values[AppearanceGender] = gender;
        ASSERT_TRUE(UpdatePlayerModel(w.player, camera, settings));
        const float lift = gender == 0 ? 0.125f : 0.1125f;
        EXPECT_TRUE(VectorNear(w.player.eyePoint,
                               YVector3(p.x + head.x * w.player.scale, p.y + (head.y + lift) * w.player.scale,
                                        p.z + head.z * w.player.scale),
                               1e-4f))
            << gender;
    }
}

TEST_F(PlayerModel, CombatWalksTakeTheOffsetOfTheWeaponInTheOwnHandSlots)
{
    struct Case {
        int32_t slotA, slotB;  // slot types in the hand slots, 0 empty
        int32_t walk;
    };
    const Case cases[] = {{0, 0, 1011}, {20, 0, 1061}, {0, 22, 1261}, {21, 32, 1211}, {23, 0, 1161}};
    w.player.combatMode = 1;
    for (const Case& c : cases) {
        InventoryRecord& inventory = w.player.Items().inventory;
        for (const auto& slot : {std::make_pair(YorvuPlayer::HandSlotA, c.slotA),
                                 std::make_pair(YorvuPlayer::HandSlotB, c.slotB)}) {
            ItemRecord& item = inventory.items[slot.first];
            item.Clear();
            item.itemId = slot.second != 0 ? 700 + slot.first : 0;
            item.link = slot.second != 0 ? slot.second : -1;
        }
        const size_t sent = w.socket.sent.size();
        w.player.requests.forward = 1;
        w.player.requests.walk = 1;
        w.Frame();
        EXPECT_EQ(w.player.wantedAnimation, c.walk) << c.slotA << " " << c.slotB;
        // The position report carries it at once (the animation changed).
        ASSERT_GT(w.socket.sent.size(), sent);
        const std::vector<uint8_t>& report = w.socket.sent.back();
        ASSERT_EQ(RecordingSocket::Id(report), PositionReportId);
        EXPECT_EQ(report[52] | report[53] << 8, c.walk);
    }
}
