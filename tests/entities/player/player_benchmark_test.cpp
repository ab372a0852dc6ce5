// The per-frame player update with its probes in a populated 3x3 world:
// prints the mean time of one update, which scripts/bench judges.
#include "player_world_fixture.h"
#include "support/bench.h"

#include <gtest/gtest.h>

#include <cstdio>

TEST(PlayerBenchmark, UpdateWithProbesInAPopulatedWorld)
{
    PlayerWorld w;
    w.Flat(10.0f);
    w.Water(9.0f);
    w.player.position.y = 10.0f;
    // 200 boxes in each of the nine sectors, a third with collision meshes.
    uint32_t id = 1;
    for (int32_t slot = 0; slot < GridSlotCount; ++slot) {
        for (int32_t i = 0; i < 200; ++i, ++id) {
            const float x = 20.0f + static_cast<float>((i * 37) % 470);
            const float z = 20.0f + static_cast<float>((i * 91) % 470);
            w.AddBox(slot, id, YVector3(x, 10.0f, z), YVector3(-1, 0, -1), YVector3(1, 2, 1), i % 3 == 0);
        }
    }
    w.player.position.yaw = 0.3f;
    const int32_t frames = BenchSize(200, 2000);
    BenchTimer timer;
    for (int32_t i = 0; i < frames; ++i) {
        w.player.requests.forward = 1;
        if (i % 200 == 100)
            w.player.position.yaw += 1.7f;
        w.Frame(0.01f);
    }
    const double us = timer.Seconds() / frames * 1e6;
    std::printf("player update with probes, 1800 objects: %.1f us per frame\n", us);
    BenchFigure("player update with probes", "1800 objects", us, "us a frame", "<= 10000");
    EXPECT_GT(w.socket.sent.size(), 0u);
}
