// CPU time per frame of the precipitation: every rain drop or snow flake
// moved and written as its quad, as the render does once a frame (the
// device draw is not timed). On demand:
//   environment_tests --gtest_also_run_disabled_tests --gtest_filter='PrecipitationBenchmark.*'
#include "environment/weather/precipitation_simulation.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

double MicrosecondsPerFrame(int32_t kind, int32_t frames)
{
    std::srand(1);
    PrecipitationSimulation p;
    p.PlaceParticles();
    p.SetWeather(kind == PrecipitationRain ? 1 : 2);
    p.BeginRender();
    std::vector<PrecipitationVertex> quads(PrecipitationQuadCount * 4);
    YVector3 target(100.0f, 20.0f, 100.0f);
    // Warm up until most particles are live, as after a while of rain.
    for (int32_t i = 0; i < 3000; ++i) {
        p.Update(1.0f / 60.0f, target);
        if (kind == PrecipitationRain)
            p.UpdateRain(quads.data());
        else
            p.UpdateSnow(target, quads.data());
    }
    const auto start = std::chrono::steady_clock::now();
    uint64_t live = 0;
    for (int32_t i = 0; i < frames; ++i) {
        p.Update(1.0f / 60.0f, target);
        target.x += 0.05f;
        if (kind == PrecipitationRain) {
            p.StepRainDirection();
            live += p.UpdateRain(quads.data());
        } else {
            live += p.UpdateSnow(target, quads.data());
        }
    }
    const double us =
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() / frames;
    std::printf("%s: %.1f us a frame, %.0f live particles\n", kind == PrecipitationRain ? "rain" : "snow", us,
                static_cast<double>(live) / frames);
    return us;
}

} // namespace

TEST(PrecipitationBenchmark, DISABLED_RainAndSnowAFrame)
{
    EXPECT_GT(MicrosecondsPerFrame(PrecipitationRain, 500), 0.0);
    EXPECT_GT(MicrosecondsPerFrame(PrecipitationSnow, 500), 0.0);
}
