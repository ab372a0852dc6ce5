// The per-frame steps over the world's characters, lights, animation sets
// and animated mesh groups, and the player's way into the death state.
#include "core/critical_section.h"
#include "core/time/game_clock.h"
#include "entities/creature.h"
#include "entities/player.h"
#include "world/world.h"
#include "world/world_test_support.h"
#include "world/world_object.h"

#include <gtest/gtest.h>

#include <functional>

#include <atomic>
#include <chrono>

#include <memory>
#include <thread>
#include <vector>

namespace {

// With 80 sectors to a row, 3362 is row 42, column 2. An offset of 1 is therefore a column, 80 a
// row and 81 a diagonal neighbour, and the offsets used in the tests stay inside the world.
constexpr int32_t StepsCentre = 3362;  // player's sector in an 80-sector-wide world

// The world holds raw pointers to the player and the item objects. Members are destroyed in
// reverse order, so the world goes first, while both still exist; keep it declared last.
class FrameSteps : public ::testing::Test {
protected:
    FrameSteps()
    {
        player.position.sector = StepsCentre;
        world.player = &player;
        PlaceGridAround(world, StepsCentre);
    }

    // The world's list stores pointers, so the returned reference stays good when further
    // characters are added. setUp marks the entry as in use.
    YorvuCreature& AddCharacter(uint32_t id, int32_t sector, float x)
    {
        auto* c = new YorvuCreature();
        c->setUp = 1;
        c->id = id;
        c->position.sector = sector;
        c->position.x = x;
        world.characters.push_back(c);
        return *c;
    }

    // The slot is a grid index and gives the object its sector, so the grid must be placed first:
    // slot 5 is the sector one east of the centre. The fixture owns the object and the slot's map
    // only points to it, so clearing the map leaves references valid.
    YObject& AddItemObject(int32_t slot, uint32_t id, float x, float y, float z)
    {
        auto object = std::make_unique<YObject>();
        object->id = id;
        object->sector = world.sectors[slot]->sectorIndex;
        object->x = x;
        object->y = y;
        object->z = z;
        object->flags[YEntity::PlacedFlag] = 1;
        world.slotObjects[slot].itemObjects.FindOrInsert(static_cast<int32_t>(id)) = object.get();
        objects.push_back(std::move(object));
        return *objects.back();
    }

    EntityLight& AddLight(uint32_t owner, bool characterBound, float height)
    {
        EntityLight light;
        light.Set(owner, characterBound ? 1 : 0, 1.0f, 5.0f, 255.0f, 255.0f, 255.0f, 255.0f, 1.0f);
        // The height is added to the owner's y: 0.5 over an object at y 2 puts the light at 2.5.
        light.height = height;
        world.lights.push_back(light);
        return world.lights.back();
    }

    YorvuPlayer player{7};
    std::vector<std::unique_ptr<YObject>> objects;
    YorvuWorld world;
};

} // namespace

TEST_F(FrameSteps, AnimatedGroupsStepEveryTenthOfASecondAndCountTheirLoops)
{
    struct Case {
        int32_t loops;
        float frameSeconds;
        int frames;
        int32_t frameIndex;
        int32_t loopsLeft;
    };
    // Each group has three frames, so the third step wraps to index 0 and uses up a loop. Thirty
    // frames at 0.11 wrap many times, yet 255 is not counted down.
    const Case cases[] = {
        {3, 0.1f, 1, 0, 3},      // exactly 0.1 does not pass the threshold
        {3, 0.1f, 2, 1, 3},      // 0.2 does
        {3, 0.11f, 2, 2, 3},     // two frames on
        {3, 0.11f, 3, 0, 2},     // wrapped once: a loop used
        {1, 0.11f, 3, 0, 0},     // last loop: stopped at frame 0
        {1, 0.11f, 9, 0, 0},     // and stays there
        {255, 0.11f, 30, 0, 255},  // endless
        {0, 0.5f, 5, 0, 0},      // stopped groups do not move
    };
    for (const Case& c : cases) {
        // A fresh group for each case, so that no elapsed time or frame index carries over from
        // the one before.
        world.animatedGroups.assign(1, YorvuWorld::AnimatedMeshGroup());
        world.animatedGroups[0].frames = {10, 11, 12};
        world.animatedGroups[0].loopCount = c.loops;
        for (int i = 0; i < c.frames; ++i)
            world.AdvanceAnimatedGroups(c.frameSeconds);
        EXPECT_EQ(world.animatedGroups[0].frameIndex, c.frameIndex) << c.loops << " " << c.frames;
        EXPECT_EQ(world.animatedGroups[0].loopCount, c.loopsLeft) << c.loops << " " << c.frames;
    }
}

TEST_F(FrameSteps, CharactersFarAwayAreRemovedAndTheOthersAdvance)
{
    YorvuCreature& neighbour = AddCharacter(20, StepsCentre + 81, 10.0f);  // diagonal neighbour
    AddCharacter(21, StepsCentre + 2, 10.0f);                         // two columns away
    AddCharacter(22, StepsCentre - 160, 10.0f);                       // two rows away
    YorvuCreature& idle = AddCharacter(23, StepsCentre + 5, 10.0f);   // inactive: left alone
    // Five columns away is beyond the removal distance, so this one survives only because inactive
    // characters are skipped before the distance counts.
    idle.active = 0;
    neighbour.unconscious = 1;
    // Traced at 0.1 a step: the death timer goes 0.15, 0.05, 0. The 0.05 left over from the second
    // step is not taken from the body time, which starts falling in the third: 0.15, 0.05, 0.
    neighbour.deathTimer = 0.15f;
    neighbour.bodyTime = 0.15f;
    neighbour.wantedAnimation = 4;
    // A stale value, to show that the update copies the current x of 10 over it.
    neighbour.previousPosition.x = 99.0f;

    world.UpdateCharacters(0.1f);
    ASSERT_EQ(world.characters.size(), 4u) << "removed entries stay for reuse";
    std::vector<uint32_t> left;
    // Removal only clears setUp, so the list must be filtered by it to find who is left.
    for (const YorvuCreature* c : world.characters)
        if (c->setUp != 0)
            left.push_back(c->id);
    EXPECT_EQ(left, (std::vector<uint32_t>{20u, 23u}));
    EXPECT_EQ(neighbour.lastAnimation, 4);
    EXPECT_EQ(neighbour.previousPosition.x, 10.0f);
    // The death timer runs first; the body time only once it has run out.
    EXPECT_NEAR(neighbour.deathTimer, 0.05f, 1e-6f);
    EXPECT_EQ(neighbour.fallen, 0);
    world.UpdateCharacters(0.1f);
    EXPECT_EQ(neighbour.deathTimer, 0.0f);
    EXPECT_EQ(neighbour.fallen, 1);
    EXPECT_FLOAT_EQ(neighbour.bodyTime, 0.15f);
    world.UpdateCharacters(0.1f);
    EXPECT_NEAR(neighbour.bodyTime, 0.05f, 1e-6f);
    world.UpdateCharacters(0.1f);
    EXPECT_EQ(neighbour.bodyTime, 0.0f) << "the body time stops at 0";

    // Alive, neither runs.
    neighbour.unconscious = 0;
    neighbour.bodyTime = 0.5f;
    world.UpdateCharacters(0.1f);
    EXPECT_EQ(neighbour.bodyTime, 0.5f);
}

TEST_F(FrameSteps, LightsFollowTheirOwnersAndGoOutWithThem)
{
    AddCharacter(30, StepsCentre, 40.0f).position.z = 50.0f;
    YObject& torch = AddItemObject(5, 31, 100.0f, 2.0f, 200.0f);
    AddLight(30, true, 1.5f);
    AddLight(31, false, 0.5f);
    // 7 is the id the fixture gives its player, who is not in the character list but can own a
    // light all the same.
    AddLight(7, true, 2.0f);    // the player
    AddLight(32, false, 1.0f);  // no such object

    world.UpdateEntityLights();
    const auto& l = world.lights;
    EXPECT_EQ(l[0].position.x, 40.0f);
    EXPECT_EQ(l[0].position.y, 1.5f);
    EXPECT_EQ(l[0].light.Position[1], 1.5f);
    EXPECT_EQ(l[0].sectorIndex, StepsCentre);
    EXPECT_EQ(l[1].position.x, 100.0f);
    EXPECT_EQ(l[1].position.y, 2.5f);
    EXPECT_EQ(l[1].sectorIndex, StepsCentre + 1);
    // The slot and id found by the search are kept, so later updates can go to the object
    // directly.
    EXPECT_EQ(l[1].cachedSlot, 5);
    EXPECT_EQ(l[1].cachedObjectId, 31);
    EXPECT_EQ(l[2].sectorIndex, StepsCentre);
    EXPECT_TRUE(l[2].on);
    EXPECT_FALSE(l[3].on);
    EXPECT_EQ(l[3].owner, EntityLight::NoOwner) << "not searched for again";

    // The cached object moves; then it goes and its light goes out.
    torch.x = 120.0f;
    world.UpdateEntityLights();
    EXPECT_EQ(l[1].position.x, 120.0f);
    // The object itself still exists; the light goes out because the slot no longer lists its id.
    world.slotObjects[5].itemObjects.Clear();
    world.UpdateEntityLights();
    EXPECT_FALSE(l[1].on);

    // A character's light goes out when the character leaves.
    EXPECT_TRUE(world.RemoveCharacter(30));
    world.UpdateEntityLights();
    EXPECT_FALSE(l[0].on);
}

// Objects keep the lights they chose until the world marks a change: a
// lit light that stays where it is marks none.
TEST_F(FrameSteps, LightsMarkAChangeOnlyWhenOneMovesOrGoesOut)
{
    YObject& torch = AddItemObject(5, 31, 100.0f, 2.0f, 200.0f);
    AddLight(31, false, 0.5f);
    AddCharacter(30, StepsCentre, 40.0f);
    AddLight(30, true, 1.5f);
    struct Step {
        const char* what;
        std::function<void()> change;
        bool changed;
    };
    // The steps run in order on the same world, each starting from where the last one left the
    // lights.
    const Step steps[] = {
        {"placed at their owners", [] {}, true},
        {"nothing moves", [] {}, false},
        {"still nothing moves", [] {}, false},
        {"the torch is carried on", [&] { torch.x = 101.0f; }, true},
        {"it stops again", [] {}, false},
        {"the torch goes", [&] { world.slotObjects[5].itemObjects.Clear(); }, true},
        {"a light that is out stays out", [] {}, false},
    };
    for (const Step& step : steps) {
        step.change();
        // Cleared after the change and just before the update, so the flag read below can come
        // only from this update.
        world.lightsChanged = false;
        world.UpdateEntityLights();
        EXPECT_EQ(world.lightsChanged, step.changed) << step.what;
    }
}

TEST_F(FrameSteps, DeadPlayerPlacesItsDeathMarkerOnceUnderTheFrameLock)
{
    YCriticalSection frameInputLock;
    world.frameInputLock = &frameInputLock;
    player.unconscious = 1;
    // The first update of 0.1 leaves 0.15, so no marker yet; the second, of 0.2, runs past the end
    // and the timer stops at 0.
    player.deathTimer = 0.25f;
    player.movementState = 5;
    player.busyId = 3;
    YGameClock clock(0, 0);
    world.Update(0.1f, clock);
    EXPECT_EQ(player.deathMarker, nullptr);
    EXPECT_NEAR(player.deathTimer, 0.15f, 1e-6f);

    // While another thread holds the frame lock the death state waits.
    std::atomic<bool> held{false};
    // Starts as true so that the check fails unless the holder thread really wrote its reading. It
    // needs no atomic, as it is read only after the join.
    bool enteredWhileHeld = true;
    std::thread holder([&] {
        YScopedLock hold(frameInputLock);
        held = true;
        // Gives the main thread time to reach the lock inside Update. The marker is then read with
        // the lock still held, when it must not have been placed.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        enteredWhileHeld = player.deathMarker != nullptr;
    });
    // Without this wait Update could take the lock before the holder does, and nothing would be
    // tested.
    while (!held)
        std::this_thread::yield();
    world.Update(0.2f, clock);
    holder.join();
    EXPECT_FALSE(enteredWhileHeld);
    EXPECT_NE(player.deathMarker, nullptr);
    EXPECT_EQ(player.movementState, 0);
    EXPECT_EQ(player.busyId, -100);
    EXPECT_EQ(player.deathTimer, 0.0f);
    EXPECT_FALSE(world.PlaceDeathMarker()) << "a second time changes nothing";
}
