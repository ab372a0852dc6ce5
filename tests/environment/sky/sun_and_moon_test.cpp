/*
 * Checks the sun and moon at two levels. The free functions take a time or an angle directly and
 * are compared with worked values, while the sun and moon objects get their state from Update with
 * seconds since 1970, or by setting fields, before their direction or light is read. Utc supplies
 * those seconds from a calendar date. Light directions point away from the body, so the placement
 * test looks for it at the opposite vector. The sun's elevation and the moon object's are in
 * degrees, but ComputeMoonPosition answers in radians.
 */
#include "environment/sky/celestial_body.h"

#include "core/time/game_clock.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Degrees in one radian: dividing by it gives radians for std::sin, multiplying by it turns
// radians into degrees.
constexpr double Degrees = 180.0 / 3.14159265358979323846;

// Seconds since 1970 of a UTC date and time.
int64_t Utc(int64_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second)
{
    // Days from the civil date (proleptic Gregorian).
    const int64_t y = year - (month <= 2 ? 1 : 0);
    // Division truncates toward zero, so a negative year is shifted by 399 first to round down and
    // keep yoe within 0 to 399.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    // Months count from March, so a leap day comes last in the shifted year and needs no special
    // case. 1 March gives 0 and 1 January gives (153 x 10 + 2) / 5 = 306.
    const int64_t doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era is 400 years of 146097 days, and 719468 moves day 0 to 1 January 1970. That date has
    // y = 1969, era 4, yoe 369 and doe 135080, and 584388 + 135080 - 719468 = 0.
    const int64_t days = era * 146097 + doe - 719468;
    // The 64-bit day count keeps the product from overflowing: the 2140 date used below is about
    // 5.4e9 seconds, past 32 bits.
    return days * 86400 + hour * 3600 + minute * 60 + second;
}

} // namespace

TEST(Sun, HourAngleDeclinationAndAzimuth)
{
    // Noon: hour angle 0, azimuth 0; before noon east (positive), after
    // noon west (negative).
    const SunPosition noon = ComputeSunPosition(720.0, 171, 38.0f);
    // The first argument is the minute of the day, so 720 is noon and the angle must be exactly
    // zero. The second counts days from 0 on 1 January, which makes 171 the 21st of June in a
    // common year.
    EXPECT_EQ(noon.hourAngle, 0.0f);
    EXPECT_NEAR(noon.azimuth, 0.0f, 1e-3f);
    EXPECT_GT(ComputeSunPosition(600.0, 171, 38.0f).azimuth, 0.0f);
    EXPECT_LT(ComputeSunPosition(840.0, 171, 38.0f).azimuth, 0.0f);
    // 1 January: 23.45 sin(0.9856 x 284 degrees), about -23.1.
    EXPECT_NEAR(ComputeSunPosition(720.0, 0, 38.0f).declination, -23.0999f, 1e-3f);
    // At noon the elevation is 90 - latitude + declination.
    const SunPosition june = ComputeSunPosition(720.0, 171, 38.0f);
    EXPECT_NEAR(june.elevation, 90.0f - 38.0f + june.declination, 1e-3f);

    // The light direction is the unit vector of pitch a, yaw -A: at noon
    // straight from the -z side, downward.
    DXRegistered<YorvuSun> sun(38.0f, 119.0f);
    sun.Update(Utc(2007, 6, 21, 12, 0, 0));
    EXPECT_NEAR(sun.direction.Length(), 1.0f, 1e-6f);
    // The object was built with longitude 119, yet 12:00 still puts the sun due on the noon line:
    // the hour passed in counts as solar time.
    EXPECT_NEAR(sun.direction.x, 0.0f, 1e-4f);
    EXPECT_NEAR(-sun.direction.y, std::sin(sun.elevation / Degrees), 1e-5f);
    EXPECT_GT(sun.direction.z, 0.0f);
    sun.Update(Utc(2007, 6, 21, 9, 0, 0));
    EXPECT_GT(sun.azimuth, 0.0f);
    EXPECT_LT(sun.direction.x, 0.0f) << "a morning sun shines toward -x (yaw -A)";
}

// Between -5 and 5 degrees t runs from 0 to 1, brightness is 0.8 + 0.2 t and red is 255 t, both
// held at the ends outside that range. At 0 degrees t is 0.5, giving 0.9 and 127.5.
TEST(Sun, BrightnessAndColourRamp)
{
    struct Case {
        float elevation;
        float brightness;
        float red;
        float green;
    };
    // Green and blue = red - 0.5 red sin((1 - t) 200 degrees) below full
    // brightness.
    const Case cases[] = {
        {-10.0f, 0.8f, 0.0f, 0.0f},
        {-5.0f, 0.8f, 0.0f, 0.0f},
        {0.0f, 0.9f, 127.5f, 127.5f - 63.75f * static_cast<float>(std::sin(100.0 / Degrees))},
        {5.0f, 1.0f, 255.0f, 255.0f},
        {10.0f, 1.0f, 255.0f, 255.0f},
    };
    for (const Case& c : cases) {
        float brightness = 0.0f;
        float colour[3] = {};
        SunLightOfElevation(c.elevation, brightness, colour);
        EXPECT_FLOAT_EQ(brightness, c.brightness) << c.elevation;
        EXPECT_FLOAT_EQ(colour[0], c.red) << c.elevation;
        EXPECT_NEAR(colour[1], c.green, 1e-3f) << c.elevation;
        EXPECT_EQ(colour[1], colour[2]);
    }
}

TEST(Moon, PositionsMatchAHighPrecisionComputation)
{
    // Reference values worked out from the same formulas with 40 digits.
    struct Case {
        int64_t year;
        int32_t month, day, hour, minute, second;
        float latitude, longitude;
        // Days are counted from noon on 1 January 2000, so midnight on 22 December 2006 is 2546.5.
        // Elevation and azimuth are in radians.
        double dayNumber, elevation, azimuth, phase;
    };
    const Case cases[] = {
        {2000, 1, 1, 12, 0, 0, 38.0f, 119.0f, 0.0, -1.077898057843181327, 1.8860389087663101094, 0.0},
        {2006, 12, 22, 0, 0, 0, 38.0f, 119.0f, 2546.5, 0.19223796742590382928, -2.3192870746466844812,
         0.23261841056387010611},
        {2140, 6, 15, 18, 30, 15, 38.0f, 119.0f, 51300.271006944444444, 0.75052438587788792959,
         0.0027192339725910051624, 0.19092640893517655736},
        {2241, 2, 28, 3, 7, 59, -33.5f, -70.25f, 88081.630543981481481, -0.6931436282048424544,
         -0.46565209730050248477, 0.7251661808059741057},
    };
    for (const Case& c : cases) {
        const MoonPosition p =
            ComputeMoonPosition(c.year, c.month, c.day, c.hour, c.minute, c.second, c.latitude, c.longitude);
        EXPECT_NEAR(p.dayNumber, c.dayNumber, 1e-9) << c.year;
        EXPECT_NEAR(p.elevation, c.elevation, 1e-9) << c.year;
        EXPECT_NEAR(p.azimuth, c.azimuth, 1e-9) << c.year;
        EXPECT_NEAR(p.phase, c.phase, 1e-9) << c.year;
    }

    DXRegistered<YorvuMoon> moon(38.0f, 119.0f);
    // The same instant as the third case, now passed as seconds, so the conversion back to a
    // calendar date is covered too.
    moon.Update(Utc(2140, 6, 15, 18, 30, 15));
    EXPECT_NEAR(moon.phase, 0.19092640893517655736, 1e-6);
    // The object holds degrees, so the radian reference is converted: 0.7505 becomes about 43.0.
    EXPECT_NEAR(moon.elevation, 0.75052438587788792959 * Degrees, 1e-4);
    EXPECT_NEAR(moon.direction.Length(), 1.0f, 1e-6f);
    EXPECT_NEAR(-moon.direction.y, std::sin(0.75052438587788792959), 1e-5);
}

TEST(Moon, BrightnessAndPhaseParameters)
{
    // Brightness starts at 0.2 and gains up to 0.1 with height and phase. A moon below the horizon
    // or a new moon gains nothing, and a full moon at 0.05 gains half.
    EXPECT_FLOAT_EQ(MoonBrightness(-0.01, 0.5), 0.2f);
    EXPECT_FLOAT_EQ(MoonBrightness(0.5, 0.5), 0.3f) << "full moon high up";
    EXPECT_FLOAT_EQ(MoonBrightness(0.05, 0.5), 0.25f);
    EXPECT_FLOAT_EQ(MoonBrightness(0.5, 0.0), 0.2f) << "new moon";

    struct Case {
        float phase;
        float x;
    };
    // The first component is twice the phase below 0.5 and twice the phase minus 2 from 0.5 on, so
    // it jumps from 0.98 at 0.49 to -1 at 0.5.
    for (const Case& c : {Case{0.5f, -1.0f}, Case{0.49f, 0.98f}, Case{0.0f, 0.0f}, Case{0.75f, -0.5f}}) {
        float v[4];
        MoonPhaseVector(c.phase, 1.0f, v);
        EXPECT_FLOAT_EQ(v[0], c.x) << c.phase;
        EXPECT_EQ(v[1], 0.0f);
        EXPECT_FLOAT_EQ(v[2], 0.0f);
        EXPECT_FLOAT_EQ(v[3], 0.5f);
    }
    // With a second argument of 1 both powers are 1 and hide their exponents; 0.8 tells them
    // apart, giving about 0.0045 and 0.795.
    float night[4];
    MoonPhaseVector(0.3f, 0.8f, night);
    EXPECT_NEAR(night[2], 1.0f - std::pow(0.8f, 0.02f), 1e-6f);
    EXPECT_NEAR(night[3], 1.0f - 0.5f * std::pow(0.8f, 4.0f), 1e-6f);
}

TEST(CelestialBodies, Lights)
{
    DXRegistered<YorvuSun> sun(38.0f, 119.0f);
    sun.colour[0] = 255.0f;
    sun.colour[1] = 127.5f;
    sun.colour[2] = 51.0f;
    sun.brightness = 0.9f;
    sun.direction = YVector3(0.0f, -1.0f, 0.0f);
    YLightRecord light;
    ASSERT_TRUE(sun.GetLight(light));
    EXPECT_EQ(light.Type, 3u);
    // Diffuse is the colour over 255, without the 0.9 brightness: 127.5 gives 0.5.
    EXPECT_FLOAT_EQ(light.Diffuse.g, 0.5f);
    EXPECT_FLOAT_EQ(light.Diffuse.b, 0.2f);
    EXPECT_FLOAT_EQ(light.Specular.r, 0.18f);
    // Ambient is 0.4 x 0.9 and ignores the colour, whose blue is only 0.2.
    EXPECT_FLOAT_EQ(light.Ambient.b, 0.36f);
    EXPECT_EQ(light.Ambient.a, 1.0f);
    EXPECT_EQ(light.Direction[1], -1.0f);

    // The moon's diffuse rises from 0 to its brightness as the sun sinks
    // from -5 to -10 degrees, while its ambient falls from 0.4 to 0.2.
    struct Case {
        float sunElevation;
        float diffuse;
        float ambient;
    };
    // At -7.5, halfway down the fade, diffuse is half of 0.3 and ambient is midway between 0.4 and
    // 0.2.
    const Case cases[] = {{10.0f, 0.3f, 0.4f}, {-2.0f, 0.0f, 0.4f}, {-5.0f, 0.0f, 0.4f},
                          {-7.5f, 0.15f, 0.3f}, {-10.0f, 0.3f, 0.2f}, {-40.0f, 0.3f, 0.2f}};
    DXRegistered<YorvuMoon> moon(38.0f, 119.0f);
    moon.brightness = 0.3f;
    for (const Case& c : cases) {
        moon.sunElevation = c.sunElevation;
        // The record still holds the previous light's values, so these checks also need GetLight
        // to overwrite them.
        ASSERT_TRUE(moon.GetLight(light));
        const float expectedDiffuse = c.sunElevation >= 0.0f ? 0.3f : c.diffuse;
        EXPECT_NEAR(light.Diffuse.r, expectedDiffuse, 1e-6f) << c.sunElevation;
        EXPECT_NEAR(light.Ambient.r, c.ambient, 1e-6f) << c.sunElevation;
        EXPECT_NEAR(light.Specular.r, 0.06f, 1e-6f);
    }
}

TEST(CelestialBodies, ScreenPlacementRoundsAndClamps)
{
    // Identity view; a projection with _22 = 1 (90 degrees) and w = z.
    YMatrix4 view;
    view.m[12] = 50.0f; // the translation is ignored
    YMatrix4 projection;
    projection.m[0] = 1.0f;
    projection.m[5] = 1.0f;
    projection.m[10] = 1.0f;
    // This copies z into w, so dividing by w gives the perspective, while the -0.1 below affects
    // depth alone.
    projection.m[11] = 1.0f;
    projection.m[14] = -0.1f;
    projection.m[15] = 0.0f;
    // Half the vertical field of view. Radii are given as a tenth of it, so the size comes out at
    // 0.2.
    const float quarterPi = std::atan(1.0f);
    struct Case {
        YVector3 direction; // the body is seen at minus it
        float radius;
        bool placed;
        // In the first case the centre is 400 and the half width 0.15 x 400 = 60, so left is 340
        // and right is 461, one past 460. The second is centred on 780, and its right edge stops
        // at 799.
        int32_t left, top, right, bottom;
    };
    const Case cases[] = {
        // Straight ahead: s = 2 r / atan(1) = 0.2, sx = 0.2 x 600 / 800.
        {YVector3(0.0f, 0.0f, -1.0f), 0.1f * quarterPi, true, 340, 240, 461, 361},
        // Ahead and to the right, partly off the right edge: clamped.
        {YVector3(-0.95f, 0.0f, -1.0f), 0.1f * quarterPi, true, 720, 240, 799, 361},
        // Wholly off the right edge.
        {YVector3(-1.5f, 0.0f, -1.0f), 0.1f * quarterPi, false, 799, 240, 799, 361},
        // Behind the camera.
        {YVector3(0.0f, 0.0f, 1.0f), 0.1f * quarterPi, false, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        BodyPlacement p;
        EXPECT_EQ(PlaceBodyOnScreen(c.direction, view, projection, 800.0f, 600.0f, c.radius, p), c.placed)
            << c.direction.x;
        // The rectangle is compared even when nothing is placed: off the right edge, left and
        // right both clamp to 799 and leave no width.
        EXPECT_EQ(p.left, c.left) << c.direction.x;
        EXPECT_EQ(p.top, c.top) << c.direction.x;
        EXPECT_EQ(p.right, c.right) << c.direction.x;
        EXPECT_EQ(p.bottom, c.bottom) << c.direction.x;
    }
    BodyPlacement ahead;
    ASSERT_TRUE(PlaceBodyOnScreen(YVector3(0.0f, 0.0f, -1.0f), view, projection, 800.0f, 600.0f, 0.1f * quarterPi,
                                  ahead));
    const YMatrix4 t = ahead.Transform();
    // Scale relative to half the screen: 0.15 x 400 and 0.2 x 300 are both 60 pixels, so the body
    // stays round.
    EXPECT_FLOAT_EQ(t.m[0], 0.15f);
    EXPECT_FLOAT_EQ(t.m[5], 0.2f);
    EXPECT_EQ(t.m[10], 1.0f);
    EXPECT_EQ(t.m[12], 0.0f);
    EXPECT_EQ(t.m[15], 1.0f);
}
