// Spawn, removal, request 103 and the state messages that hand mounts,
// towed objects and death between the player and the world's characters.
#include "core/time/game_clock.h"
#include "world/character_requests.h"
#include "world/character_world_fixture.h"

#include <cmath>
#include <string>

// Sends spawn, removal, move, mount, death and tribe messages to the world and checks what they
// leave in the player, the character list and the outgoing requests. The tests set up state
// directly on the player or on the references that Spawn returns, then call a handler and compare
// the characters involved. The fixture records service calls, alerts and sent messages, so their
// counts show that a step ran once or not at all.
TEST_F(CharacterWorld, SpawnRangeHeightAndScale)
{
    // Player at (256, 256) of the centre sector; the height does not count.
    const struct {
        // The range is 256 units inclusive: 512 - 256 = 256 is taken, 512.01 is not. The height of
        // 900 in an accepted row shows that y is left out.
        float x, y;
        bool taken;
    } cases[] = {{512.0f, 900.0f, true}, {512.01f, 1.0f, false}, {0.0f, 1.0f, true}};
    uint32_t id = 10;
    for (const auto& c : cases) {
        SpawnFields s;
        s.id = id;
        s.sector = Centre;
        s.x = c.x;
        s.y = c.y;
        s.z = 256.0f;
        EXPECT_EQ(SpawnMessageFor(s), c.taken) << c.x;
        EXPECT_EQ(world.GetCharacterById(id) != nullptr, c.taken) << c.x;
        ++id;
    }

    // y = 0 stands on the terrain; 1.755 gives height 175 and scale 1.75.
    SetLevels(300, 300, 301, 301, 42, 0);
    SpawnFields s;
    s.id = 20;
    s.sector = Centre;
    // The point lies between four corners all set to level 42, and levels count tenths, so it
    // stands at 4.2. The scale loses its fraction of a hundredth, 175.5 to 175, and is not rounded
    // up.
    s.x = 300.5f;
    s.z = 300.5f;
    s.y = 0.0f;
    s.scale = 1.755f;
    ASSERT_TRUE(SpawnMessageFor(s));
    const YorvuCreature& c = *world.GetCharacterById(20);
    EXPECT_FLOAT_EQ(c.position.y, 4.2f);
    EXPECT_EQ(c.appearance.values[16], 175);
    EXPECT_FLOAT_EQ(c.scale, 1.75f);
}

TEST_F(CharacterWorld, RemovedEntriesAreReusedAndKeepTheirIndex)
{
    Spawn(1, 250.0f, 250.0f);
    Spawn(2, 260.0f, 250.0f);
    Spawn(3, 270.0f, 250.0f);
    EXPECT_TRUE(world.RemoveCharacter(2));
    EXPECT_FALSE(world.RemoveCharacter(2)) << "already gone";
    Spawn(4, 280.0f, 250.0f);
    ASSERT_EQ(world.characters.size(), 3u);
    EXPECT_EQ(world.characters[1]->id, 4u) << "the free entry is taken first";
    YorvuMessageQueue::Entry entry;
    // The queue must lead id 4 to list index 1, the entry that id 2 gave up; a stale key would
    // steer snapshots to the wrong character.
    ASSERT_TRUE(world.snapshotQueue.GetEntry(4, entry));
    EXPECT_EQ(entry.key, 1);
    EXPECT_EQ(world.CharacterTreeSlots(4), std::vector<int32_t>{4});
    EXPECT_EQ(world.CharacterTreeSlots(3), std::vector<int32_t>{4});
}

TEST_F(CharacterWorld, RemovalClearsTheSelectionBeforeTheReset)
{
    Spawn(7, 250.0f, 250.0f);
    EXPECT_TRUE(world.RemoveCharacter(7));
    EXPECT_EQ(services.clearedIds, std::vector<uint32_t>{7}) << "the selection saw the character still set up";
    EXPECT_FALSE(world.RemoveCharacter(7));
    EXPECT_EQ(services.clearedIds.size(), 1u);
}

TEST_F(CharacterWorld, UnknownIdIsAskedForOncePerRetryTime)
{
    // The time in now stands still, so the four later moves fall within the retry time.
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(Move(At(77, 250.0f, 250.0f)));
    auto asked = SentWithId(CharacterDataRequestId);
    ASSERT_EQ(asked.size(), 1u);
    ASSERT_EQ(asked[0].size(), 16u);
    uint32_t field = 0;
    std::memcpy(&field, asked[0].data() + 4, 4);
    EXPECT_EQ(field, 16u) << "total length";
    std::memcpy(&field, asked[0].data() + 12, 4);
    EXPECT_EQ(field, 77u);

    // Another id is asked for at once; the first again only after the
    // retry time.
    Move(At(78, 250.0f, 250.0f));
    // One millisecond short of the limit still sends nothing for 77, leaving one request each for
    // 77 and 78; the next millisecond lets the third out.
    now += YorvuWorld::CharacterRequestRetryMs - 1;
    Move(At(77, 250.0f, 250.0f));
    EXPECT_EQ(SentWithId(CharacterDataRequestId).size(), 2u);
    now += 1;
    Move(At(77, 250.0f, 250.0f));
    EXPECT_EQ(SentWithId(CharacterDataRequestId).size(), 3u);

    // The spawn answers it; once removed, the id is asked for again.
    Spawn(77, 250.0f, 250.0f);
    EXPECT_TRUE(Move(At(77, 251.0f, 250.0f)));
    // No time passes after the third request, so the fourth shows that the spawn and removal ended
    // the wait for this id.
    EXPECT_TRUE(world.RemoveCharacter(77));
    Move(At(77, 250.0f, 250.0f));
    EXPECT_EQ(SentWithId(CharacterDataRequestId).size(), 4u);

    // Nothing is asked for beyond range, nor without a player.
    Move(At(79, 0.0f, 0.0f, 0.0f));
    SnapshotFields distant = At(80, 511.0f, 511.0f);
    distant.sector = Centre + 1;
    Move(distant);
    world.player = nullptr;
    Move(At(81, 250.0f, 250.0f));
    world.player = &player;
    EXPECT_EQ(SentWithId(CharacterDataRequestId).size(), 4u);
}

TEST_F(CharacterWorld, MoveBeyondRangeRemovesAKnownCharacterOnly)
{
    Spawn(9, 250.0f, 250.0f);
    // Move returns false although it does something here: 0, 0 is about 362 units from the player
    // at 256, 256, so the entry is removed.
    EXPECT_FALSE(Move(At(9, 0.0f, 0.0f)));
    EXPECT_EQ(world.GetCharacterById(9), nullptr);
    EXPECT_FALSE(Move(At(10, 0.0f, 0.0f)));
    EXPECT_TRUE(socket.sent.empty()) << "beyond range nothing is asked for";
}

TEST_F(CharacterWorld, OnlyThePlayersOwnMountWaitsForItsUnconsciousPet)
{
    YorvuCreature& rider = Spawn(1, 250.0f, 250.0f);
    YorvuCreature& horse = Spawn(2000001, 252.0f, 250.0f);
    YorvuCreature& pet = Spawn(2000002, 254.0f, 250.0f);
    player.activePet.petId = 2000002;
    player.activePet.unconscious = 1;

    EXPECT_TRUE(world.ServerCharacterMount(1, 2000001, 50016)) << "another rider goes on";
    EXPECT_EQ(rider.mountId, 2000001u);
    EXPECT_EQ(horse.riderId, 1u);

    EXPECT_FALSE(world.ServerCharacterMount(PlayerId, 2000002, 50024));
    // The refusal leaves both sides of the link unwritten, so no half-made mounting remains.
    EXPECT_EQ(player.mountId, 0u);
    EXPECT_EQ(pet.riderId, 0u);
    AlertLine lines[AlertList::LineCount];
    ASSERT_EQ(alerts.Snapshot(lines), 1);
    EXPECT_EQ(std::string(lines[0].text), "This pet is unconscious.");
    EXPECT_EQ(lines[0].durationMs, 3000);

    player.activePet.unconscious = 0;
    EXPECT_TRUE(world.ServerCharacterMount(PlayerId, 2000002, 50024));
    EXPECT_EQ(player.mountId, 2000002u);
    EXPECT_EQ(player.mountKind, 50024);
    EXPECT_EQ(pet.riderId, PlayerId);
}

TEST_F(CharacterWorld, TowedObjectGoesWithTheMountAndBack)
{
    YorvuCreature& ox = Spawn(2000010, 252.0f, 250.0f);
    player.towedObjectId = 900;
    player.towing = true;
    ASSERT_TRUE(world.ServerCharacterMount(PlayerId, 2000010, 50016));
    EXPECT_EQ(ox.towedObjectId, 900u);
    EXPECT_EQ(player.towedObjectId, 0u);
    EXPECT_FALSE(player.towing);

    // Mount id 0 means dismounting; the handler goes by the mountId stored earlier to find the ox
    // and take the object back.
    ASSERT_TRUE(world.ServerCharacterMount(PlayerId, 0, 0));
    EXPECT_EQ(player.towedObjectId, 900u);
    EXPECT_TRUE(player.towing);
    EXPECT_EQ(ox.towedObjectId, 0u);
    EXPECT_EQ(player.idleSwitch, 1);

    // A list rider hands over the same way; dismounting from a mount that
    // is not in the list moves nothing.
    YorvuCreature& rider = Spawn(3, 250.0f, 252.0f);
    rider.towedObjectId = 901;
    ASSERT_TRUE(world.ServerCharacterMount(3, 2000010, 50016));
    EXPECT_EQ(ox.towedObjectId, 901u);
    EXPECT_EQ(rider.towedObjectId, 0u);
    // 4444 takes the place of the ox, so the dismount finds no mount to take from and 901 stays
    // with the ox.
    rider.mountId = 4444;
    ASSERT_TRUE(world.ServerCharacterMount(3, 0, 0));
    EXPECT_EQ(rider.towedObjectId, 0u);
    EXPECT_EQ(ox.towedObjectId, 901u);
}

TEST_F(CharacterWorld, SpawnOfTheMountTakesTheTowedObject)
{
    // The player's mount arrives: it takes the player's towed object.
    player.mountId = 2000020;
    // The mounting is set by hand before the mount exists, as when the rider is known first; the
    // spawn then completes the handover.
    player.towedObjectId = 905;
    YorvuCreature& mount = Spawn(2000020, 252.0f, 250.0f);
    EXPECT_EQ(mount.towedObjectId, 905u);
    EXPECT_EQ(player.towedObjectId, 0u);

    // A rider already in the list hands its object to its arriving mount.
    YorvuCreature& rider = Spawn(4, 250.0f, 252.0f);
    rider.mountId = 2000021;
    rider.towedObjectId = 906;
    YorvuCreature& second = Spawn(2000021, 254.0f, 250.0f);
    EXPECT_EQ(second.towedObjectId, 906u);
    EXPECT_EQ(rider.towedObjectId, 0u);
}

TEST_F(CharacterWorld, PlayerDeathMarkerAndRevival)
{
    // Values the marker must copy: y to its position and yaw to angles[1].
    player.position.sector = Centre;
    player.position.y = 7.0f;
    player.position.yaw = 1.5f;
    ASSERT_TRUE(world.ServerCharacterDied(PlayerId, 2.5f, 60.0f));
    EXPECT_EQ(player.unconscious, 1);
    EXPECT_FLOAT_EQ(player.health[1], 0.0f);
    EXPECT_TRUE(SentWithId(DetachRequestId).empty()) << "no towed object to let go";

    // The marker is placed in the first frame after 2.5 s.
    YGameClock clock(YGameClock::Epoch, 0);
    // 1.25 + 1.2 = 2.45 s is still short of 2.5; the further 0.1 passes it. The clock object is
    // not advanced here, so the frame times passed to Update drive the delay.
    world.Update(1.25f, clock);
    world.Update(1.2f, clock);
    EXPECT_EQ(player.deathMarker, nullptr);
    world.Update(0.1f, clock);
    ASSERT_NE(player.deathMarker, nullptr);
    EXPECT_FLOAT_EQ(player.deathMarker->position.y, 7.0f);
    EXPECT_FLOAT_EQ(player.deathMarker->angles[1], 1.5f);

    // A second death message deletes the old marker first.
    ASSERT_TRUE(world.ServerCharacterDied(PlayerId, 1.0f, 60.0f));
    // The old marker goes with the message itself, not when the new delay of 1.0 s ends.
    EXPECT_EQ(player.deathMarker, nullptr);
    world.Update(1.1f, clock);
    ASSERT_NE(player.deathMarker, nullptr);

    ASSERT_TRUE(world.ServerCharacterRevive(PlayerId));
    EXPECT_EQ(player.deathMarker, nullptr);
    EXPECT_EQ(player.unconscious, 0);
    EXPECT_EQ(services.Count("restore panels"), 1);
}

TEST_F(CharacterWorld, ListCharacterDeathRestoreAndRevive)
{
    YorvuCreature& c = Spawn(12, 250.0f, 250.0f);
    // health[0] is the full value and health[1] the current one: death empties the second, and
    // restoring sets it from the first, to 80 and not to the 50 held before.
    c.health[0] = 80.0f;
    c.health[1] = 50.0f;
    // Set beforehand to tell the two ways back apart: of them, only the revival clears it.
    c.fallen = 1;
    ASSERT_TRUE(world.ServerCharacterDied(12, 3.0f, 30.0f));
    EXPECT_EQ(c.unconscious, 1);
    EXPECT_FLOAT_EQ(c.deathTimer, 3.0f);
    EXPECT_FLOAT_EQ(c.bodyTime, 30.0f);
    EXPECT_FLOAT_EQ(c.health[1], 0.0f);
    EXPECT_TRUE(SentWithId(DetachRequestId).empty());

    ASSERT_TRUE(world.ServerCharacterRestored(12));
    EXPECT_EQ(c.unconscious, 0);
    EXPECT_FLOAT_EQ(c.health[1], 80.0f);
    EXPECT_FLOAT_EQ(c.deathTimer, 0.0f);
    EXPECT_EQ(c.wantedAnimation, 1);
    EXPECT_EQ(c.fallen, 1) << "restoration leaves the fallen flag";
    ASSERT_TRUE(world.ServerCharacterRevive(12));
    EXPECT_EQ(c.fallen, 0);
    EXPECT_FALSE(world.ServerCharacterRestored(PlayerId)) << "list characters only";
}

TEST_F(CharacterWorld, TribeTextsAreBoundedByTheirFields)
{
    YorvuCreature& c = Spawn(14, 250.0f, 250.0f);
    // Name and title without terminators run into each other on the wire.
    const std::string name(32, 'N');
    const std::string title(16, 'T');
    ByteWriter w;
    w.U32(14).I32(3);
    // Read up to a terminator, the name would run on through the title to 48 characters; the field
    // widths of 32 and 16 must end the copy.
    w.Bytes(name.data(), 32);
    w.Bytes(title.data(), 16);
    const MessageBytes m = BuildMessage(110, w);
    ASSERT_TRUE(world.ServerCharacterTribe(m.data(), static_cast<uint32_t>(m.size())));
    EXPECT_EQ(c.groupId, 3);
    EXPECT_EQ(std::string(c.groupName.c_str()), name);
    EXPECT_EQ(std::string(c.groupTitle.c_str()), title);

    // A changed tribe of the player refreshes the social window once.
    ByteWriter p;
    p.U32(PlayerId).I32(8).Text("Clan", 32).Text("Elder", 16);
    const MessageBytes pm = BuildMessage(110, p);
    ASSERT_TRUE(world.ServerCharacterTribe(pm.data(), static_cast<uint32_t>(pm.size())));
    // The same message again changes nothing, so the count stays at one; the tribe of character 14
    // above added none either.
    ASSERT_TRUE(world.ServerCharacterTribe(pm.data(), static_cast<uint32_t>(pm.size())));
    EXPECT_EQ(services.Count("social"), 1);
    EXPECT_EQ(player.groupId, 8);
}
