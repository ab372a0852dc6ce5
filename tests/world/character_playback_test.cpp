// Snapshot playback of the world's characters: heading through 2 pi, the
// idle animation held until the snapshot is reached, the snap at 10 units,
// swimming and wading, and the slope pitch.
#include "world/character_world_fixture.h"

#include "support/bench.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

// Plays movement snapshots back on characters in the world and checks the position, heading,
// animation, speed and pitch along the way. A movement test spawns a character, hands over a
// snapshot with Move at the time in now, and looks at the result after PlaybackAt. A snapshot
// given at 1000 is half played at 1050 and reached at 1100, so half-time checks see interpolation
// and later ones arrival. The last test times the same path with many characters.
TEST_F(CharacterWorld, HeadingTurnsTheShortWayThroughTwoPi)
{
    // A turn across 2 pi lifts the smaller angle by a full turn before the halving: 6.1 and 0.1
    // become 6.1 and 6.383, with the half at 6.242. The last row expects 6.283 and not 0.
    const struct {
        float from, to, half;
    } cases[] = {
        {6.1f, 0.1f, (6.1f + 0.1f + 6.2831853f) / 2.0f},
        {0.1f, 6.1f, (6.1f + 0.1f + 6.2831853f) / 2.0f},
        {1.0f, 2.0f, 1.5f},
        {-0.5f, 0.5f, (-0.5f + 6.2831853f + 0.5f + 6.2831853f) / 2.0f},
    };
    uint32_t id = 30;
    for (const auto& c : cases) {
        YorvuCreature& ch = Spawn(id, 250.0f, 250.0f, c.from);
        now = 1000;
        ASSERT_TRUE(Move(At(id, 252.0f, 250.0f, c.to)));
        PlaybackAt(1050);
        EXPECT_NEAR(ch.position.yaw, c.half, 1e-4f) << c.from << " to " << c.to;
        ++id;
    }
}

TEST_F(CharacterWorld, IdleIsHeldUntilTheSnapshotIsReached)
{
    YorvuCreature& c = Spawn(40, 250.0f, 250.0f);
    now = 1000;
    SnapshotFields walk = At(40, 252.0f, 250.0f, 0.0f, 11);
    walk.speed = 2.0f;
    ASSERT_TRUE(Move(walk));
    PlaybackAt(1050);
    EXPECT_EQ(c.wantedAnimation, 11) << "a moving animation is taken at once";
    EXPECT_FLOAT_EQ(c.speed, 2.0f);
    EXPECT_EQ(c.speedChanged, 1);
    // Finishes the first walk, so that the next snapshot starts from x = 252 and its half lies at
    // 252.5.
    PlaybackAt(1100);

    now = 1100;
    ASSERT_TRUE(Move(At(40, 253.0f, 250.0f, 0.0f, 1)));
    PlaybackAt(1150);
    EXPECT_FLOAT_EQ(c.position.x, 252.5f);
    EXPECT_EQ(c.wantedAnimation, 11) << "still walking to the halt";
    EXPECT_FLOAT_EQ(c.speed, 2.0f);
    PlaybackAt(1200);
    EXPECT_EQ(c.wantedAnimation, 1);
    EXPECT_FLOAT_EQ(c.speed, 0.0f);
}

TEST_F(CharacterWorld, SnapAtTenUnitsInterpolateBelow)
{
    // The limit itself already snaps: 10.0 stands at 260 by half time, while 9.99 has only got to
    // 254.995.
    const struct {
        float dx;
        float expectedAtHalf;
    } cases[] = {{9.99f, 250.0f + 9.99f / 2.0f}, {10.0f, 260.0f}, {6.0f, 253.0f}};
    uint32_t id = 50;
    for (const auto& c : cases) {
        YorvuCreature& ch = Spawn(id, 250.0f, 250.0f);
        now = 1000;
        // Diagonal moves count by their horizontal length; height does not.
        SnapshotFields s = At(id, 250.0f + c.dx, 250.0f);
        s.y = 40.0f;
        ASSERT_TRUE(Move(s));
        PlaybackAt(1050);
        EXPECT_NEAR(ch.position.x, c.expectedAtHalf, 1e-4f) << c.dx;
        ++id;
    }
}

TEST_F(CharacterWorld, CreatureInDeepWaterSwimsWithItsOwnAnimations)
{
    // Ground 0, water 2.0 from x = 260: deeper than half the creature's box
    // (half height 1: box height 2, limit 1).
    SetLevels(255, 240, 290, 260, 0, 20);
    YorvuCreature& boar = Spawn(1000001, 250.0f, 250.0f);
    // Kind 1 swims only while its model plays a swimming animation.
    boar.kind = 0;
    ASSERT_EQ(boar.swimming, 0);
    now = 1000;
    ASSERT_TRUE(Move(At(1000001, 262.0f, 250.0f, 0.0f, 11)));
    PlaybackAt(1100);
    EXPECT_EQ(boar.swimming, 1);
    EXPECT_FLOAT_EQ(boar.position.y, 2.0f) << "at the surface";
    // The snapshot carries 11 and the creature shows 61; with 1 below it shows 51, so the
    // animation sent is exchanged while swimming.
    EXPECT_EQ(boar.wantedAnimation, 61);
    EXPECT_EQ(services.splashes, 1);
    EXPECT_FLOAT_EQ(boar.position.pitch, 0.0f);

    now = 1100;
    ASSERT_TRUE(Move(At(1000001, 264.0f, 250.0f, 0.0f, 1)));
    PlaybackAt(1200);
    EXPECT_EQ(boar.wantedAnimation, 51);
    EXPECT_EQ(services.splashes, 1) << "the splash is heard once";
}

TEST_F(CharacterWorld, ShallowWaterIsWadedOnTheGround)
{
    // Water 0.5 above ground 0: below 0.8 x scale 1.
    SetLevels(240, 240, 270, 260, 0, 5);
    YorvuCreature& c = Spawn(60, 250.0f, 250.0f);
    now = 1000;
    SnapshotFields s = At(60, 252.0f, 250.0f);
    s.y = 0.0f;
    ASSERT_TRUE(Move(s));
    PlaybackAt(1100);
    EXPECT_EQ(c.swimming, 0);
    EXPECT_EQ(c.wading, 1);
    EXPECT_FLOAT_EQ(c.position.y, 0.0f);
    EXPECT_EQ(services.splashes, 0);
}

TEST_F(CharacterWorld, PitchFollowsTheSlopeUnderTheBox)
{
    // Ground rising 0.1 per unit along z: the box from z - 0.5 to z + 0.5
    // sees a rise of 0.1 over 1 unit, facing +z (yaw 0).
    YorvuSector& sector = *world.sectors[4];
    // Levels count tenths of a unit: z = 250 holds level 10, a height of 1.0, and the next point
    // 1.1. The slope reaches well past the z values used below, 250 to 254, with the box around
    // them.
    for (int32_t x = 240; x <= 270; ++x)
        for (int32_t z = 240; z <= 270; ++z)
            sector.groundLevels[static_cast<size_t>(x * 512 + z)] = static_cast<int16_t>(z - 240);
    YorvuCreature& c = Spawn(70, 250.0f, 250.0f);
    EXPECT_NEAR(c.position.pitch, -std::atan(0.1f), 1e-4f) << "the spawn tilts too";
    now = 1000;
    SnapshotFields s = At(70, 250.0f, 252.0f, 3.14159265f);
    ASSERT_TRUE(Move(s));
    PlaybackAt(1100);
    EXPECT_NEAR(c.position.pitch, std::atan(0.1f), 1e-3f) << "facing downhill";
    // 0.25 differs from both slope angles, about 0.0997 either way, so a pitch written by playback
    // would show.
    c.upright = 1;
    c.position.pitch = 0.25f;
    now = 1100;
    ASSERT_TRUE(Move(At(70, 250.0f, 254.0f, 0.0f)));
    PlaybackAt(1200);
    EXPECT_FLOAT_EQ(c.position.pitch, 0.25f) << "an upright model keeps its pitch";
}

// Snapshot playback of many characters per frame.
TEST_F(CharacterWorld, PlaybackBenchmark)
{
    for (int32_t count : BenchSize(std::vector<int32_t>{50}, std::vector<int32_t>{50, 200, 500})) {
        // Clears the ids of the largest run, whatever the previous count was; for ids not in the
        // list the call only returns false.
        for (int32_t i = 0; i < 500; ++i)
            world.RemoveCharacter(static_cast<uint32_t>(100 + i));
        for (int32_t i = 0; i < count; ++i)
            Spawn(static_cast<uint32_t>(100 + i), 200.0f + static_cast<float>(i % 25) * 4.0f,
                  200.0f + static_cast<float>(i / 25) * 4.0f);
        const int32_t Frames = BenchSize(5, 200);
        const auto start = std::chrono::steady_clock::now();
        for (int32_t frame = 0; frame < Frames; ++frame) {
            // Five frames of 20 ms fill the 100 ms a snapshot takes to play, so a new one comes as
            // the last is reached. After the first, x stays the same and only the heading changes.
            if (frame % 5 == 0) {
                for (int32_t i = 0; i < count; ++i)
                    Move(At(static_cast<uint32_t>(100 + i), 200.0f + static_cast<float>(i % 25) * 4.0f + 0.5f,
                            200.0f + static_cast<float>(i / 25) * 4.0f, 0.1f * static_cast<float>(frame), 11));
            }
            PlaybackAt(now + 20);
        }
        // The figure includes handing over the snapshots as well as playing them, but not the
        // spawning.
        const double us =
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
        std::printf("snapshot playback, %d characters: %.1f us per frame\n", count, us / Frames);
        BenchFigure("snapshot playback", std::to_string(count) + " characters", us / Frames / 1000.0, "ms a frame");
    }
}
