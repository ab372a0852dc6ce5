// A world of nine sectors around Centre with a local player, a snapshot
// clock the test sets, the character services recorded (the splashes heard,
// the selections cleared, the windows reached) and the requests sent.
#pragma once

#include "core/alert_list.h"
#include "entities/creature.h"
#include "entities/player.h"
#include "support/recorders/recording_character_services.h"
#include "support/recorders/recording_socket.h"
#include "world/character_messages.h"
#include "world/world.h"
#include "world/world_test_support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

// SetUp gives the world plain pointers to members of the fixture, so those members have to outlive
// its use of them. Spawn and Move feed messages in through the world's own handlers, PlaybackAt
// runs the snapshot queue at a chosen time, and the recorders and SentWithId show what came of it.
class CharacterWorld : public ::testing::Test {
protected:
    static constexpr int32_t Centre = 3362;
    static constexpr uint32_t PlayerId = 5555;

    void SetUp() override
    {
        PlaceGridAround(world, Centre);
        // The lambda reads now when it is called, so a later change to now takes effect without
        // setting the clock again.
        world.snapshotClock = [this] { return now; };
        StandAt(Centre, 256.0f, 256.0f);
        world.player = &player;
        world.alerts = &alerts;
        world.characterServices = &services;
        world.socket = &socket;
    }
    // Unhooks the borrowed player before the members are destroyed.
    void TearDown() override { world.player = nullptr; }

    void StandAt(int32_t sector, float x, float z)
    {
        player.position.sector = sector;
        player.position.x = x;
        player.position.z = z;
    }

    // Ground and water of the centre slot (4), in tenths, over a block of
    // cells.
    void SetLevels(int32_t x0, int32_t z0, int32_t x1, int32_t z1, int16_t ground, int16_t water)
    {
        // Both ends of the block are included. The index runs x first: cell (2, 3) is 2 * 512 + 3
        // = 1027, so z must stay below 512 or it lands in the next x row.
        YorvuSector& sector = *world.sectors[4];
        for (int32_t x = x0; x <= x1; ++x) {
            for (int32_t z = z0; z <= z1; ++z) {
                sector.groundLevels[static_cast<size_t>(x * 512 + z)] = ground;
                sector.waterLevels[static_cast<size_t>(x * 512 + z)] = water;
            }
        }
    }

    bool SpawnMessageFor(const SpawnFields& s)
    {
        const MessageBytes m = SpawnMessage(s);
        return world.ServerCharacterSpawn(m.data(), static_cast<uint32_t>(m.size()));
    }

    // Goes through the spawn message rather than building the creature directly, then looks it up
    // by id.
    YorvuCreature& Spawn(uint32_t id, float x, float z, float yaw = 0.0f)
    {
        SpawnFields s;
        s.id = id;
        s.sector = Centre;
        s.x = x;
        s.z = z;
        s.yaw = yaw;
        EXPECT_TRUE(SpawnMessageFor(s));
        YorvuCreature* character = world.GetCharacterById(id);
        EXPECT_NE(character, nullptr);
        return *character;
    }

    bool Move(const SnapshotFields& s)
    {
        const MessageBytes record = SnapshotRecord(s);
        return world.ServerCharacterMove(record.data(), static_cast<uint32_t>(record.size()));
    }

    SnapshotFields At(uint32_t id, float x, float z, float heading = 0.0f, uint16_t animation = 0)
    {
        SnapshotFields s;
        s.id = id;
        s.sector = Centre;
        s.x = x;
        s.z = z;
        s.heading = heading;
        s.animation = animation;
        s.rate = 10;
        return s;
    }

    // now is set first so that a clock read during playback already gives the new time.
    void PlaybackAt(uint32_t time)
    {
        now = time;
        world.snapshotQueue.Playback();
    }

    // The requests sent with this id, in order.
    std::vector<std::vector<uint8_t>> SentWithId(uint16_t id) const
    {
        std::vector<std::vector<uint8_t>> out;
        for (const std::vector<uint8_t>& r : socket.sent) {
            // A request shorter than two bytes keeps id 0, so it matches only a search for 0.
            // memcpy avoids a misaligned read and takes the id in host byte order.
            uint16_t requestId = 0;
            if (r.size() >= 2)
                std::memcpy(&requestId, r.data(), 2);
            if (requestId == id)
                out.push_back(r);
        }
        return out;
    }

    ReportCapture reports;
    uint32_t now = 1000;
    RecordingCharacterServices services;
    RecordingSocket socket;
    AlertList alerts{800, 600};
    YorvuPlayer player{PlayerId};
    // Declared last and so destroyed first, while the player, alerts, services and socket it
    // points to still exist.
    YorvuWorld world;
};
