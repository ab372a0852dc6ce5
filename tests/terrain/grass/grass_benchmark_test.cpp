// CPU time of the grass: one cell regrown (15,000 attempts) and the
// per-frame update while the player walks 4 units a frame (a new column
// every 32 frames, regrown one cell a frame). On demand:
//   terrain_grass_tests --gtest_also_run_disabled_tests --gtest_filter='GrassBenchmark*'
#include "terrain/grass/grass_world_fixture.h"

#include <chrono>
#include <cstdio>

using GrassBenchmark = GrassWorld;

namespace {

double MicrosecondsSince(std::chrono::steady_clock::time_point start, int32_t count)
{
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() / count;
}

} // namespace

TEST_F(GrassBenchmark, DISABLED_OneCellRegrownAndTheFrameUpdate)
{
    grass.SetViewDistance(100.0f);
    grass.UpdatePlayerSector();
    YorvuArborGrassSector& cell = grass.Cell(1, 1);
    constexpr int32_t Regrowths = 40;
    auto start = std::chrono::steady_clock::now();
    for (int32_t i = 0; i < Regrowths; ++i)
        cell.Regenerate();
    const double regrow = MicrosecondsSince(start, Regrowths);
    ASSERT_GT(cell.bladeCount, 0);

    // From the west edge of the middle sector to the middle of the east
    // one, whose own east neighbour is loaded.
    constexpr int32_t Frames = 192;
    Stand(GrassCentreSector - 1, 256.0f, 200.0f);
    grass.UpdatePlayerSector();
    for (int32_t frame = 0; frame < 9; ++frame)
        grass.UpdatePlayerSector();
    start = std::chrono::steady_clock::now();
    for (int32_t frame = 0; frame < Frames; ++frame) {
        const int32_t x = 256 + 4 * frame;
        Stand(GrassCentreSector - 1 + x / 512, static_cast<float>(x % 512), 200.0f);
        grass.UpdatePlayerSector();
    }
    const double walking = MicrosecondsSince(start, Frames);
    start = std::chrono::steady_clock::now();
    for (int32_t frame = 0; frame < Frames; ++frame)
        grass.UpdatePlayerSector();
    const double standing = MicrosecondsSince(start, Frames);
    std::printf("grass: one cell regrown %.0f us; frame update walking %.1f us, standing %.3f us\n", regrow, walking,
                standing);
}
