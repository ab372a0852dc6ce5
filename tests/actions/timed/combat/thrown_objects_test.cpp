// Thrown objects in flight on a world of flat ground: they fall under
// gravity and stop on the ground or a character, and the local player's own
// report a hit (request 74) and their end (request 52) once, again only
// after the bounded wait.
#include "actions/timed/combat/combat_requests.h"
#include "entities/player.h"
#include "world/world.h"
#include "world/world_object.h"
#include "world/world_test_support.h"

#include "actions/timed/request_spelling.h"
#include "support/recorders/recording_socket.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// Puts objects straight into the world's object table and its list of thrown objects, then moves a
// hand-set clock and calls UpdateProjectiles. The path is checked through the object's own
// position and velocity, the reports through the recording socket. Times are offsets from
// ThrowLaunch, the launch time stored in the object, so the position at an update follows from the
// clock and not from a count of frames.
constexpr int32_t ThrowCentre = 3362;
constexpr uint32_t ThrowPlayerId = 5555;
constexpr uint32_t ThrowLaunch = 200000;

class ThrownObjects : public ::testing::Test {
protected:
    void SetUp() override
    {
        PlaceGridAround(world, ThrowCentre);
        // Ground levels are in tenths, so 10 is a height of 1.0, and a throw from 3.0 has 2.0 to
        // fall.
        for (int32_t k = 0; k < GridSlotCount; ++k)
            std::fill(world.sectors[k]->groundLevels.begin(), world.sectors[k]->groundLevels.end(), int16_t(10));
        player.position.sector = ThrowCentre;
        player.position.x = 100.0f;
        player.position.z = 100.0f;
        world.player = &player;
        world.socket = &socket;
        // The clock captures the fixture, so TearDown has to remove it along with the pointers.
        world.snapshotClock = [this] { return now; };
    }
    void TearDown() override
    {
        world.player = nullptr;
        world.socket = nullptr;
        world.snapshotClock = nullptr;
    }
    // An object thrown north (+z) at 10 units a second from 3 units up.
    YObject& Throw(uint32_t id, int32_t owner)
    {
        const int32_t slot = 4;
        {
            // The sectors are held for reading, then the one sector is opened, as the object is
            // added. The block gives both up before the object is filled in.
            YReadHold read(world.sectorsCS);
            YSectorAccess access(*world.sectors[slot], slot);
            world.AddWorldObject(slot, id);
        }
        YObject& object = **world.slotObjects[slot].itemObjects.Find(static_cast<int32_t>(id));
        object.id = id;
        object.flags[YEntity::PlacedFlag] = 1;
        object.ownerId = owner;
        object.sector = ThrowCentre;
        object.x = 100.0f;
        object.y = 3.0f;
        object.z = 100.0f;
        // Copied after the position is set: the flight is worked out from this start and the
        // launch time, so an earlier copy would start it elsewhere.
        object.thrownStart = object;
        object.velocity = YVector3(0.0f, 0.0f, 10.0f);
        object.timeValue = static_cast<int32_t>(ThrowLaunch);
        world.thrownObjects.emplace_back(id, slot);
        return object;
    }
    std::vector<std::vector<uint8_t>> SentOf(uint16_t id) const
    {
        std::vector<std::vector<uint8_t>> out;
        for (const auto& m : socket.sent)
            if (RecordingSocket::Id(m) == id)
                out.push_back(m);
        return out;
    }
    void UpdateAt(uint32_t ms)
    {
        now = ms;
        world.UpdateProjectiles();
    }

    YorvuWorld world;
    YorvuPlayer player{ThrowPlayerId};
    RecordingSocket socket;
    uint32_t now = ThrowLaunch;
};

TEST_F(ThrownObjects, AnObjectFallsLandsAndReportsItsEndOnceAMinuteAfterItsLaunch)
{
    YObject& stone = Throw(61, static_cast<int32_t>(ThrowPlayerId));
    YObject& other = Throw(62, 999);
    UpdateAt(ThrowLaunch + 500);
    // Half a second at 10 a second gives z 105. The fall is 4.905 x 0.25 = 1.23, leaving the
    // object at about 1.77, still above the ground.
    EXPECT_NEAR(stone.z, 105.0f, 1e-3f);
    EXPECT_NEAR(stone.y, 3.0f - 4.905f * 0.25f, 1e-3f);
    EXPECT_GT(stone.pitch, 0.0f) << "it points down along its fall";
    EXPECT_FLOAT_EQ(stone.velocity.z, 10.0f);
    // Under the ground (1.0) before a second: stopped there.
    for (uint32_t t = 600; t <= 1500; t += 100)
        UpdateAt(ThrowLaunch + t);
    EXPECT_EQ(stone.velocity.z, 0.0f) << "landed";
    EXPECT_NEAR(stone.y, 1.0f, 0.2f);
    // The 2.0 fall takes about 0.64 s, which puts the landing near z 106.4.
    const float restZ = stone.z;
    EXPECT_GT(restZ, 105.0f);
    EXPECT_LT(restZ, 110.0f);
    EXPECT_TRUE(socket.sent.empty()) << "a landing is not its end";

    // The first report is due 60000 ms after the launch and not after the landing. While the
    // object stays in the list the report is repeated after 5000 ms, hence the second at 65000.
    const struct {
        uint32_t at;
        size_t reports;
    } times[] = {{59999, 0}, {60000, 1}, {60016, 1}, {61000, 1}, {64999, 1}, {65000, 2}, {65100, 2}};
    for (const auto& t : times) {
        UpdateAt(ThrowLaunch + t.at);
        EXPECT_EQ(SentOf(52).size(), t.reports) << t.at;
    }
    EXPECT_FLOAT_EQ(stone.z, restZ);
    for (const auto& m : SentOf(52))
        EXPECT_EQ(m, BytesOfRecord(MakeThrownDoneRequest(61)));
    EXPECT_EQ(other.velocity.z, 0.0f) << "another's object lands too";

    // Once the server removed it, its record goes.
    world.thrownObjects.erase(world.thrownObjects.begin());
    UpdateAt(ThrowLaunch + 80000);
    EXPECT_TRUE(world.thrownReports.sent.empty());
    EXPECT_EQ(SentOf(52).size(), 2u) << "the other owner's object is never reported";
}

// Where it lands does not depend on how far apart the updates come: a
// single late update traces the whole flight, not one chord through the
// ground near the launch.
TEST_F(ThrownObjects, ItLandsInTheSamePlaceWhateverTheUpdatesSpacing)
{
    YObject& stepped = Throw(64, 999);
    for (uint32_t t = 16; t <= 1600; t += 16)
        UpdateAt(ThrowLaunch + t);
    ASSERT_EQ(stepped.velocity.z, 0.0f);
    const float restZ = stepped.z;
    // With one update at 5000 ms a straight line from the launch would end about 120 under the
    // ground and cross it near z 100.8, far outside the 0.6 allowed around 106.4.
    for (const uint32_t spacing : {100u, 400u, 1500u, 5000u}) {
        YObject& late = Throw(65 + spacing, 999);
        // The clock goes back for a new launch, which is why restZ was read beforehand.
        now = ThrowLaunch;
        for (uint32_t t = spacing; t < 6000; t += spacing)
            UpdateAt(ThrowLaunch + t);
        EXPECT_EQ(late.velocity.z, 0.0f) << spacing;
        EXPECT_NEAR(late.z, restZ, 0.6f) << spacing;
        EXPECT_NEAR(late.y, stepped.y, 0.2f) << spacing;
    }
}

TEST_F(ThrownObjects, AHitCharacterIsAttackedOnceAndTheObjectEnds)
{
    // The attack request takes its progress and direction from the player's last shot, so unusual
    // values show that they are carried over.
    player.combat.lastShotProgress = 62.5f;
    player.combat.direction = 2;
    auto* target = new YorvuCreature();
    target->setUp = 1;
    target->id = 6201;
    target->position.sector = ThrowCentre;
    target->position.x = 100.0f;
    target->position.z = 102.0f;
    target->radiusX = target->radiusZ = 0.5f;
    world.characters.push_back(target);
    Throw(63, static_cast<int32_t>(ThrowPlayerId));
    // The updates stop before the 0.64 s a free fall would take, and long before the minute, so
    // the end report can only come from the hit.
    for (uint32_t t = 50; t <= 600; t += 50)
        UpdateAt(ThrowLaunch + t);
    ASSERT_EQ(SentOf(74).size(), 1u);
    EXPECT_EQ(SentOf(74)[0], BytesOfRecord(MakeAttackRequest(6201, 0, 0.0f, 62.5f, 2)));
    ASSERT_EQ(SentOf(52).size(), 1u);
    EXPECT_EQ(SentOf(52)[0], BytesOfRecord(MakeThrownDoneRequest(63)));
    EXPECT_EQ(RecordingSocket::Id(socket.sent[0]), 74) << "the hit before the end";
}

} // namespace
