#include "environment/sky/sky_dome.h"

#include "core/byte_writer.h"
#include "core/time/game_clock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

uint32_t Argb(uint32_t r, uint32_t g, uint32_t b) { return 0xFF000000u | (r << 16) | (g << 8) | b; }

} // namespace

TEST(SkyDome, TimeOfDayAndTurnFollowTheSun)
{
    struct Case {
        YVector3 sunDirection;
        float timeOfDay;
    };
    const Case cases[] = {
        {YVector3(0.0f, -1.0f, 0.0f), 0.5f},  // noon: shining straight down
        {YVector3(-1.0f, 0.0f, 0.0f), 0.25f}, // at the horizon, x <= 0
        {YVector3(1.0f, 0.0f, 0.0f), 0.75f},  // at the horizon, x > 0
        {YVector3(0.0f, 1.0f, 0.0f), 0.0f},   // straight up from below
        {YVector3(0.0f, -2.0f, 0.0f), 0.5f},  // normalised first
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(SkyTimeOfDay(c.sunDirection), c.timeOfDay) << c.sunDirection.x << " " << c.sunDirection.y;
    EXPECT_FLOAT_EQ(SkyRotation(YVector3(1.0f, 0.0f, 0.0f)), 0.25f);
    EXPECT_FLOAT_EQ(SkyRotation(YVector3(0.0f, 0.0f, 1.0f)), 0.5f);

    DXSkyDome dome(38.0f, 119.0f);
    EXPECT_EQ(dome.timeOfDay, 0.5f);
    dome.Update(0, YVector3(-1.0f, 0.0f, 0.0f));
    EXPECT_FLOAT_EQ(dome.timeOfDay, 0.25f);
}

TEST(SkyDome, GradientPairsAndHorizonColours)
{
    DXSkyDome dome(38.0f, 119.0f);
    // Eight times of day: gradient k is grey 10 k all round.
    for (uint32_t k = 0; k < 8; ++k)
        dome.horizonRows.push_back(std::vector<uint32_t>(4, Argb(10 * k, 10 * k, 10 * k)));
    struct Case {
        float timeOfDay;
        int32_t first, second;
        float fraction;
        float grey;
    };
    const Case cases[] = {
        {0.6f, 4, 5, 0.8f, 48.0f},
        {0.0f, 0, 1, 0.0f, 0.0f},
        {0.95f, 7, 0, 0.6f, 28.0f}, // the last interval wraps to gradient 0
    };
    for (const Case& c : cases) {
        dome.timeOfDay = c.timeOfDay;
        int32_t first = 0, second = 0;
        float fraction = 0.0f;
        dome.GradientPair(first, second, fraction);
        EXPECT_EQ(first, c.first) << c.timeOfDay;
        EXPECT_EQ(second, c.second) << c.timeOfDay;
        EXPECT_NEAR(fraction, c.fraction, 1e-5f) << c.timeOfDay;
        const YColorValue colour = dome.HorizonColour(YVector3(0.3f, 0.1f, -0.7f));
        EXPECT_NEAR(colour.r, c.grey, 1e-3f) << c.timeOfDay;
        EXPECT_EQ(colour.a, 255.0f);
    }

    DXSkyDome none(38.0f, 119.0f);
    const YColorValue black = none.HorizonColour(YVector3(0.0f, 0.0f, 1.0f));
    EXPECT_EQ(black.r + black.g + black.b, 0.0f) << "no gradients: black";
}

TEST(SkyDome, HorizonRowsAreReadAroundTheTurn)
{
    // One texel: the same colour everywhere.
    EXPECT_EQ(RowColour({Argb(1, 2, 3)}, 0.7f).b, 3.0f);
    // u = 0.5 of three texels is the middle one; a third of the way along
    // blends the first two.
    const std::vector<uint32_t> row = {Argb(0, 0, 0), Argb(90, 0, 0), Argb(30, 0, 0)};
    EXPECT_FLOAT_EQ(RowColour(row, 0.5f).r, 90.0f);
    EXPECT_NEAR(RowColour(row, 0.25f).r, 45.0f, 1e-3f);
    EXPECT_FLOAT_EQ(RowColour(row, 1.0f).r, 30.0f);

    // Looking along +z with no turn samples the row at u = 0.5.
    DXSkyDome dome(38.0f, 119.0f);
    dome.horizonRows.push_back(row);
    dome.timeOfDay = 0.0f;
    dome.rotation = 0.0f;
    EXPECT_FLOAT_EQ(dome.HorizonColour(YVector3(0.0f, 0.0f, 5.0f)).r, 90.0f);
    // Half a turn moves the sample to the row's end.
    dome.rotation = 0.5f;
    EXPECT_FLOAT_EQ(dome.HorizonColour(YVector3(0.0f, 0.0f, 5.0f)).r, 30.0f);
}

TEST(SkyDome, StarsTurnOncePerDayAroundThePole)
{
    // At midnight and noon the pole stands at the latitude's elevation, due
    // north; the matrices of two times a day apart are the same.
    const int64_t day = 86400;
    const YMatrix4 a = StarMatrix(10 * day + 3600, 38.0f);
    const YMatrix4 b = StarMatrix(11 * day + 3600, 38.0f);
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(a.m[i], b.m[i], 1e-5f) << i;
    const YMatrix4 later = StarMatrix(10 * day + 7 * 3600, 38.0f);
    bool moved = false;
    for (int i = 0; i < 16; ++i)
        moved = moved || std::fabs(a.m[i] - later.m[i]) > 1e-3f;
    EXPECT_TRUE(moved);
    // A pure rotation.
    YVector3 x;
    a.TransformPoint(x, YVector3(1.0f, 0.0f, 0.0f));
    EXPECT_NEAR(x.Length(), 1.0f, 1e-5f);
    EXPECT_EQ(a.m[12], 0.0f);
}

TEST(SkyDome, CubeVertices)
{
    const std::vector<SkyDomeVertex> v = SkyDomeVertices(500.0f);
    ASSERT_EQ(v.size() * sizeof(SkyDomeVertex), 1440u);
    // Rows of the table: the top's first, the x = -R face's third, the
    // bottom's second and last.
    const SkyDomeVertex expected[] = {
        {500, 500, 500, 0, 1, 0, 0, 0, 0, 0},
        {-500, -500, -500, 0, 1, 0, 0, 1, 0, 1},
        {500, -500, -500, 0, 1, 0, 0, 1, 0, 1},
        {-500, -500, 500, 0, 1, 0, 1, 0, 1, 0},
    };
    const size_t rows[] = {0, 8, 31, 35};
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(std::memcmp(&v[rows[i]], &expected[i], sizeof(SkyDomeVertex)), 0) << rows[i];
    for (const SkyDomeVertex& vertex : v) {
        EXPECT_EQ(std::fabs(vertex.x), 500.0f);
        EXPECT_EQ(vertex.u1, vertex.u2);
    }
}

TEST(SkyDome, StarFile)
{
    // Two stars of 16 bytes {x, y, z, s} and two stray bytes.
    const uint8_t bytes[] = {
        0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x00, 0x40, 0x00, 0x00, 0x40, 0x40, 0x00, 0x00, 0x00, 0x3F, // 1 2 3 .5
        0x00, 0x00, 0x80, 0xBF, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80, 0x40, 0x00, 0x00, 0x20, 0x41, // -1 0 4 10
        0x12, 0x34,
    };
    const std::vector<StarVertex> stars = ReadStarFile(bytes, sizeof(bytes));
    ASSERT_EQ(stars.size(), 2u);
    EXPECT_EQ(stars[0].x, 1.0f);
    EXPECT_EQ(stars[0].z, 3.0f);
    EXPECT_EQ(stars[0].s, 0.5f);
    EXPECT_EQ(stars[1].x, -1.0f);
    EXPECT_EQ(stars[1].s, 10.0f);
    EXPECT_TRUE(ReadStarFile(bytes, 15).empty());
}
