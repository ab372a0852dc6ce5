// Rain and snow on the CPU: the kind the server's weather sets, the frame
// scale, the drops and flakes moved with a seeded rand, the weather map's
// redraws, and the splashes placed on surfaces in view and drawn in
// batches of 50.
#include "environment/weather/precipitation_simulation.h"

#include "core/math/view_matrices.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

std::vector<PrecipitationVertex> QuadBuffer() { return std::vector<PrecipitationVertex>(PrecipitationQuadCount * 4); }

// A ground at height 2 with an object (a roof at 6) tested only when asked.
struct FlatGround : PrecipitationCallbacks {
    bool GetSurfaceHeight(float x, float z, float& height, bool testObjects) override
    {
        ++calls;
        EXPECT_FLOAT_EQ(height, cameraY) << "the height starts at the camera's";
        const float dx = x - cameraX, dz = z - cameraZ;
        EXPECT_EQ(testObjects, dx * dx + dz * dz <= 100.0f + 1e-3f) << "objects only within 10 units";
        height = testObjects ? 6.0f : 2.0f;
        return true;
    }
    float cameraX = 0.0f, cameraY = 0.0f, cameraZ = 0.0f;
    int calls = 0;
};

// A camera at the origin looking along +z over a wide, deep view.
YFrustum WideView()
{
    YFrustum f;
    const YMatrix4 view = LookAtLH(YVector3(0, 20, -40), YVector3(0, 0, 0), YVector3(0, 1, 0));
    f.Build(MatrixProduct(view, PerspectiveFovLH(2.6f, 1.0f, 0.1f, 500.0f)));
    return f;
}

} // namespace

TEST(Precipitation, WeatherSetsTheKindAndOtherValuesLeaveIt)
{
    const struct {
        int32_t weather;
        int32_t from;
        int32_t kind;
    } cases[] = {
        {0, PrecipitationRain, PrecipitationNone}, {1, PrecipitationNone, PrecipitationRain},
        {2, PrecipitationRain, PrecipitationSnow}, {3, PrecipitationSnow, PrecipitationSnow},
        {-1, PrecipitationRain, PrecipitationRain}, {255, PrecipitationNone, PrecipitationNone},
    };
    for (const auto& c : cases) {
        PrecipitationSimulation p;
        p.kind = c.from;
        p.SetWeather(c.weather);
        EXPECT_EQ(p.kind, c.kind) << "weather " << c.weather;
    }
}

// A long frame moves the particles as a sixth of a second would: the scale
// is capped at 5.
TEST(Precipitation, FrameScaleIsCappedAtFive)
{
    const struct {
        float dt, scale;
    } cases[] = {{1.0f / 60, 0.5f}, {1.0f / 30, 1.0f}, {1.0f / 6, 5.0f}, {0.5f, 5.0f}, {3.0f, 5.0f}};
    for (const auto& c : cases) {
        PrecipitationSimulation p;
        p.Update(c.dt, YVector3());
        EXPECT_NEAR(p.frameScale, c.scale, 1e-5f) << "dt " << c.dt;
    }
    auto rainAfter = [](float dt) {
        std::srand(77);
        PrecipitationSimulation p;
        p.PlaceParticles();
        p.Update(dt, YVector3());
        std::vector<PrecipitationVertex> quads = QuadBuffer();
        p.UpdateRain(quads.data());
        return p.drops;
    };
    const std::vector<RainDrop> sixth = rainAfter(1.0f / 6), long_ = rainAfter(2.0f);
    for (size_t i = 0; i < sixth.size(); ++i)
        ASSERT_FLOAT_EQ(sixth[i].position.y, long_[i].position.y) << "drop " << i;
}

// With the same seed a second run gives the same particles; every live drop
// writes one quad of four corners at its point, a drop once live stays
// live, and a drop that fell below -10 comes back over the top.
TEST(Precipitation, RainFallsRespawnsAndWritesOneQuadPerLiveDrop)
{
    auto run = [](std::vector<PrecipitationVertex>& quads, uint32_t& live) {
        std::srand(12345);
        PrecipitationSimulation p;
        p.PlaceParticles();
        std::vector<uint8_t> wasActive(RainDropCount, 0);
        for (int frame = 0; frame < 400; ++frame) {
            p.Update(1.0f / 30, YVector3());
            p.StepRainDirection();
            const std::vector<RainDrop> before = p.drops;
            live = p.UpdateRain(quads.data());
            for (uint32_t i = 0; i < RainDropCount; ++i) {
                const RainDrop& d = p.drops[i];
                EXPECT_FALSE(wasActive[i] && !d.active) << "drop " << i << " went out";
                wasActive[i] = d.active;
                if (d.position.y > before[i].position.y) {
                    EXPECT_GE(d.position.y, 10.0f);
                    EXPECT_LE(d.position.y, 12.0f);
                    EXPECT_LE(std::fabs(d.position.x), 20.0f);
                    EXPECT_LE(std::fabs(d.position.z), 20.0f);
                }
            }
            uint32_t count = 0;
            for (const RainDrop& d : p.drops)
                count += d.active;
            EXPECT_EQ(live, count);
            if (::testing::Test::HasFailure())
                return p;
        }
        return p;
    };
    std::vector<PrecipitationVertex> first = QuadBuffer(), second = QuadBuffer();
    uint32_t liveFirst = 0, liveSecond = 0;
    const PrecipitationSimulation a = run(first, liveFirst);
    const PrecipitationSimulation b = run(second, liveSecond);
    ASSERT_GT(liveFirst, 0u);
    ASSERT_EQ(liveFirst, liveSecond);
    EXPECT_EQ(0, std::memcmp(first.data(), second.data(), liveFirst * 4 * sizeof(PrecipitationVertex)));
    // The quads are the live drops in order, corners (0,0) (0,1) (1,0) (1,1).
    uint32_t q = 0;
    for (const RainDrop& d : a.drops) {
        if (!d.active)
            continue;
        const float corners[4][2] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
        for (int c = 0; c < 4; ++c) {
            const PrecipitationVertex& v = first[q * 4 + c];
            ASSERT_EQ(v.x, d.position.x);
            ASSERT_EQ(v.y, d.position.y);
            ASSERT_EQ(v.u, corners[c][0]);
            ASSERT_EQ(v.v, corners[c][1]);
        }
        ++q;
    }
}

// Snow lives in a box around the camera target that follows it: 10 each
// way across, 5 up and down; the first snow frame places the flakes around
// the target.
TEST(Precipitation, SnowStaysInTheBoxAroundTheTarget)
{
    auto run = [](uint32_t frames, std::vector<PrecipitationVertex>& quads) {
        std::srand(4242);
        PrecipitationSimulation p;
        p.PlaceParticles();
        p.SetWeather(2);
        EXPECT_TRUE(p.BeginRender());
        YVector3 target(500.0f, 30.0f, -200.0f);
        for (uint32_t frame = 0; frame < frames; ++frame) {
            p.Update(1.0f / 20, target);
            target.x += 0.3f; // walking
            p.UpdateSnow(target, quads.data());
            for (const SnowFlake& f : p.flakes) {
                EXPECT_LE(std::fabs(f.position.x - target.x), 10.0f + 1e-3f);
                EXPECT_LE(std::fabs(f.position.z - target.z), 10.0f + 1e-3f);
                EXPECT_LE(std::fabs(f.position.y - target.y), 5.0f + 1e-3f);
                if (::testing::Test::HasFailure())
                    return p.snowLive;
            }
        }
        return p.snowLive;
    };
    std::vector<PrecipitationVertex> first = QuadBuffer(), second = QuadBuffer();
    const uint32_t live = run(120, first);
    ASSERT_GT(live, SnowFlakeCount / 2) << "1% a frame wake up";
    ASSERT_EQ(run(120, second), live);
    EXPECT_EQ(0, std::memcmp(first.data(), second.data(), live * 4 * sizeof(PrecipitationVertex)));
}

// Turning to snow re-places every flake (inactive, around the origin);
// turning off draws nothing and keeps the particles where they are.
TEST(Precipitation, KindSwitching)
{
    std::srand(9);
    PrecipitationSimulation p;
    p.PlaceParticles();
    std::vector<PrecipitationVertex> quads = QuadBuffer();
    EXPECT_FALSE(p.BeginRender()) << "no precipitation at first";
    p.SetWeather(2);
    ASSERT_TRUE(p.BeginRender());
    for (int i = 0; i < 50; ++i) {
        p.Update(0.05f, YVector3());
        p.UpdateSnow(YVector3(100, 0, 100), quads.data());
    }
    ASSERT_GT(p.snowLive, 0u);
    p.SetWeather(1);
    EXPECT_TRUE(p.BeginRender());
    EXPECT_EQ(p.previousKind, PrecipitationRain);
    const std::vector<SnowFlake> kept = p.flakes;
    p.SetWeather(0);
    EXPECT_FALSE(p.BeginRender());
    EXPECT_FALSE(p.BeginRender());
    p.SetWeather(2);
    ASSERT_TRUE(p.BeginRender());
    for (size_t i = 0; i < p.flakes.size(); ++i) {
        const SnowFlake& f = p.flakes[i];
        ASSERT_EQ(f.active, 0) << "flake " << i;
        ASSERT_LE(std::fabs(f.position.x), 10.0f);
        ASSERT_LE(std::fabs(f.position.y), 5.0f);
        ASSERT_LE(std::fabs(f.position.z), 10.0f);
        ASSERT_NEAR(f.direction.Length(), 1.0f, 1e-4f);
    }
    EXPECT_NE(kept[0].position.x, p.flakes[0].position.x);
    // The same kind again keeps the flakes.
    const std::vector<SnowFlake> again = p.flakes;
    EXPECT_TRUE(p.BeginRender());
    EXPECT_EQ(again[7].position.x, p.flakes[7].position.x);
}

TEST(Precipitation, WeatherMapIsRedrawnWhenStaleOrAfterAMoveOfTen)
{
    PrecipitationSimulation p;
    p.Update(0.03f, YVector3(1, 2, 3));
    EXPECT_FALSE(p.NeedsWeatherMap()) << "no precipitation";
    p.SetWeather(1);
    EXPECT_TRUE(p.NeedsWeatherMap()) << "the first frame";
    EXPECT_FALSE(p.NeedsWeatherMap());
    const struct {
        YVector3 at;
        bool redraw;
    } walk[] = {{{5, 2, 3}, false}, {{1, 2, 12.9f}, false}, {{11.5f, 2, 3}, true}, {{12, 2, 3}, false},
                {{12, 2, 14}, true}};
    for (const auto& w : walk) {
        p.Update(0.03f, w.at);
        EXPECT_EQ(p.NeedsWeatherMap(), w.redraw) << w.at.x << ", " << w.at.z;
    }
    // A device reset: redrawn although the player stands still, once.
    p.MarkWeatherMapStale();
    EXPECT_TRUE(p.NeedsWeatherMap());
    EXPECT_FALSE(p.NeedsWeatherMap());
    p.SetWeather(0);
    p.MarkWeatherMapStale();
    EXPECT_FALSE(p.NeedsWeatherMap()) << "nothing falls";
}

// 25 splashes (density 0.5) land on surfaces in view, on objects only near
// the camera; those that leave the view go; the splashes age out.
TEST(Precipitation, SplashesLandInViewAndAgeOut)
{
    std::srand(3);
    PrecipitationSimulation p;
    p.PlaceParticles();
    FlatGround ground;
    ground.cameraY = 20.0f;
    ground.cameraZ = -40.0f;
    const YVector3 camera(0, 20, -40);
    const YFrustum view = WideView();
    p.Update(0.01f, YVector3());
    EXPECT_EQ(p.UpdateSplashes(view, camera, nullptr), 0u) << "nowhere to land without callbacks";
    uint32_t active = 0;
    for (int frame = 0; frame < 20 && active < 25; ++frame)
        active = p.UpdateSplashes(view, camera, &ground);
    EXPECT_EQ(active, 25u);
    for (const RainSplash& s : p.splashes) {
        if (!s.active)
            continue;
        EXPECT_TRUE(std::fabs(s.y - 2.05f) < 1e-4f || std::fabs(s.y - 6.05f) < 1e-4f) << s.y;
        EXPECT_LE(std::fabs(s.x), 25.0f);
        EXPECT_GE(s.age, 0.0f);
        EXPECT_LE(s.age, 1.0f);
    }
    const int calls = ground.calls;
    EXPECT_EQ(p.UpdateSplashes(view, camera, &ground), 25u);
    EXPECT_EQ(ground.calls, calls) << "none placed while the target is met";
    EXPECT_EQ(p.ActiveSplashPositions().size(), 100u);

    // Looking away: every splash leaves the view.
    YFrustum away;
    away.Build(MatrixProduct(LookAtLH(YVector3(0, 20, -40), YVector3(0, 20, -80), YVector3(0, 1, 0)),
                             PerspectiveFovLH(0.5f, 1.0f, 0.1f, 10.0f)));
    EXPECT_EQ(p.UpdateSplashes(away, YVector3(), nullptr), 0u);

    // Ageing: 2.1 a second, gone past 1.
    p.UpdateSplashes(view, camera, &ground);
    for (int frame = 0; frame < 10; ++frame)
        p.Update(0.05f, YVector3());
    for (const RainSplash& s : p.splashes)
        EXPECT_EQ(s.active, 0);
}

TEST(Precipitation, SplashesDrawInBatchesOfFifty)
{
    const struct {
        uint32_t active;
        std::vector<uint32_t> triangles;
    } cases[] = {{0, {}}, {1, {6}}, {25, {150}}, {49, {294}}, {50, {300}}};
    for (const auto& c : cases)
        EXPECT_EQ(SplashDrawBatches(c.active), c.triangles) << c.active;
}

// Three quads a splash: two upright showing the texture's upper half, one
// flat showing its lower half; the splash's index in the third coordinate.
TEST(Precipitation, SplashMeshesAndQuadIndices)
{
    std::vector<SplashVertex> v(SplashCount * SplashVerticesEach);
    BuildSplashGeometry(v.data());
    EXPECT_EQ(v.size() * sizeof(SplashVertex), 32400u);
    for (uint32_t s = 0; s < SplashCount; ++s) {
        for (uint32_t i = 0; i < SplashVerticesEach; ++i) {
            const SplashVertex& x = v[s * SplashVerticesEach + i];
            ASSERT_EQ(x.index, static_cast<float>(s));
            const bool flat = i >= 12;
            EXPECT_EQ(x.ny, flat ? 1.0f : 0.0f);
            if (flat) {
                EXPECT_EQ(x.y, 0.0f);
                EXPECT_GE(x.v, 0.5f);
            } else {
                EXPECT_LE(x.v, 0.5f);
            }
        }
    }
    // (a, b, c), (c, b, d) of the first quad.
    const float xs[6] = {-0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f}, ys[6] = {0, 0, 1, 1, 0, 1};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(v[i].x, xs[i]);
        EXPECT_EQ(v[i].y, ys[i]);
    }

    std::vector<uint32_t> indices(PrecipitationQuadCount * 6);
    BuildQuadIndices(indices.data(), PrecipitationQuadCount);
    EXPECT_EQ(indices.size() * 4, 388800u);
    const uint32_t last = PrecipitationQuadCount - 1;
    const uint32_t expected[6] = {4 * last, 4 * last + 1, 4 * last + 2, 4 * last + 1, 4 * last + 2, 4 * last + 3};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(indices[last * 6 + i], expected[i]);
    EXPECT_EQ(indices[3], 1u);
}

TEST(Precipitation, WindTurnsSlowlyAndStaysWithinItsStrength)
{
    std::srand(5);
    PrecipitationWind w;
    w.Start();
    EXPECT_LE(w.targetStrength, 2.0f);
    for (int frame = 0; frame < 2000; ++frame) {
        const float before = w.headingAngle;
        w.Update(1.0f / 30);
        EXPECT_NEAR(w.heading.Length(), 1.0f, 1e-4f);
        EXPECT_EQ(w.heading.y, 0.0f);
        EXPECT_LE(w.wind.Length(), 2.0f + 1e-4f);
        EXPECT_LE(std::fabs(w.targetHeading - w.committedHeading), 0.5f + 1e-5f);
        EXPECT_LE(std::fabs(w.headingAngle - before), 0.5f + 1e-5f);
        if (HasFailure())
            return;
    }
    EXPECT_NEAR(w.wind.Length(), w.targetStrength, 1e-4f) << "the strength blend reaches its target";
}
