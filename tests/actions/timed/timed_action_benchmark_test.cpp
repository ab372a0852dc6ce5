// The timed-action update the player's update runs every frame: a running
// countdown advanced until it completes and sends its request.
#include "actions/timed/player_action_record.h"
#include "entities/player.h"
#include "support/bench.h"
#include "support/recorders/recording_socket.h"
#include "world/world.h"

#include <gtest/gtest.h>

namespace {

// One second in 0.016 s frames takes 63 of them: 62 reach 0.992 s and the next passes 1.0.
TEST(TimedActionBenchmark, AdvanceAFrame)
{
    const int32_t actions = BenchSize(10, 20000);
    YorvuWorld world;
    YorvuPlayer player(1);
    RecordingSocket socket;
    world.player = &player;
    world.socket = &socket;
    int64_t frames = 0;
    BenchTimer timer;
    for (int32_t a = 0; a < actions; ++a) {
        player.actionRecord.Begin(PlayerActionRecord::SkillKind, 53, 0, player.position);
        player.actionRecord.StartTimer(1.0f);
        // The loop counts the frames that return false; the completing frame returns true and is
        // added after it.
        while (!world.AdvanceAction(0.016f))
            ++frames;
        ++frames;
        // Completions send requests, so the recorder is emptied now and then to keep it from
        // growing with the run.
        if (socket.sent.size() > 64)
            socket.sent.clear();
    }
    const double ns = timer.Seconds() * 1e9 / static_cast<double>(frames);
    EXPECT_EQ(frames, static_cast<int64_t>(actions) * 63);
    // The player and socket are destroyed before the world, which must not keep pointers to them.
    world.player = nullptr;
    world.socket = nullptr;
    BenchFigure("timed action advance", std::to_string(frames) + " frames", ns, "ns a frame");
}

} // namespace
