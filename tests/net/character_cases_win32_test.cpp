// The dispatcher's character cases: each reads its fields at the right
// offsets and reaches the world's handler.
#include "net/dispatch/engine_dispatch.h"

#include "core/byte_writer.h"
#include "core/engine.h"
#include "entities/creature.h"
#include "entities/player.h"
#include "environment/selection/selection.h"
#include "render/engine_selection_drawer.h"
#include "support/writers/message_builder.h"
#include "world/character_messages.h"
#include "world/world.h"
#include "world/world_services.h"
#include "world/world_test_support.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr int32_t Home = 3362;

// Points the process-wide engine at a world, player and hover selection that live only as long as
// one test. Each test sends raw messages through Dispatch and reads the result from the world, the
// character or the local player.
class CharacterCasesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        PlaceGridAround(world, Home);
        // Characters are taken within 256 units of the player.
        local.position.sector = Home;
        local.position.x = 500.0f;
        local.position.z = 500.0f;
        world.player = &local;
        // A fixed clock keeps queueing and playback independent of real time.
        world.snapshotClock = [] { return 5000u; };
        engine.world = &world;
        engine.player = &local;
        engine.clientState.SetWorldReady(true);
        engine.hoverSelection = &hover;
        ConnectWorldServices(engine, world);
        // The cases are under test, not model loading: every spawn counts
        // as having its model (there are no model files here).
        world.characterModelLoader = [](YorvuWorld&, YorvuCreature&) { return true; };
    }
    void TearDown() override
    {
        // The engine outlives the fixture, so its pointers to the fixture's members must go before
        // those members are destroyed.
        engine.world = nullptr;
        engine.player = nullptr;
        engine.hoverSelection = nullptr;
        engine.clientState.SetWorldReady(false);
    }
    void Dispatch(const MessageBytes& m) { DispatchToEngine(engine, m.data(), static_cast<uint32_t>(m.size())); }

    // Creates the character the way the game does, through a spawn message, then looks it up by
    // id. The reference points at the world's own character, so it must not be used after a
    // message that removes it.
    YorvuCreature& Spawn(uint32_t id, int32_t sector = Home)
    {
        SpawnFields s;
        s.id = id;
        s.sector = sector;
        // 50 units off the player on both axes, about 71 in a straight line and so well inside the
        // 256.
        s.x = 450.0f;
        s.z = 450.0f;
        Dispatch(SpawnMessage(s));
        YorvuCreature* c = world.GetCharacterById(id);
        EXPECT_NE(c, nullptr);
        return *c;
    }

    // Gives 0 both for an id without an entry and for an entry with nothing queued. Tests that
    // must tell the two apart call GetEntry themselves.
    size_t Queued(uint32_t id)
    {
        YorvuMessageQueue::Entry entry;
        return world.snapshotQueue.GetEntry(id, entry) ? entry.queue.size() : 0;
    }

    YorvuEngine& engine = Engine();
    YorvuWorld world;
    // Id 77 is how the messages below address the local player. It is never spawned into the
    // world.
    YorvuPlayer local{77};
    YorvuGlowSelection hover{EngineSelectionDrawer(Engine())};
};

// The default z is the one Spawn uses, so a test that passes only x moves the character along one
// axis.
SnapshotFields Snapshot(uint32_t id, int32_t sector, float x, float z = 450.0f)
{
    SnapshotFields s;
    s.id = id;
    s.sector = sector;
    s.x = x;
    s.z = z;
    return s;
}

} // namespace

TEST_F(CharacterCasesTest, SpawnThenSnapshotsNearbyAreQueuedAndFarOnesRemove)
{
    YorvuCreature& c = Spawn(500);
    EXPECT_EQ(c.position.sector, Home);
    Dispatch(SnapshotMessage(Snapshot(500, Home + 81, 10.0f, 10.0f)));  // diagonal neighbour
    EXPECT_EQ(Queued(500), 1u);

    // The selection holds a plain pointer to the character, so the removal has to clear it as
    // well. From the next dispatch on c may dangle, and the checks go by id.
    hover.creature = &c;
    Dispatch(SnapshotMessage(Snapshot(500, Home + 2, 10.0f)));  // two sectors away
    EXPECT_EQ(world.GetCharacterById(500), nullptr);
    EXPECT_FALSE(hover.HasTarget()) << "the marker let go before the character went";
    YorvuMessageQueue::Entry entry;
    EXPECT_FALSE(world.snapshotQueue.GetEntry(500, entry));
}

// Sends the same far snapshot that removes the character in the test above. Readiness is withdrawn
// only after the spawn, so the character exists and its survival means something.
TEST_F(CharacterCasesTest, SnapshotBeforeTheWorldIsReadyDoesNothing)
{
    Spawn(500);
    engine.clientState.SetWorldReady(false);
    Dispatch(SnapshotMessage(Snapshot(500, Home + 2, 10.0f)));
    EXPECT_NE(world.GetCharacterById(500), nullptr);
    EXPECT_EQ(Queued(500), 0u);
}

TEST_F(CharacterCasesTest, RemovalById)
{
    Spawn(500);
    Spawn(501);
    // The id at +12 is the whole payload. The second character shows that only the named one goes,
    // and the tree must keep no slot for it.
    Dispatch(BuildMessage(104, ByteWriter().U32(500)));
    EXPECT_EQ(world.GetCharacterById(500), nullptr);
    EXPECT_NE(world.GetCharacterById(501), nullptr);
    EXPECT_TRUE(world.CharacterTreeSlots(500).empty());
}

TEST_F(CharacterCasesTest, MoveBatchQueuesEachRecordItHolds)
{
    Spawn(500);
    Spawn(501);
    ByteWriter w;
    // The count is a u16 followed by two bytes of padding, so the records start at +16.
    w.U16(3).Zeros(2);
    WriteSnapshotRecord(w, Snapshot(500, Home, 451.0f));
    WriteSnapshotRecord(w, Snapshot(501, Home, 452.0f));
    Dispatch(BuildMessage(106, w));  // announces a third record it lacks
    EXPECT_EQ(Queued(500), 1u);
    EXPECT_EQ(Queued(501), 1u);
    world.snapshotQueue.Playback();
    YorvuMessageQueue::Entry entry;
    ASSERT_TRUE(world.snapshotQueue.GetEntry(501, entry));
    // Playback may already have moved the snapshot from the queue into the entry's base, so the x
    // of 452 is accepted from either place.
    EXPECT_FLOAT_EQ(entry.queue.empty() ? entry.base.position.x : entry.queue.front().position.x, 452.0f);
}

TEST_F(CharacterCasesTest, StateCasesReadTheirOffsets)
{
    YorvuCreature& c = Spawn(500);
    Dispatch(BuildMessage(13, ByteWriter().U32(500).Text("Alda", 64)));
    EXPECT_EQ(std::string(c.name.c_str()), "Alda");
    // The same message with the local id must reach the player, who is not among the spawned
    // characters.
    Dispatch(BuildMessage(13, ByteWriter().U32(77).Text("Me", 64)));
    EXPECT_EQ(std::string(local.name.c_str()), "Me");

    Dispatch(BuildMessage(110, ByteWriter().U32(500).I32(12).Text("Tribe", 32).Text("Chief", 16)));
    EXPECT_EQ(c.groupId, 12);
    EXPECT_EQ(std::string(c.groupName.c_str()), "Tribe");
    EXPECT_EQ(std::string(c.groupTitle.c_str()), "Chief");

    Dispatch(BuildMessage(139, ByteWriter().U32(500).F32(30.0f).F32(4.0f)));
    EXPECT_EQ(c.unconscious, 1);
    EXPECT_FLOAT_EQ(c.bodyTime, 4.0f);
    Dispatch(BuildMessage(140, ByteWriter().U32(500)));
    EXPECT_EQ(c.unconscious, 0);

    // After the id and one more u32 the slots start at +20, 12 bytes each: slot 9 at 128, slot 100
    // at 1220. Each value is its own index, so a wrong start or stride shows up as a wrong number.
    ByteWriter conditions;
    conditions.U32(500).U32(0);
    for (int i = 0; i < ConditionCount; ++i)
        conditions.U8(i == 9 ? 1 : 0).Zeros(3).I32(i).F32(1.0f);
    Dispatch(BuildMessage(156, conditions));
    EXPECT_EQ(c.conditions.slots[9].active, 1);
    EXPECT_EQ(c.conditions.slots[100].value, 100);

    Spawn(2000001);
    Dispatch(BuildMessage(164, ByteWriter().U32(500).U32(2000001).I32(50016)));
    EXPECT_EQ(c.mountId, 2000001u);
    EXPECT_EQ(c.mountKind, 50016);

    Dispatch(BuildMessage(209, ByteWriter().U32(500).U8(3).Zeros(3)));
    EXPECT_EQ(c.hidden, 3);

    Dispatch(BuildMessage(219, ByteWriter().U32(500).I32(4012)));
    EXPECT_EQ(c.lastPlay.animation, 4012);
    // The message carries only the id and the animation, so this fade comes from the handler.
    EXPECT_FLOAT_EQ(c.lastPlay.fadeOut, 0.1f);
    Dispatch(BuildMessage(135, ByteWriter().U32(500).I32(4012)));
    EXPECT_EQ(c.stoppedAnimationKey, 4012);
    EXPECT_EQ(c.playingAnimation, 0);
}

TEST_F(CharacterCasesTest, AnimationCaseNeedsTheWorldsPlayerAndPassesItsFields)
{
    YorvuCreature& c = Spawn(500);
    // The id is at +12, the animation at +16, loops at +20, the hold byte at +24 and its padding
    // up to +28. Three floats then fill +28 to +39, and the last three integers follow at +40, +44
    // and +48.
    const MessageBytes m = BuildMessage(
        134, ByteWriter().U32(500).I32(3001).I32(2).U8(1).Zeros(3).F32(1.5f).F32(0.2f).F32(0.3f).I32(6).I32(8).I32(4));
    // The identical message is sent twice, so the player pointer alone decides whether it takes
    // effect.
    world.player = nullptr;
    Dispatch(m);
    EXPECT_EQ(c.lastPlay.animation, 0);
    world.player = &local;
    Dispatch(m);
    EXPECT_EQ(c.lastPlay.animation, 3001);
    EXPECT_EQ(c.lastPlay.loops, 2);
    EXPECT_TRUE(c.lastPlay.hold);
    EXPECT_FLOAT_EQ(c.lastPlay.timeScale, 1.5f);
    EXPECT_FLOAT_EQ(c.lastPlay.fadeOut, 0.3f);
    EXPECT_EQ(c.lastPlay.startFrame, 4) << "+48";
    EXPECT_EQ(c.actionCount, 6) << "+40";
    EXPECT_EQ(c.actionTargetClass, 8) << "+44";
}

TEST_F(CharacterCasesTest, LoopsAndActionsOfTheLocalPlayer)
{
    YorvuCreature& c = Spawn(500);
    c.holdRequested = 1;
    Dispatch(BuildMessage(210, ByteWriter().U32(500).U32(0).U8(1).U8(1).Zeros(2)));
    EXPECT_EQ(c.holdRequested, 0) << "the own byte only spares the local player";

    // Action 82 names the character at +12 and its hide value at +24.
    Dispatch(BuildMessage(112, ByteWriter().I32(77).I32(82).I32(0).F32(30.7f)));
    // The float 30.7 is cut to 30, not rounded to 31.
    EXPECT_EQ(local.busyId, 30) << "+12, +24";
    Dispatch(BuildMessage(112, ByteWriter().I32(77).I32(82).I32(0).F32(-100.0f)));

    // The record must be running first, with the same action, 53, that the message carries at +16.
    // The message names 500 at +12, yet it is the local player's record that moves on to Timing.
    local.actionRecord.Begin(PlayerActionRecord::SkillKind, 53, 0, local.position);
    Dispatch(BuildMessage(112, ByteWriter().I32(500).I32(53).I32(0).F32(0.0f)));
    EXPECT_EQ(local.actionRecord.stage, PlayerActionRecord::Timing) << "+16";

    // The three endings build on one running record: another character's leaves it alone, code 2
    // sets endAction but keeps it active, and code 0 finally stops it. Code 0 has to come last.
    Dispatch(BuildMessage(113, ByteWriter().U32(500).I32(1)));  // someone else's
    EXPECT_EQ(local.actionRecord.active, 1);
    Dispatch(BuildMessage(113, ByteWriter().U32(77).I32(2)));
    EXPECT_EQ(local.endAction, 1);
    EXPECT_EQ(local.actionRecord.active, 1) << "code 2 only flags the end";
    Dispatch(BuildMessage(113, ByteWriter().U32(77).I32(0)));
    EXPECT_EQ(local.actionRecord.active, 0);
}

// The fixture's world still exists but the engine no longer points to it, so a character appearing
// there would mean a case had reached it by another way. The long zero payload gives the cases
// fields to read after the id.
TEST_F(CharacterCasesTest, CharacterCasesWithoutAWorldChangeNothing)
{
    engine.world = nullptr;
    for (uint16_t id : {13, 56, 57, 58, 60, 101, 102, 104, 105, 106, 110, 112, 113, 134, 135, 139, 140, 156, 159,
                        164, 209, 210, 211, 219}) {
        Dispatch(BuildMessage(id, ByteWriter().U32(500).Zeros(1600)));
    }
    EXPECT_TRUE(world.characters.empty());
}
