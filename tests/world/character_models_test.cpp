// The world's characters on their models: snapshots start their walk, the
// spawn's box and radii follow its extents and scale, revival and
// restoration stop what the model plays in its own set, the hit reaction
// plays on everyone and tells the server, the animation step hides the
// hand objects and holds only characters, the player's dismount restarts
// its idle, and the player's death marker freezes the body's pose.
#include "core/time/game_clock.h"
#include "entities/animation/animation_test_files.h"
#include "entities/animation/character_animation.h"
#include "entities/models/animation_requests.h"
#include "world/character_world_fixture.h"
#include "world/world_object.h"

#include <cstring>
#include <memory>
#include <vector>

namespace {

// Every character spawns with the small skeleton as its model, of the
// animation set the test gives; every key loads as a clip over all of its
// bones that turns them (30 frames), the walk 11 with a hold at frame 2.
class CharacterModels : public CharacterWorld {
protected:
    void SetUp() override
    {
        CharacterWorld::SetUp();
        // release hands the model over from its smart pointer to the creature. The loader gives
        // the same kind of model to everyone, and the set is chosen afterwards.
        world.characterModelLoader = [](YorvuWorld&, YorvuCreature& c) {
            c.SetModel(SmallModel().release());
            return true;
        };
        // The path is ignored and a clip is made for whatever key is asked, so no test depends on
        // files. The angle grows with the frame and with k, for example 0.03 * 10 * 2 = 0.6, so
        // two different frames give different poses.
        world.animationLibrary.loader = [](CharacterAnimation& animation, const YTextLong&, int32_t key) {
            animation = *TurningClip(key, 30, SmallSkeletonIds(), [](int32_t f, int32_t k) { return 0.03f * f * k; });
            // A key is the set times 10000 plus the animation, so the remainder finds the walk in
            // every set: 11 and 10011 both get the hold.
            if (key % 10000 == 11) {
                AnimationEvent hold;
                hold.type = AnimationEventHold;
                hold.frame = 2;
                animation.events.push_back(hold);
            }
            return true;
        };
        player.SetModel(SmallModel().release());
        player.links.world = &world;
    }

    YorvuCreature& SpawnOfSet(uint32_t id, int32_t set)
    {
        YorvuCreature& c = Spawn(id, 250.0f, 250.0f);
        // The set is written after the spawn because the model exists only from then on.
        c.model->animationSet = set;
        return c;
    }

    // Expects the full key with the set in it. A slot counts only when it is active and has a
    // clip, and a creature without a model plays nothing.
    static bool Plays(const YorvuCreature& c, int32_t key)
    {
        if (c.model == nullptr)
            return false;
        for (const AnimationSlot& slot : c.model->slots) {
            if (slot.active != 0 && slot.animation != nullptr && slot.animation->id == key)
                return true;
        }
        return false;
    }
};

} // namespace

TEST_F(CharacterModels, WalkingSnapshotsStartTheWalkOfTheModelsSet)
{
    for (const int32_t set : {0, 1}) {
        // A separate id for each set keeps the second round from meeting the first round's
        // creature.
        const uint32_t id = 50 + static_cast<uint32_t>(set);
        YorvuCreature& c = SpawnOfSet(id, set);
        // The snapshot arrives at 1000 and the playback stands at 1050. The clock is set back for
        // the second set, so both rounds run under the same times.
        now = 1000;
        SnapshotFields walk = At(id, 252.0f, 250.0f, 0.0f, 11);
        walk.speed = 2.0f;
        ASSERT_TRUE(Move(walk));
        PlaybackAt(1050);
        EXPECT_FALSE(Plays(c, set * 10000 + 11)) << "nothing plays before the world's update";
        world.UpdateCharacters(0.05f);
        EXPECT_TRUE(Plays(c, set * 10000 + 11)) << set;
        // playingAnimation holds the number without the set, so it is 11 for both sets while the
        // slot's key is 11 or 10011.
        EXPECT_EQ(c.playingAnimation, 11);
    }
}

TEST_F(CharacterModels, TheSpawnScalesTheBoxAndTakesTheCollisionRadiiFromTheExtents)
{
    struct Case {
        float scale, halfX, halfY, halfZ;
    };
    // The extents are halves. For the second row the box reaches 0.3 * 1.75 = 0.525 in x and -0.25
    // * 1.75 = -0.4375 in z, and is 2 * 0.9 * 1.75 = 3.15 high.
    const Case cases[] = {{1.0f, 0.5f, 1.0f, 0.5f}, {1.75f, 0.3f, 0.9f, 0.25f}, {2.5f, 0.8f, 1.1f, 1.4f}};
    uint32_t id = 60;
    for (const Case& k : cases) {
        SpawnFields s;
        s.id = id;
        s.sector = Centre;
        s.x = 250.0f;
        s.z = 250.0f;
        s.scale = k.scale;
        s.halfX = k.halfX;
        s.halfY = k.halfY;
        s.halfZ = k.halfZ;
        ASSERT_TRUE(SpawnMessageFor(s));
        const YorvuCreature& c = *world.GetCharacterById(id++);
        EXPECT_FLOAT_EQ(c.box.maximum.x, k.halfX * k.scale) << k.scale;
        EXPECT_FLOAT_EQ(c.box.minimum.z, -k.halfZ * k.scale) << k.scale;
        EXPECT_FLOAT_EQ(c.box.minimum.y, 0.0f) << "standing on its origin";
        EXPECT_FLOAT_EQ(c.box.maximum.y, 2.0f * k.halfY * k.scale) << k.scale;
        // The radii come from the scaled x and z extents separately; the third row gives 0.8 * 2.5
        // = 2 and 1.4 * 2.5 = 3.5.
        EXPECT_FLOAT_EQ(c.radiusX, k.halfX * k.scale);
        EXPECT_FLOAT_EQ(c.radiusZ, k.halfZ * k.scale);
    }
}

TEST_F(CharacterModels, RevivalAndRestorationStopWhatTheModelPlaysInItsOwnSet)
{
    for (const int32_t set : {0, 1}) {
        const uint32_t id = 70 + static_cast<uint32_t>(set);
        YorvuCreature& c = SpawnOfSet(id, set);
        // The server names the animation without a set and the model's own set is added: 2622
        // plays as 12622 in set 1. Stopping the bare number would miss it there.
        ASSERT_TRUE(world.ServerCharacterAnimation(id, 2622, 0, 1, 1.0f, 0.0f, 0.0f, 0, 0, 0));
        ASSERT_TRUE(Plays(c, set * 10000 + 2622));
        ASSERT_TRUE(world.ServerCharacterRevive(id));
        EXPECT_FALSE(Plays(c, set * 10000 + 2622)) << "revival stops the death animation of set " << set;

        // Restoration stops every slot.
        world.ServerCharacterAnimation(id, 2623, 0, 1, 1.0f, 0.0f, 0.0f, 0, 0, 0);
        world.ServerCharacterAnimation(id, 3001, -1, 0, 1.0f, 0.0f, 0.0f, 0, 0, 0);
        // At least two slots must be running, or stopping a single one would look the same as
        // stopping them all.
        ASSERT_GE(c.model->activeSlotCount, 2);
        ASSERT_TRUE(world.ServerCharacterRestored(id));
        EXPECT_EQ(c.model->activeSlotCount, 0);
        // The count and the flags are stored apart, so both are checked for agreement.
        for (const AnimationSlot& slot : c.model->slots)
            EXPECT_EQ(slot.active, 0);
    }
}

TEST_F(CharacterModels, TheHitReactionPlaysOnEveryoneAndTellsTheServer)
{
    YorvuCreature& other = SpawnOfSet(80, 0);
    // The player stands in animation 1, both wanted and playing, so the update further down has
    // nothing to change and no cause to replace the reaction.
    player.wantedAnimation = 1;
    player.playingAnimation = 1;
    for (const uint32_t id : {PlayerId, 80u}) {
        ASSERT_TRUE(world.ServerCharacterHit(id, 1));
        const YorvuCreature& c = id == PlayerId ? static_cast<const YorvuCreature&>(player) : other;
        EXPECT_TRUE(Plays(c, 5403)) << id;
    }
    // One request is sent for each of the two hits, in the order of the calls, the other
    // character's included.
    const std::vector<std::vector<uint8_t>> started = SentWithId(AnimationStartedRequestId);
    ASSERT_EQ(started.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        AnimationStartedRequest request;
        // The size is checked before the copy, since a shorter message would make memcpy read past
        // its end.
        ASSERT_EQ(started[i].size(), sizeof request);
        std::memcpy(&request, started[i].data(), sizeof request);
        EXPECT_EQ(request.characterId, i == 0 ? PlayerId : 80u);
        EXPECT_EQ(request.animation, 5403);
        EXPECT_FLOAT_EQ(request.fadeIn, 0.1f);
    }
    // Being hit also starts this cooldown on the player.
    EXPECT_FLOAT_EQ(player.unstuckCooldown, 180.0f);
    // The player's movement keeps standing: its animation update leaves
    // the reaction playing.
    player.RunAnimationUpdate();
    EXPECT_TRUE(Plays(player, 5403));
    EXPECT_FALSE(world.ServerCharacterHit(81, 1)) << "nobody with that id";
}

TEST_F(CharacterModels, TheAnimationStepHidesTheHandObjectsAndHoldsOnlyCharacters)
{
    YorvuCreature& walker = SpawnOfSet(90, 0);
    // The id is what makes this one a creature: ids from FirstCreatureId on are treated
    // differently from the walker's 90.
    YorvuCreature& beast = SpawnOfSet(FirstCreatureId + 1, 0);
    YObject right, left;
    // Slots 32 and 33 are the two hands. The slot number is not the index in attached, so it goes
    // through AttachedIndexOfSlot.
    walker.model->attached[AttachedIndexOfSlot(32)] = &right;
    walker.model->attached[AttachedIndexOfSlot(33)] = &left;
    // An animation that reports the first hand's object.
    CharacterAnimation* clip = world.animationLibrary.At(world.FindOrLoadAnimation(3001));
    ASSERT_NE(clip, nullptr);
    AnimationPlayParams params = FullWeight();
    // reportA concerns the object in slot 32 alone, so the left one must stay visible and shows
    // that the step does not hide both.
    params.reportA = 1;
    const int32_t slot = walker.model->StartAnimation(clip, params);
    ASSERT_GE(slot, 0);
    world.UpdateCharacters(0.05f);
    EXPECT_EQ(right.visible, 0) << "hidden while the animation plays";
    EXPECT_EQ(left.visible, 1);
    // Visibility is worked out again at each update, so stopping the slot has no effect on the
    // object until the next one.
    walker.model->StopAnimationSlot(slot);
    world.UpdateCharacters(0.05f);
    EXPECT_EQ(right.visible, 1) << "shown again after it";
    // Both objects are locals, while the model lives on with the fixture's world, so they are
    // detached before they go out of scope.
    walker.model->attached[AttachedIndexOfSlot(32)] = nullptr;
    walker.model->attached[AttachedIndexOfSlot(33)] = nullptr;

    // While held, the walk's hold point (frame 2) stops a character there,
    // not a creature.
    for (YorvuCreature* c : {&walker, &beast}) {
        c->wantedAnimation = 11;
        c->speed = 1.0f;
        c->holdRequested = 1;
    }
    // Six updates make 0.3 seconds, enough for the beast to pass frame 2 where the walker is held.
    for (int i = 0; i < 6; ++i)
        world.UpdateCharacters(0.05f);
    // Gives -1 when the walk is not playing, which fails both checks below instead of passing as
    // an early frame.
    auto frame = [](const YorvuCreature& c) {
        for (const AnimationSlot& s : c.model->slots)
            if (s.active != 0 && s.animation != nullptr && s.animation->id == 11)
                return s.frame;
        return -1;
    };
    EXPECT_EQ(frame(walker), 2);
    EXPECT_GT(frame(beast), 2);
}

TEST_F(CharacterModels, TheDismountRestartsThePlayersIdle)
{
    Spawn(95, 250.0f, 250.0f);
    // The rider is mounted on the character just spawned; an id of 0 in the later call means
    // getting down.
    ASSERT_TRUE(world.ServerCharacterMount(PlayerId, 95, 50016));
    player.wantedAnimation = 1;
    player.RunAnimationUpdate();
    ASSERT_TRUE(world.ServerCharacterMount(PlayerId, 0, 0));
    EXPECT_EQ(player.idleSwitch, 1);
    // The dismount sets the playing animation to 0 although 1 is still wanted. With both at 1 the
    // next update would see no change and the idle would not start again.
    EXPECT_EQ(player.playingAnimation, 0);
    player.RunAnimationUpdate();
    EXPECT_EQ(player.idleSwitch, 0) << "the animation update read the switch";
    EXPECT_EQ(player.playingAnimation, 1);
    EXPECT_TRUE(Plays(player, 1));
}

TEST_F(CharacterModels, TheDeathMarkerFreezesTheBodysPoseAndLaysItDown)
{
    // Set 1 turns the two animations below into 12621 and 10021, the keys checked after the death.
    player.model->animationSet = 1;
    player.id = PlayerId;
    ASSERT_TRUE(world.ServerCharacterAnimation(PlayerId, 2621, 0, 1, 1.0f, 0.0f, 0.0f, 0, 0, 0));
    ASSERT_TRUE(world.ServerCharacterAnimation(PlayerId, 21, -1, 0, 1.0f, 0.0f, 0.0f, 0, 0, 0));
    // Time has to pass before the pose is computed, because the clips turn nothing at frame 0 and
    // the body could not be told from an unposed one.
    player.model->UpdateAnimations(0.2f, nullptr, nullptr, nullptr, false, nullptr, nullptr, true, 0.0f);
    player.model->ComputePose();
    // This is a copy, so it keeps the pose of the moment of death while the model's own bones
    // change.
    const std::vector<CharacterBone> pose = player.model->bones;
    player.movementState = 6;
    ASSERT_TRUE(world.ServerCharacterDied(PlayerId, 0.05f, 30.0f));
    YGameClock clock(0, 0);
    // The death takes effect after its delay: the step of 0.1 is longer than the 0.05 given, so
    // one update is enough to create the marker.
    world.Update(0.1f, clock);
    ASSERT_NE(player.deathMarker, nullptr);
    EXPECT_EQ(services.Count("death panels"), 1);
    EXPECT_EQ(player.movementState, 0);
    EXPECT_FALSE(Plays(player, 12621)) << "the death animation of the model's set stops";
    EXPECT_FALSE(Plays(player, 10021)) << "and the jump's";
    // The sizes must match before the loop below reads both lists by the same index.
    ASSERT_EQ(player.deathMarker->bones.size(), pose.size());

    // The ghost's model moves on; the body keeps its bones.
    ASSERT_TRUE(world.ServerCharacterAnimation(PlayerId, 11, -1, 0, 1.0f, 0.0f, 0.0f, 0, 0, 0));
    // Half a second of the walk gives the ghost another pose. If the marker shared the model's
    // bones, it would change here as well.
    player.model->UpdateAnimations(0.5f, nullptr, nullptr, nullptr, false, nullptr, nullptr, true, 0.0f);
    player.model->ComputePose();
    bool moved = false;
    for (size_t i = 0; i < pose.size(); ++i) {
        EXPECT_TRUE(MatrixNear(player.deathMarker->bones[i].worldMatrix, pose[i].worldMatrix, 1e-6f)) << i;
        // One bone that differs is enough, since not every bone has to turn. The wider tolerance
        // keeps rounding from counting as movement.
        moved = moved || !MatrixNear(player.model->bones[i].worldMatrix, pose[i].worldMatrix, 1e-4f);
    }
    EXPECT_TRUE(moved) << "the ghost's pose differs from the body's";
}
