// The movement snapshot queue: entries, seeding, playback timing and the
// keys that the interpolator receives.
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <set>
#include <thread>
#include <vector>

#include "world/message_queue.h"

namespace {

// Each interpolator callback leaves one Call in the order received, so a test reads from the list
// which of the two paths Playback took, for which id and with what time fraction.
struct Call {
    int slot; // 0 interpolate, 1 apply
    uint32_t id;
    float t;
    // Stays -1 for interpolation calls, because that callback is given no entry to read a key
    // from.
    int32_t key;
    YPosition base;
};

// Records the calls and places the entity exactly where asked.
class RecordingInterpolator : public YorvuMessageQueue::Interpolator {
public:
    // The fraction t is recorded but not used: the entity lands on the snapshot's position at
    // once, and its yaw is left as it was.
    void InterpolateCharacter(float t, const YMovementSnapshot& base, const YMovementSnapshot& front,
                              YPosition& out) override
    {
        calls.push_back({0, front.id, t, -1, base.position});
        out = front.position;
    }
    // Unlike the interpolating path, this one also turns the yaw to the snapshot's heading and can
    // record the entry's key.
    void ApplyCharacterSnapshot(const YMovementSnapshot& front, YPosition& out,
                                const YorvuMessageQueue::Entry& entry) override
    {
        calls.push_back({1, front.id, 1.0f, entry.key, entry.base.position});
        out = front.position;
        out.yaw = front.heading;
    }
    std::vector<Call> calls;
};

// A lookup with three outcomes, tried in order: ids in missing are not found, ids in poses get
// their stored pose, and the rest get a default pose.
class Characters : public YorvuMessageQueue::CharacterSource {
public:
    bool FindCharacter(uint32_t id, YorvuMessageQueue::CharacterPose& pose) const override
    {
        // Has to come before the pose lookup, since DeadOrUnloadedCharactersQueueNothing stores a
        // pose even for the id it lists as missing.
        if (missing.count(id) != 0)
            return false;
        auto it = poses.find(id);
        if (it != poses.end()) {
            pose = it->second;
            return true;
        }
        // Anyone else stands at the origin with a model.
        pose = YorvuMessageQueue::CharacterPose();
        // Needed for tests that set no pose: a character without a loaded model gets no snapshot
        // queued.
        pose.modelLoaded = true;
        return true;
    }
    std::map<uint32_t, YorvuMessageQueue::CharacterPose> poses;
    std::set<uint32_t> missing;
};

// The default rate of 10 means an interval of 1000 / 10 = 100 ms, which the timings in the tests
// count on. Sector and carry keep their defaults.
YMovementSnapshot Snapshot(uint32_t id, float x, float z, uint8_t rate = 10, float y = 0.0f)
{
    YMovementSnapshot s;
    s.id = id;
    s.position.x = x;
    s.position.y = y;
    s.position.z = z;
    s.heading = 0.5f;
    s.rate = rate;
    return s;
}

// Time stands still unless a test assigns to now, so elapsed times are exact. The queue is
// declared last because it is built from the address of the interpolator and reads now through
// this.
struct QueueFixture : ::testing::Test {
    uint32_t now = 1000;
    RecordingInterpolator interpolator;
    Characters characters;
    YorvuMessageQueue queue{&interpolator, [this] { return now; }};
};

} // namespace

// The character source would find id 7, so the refusal comes from the queue having no entry for
// it: a push does not create one, while AddEntity and SetEntityKey do.
TEST_F(QueueFixture, SnapshotOfUnknownIdIsDropped)
{
    queue.PushSnapshot(Snapshot(7, 1, 1), characters);
    EXPECT_EQ(queue.Count(), 0);
    YorvuMessageQueue::Entry entry;
    EXPECT_FALSE(queue.GetEntry(7, entry));
    queue.Playback();
    EXPECT_TRUE(interpolator.calls.empty());
}

// Setting the key of 300 changes the existing entry, and only 301 adds one, hence the count of 2.
TEST_F(QueueFixture, NewEntryHasKeyMinusOneAndRateFive)
{
    queue.AddEntity(300);
    YorvuMessageQueue::Entry entry;
    ASSERT_TRUE(queue.GetEntry(300, entry));
    EXPECT_EQ(entry.key, -1);
    EXPECT_EQ(entry.base.rate, 5);
    EXPECT_TRUE(entry.queue.empty());
    queue.SetEntityKey(300, 300);
    queue.SetEntityKey(301, 301); // creates
    EXPECT_EQ(queue.Count(), 2);
    ASSERT_TRUE(queue.GetEntry(300, entry));
    EXPECT_EQ(entry.key, 300);
}

TEST_F(QueueFixture, InterpolationTimingAndCarry)
{
    // Rate 10: interval 100 ms. Queued at T = 1000.
    queue.SetEntityKey(5, 5);
    queue.PushSnapshot(Snapshot(5, 2, 0), characters);
    struct Case {
        uint32_t at;
        int slot;
        float t;
    };
    // The fraction is (now - 1000) / 100, so 1099 gives 0.99 and the snapshot is still under way.
    const Case cases[] = {{1000, 0, 0.0f}, {1050, 0, 0.5f}, {1099, 0, 0.99f}};
    for (const Case& c : cases) {
        now = c.at;
        interpolator.calls.clear();
        queue.Playback();
        ASSERT_EQ(interpolator.calls.size(), 1u) << c.at;
        EXPECT_EQ(interpolator.calls[0].slot, c.slot) << c.at;
        EXPECT_FLOAT_EQ(interpolator.calls[0].t, c.t) << c.at;
    }
    // The next snapshot arrives at T + 120, behind the first.
    now = 1120;
    // The first snapshot is still queued, so this one waits behind it and keeps its own arrival
    // time of 1120.
    queue.PushSnapshot(Snapshot(5, 4, 0), characters);
    // First playback after T + 100 runs at T + 150: reached, carry 50.
    now = 1150;
    interpolator.calls.clear();
    queue.Playback();
    ASSERT_EQ(interpolator.calls.size(), 1u);
    EXPECT_EQ(interpolator.calls[0].slot, 1);
    YorvuMessageQueue::Entry entry;
    ASSERT_TRUE(queue.GetEntry(5, entry));
    // 1150 - 1000 - 100 = 50 ms beyond the interval, kept so that a late frame does not slow the
    // movement down.
    EXPECT_EQ(entry.base.carry, 50);
    EXPECT_FLOAT_EQ(entry.base.position.x, 2.0f);
    EXPECT_FLOAT_EQ(entry.base.heading, 0.5f);
    EXPECT_EQ(entry.queue.size(), 1u);

    // The carry starts the next snapshot 50 ms in: (50 + 1150 - 1120) / 100.
    interpolator.calls.clear();
    queue.Playback();
    ASSERT_EQ(interpolator.calls.size(), 1u);
    EXPECT_EQ(interpolator.calls[0].slot, 0);
    EXPECT_FLOAT_EQ(interpolator.calls[0].t, 0.8f);
}

// The end of the interval is inclusive: at 100 of 100 ms the snapshot is applied rather than
// interpolated with t = 1, and nothing is carried over.
TEST_F(QueueFixture, ReachedExactlyAtOneInterval)
{
    queue.AddEntity(9);
    queue.PushSnapshot(Snapshot(9, 1, 0), characters);
    now = 1100;
    queue.Playback();
    ASSERT_EQ(interpolator.calls.size(), 1u);
    EXPECT_EQ(interpolator.calls[0].slot, 1);
    YorvuMessageQueue::Entry entry;
    ASSERT_TRUE(queue.GetEntry(9, entry));
    EXPECT_EQ(entry.base.carry, 0);
}

// The distance is measured from the seeded base, here the origin, over x and z only. At 10 units
// or more the snapshot is applied even at t = 0; for (6, 8) the root of 36 + 64 is exactly 10.
TEST_F(QueueFixture, HorizontalJumpsAreAppliedVerticalOnesInterpolated)
{
    struct Case {
        float x, z, y;
        int slot;
    };
    const Case cases[] = {
        {10.0f, 0.0f, 0.0f, 1},  // exactly 10 units
        {6.0f, 8.0f, 0.0f, 1},   // 10 units diagonally
        {9.9f, 0.0f, 0.0f, 0},
        {0.0f, 0.0f, 500.0f, 0}, // vertical only
    };
    uint32_t id = 20;
    for (const Case& c : cases) {
        queue.AddEntity(id);
        queue.PushSnapshot(Snapshot(id, c.x, c.z, 10, c.y), characters);
        interpolator.calls.clear();
        queue.Playback(); // t = 0
        ASSERT_EQ(interpolator.calls.size(), 1u);
        EXPECT_EQ(interpolator.calls[0].slot, c.slot) << c.x << " " << c.z << " " << c.y;
        // Without the removal the entry would still be played in the next case and add a second
        // call.
        queue.RemoveEntity(id);
        ++id;
    }
}

// A snapshot pushed into an empty queue takes its starting point from the character as displayed:
// position, yaw as heading, and blend value. Playback then starts from what is on screen instead
// of jumping.
TEST_F(QueueFixture, FirstSnapshotSeedsFromTheDisplayedCharacter)
{
    YorvuMessageQueue::CharacterPose pose;
    pose.modelLoaded = true;
    pose.position.sector = 3;
    pose.position.x = 1.0f;
    pose.position.y = 2.0f;
    pose.position.z = 3.0f;
    pose.position.yaw = 0.25f;
    pose.blendedValue = 7.0f;
    characters.poses[11] = pose;
    queue.AddEntity(11);
    YMovementSnapshot s = Snapshot(11, 40, 40);
    s.position.sector = 3;
    s.carry = 33;
    queue.PushSnapshot(s, characters);
    YorvuMessageQueue::Entry entry;
    ASSERT_TRUE(queue.GetEntry(11, entry));
    EXPECT_EQ(entry.base.position.sector, 3);
    EXPECT_FLOAT_EQ(entry.base.position.x, 1.0f);
    EXPECT_FLOAT_EQ(entry.base.position.z, 3.0f);
    EXPECT_FLOAT_EQ(entry.base.heading, 0.25f);
    EXPECT_FLOAT_EQ(entry.base.blendValue, 7.0f);
    EXPECT_EQ(entry.base.carry, 33); // the snapshot's own carry

    // A second snapshot while one is queued does not reseed.
    characters.poses[11].position.x = 100.0f;
    queue.PushSnapshot(Snapshot(11, 41, 40), characters);
    ASSERT_TRUE(queue.GetEntry(11, entry));
    // Would read 100 had the second push taken the changed pose.
    EXPECT_FLOAT_EQ(entry.base.position.x, 1.0f);
    EXPECT_EQ(entry.queue.size(), 2u);
}

// Each row fails one condition: not found, model not loaded, dead. The entry itself stays in
// place; only its queue remains empty.
TEST_F(QueueFixture, DeadOrUnloadedCharactersQueueNothing)
{
    const struct {
        bool found, loaded, dead;
    } cases[] = {{false, true, false}, {true, false, false}, {true, true, true}};
    uint32_t id = 40;
    for (const auto& c : cases) {
        YorvuMessageQueue::CharacterPose pose;
        pose.modelLoaded = c.loaded;
        pose.dead = c.dead;
        pose.position.x = 9.0f;
        characters.poses[id] = pose;
        if (!c.found)
            characters.missing.insert(id);
        queue.AddEntity(id);
        queue.PushSnapshot(Snapshot(id, 1, 1), characters);
        YorvuMessageQueue::Entry entry;
        ASSERT_TRUE(queue.GetEntry(id, entry));
        EXPECT_TRUE(entry.queue.empty()) << "case " << (id - 40);
        ++id;
    }
}

// All three are long overdue after 1000 ms, yet one playback takes at most one snapshot per
// entity, so the positions 1, 2 and 3 are passed in order and none is skipped.
TEST_F(QueueFixture, ThreeQueuedSnapshotsTakeThreePlaybacks)
{
    queue.AddEntity(2);
    for (int i = 1; i <= 3; ++i)
        queue.PushSnapshot(Snapshot(2, static_cast<float>(i), 0), characters);
    now += 1000;
    for (int i = 1; i <= 3; ++i) {
        interpolator.calls.clear();
        queue.Playback();
        ASSERT_EQ(interpolator.calls.size(), 1u);
        EXPECT_EQ(interpolator.calls[0].slot, 1);
        YorvuMessageQueue::Entry entry;
        ASSERT_TRUE(queue.GetEntry(2, entry));
        EXPECT_FLOAT_EQ(entry.base.position.x, static_cast<float>(i));
        EXPECT_EQ(entry.queue.size(), static_cast<size_t>(3 - i));
    }
}

// Rate 0 falls back to 5, which gives 1000 / 5 = 200 ms and avoids a division by zero.
TEST_F(QueueFixture, RateZeroAdvancesAtTheDefaultRate)
{
    queue.AddEntity(4);
    queue.PushSnapshot(Snapshot(4, 1, 0, 0), characters);
    now += 100;
    queue.Playback();
    ASSERT_EQ(interpolator.calls.size(), 1u);
    EXPECT_EQ(interpolator.calls[0].slot, 0);
    EXPECT_FLOAT_EQ(interpolator.calls[0].t, 0.5f); // 100 of 200 ms
    now += 100;
    queue.Playback();
    EXPECT_EQ(interpolator.calls.back().slot, 1);
}

// The elapsed time must be an unsigned 32-bit difference: 0x10 up to the wrap plus 0x22 after it
// is 16 + 34 = 50 ms.
TEST_F(QueueFixture, ClockWrapKeepsElapsedTime)
{
    now = 0xFFFFFFF0u;
    queue.AddEntity(6);
    queue.PushSnapshot(Snapshot(6, 1, 0), characters);
    now = 0x00000022u; // 50 ms later
    queue.Playback();
    ASSERT_EQ(interpolator.calls.size(), 1u);
    EXPECT_FLOAT_EQ(interpolator.calls[0].t, 0.5f);
}

// Removing the middle entry of a shared bucket must leave its neighbours reachable and the playing
// order as added. The second removal of 257 finds nothing and returns false.
TEST_F(QueueFixture, RemovingInTheMiddleKeepsOrderAndKeys)
{
    // 1, 257 and 513 share bucket 1.
    for (uint32_t id : {1u, 257u, 513u}) {
        // The key equals the id, so the last loop can detect an entry whose key was mixed up with
        // another's.
        queue.SetEntityKey(id, static_cast<int32_t>(id));
        queue.PushSnapshot(Snapshot(id, 50, 0), characters);
    }
    EXPECT_TRUE(queue.RemoveEntity(257));
    EXPECT_FALSE(queue.RemoveEntity(257));
    EXPECT_EQ(queue.Count(), 2);
    now += 1000;
    queue.Playback();
    ASSERT_EQ(interpolator.calls.size(), 2u);
    EXPECT_EQ(interpolator.calls[0].id, 1u);
    EXPECT_EQ(interpolator.calls[1].id, 513u);
    // The key still names the character the snapshot is for.
    for (const Call& c : interpolator.calls)
        EXPECT_EQ(static_cast<uint32_t>(c.key), c.id);
}

// Rate 100 gives a 10 ms interval, and the clock moves one tick with each read, so time passes
// without waiting. It is atomic because both threads may read it.
TEST(MessageQueueThreads, PushAndPlaybackFromTwoThreads)
{
    RecordingInterpolator interpolator;
    Characters characters;
    std::atomic<uint32_t> clock{0};
    YorvuMessageQueue queue(&interpolator, [&clock] { return clock.fetch_add(1); });
    for (uint32_t id = 0; id < 16; ++id)
        queue.AddEntity(id);
    std::atomic<bool> done{false};
    std::thread pusher([&] {
        for (int i = 0; i < 2000; ++i)
            queue.PushSnapshot(Snapshot(static_cast<uint32_t>(i % 16), 1, 0, 100), characters);
        done = true;
    });
    while (!done)
        queue.Playback();
    pusher.join();
    // Each id received 2000 / 16 = 125 snapshots, and a playback takes at most one per id, so this
    // many rounds leave time for the queues to run empty.
    for (int i = 0; i < 2000; ++i)
        queue.Playback();
    for (uint32_t id = 0; id < 16; ++id) {
        YorvuMessageQueue::Entry entry;
        ASSERT_TRUE(queue.GetEntry(id, entry));
        EXPECT_TRUE(entry.queue.empty());
    }
}
