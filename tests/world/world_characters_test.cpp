// World characters: spawned from the server's message, moved by the snapshot
// queue through the world's interpolator (found by id, so removing another
// character never moves the wrong one), kept in the character trees of the
// grid slots, and changed by the state handlers.
#include "core/time/game_clock.h"
#include "entities/creature.h"
#include "entities/player.h"
#include "world/character_messages.h"
#include "world/world.h"
#include "world/world_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// Drives a YorvuWorld without a client or server: messages are built in memory, passed to the
// world's handlers, and the resulting characters are inspected. A spawn puts a character in the
// list, the snapshot queue and a sector tree; a move only queues a snapshot, and the position
// changes when the queue is played back at a time the test sets. Later tests call the state
// handlers directly, checking that they touch the named character alone and refuse short messages.
// The last ones start and interrupt the local player's own action.
constexpr int32_t Centre = 3362;
constexpr uint32_t PlayerId = 5555;

// Member order matters here: the world is declared last and so destroyed first, while the player
// it points to and the time its clock reads still exist.
class WorldCharacters : public ::testing::Test {
protected:
    void SetUp() override
    {
        PlaceGridAround(world, Centre);
        // Snapshots are stamped and played back by this hand-set time, so interpolation results
        // are exact and no test has to wait.
        world.snapshotClock = [this] { return now; };
        player.position.sector = Centre;
        player.position.x = 256.0f;
        player.position.z = 256.0f;
        world.player = &player;
    }
    // The player is a member of the fixture, so the world lets go of it before either is
    // destroyed.
    void TearDown() override { world.player = nullptr; }

    // Spawns and snapshots are taken only within 256 units of the player:
    // the player stands where the test places a character.
    void StandAt(int32_t sector, float x, float z)
    {
        player.position.sector = sector;
        player.position.x = x;
        player.position.z = z;
    }

    // Also moves the player to the spot, so the spawn is in range. Name, class and box size are
    // left to the test support's defaults. The reference stays good while more characters are
    // added, because the list holds pointers.
    YorvuCreature& Spawn(uint32_t id, float x, float z, int32_t sector = Centre)
    {
        StandAt(sector, x, z);
        SpawnFields s;
        s.id = id;
        s.sector = sector;
        s.x = x;
        s.z = z;
        const MessageBytes m = SpawnMessage(s);
        EXPECT_TRUE(world.ServerCharacterSpawn(m.data(), static_cast<uint32_t>(m.size())));
        YorvuCreature* character = world.GetCharacterById(id);
        EXPECT_NE(character, nullptr);
        return *character;
    }

    // Only queues a snapshot; PlaybackAt has to follow before the character moves. The default
    // rate of 10 a second makes an interval of 1000 / 10 = 100 ms. The result is false when
    // nothing was queued, as for an unknown id.
    bool Move(uint32_t id, float x, float z, int32_t sector = Centre, uint8_t rate = 10)
    {
        StandAt(sector, x, z);
        SnapshotFields s;
        s.id = id;
        s.sector = sector;
        s.x = x;
        s.z = z;
        s.heading = 1.0f;
        s.rate = rate;
        const MessageBytes record = SnapshotRecord(s);
        return world.ServerCharacterMove(record.data(), static_cast<uint32_t>(record.size()));
    }

    // The time stays set afterwards, so a later Move is stamped with it unless the test changes it
    // first.
    void PlaybackAt(uint32_t time)
    {
        now = time;
        world.snapshotQueue.Playback();
    }

    ReportCapture reports;
    uint32_t now = 1000;
    YorvuPlayer player{PlayerId};
    YorvuWorld world;
};

} // namespace

TEST_F(WorldCharacters, SpawnRegistersTheCharacterWithTheQueueAndItsSectorTree)
{
    YorvuCreature& c = Spawn(40, 100.0f, 200.0f, Centre + 1);
    EXPECT_EQ(c.position.sector, Centre + 1);
    EXPECT_FLOAT_EQ(c.position.x, 100.0f);
    EXPECT_EQ(std::string(c.name.c_str()), "Walker");
    EXPECT_EQ(c.creatureClass, 50000);
    EXPECT_TRUE(c.modelLoaded);
    EXPECT_FLOAT_EQ(c.box.maximum.y, 2.0f) << "feet-based box of half height 1";
    YorvuMessageQueue::Entry entry;
    ASSERT_TRUE(world.snapshotQueue.GetEntry(40, entry));
    EXPECT_EQ(entry.key, 0) << "keyed by the list index";
    // The slots form a 3 by 3 block numbered row by row around the centre sector, which is slot 4;
    // its eastern neighbour is slot 5.
    EXPECT_EQ(world.CharacterTreeSlots(40), std::vector<int32_t>{5});

    // A second spawn of the same id refreshes it in place.
    Spawn(40, 300.0f, 200.0f);
    // The list does not grow, and the tree entry moves from slot 5 to slot 4 instead of being in
    // both.
    EXPECT_EQ(world.characters.size(), 1u);
    EXPECT_EQ(world.CharacterTreeSlots(40), std::vector<int32_t>{4});
}

TEST_F(WorldCharacters, ShortSpawnCreatesNothing)
{
    SpawnFields s;
    s.id = 41;
    const MessageBytes m = SpawnMessage(s);
    // Only the length passed is one byte short. The handler has to refuse before it touches the
    // list or the queue.
    EXPECT_FALSE(world.ServerCharacterSpawn(m.data(), YorvuWorld::SpawnFieldsLength - 1));
    EXPECT_TRUE(world.characters.empty());
    EXPECT_EQ(world.snapshotQueue.Count(), 0);
}

// Snapshots of rate 10 (100 ms): half way at +50, reached at +100; a late
// playback carries its overshoot into the next interval. The character with
// the lower id, removed first, shifts the list but not the keys.
TEST_F(WorldCharacters, PlaybackMovesTheNamedCharacterAfterAnotherWasRemoved)
{
    Spawn(5, 50.0f, 50.0f);
    YorvuCreature& mover = Spawn(9, 100.0f, 100.0f);
    YorvuCreature& bystander = Spawn(12, 300.0f, 300.0f);
    EXPECT_TRUE(world.RemoveCharacter(5));
    ASSERT_EQ(world.characters.size(), 3u) << "the removed entry stays for reuse";
    // The first entry is still there but no longer set up, so code that walks the list must check
    // setUp.
    EXPECT_EQ(world.characters[0]->setUp, 0);

    now = 1000;
    ASSERT_TRUE(Move(9, 104.0f, 100.0f));
    PlaybackAt(1050);
    // (1050 - 1000) / 100 = 0.5 of the way from 100 to 104.
    EXPECT_FLOAT_EQ(mover.position.x, 102.0f);
    EXPECT_FLOAT_EQ(mover.previousPosition.x, 100.0f);
    EXPECT_FLOAT_EQ(mover.position.yaw, 0.5f) << "heading half way from 0 to 1";

    ASSERT_TRUE(Move(9, 108.0f, 100.0f));  // stamped 1050, waits behind the first
    PlaybackAt(1150);
    EXPECT_FLOAT_EQ(mover.position.x, 104.0f) << "first snapshot reached late";
    YorvuMessageQueue::Entry entry;
    ASSERT_TRUE(world.snapshotQueue.GetEntry(9, entry));
    // The first snapshot was due at 1100 and is played at 1150, so 50 ms are left over for the
    // next one.
    EXPECT_EQ(entry.base.carry, 50);
    // A playback finishes at most one snapshot per character, so a second call at the same time is
    // needed to reach the next.
    PlaybackAt(1150);
    EXPECT_FLOAT_EQ(mover.position.x, 108.0f) << "(50 - 1050 + 1150) / 100 > 1: reached";
    EXPECT_FLOAT_EQ(bystander.position.x, 300.0f);
    EXPECT_EQ(world.CharacterTreeSlots(9), std::vector<int32_t>{4});
}

TEST_F(WorldCharacters, CarryStartsTheNextIntervalEarly)
{
    YorvuCreature& mover = Spawn(9, 100.0f, 100.0f);
    now = 1000;
    ASSERT_TRUE(Move(9, 104.0f, 100.0f));
    // The second snapshot arrives 50 ms after the first was due, so the carry is what lets it
    // catch up.
    now = 1150;
    ASSERT_TRUE(Move(9, 108.0f, 100.0f));  // stamped 1150
    PlaybackAt(1150);
    EXPECT_FLOAT_EQ(mover.position.x, 104.0f);
    PlaybackAt(1150);
    // Without the carry this would be t = 0 and x would still be 104; the move would then end at
    // 1250 instead of 1200.
    EXPECT_FLOAT_EQ(mover.position.x, 106.0f) << "t = (50 - 1150 + 1150) / 100 = 0.5";
    PlaybackAt(1200);
    EXPECT_FLOAT_EQ(mover.position.x, 108.0f);
}

TEST_F(WorldCharacters, BystanderIsNeverMovedBySnapshotsOfAnother)
{
    Spawn(3, 10.0f, 10.0f);
    // Sits in the list between the removed character and the mover, where a lookup by a shifted
    // index would hit it.
    YorvuCreature& bystander = Spawn(7, 200.0f, 200.0f);
    YorvuCreature& mover = Spawn(8, 100.0f, 100.0f);
    world.RemoveCharacter(3);
    now = 1000;
    ASSERT_TRUE(Move(8, 150.0f, 100.0f));  // 50 units: applied at once
    // No time has passed since the stamp, so only the at-once rule for long distances can explain
    // the full move.
    PlaybackAt(1000);
    EXPECT_FLOAT_EQ(mover.position.x, 150.0f);
    EXPECT_FLOAT_EQ(bystander.position.x, 200.0f);
    EXPECT_EQ(world.CharacterTreeSlots(7), std::vector<int32_t>{4});
}

TEST_F(WorldCharacters, CrossingASectorBorderMovesTheTreeEntry)
{
    YorvuCreature& c = Spawn(9, 510.0f, 100.0f);
    now = 1000;
    ASSERT_TRUE(Move(9, 4.0f, 100.0f, Centre + 1));  // 6 units east, next sector
    PlaybackAt(1050);
    EXPECT_EQ(c.position.sector, Centre + 1);
    // Half of the 6 units is 3, and 510 + 3 = 513, which is 1 in the next sector as sectors are
    // 512 wide. The sector and x have to change together.
    EXPECT_FLOAT_EQ(c.position.x, 1.0f);
    EXPECT_EQ(world.CharacterTreeSlots(9), std::vector<int32_t>{5});

    // A jump north-west across two borders is applied at once.
    ASSERT_TRUE(Move(9, 500.0f, 500.0f, Centre - 80));
    // The first snapshot, stamped 1000, is long due and is finished here; the jump queued behind
    // it waits for the next call.
    PlaybackAt(1200);
    EXPECT_FLOAT_EQ(c.position.x, 4.0f) << "one snapshot per playback";
    EXPECT_EQ(world.CharacterTreeSlots(9), std::vector<int32_t>{5});
    PlaybackAt(1200);
    EXPECT_EQ(c.position.sector, Centre - 80);
    // One sector row is 80 numbers, so Centre - 80 is the sector north of the centre, slot 1.
    EXPECT_EQ(world.CharacterTreeSlots(9), std::vector<int32_t>{1});
}

TEST_F(WorldCharacters, RateZeroAdvancesAtTheDefaultRate)
{
    YorvuCreature& c = Spawn(9, 100.0f, 100.0f);
    now = 1000;
    ASSERT_TRUE(Move(9, 104.0f, 100.0f, Centre, 0));
    PlaybackAt(1100);
    // Dividing by a rate of zero would give an infinite or undefined interval and could spoil the
    // position for good.
    ASSERT_TRUE(std::isfinite(c.position.x));
    EXPECT_FLOAT_EQ(c.position.x, 102.0f) << "200 ms interval";
    PlaybackAt(1200);
    EXPECT_FLOAT_EQ(c.position.x, 104.0f);
}

TEST_F(WorldCharacters, CharactersThatCannotBePlacedStay)
{
    YorvuCreature& dead = Spawn(20, 100.0f, 100.0f);
    YorvuCreature& ridden = Spawn(21, 100.0f, 100.0f);
    // Replaced after the first two spawns, so those have models and only character 22 goes
    // without.
    world.characterModelLoader = [](YorvuWorld&, YorvuCreature&) { return false; };
    SpawnFields s;
    s.id = 22;
    s.sector = Centre;
    s.x = s.z = 100.0f;
    const MessageBytes m = SpawnMessage(s);
    EXPECT_FALSE(world.ServerCharacterSpawn(m.data(), static_cast<uint32_t>(m.size())));
    // The spawn reports failure, yet the character is in the list and can be found by id.
    YorvuCreature* modelless = world.GetCharacterById(22);
    ASSERT_NE(modelless, nullptr) << "kept in the list without a model";
    EXPECT_FALSE(modelless->modelLoaded);
    now = 1000;
    // Queuing does not look at whether a character can be placed; that is decided at playback, so
    // all three moves are accepted.
    for (uint32_t id : {20u, 21u, 22u})
        ASSERT_TRUE(Move(id, 104.0f, 100.0f));
    SnapshotFields carrying;
    carrying.id = 21;
    carrying.sector = Centre;
    carrying.x = 104.0f;
    carrying.z = 100.0f;
    carrying.riderId = 20;
    const MessageBytes record = SnapshotRecord(carrying);
    // Snapshots carry the rider's id, and taking this one makes character 20 the rider of 21.
    ASSERT_TRUE(world.ServerCharacterMove(record.data(), static_cast<uint32_t>(record.size())));
    // Set after its snapshot was queued, so the test covers a character that dies with a move
    // still waiting.
    dead.unconscious = 1;
    PlaybackAt(1100);
    PlaybackAt(1200);
    for (YorvuCreature* c : {&dead, &ridden, modelless})
        EXPECT_FLOAT_EQ(c->position.x, 100.0f) << c->id;
}

TEST_F(WorldCharacters, RemovalDropsQueueEntryAndTreeEntries)
{
    Spawn(9, 100.0f, 100.0f);
    now = 1000;
    ASSERT_TRUE(Move(9, 104.0f, 100.0f));
    EXPECT_TRUE(world.RemoveCharacter(9));
    YorvuMessageQueue::Entry entry;
    EXPECT_FALSE(world.snapshotQueue.GetEntry(9, entry));
    EXPECT_TRUE(world.CharacterTreeSlots(9).empty());
    ASSERT_EQ(world.characters.size(), 1u);
    EXPECT_EQ(world.characters[0]->setUp, 0);
    // The entry keeps its place in the list but loses its id, so a lookup by the old id finds
    // nothing.
    EXPECT_EQ(world.characters[0]->id, 0u) << "reset for the next spawn";
    PlaybackAt(1100);  // nothing left to place
    // A second removal of the same id fails instead of clearing the entry again.
    EXPECT_FALSE(world.RemoveCharacter(9));
    EXPECT_FALSE(Move(9, 104.0f, 100.0f)) << "no character: nothing queued";
}

TEST_F(WorldCharacters, SnapshotMessageReadsTheRecordAtTwelve)
{
    YorvuCreature& c = Spawn(9, 100.0f, 100.0f);
    SnapshotFields s;
    s.id = 9;
    s.sector = Centre;
    s.x = 100.0f;
    s.z = 140.0f;
    s.heading = 2.0f;
    s.lookPitch = 0.25f;
    s.riderId = 33;
    const MessageBytes m = SnapshotMessage(s);
    // One byte short of the whole message is refused; the single queue entry checked below shows
    // that it left nothing behind.
    EXPECT_FALSE(world.ServerCharacterSnapshot(m.data(), static_cast<uint32_t>(m.size() - 1)));
    ASSERT_TRUE(world.ServerCharacterSnapshot(m.data(), static_cast<uint32_t>(m.size())));
    EXPECT_EQ(c.riderId, 33u);
    EXPECT_EQ(c.snapshotReceived, 1);
    YorvuMessageQueue::Entry entry;
    ASSERT_TRUE(world.snapshotQueue.GetEntry(9, entry));
    ASSERT_EQ(entry.queue.size(), 1u);
    EXPECT_EQ(entry.queue.front().stamp, now) << "the wire's arrival field is replaced";
    EXPECT_EQ(entry.base.carry, 0) << "the unread field at +52 is not a carry";
    PlaybackAt(now);
    EXPECT_FLOAT_EQ(c.position.z, 100.0f) << "a character with a rider is placed with it";
    c.riderId = 0;
    ASSERT_TRUE(world.ServerCharacterSnapshot(m.data(), static_cast<uint32_t>(m.size())));
    // Taking the message set the rider to 33 again, so it has to be cleared once more or playback
    // would skip the character.
    c.riderId = 0;
    PlaybackAt(now);  // 40 units: applied at once
    EXPECT_FLOAT_EQ(c.position.z, 140.0f);
    EXPECT_FLOAT_EQ(c.position.yaw, 2.0f);
    // The look pitch of the snapshot ends up here, apart from the heading, which goes to yaw.
    EXPECT_FLOAT_EQ(c.blendedValue, 0.25f);
}

TEST_F(WorldCharacters, UpdatePlaysTheQueueBack)
{
    YorvuCreature& c = Spawn(9, 100.0f, 100.0f);
    now = 1000;
    ASSERT_TRUE(Move(9, 104.0f, 100.0f));
    now = 1100;
    YGameClock clock(YGameClock::Epoch, 0);
    // Only the snapshot clock, 100 ms after the stamp, can bring the character to 104. The frame
    // time of 0.01 s would cover a tenth of that interval.
    world.Update(0.01f, clock);
    EXPECT_FLOAT_EQ(c.position.x, 104.0f);
}

TEST_F(WorldCharacters, MountChangeLinksRiderAndMount)
{
    YorvuCreature& rider = Spawn(1, 10.0f, 10.0f);
    YorvuCreature& bear = Spawn(2000001, 12.0f, 10.0f);
    YorvuCreature& deer = Spawn(2000002, 14.0f, 10.0f);
    // Takes the rider, the mount and the mount's kind, and writes both ends of the link: the
    // mount's id on the rider and the rider's id on the mount.
    EXPECT_TRUE(world.ServerCharacterMount(1, 2000001, 50016));
    EXPECT_EQ(rider.mountId, 2000001u);
    EXPECT_EQ(rider.mountKind, 50016);
    EXPECT_EQ(bear.riderId, 1u);
    EXPECT_TRUE(world.ServerCharacterMount(1, 2000002, 50024));
    EXPECT_EQ(deer.riderId, 1u);
    // Mount id 0 means getting off, and clears the kind too.
    EXPECT_TRUE(world.ServerCharacterMount(1, 0, 0));
    EXPECT_EQ(rider.mountId, 0u);
    EXPECT_EQ(rider.mountKind, 0);
    EXPECT_FALSE(world.ServerCharacterMount(77, 2000001, 50016)) << "unknown rider";
    // The two ends are written independently, so a false result does not mean that nothing
    // changed.
    EXPECT_EQ(bear.riderId, 77u) << "the mount still learns its rider";
}

namespace {

// The sixteen floats 1 to 16 fill eight pairs in order, so gauges[0][0] is 1 and gauges[7][1] is
// 16. The name follows the single byte without padding, which makes the message 155 bytes long.
MessageBytes Vitals(uint32_t id)
{
    ByteWriter w;
    w.U32(id);
    for (int i = 0; i < 16; ++i)
        w.F32(static_cast<float>(i + 1));
    w.F32(0.75f).F32(1.25f).U16(30).U8(1).Text("Vitalname", 64);
    return BuildMessage(60, w);
}

// Ten floats from 10 to 100, then the age, the name and two bytes of padding, which bring the next
// number back to a multiple of four.
MessageBytes CreatureStatus(uint32_t id)
{
    ByteWriter w;
    w.U32(id);
    for (int i = 0; i < 10; ++i)
        w.F32(static_cast<float>(10 * (i + 1)));
    w.U16(4).Text("Boar", 64).Zeros(2).I32(3).I32(55).F32(0.5f).F32(0.25f).I32(9).F32(12.0f);
    return BuildMessage(56, w);
}

MessageBytes Tribe(uint32_t id, int32_t tribeId, const char* name, const char* title)
{
    return BuildMessage(110, ByteWriter().U32(id).I32(tribeId).Text(name, 32).Text(title, 16));
}

MessageBytes Owner(uint32_t id) { return BuildMessage(57, ByteWriter().U32(id).I32(66).Text("Owner", 64)); }
MessageBytes Label(uint32_t id, const char* text) { return BuildMessage(58, ByteWriter().U32(id).Text(text, 64)); }

// Passes a message with its true length to any handler of this signature, so the table below can
// treat them alike.
bool Whole(YorvuWorld& w, bool (YorvuWorld::*handler)(const uint8_t*, uint32_t), const MessageBytes& m)
{
    return (w.*handler)(m.data(), static_cast<uint32_t>(m.size()));
}

// One row of the table: call runs a handler for an id, and changed tells from the character alone
// whether that handler's effect is there. It must be false before the call, or the row proves
// nothing.
struct HandlerCase {
    const char* name;
    std::function<bool(YorvuWorld&, uint32_t)> call;
    std::function<bool(const YorvuCreature&)> changed;
};

ConditionTable ActiveCondition()
{
    ConditionTable table;
    table.slots[17].active = 1;
    table.slots[17].value = 4;
    return table;
}

} // namespace

TEST_F(WorldCharacters, HandlersChangeOnlyTheCharacterTheyName)
{
    const HandlerCase cases[] = {
        {"name", [](YorvuWorld& w, uint32_t id) { return w.ServerCharacterName(id, "Renamed"); },
         [](const YorvuCreature& c) { return std::string(c.displayName.c_str()) == "Renamed"; }},
        {"tribe", [](YorvuWorld& w, uint32_t id) { return Whole(w, &YorvuWorld::ServerCharacterTribe, Tribe(id, 12, "Tribe", "Chief")); },
         [](const YorvuCreature& c) { return c.groupId == 12 && std::string(c.groupTitle.c_str()) == "Chief"; }},
        {"vitals", [](YorvuWorld& w, uint32_t id) { return Whole(w, &YorvuWorld::ServerCharacterGauges, Vitals(id)); },
         [](const YorvuCreature& c) {
             // Checks the first and last gauge, so a shifted or shortened read of the sixteen
             // floats shows.
             return c.gauges[0][0] == 1.0f && c.gauges[7][1] == 16.0f && c.gaugeValue == 0.75f &&
                    c.scale == 1.25f && std::string(c.displayName.c_str()) == "Vitalname";
         }},
        {"creature", [](YorvuWorld& w, uint32_t id) { return Whole(w, &YorvuWorld::ServerCreatureStatus, CreatureStatus(id)); },
         [](const YorvuCreature& c) {
             // Health and hydration are the second and eighth floats. No field of the message
             // holds 140, so the handler works the attitude out itself.
             return c.health[1] == 20.0f && c.hydration[1] == 80.0f && c.attitude == 140.0f && c.age == 4 &&
                    c.petOrder == 3 && c.targetId == 55 && c.distance == 12.0f &&
                    std::string(c.displayName.c_str()) == "Boar";
         }},
        {"owner", [](YorvuWorld& w, uint32_t id) { return Whole(w, &YorvuWorld::ServerPetOwner, Owner(id)); },
         [](const YorvuCreature& c) { return c.petOwnerId == 66 && std::string(c.petOwnerName.c_str()) == "Owner"; }},
        {"label", [](YorvuWorld& w, uint32_t id) { return Whole(w, &YorvuWorld::ServerDisplayName, Label(id, "Tag")); },
         [](const YorvuCreature& c) { return std::string(c.displayName.c_str()) == "Tag"; }},
        {"conditions", [](YorvuWorld& w, uint32_t id) { return w.ServerCharacterConditions(id, ActiveCondition()); },
         [](const YorvuCreature& c) { return c.conditions.slots[17].active == 1 && c.conditions.slots[17].value == 4; }},
        {"mount", [](YorvuWorld& w, uint32_t id) { return w.ServerCharacterMount(id, 0, 5); },
         [](const YorvuCreature& c) { return c.mountId == 0 && c.playingAnimation == 0; }},
        {"hit", [](YorvuWorld& w, uint32_t id) { return w.ServerCharacterHit(id, 1); },
         [](const YorvuCreature& c) { return c.lastPlay.animation == 5403; }},
        {"died", [](YorvuWorld& w, uint32_t id) { return w.ServerCharacterDied(id, 30.0f, 5.0f); },
         [](const YorvuCreature& c) { return c.unconscious == 1 && c.deathTimer == 30.0f && c.bodyTime == 5.0f; }},
        {"restored", [](YorvuWorld& w, uint32_t id) { return w.ServerCharacterRestored(id); },
         [](const YorvuCreature& c) { return c.unconscious == 0; }},
        {"revive", [](YorvuWorld& w, uint32_t id) { return w.ServerCharacterRevive(id); },
         [](const YorvuCreature& c) { return c.unconscious == 0 && c.playingAnimation == 0; }},
        {"hidden", [](YorvuWorld& w, uint32_t id) { return w.ServerCharacterHidden(id, 1); },
         [](const YorvuCreature& c) { return c.hidden == 1; }},
        {"loops", [](YorvuWorld& w, uint32_t id) { return w.StopCharacterLoops(id, false, 1, 0); },
         [](const YorvuCreature& c) { return c.holdRequested == 0 && c.actionAnimation == 0; }},
        {"effects", [](YorvuWorld& w, uint32_t id) { return w.ClearCharacterEffects(id); },
         [](const YorvuCreature& c) { return c.effectCount == 0; }},
        {"animation", [](YorvuWorld& w, uint32_t id) { return w.ServerCharacterAnimation(id, 3001, 2, 1, 1.5f, 0.2f, 0.3f, 4, 6, 8); },
         [](const YorvuCreature& c) {
             // The numbers passed all differ, so arguments swapped on the way to the character
             // would show.
             return c.lastPlay.animation == 3001 && c.lastPlay.loops == 2 && c.lastPlay.hold && c.lastPlay.timeScale == 1.5f &&
                    c.lastPlay.startFrame == 4 && c.actionCount == 6 && c.actionTargetClass == 8;
         }},
        {"animation ex", [](YorvuWorld& w, uint32_t id) { return w.PlayCharacterAnimationEx(id, 42, false, 0, false, 1.0f, 0.1f, 0.1f, 0); },
         [](const YorvuCreature& c) { return c.lastPlay.animation == 42 && c.lastPlay.fadeIn == 0.1f; }},
        {"stop animation", [](YorvuWorld& w, uint32_t id) { return w.StopCharacterAnimation(id, 10042); },
         [](const YorvuCreature& c) { return c.stoppedAnimationKey == 10042; }},
    };
    // Each row starts from two fresh characters, so effects of one handler cannot make the next
    // one pass.
    for (const HandlerCase& hc : cases) {
        SCOPED_TRACE(hc.name);
        YorvuWorld& w = world;
        // RemoveCharacter would leave entries in the list for reuse, so the creatures are deleted
        // and the list emptied by hand.
        for (YorvuCreature* c : w.characters)
            delete c;
        w.characters.clear();
        YorvuCreature& target = Spawn(31, 100.0f, 100.0f);
        // Stands on the same spot as the target, so nothing but the id tells the two apart.
        YorvuCreature& other = Spawn(32, 100.0f, 100.0f);
        // Values the handlers clear, so that a change shows.
        for (YorvuCreature* c : {&target, &other}) {
            c->mountId = 9;
            // The restore and revive rows need this to be 1 beforehand. The died row expects 1 as
            // well, so there the two timers show the change.
            c->unconscious = 1;
            c->holdRequested = 1;
            c->actionAnimation = 1;
            c->effectCount = 2;
            c->playingAnimation = 7;
        }

        EXPECT_FALSE(hc.call(w, 999)) << "unknown id";
        // Guards both ways: the unknown id changed nobody, and the seeded values do not already
        // look like the handler's result.
        EXPECT_FALSE(hc.changed(target));
        EXPECT_TRUE(hc.call(w, 31));
        EXPECT_TRUE(hc.changed(target));
        EXPECT_FALSE(hc.changed(other)) << "the character with the other id stays as it was";
    }
}

TEST_F(WorldCharacters, ShortStateMessagesChangeNothing)
{
    YorvuCreature& c = Spawn(31, 100.0f, 100.0f);
    struct Short {
        bool (YorvuWorld::*handler)(const uint8_t*, uint32_t);
        MessageBytes message;
        // The smallest length the handler takes: 12 bytes of header plus the fields. For the pet
        // owner that is 12 + 4 + 4 + 64 = 84.
        uint32_t needed;
    };
    const Short cases[] = {
        {&YorvuWorld::ServerCharacterGauges, Vitals(31), 155},
        {&YorvuWorld::ServerCreatureStatus, CreatureStatus(31), 148},
        {&YorvuWorld::ServerPetOwner, Owner(31), 84},
        {&YorvuWorld::ServerDisplayName, Label(31, "Tag"), 80},
        {&YorvuWorld::ServerCharacterTribe, Tribe(31, 4, "Tribe", "Chief"), 68},
    };
    for (const Short& s : cases) {
        // The same message is tried one byte short and then at its exact length, so a limit that
        // is too strict fails as well as one that is too loose.
        EXPECT_FALSE((world.*s.handler)(s.message.data(), s.needed - 1)) << s.needed;
        EXPECT_TRUE((world.*s.handler)(s.message.data(), s.needed)) << s.needed;
    }
    EXPECT_FALSE(world.ServerCharacterMove(SnapshotRecord({}).data(), 67));
    (void)c;
}

TEST_F(WorldCharacters, EmptyDisplayNamesKeepTheOldOne)
{
    YorvuCreature& c = Spawn(31, 100.0f, 100.0f);
    // An empty name is accepted as a valid message, so the result is true even though the
    // character keeps its name.
    EXPECT_TRUE(Whole(world, &YorvuWorld::ServerDisplayName, Label(31, "")));
    EXPECT_EQ(std::string(c.displayName.c_str()), "Walker");
}

TEST_F(WorldCharacters, StartedActionLastsUntilInterrupted)
{
    // The record is begun with the same action number, 53, that StartAction then moves on to its
    // timing stage.
    player.actionRecord.Begin(PlayerActionRecord::SkillKind, 53, 0, player.position);
    EXPECT_TRUE(world.StartAction(53, 0, 5000, 2.5f));
    EXPECT_EQ(PlayerActionRecord::Timing, player.actionRecord.stage);
    EXPECT_EQ(53, player.actionRecord.action);
    EXPECT_TRUE(world.InterruptAction());
    // The interrupt switches the record off, whatever time was left on it.
    EXPECT_EQ(0, player.actionRecord.active);
}

// The interrupt ends the player's own use timer and a playing emote too,
// and stands a seated or resting player up (in water as well); other
// postures stay.
TEST_F(WorldCharacters, InterruptEndsTheUseTimerAndStandsThePlayerUp)
{
    struct Case {
        int32_t posture;
        uint8_t swimming;
        int32_t after;
    };
    // Postures 40, 50 and 60 are stood up, to 0 on land and to 10 in water; 50 appears with both.
    // Postures 2, 13 and 30 come out as they went in.
    const Case cases[] = {
        {40, 0, 0}, {50, 0, 0}, {50, 1, 10}, {60, 1, 10}, {2, 0, 2}, {30, 0, 30}, {13, 1, 13},
    };
    for (const Case& c : cases) {
        // Filled again for every case, since the interrupt of the case before has reset these
        // values.
        player.busy = 1;
        player.actionDuration = 4.0f;
        player.actionElapsed = 1.0f;
        player.actionAnimationPercent = 75;
        player.actionState = c.posture;
        player.swimming = c.swimming;
        player.eventState = 7;
        player.emote = 1;
        player.emoteDuration = 2.0f;
        player.emoteElapsed = 0.5f;
        // Succeeds for each posture, including those it leaves alone, because the timers and the
        // emote are cleared either way.
        EXPECT_TRUE(world.InterruptAction());
        EXPECT_EQ(0, player.emote) << c.posture;
        EXPECT_EQ(0.0f, player.emoteDuration) << c.posture;
        EXPECT_EQ(0.0f, player.emoteElapsed) << c.posture;
        EXPECT_EQ(0, player.busy) << c.posture;
        EXPECT_EQ(0.0f, player.actionDuration) << c.posture;
        EXPECT_EQ(0.0f, player.actionElapsed) << c.posture;
        EXPECT_EQ(0, player.actionAnimationPercent) << c.posture;
        EXPECT_EQ(c.after, player.actionState) << c.posture;
    }
    player.swimming = 0;
    player.actionState = 0;
}
