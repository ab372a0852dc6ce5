// The sun's and the moon's positions, brightness and lights from the date
// and time.
#include "environment/sky/celestial_body.h"

#include "core/math/angles.h"
#include "core/time/game_clock.h"
#include "environment/sky/extended_precision.h"
#include "world/position.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double Radians = PiDouble / 180.0;
// The moon is computed in long double from start to finish, so it needs its own constants;
// widening the double ones would keep their rounding error.
constexpr long double PiL = 3.141592653589793238462643383279502884L;
constexpr long double RadiansL = PiL / 180.0L;

// The unit light direction of an elevation and azimuth (radians): pitch a,
// yaw -A.
YVector3 LightDirection(double elevation, double azimuth)
{
    YVector3 d = DirectionFromAngles(YVector3(static_cast<float>(elevation), static_cast<float>(-azimuth), 0.0f));
    d.SetLength(1.0f);
    return d;
}

void Colour(YColorValue& out, float r, float g, float b) { out = YColorValue{r, g, b, 1.0f}; }

void DirectionalLight(YLightRecord& light, const YVector3& direction)
{
    light = YLightRecord{};
    light.Type = 3;
    light.Direction[0] = direction.x;
    light.Direction[1] = direction.y;
    light.Direction[2] = direction.z;
}

// Rounding down rather than towards zero keeps the result from 0 up to 1 for negative input too:
// -0.25 gives 0.75, so dates before the reference day still land inside a cycle.
long double Fraction(long double x) { return x - std::floor(x); }

} // namespace

// Angles go in and come out in degrees. The elevation follows from the spherical triangle of
// latitude, declination and hour angle; the azimuth is 0 when the sun stands due south and
// positive before noon, like the hour angle.
void SkyElevationAzimuth(double hourAngle, double declination, float latitude, float& elevation, float& azimuth)
{
    const double phi = latitude * Radians;
    const double delta = declination * Radians;
    const double hour = hourAngle * Radians;
    const double a = std::asin(std::sin(phi) * std::sin(delta) + std::cos(phi) * std::cos(delta) * std::cos(hour));
    double cosA = (std::sin(a) * std::sin(phi) - std::sin(delta)) / (std::cos(a) * std::cos(phi));
    // Rounding can push the quotient just past 1 or -1, where acos would return NaN.
    cosA = std::min(1.0, std::max(-1.0, cosA));
    double degrees = std::fabs(std::acos(cosA)) / Radians;
    // acos yields only 0 to 180 degrees, so the side of the meridian has to come from the sign of
    // the hour angle.
    if (hourAngle < 0.0)
        degrees = -degrees;
    elevation = static_cast<float>(a / Radians);
    azimuth = static_cast<float>(degrees);
}

SunPosition ComputeSunPosition(double minutes, int32_t dayOfYear, float latitude)
{
    SunPosition out{};
    // A minute is a quarter of a degree, counted from noon: minute 360 gives (720 - 360) * 0.25 =
    // 90, minute 1080 gives -90.
    const double h = (720.0 - minutes) * 0.25;
    // The declination swings between -23.45 and 23.45 degrees over the year; day 172 gives the
    // sine of about 449.4 degrees, so nearly the full 23.45.
    const double declination = 23.45 * std::sin(0.9856 * (284.0 + dayOfYear) * Radians);
    out.declination = static_cast<float>(declination);
    out.hourAngle = static_cast<float>(h);
    SkyElevationAzimuth(h, declination, latitude, out.elevation, out.azimuth);
    return out;
}

// Between -5 and 5 degrees t runs from 0 to 1 and the light reddens. At elevation 0, t is 0.5,
// brightness 0.9 and red 127.5; the sine of 100 degrees then pulls green and blue down to about
// 64.7. Below -5 the colour is black, yet brightness stays at 0.8.
void SunLightOfElevation(float elevation, float& brightness, float colour[3])
{
    float t = 1.0f;
    brightness = 1.0f;
    if (elevation < -5.0f) {
        brightness = 0.8f;
        t = 0.0f;
    } else if (elevation < 5.0f) {
        t = (elevation + 5.0f) / 10.0f;
        brightness = 0.8f + 0.2f * t;
    }
    const float red = 255.0f * t;
    float other = red;
    if (brightness < 1.0f)
        other = red - 0.5f * red * static_cast<float>(std::sin((1.0 - t) * 200.0 * Radians));
    colour[0] = red;
    colour[1] = other;
    colour[2] = other;
}

void YorvuSun::Update(int64_t time)
{
    const YCalendar c = UtcCalendar(time);
    const double minutes = c.hour * 60.0 + c.minute + c.second / 60.0;
    const SunPosition p = ComputeSunPosition(minutes, c.dayOfYear, latitude);
    elevation = p.elevation;
    azimuth = p.azimuth;
    SunLightOfElevation(elevation, brightness, colour);
    // The stored angles are degrees, while LightDirection takes radians.
    direction = LightDirection(elevation * Radians, azimuth * Radians);
}

// Uses what the last Update stored. Only the diffuse part carries the tint; below -5 degrees it is
// black, while the grey ambient still gives 0.4 * 0.8 = 0.32.
bool YorvuSun::GetLight(YLightRecord& light) const
{
    DirectionalLight(light, direction);
    Colour(light.Diffuse, colour[0] / 255.0f, colour[1] / 255.0f, colour[2] / 255.0f);
    const float specular = 0.2f * brightness;
    const float ambient = 0.4f * brightness;
    Colour(light.Specular, specular, specular, specular);
    Colour(light.Ambient, ambient, ambient, ambient);
    return true;
}

MoonPosition ComputeMoonPosition(int64_t year, int32_t month, int32_t day, int32_t hour, int32_t minute,
                                 int32_t second, float latitude, float longitude)
{
    const ExtendedPrecisionScope precision;
    using L = long double;
    int64_t y = year;
    int32_t m = month;
    // January and February count as months 13 and 14 of the year before, which puts the leap day
    // at the end of the counted year, as the month term below requires.
    if (m <= 2) {
        y -= 1;
        m += 12;
    }
    const int64_t a = y / 100;
    const int64_t b = 2 - a + a / 4;
    const L julianDay0 = std::trunc(365.25L * static_cast<L>(y + 4716)) + std::trunc(30.6001L * (m + 1)) + day + b -
                         1524.5L;
    const L hours = hour + minute / 60.0L + second / 3600.0L;
    // Days since noon on 1 January 2000. For that date y is 1999, m is 13 and b is -13, so
    // julianDay0 is 2451544.5 and twelve hours bring d to exactly 0.
    const L d = julianDay0 - 2451545.0L + hours / 24.0L;
    const L t = d / 36525.0L;

    const L turn = 2.0L * PiL;
    // Each of these four counts cycles since its own reference day and keeps the fraction. The
    // first three become radians; rp stays a fraction because lo multiplies it by 360. At d = 0,
    // rp is the fraction of -0.395, about 0.605.
    const L ip = Fraction((d - 5.1L) / 29.530588853L) * turn;
    const L dp = Fraction((d - 17.2L) / 27.55454988L) * turn;
    const L np = Fraction((d - 20.2L) / 27.212220817L) * turn;
    const L rp = Fraction((d - 10.8L) / 27.321582241L);

    const L la = 5.1L * std::sin(np) * RadiansL;
    const L lo = (360.0L * rp + 6.3L * std::sin(dp) + 1.3L * std::sin(2.0L * ip - dp) + 0.7L * std::sin(2.0L * ip)) *
                 RadiansL;

    const L obliquity = 0.40909262775014904L;
    const L delta =
        std::asin(std::sin(obliquity) * std::sin(lo) * std::cos(la) + std::cos(obliquity) * std::sin(la));
    const L alpha = std::atan2(std::cos(lo) * std::cos(la),
                               std::cos(obliquity) * std::sin(lo) * std::cos(la) - std::sin(obliquity) * std::sin(la));

    // The first two terms are already in radians; the two small ones in t are in degrees and are
    // converted here.
    L theta0 = 4.894961212735792877L + 6.300388098984957L * d + 0.000387933L * t * t * RadiansL -
               t * t * t / 38710000.0L * RadiansL;
    // fmod keeps the sign of its first argument, so theta can be negative; only sines and cosines
    // are taken of the angle built from it.
    theta0 = std::fmod(theta0, turn);
    const L theta = std::fmod(theta0 + longitude * RadiansL, turn);

    const L h = theta - alpha;
    const L phi = latitude * RadiansL;
    const L elevation = std::asin(std::sin(delta) * std::sin(phi) + std::cos(delta) * std::cos(phi) * std::cos(h));
    const L azimuth = std::atan2(std::tan(delta) * std::cos(phi) - std::sin(phi) * std::cos(h), -std::sin(h));

    MoonPosition out{};
    out.dayNumber = static_cast<double>(d);
    out.elevation = static_cast<double>(elevation);
    out.azimuth = static_cast<double>(azimuth);
    out.phase = static_cast<double>(Fraction(d / 29.530588853L));
    return out;
}

// Takes the elevation in radians and stays within 0.2 to 0.3. The phase factor peaks at 0.5 and
// the height stops counting at 0.1: phase 0.25 at elevation 0.05 gives 0.2 + 0.5 * 0.05 = 0.225.
float MoonBrightness(double elevation, double phase)
{
    if (elevation < 0.0)
        return 0.2f;
    return static_cast<float>(0.2 + (1.0 - 2.0 * std::fabs(phase - 0.5)) * std::min(elevation, 0.1));
}

void MoonPhaseVector(float phase, float sunBrightness, float out[4])
{
    // Folds the phase into a signed value: it climbs from 0 towards 1, jumps to -1 at phase 0.5
    // and climbs back towards 0.
    out[0] = phase < 0.5f ? 2.0f * phase : 2.0f * phase - 2.0f;
    out[1] = 0.0f;
    out[2] = 1.0f - std::pow(sunBrightness, 0.02f);
    out[3] = 1.0f - 0.5f * std::pow(sunBrightness, 4.0f);
}

void YorvuMoon::Update(int64_t time)
{
    const YCalendar c = UtcCalendar(time);
    const MoonPosition p = ComputeMoonPosition(c.year, c.month, c.day, c.hour, c.minute, c.second, latitude, longitude);
    // Unlike the sun's, these angles are already radians; only the stored elevation is turned into
    // degrees.
    direction = LightDirection(p.elevation, p.azimuth);
    elevation = static_cast<float>(p.elevation / Radians);
    phase = static_cast<float>(p.phase);
    brightness = MoonBrightness(p.elevation, p.phase);
}

bool YorvuMoon::GetLight(YLightRecord& light) const
{
    DirectionalLight(light, direction);
    float c = 0.8f;
    float k = 1.0f;
    if (sunElevation < 0.0f) {
        // Works in degrees of sunElevation, which Update does not set. From -5 down to -10, b goes
        // from 0 to -1: at -7.5 it is -0.5, so c is 0.6 and k is 0.5.
        const float b = std::min(0.0f, std::max(-1.0f, (sunElevation + 5.0f) / 5.0f));
        c = 0.8f + 0.4f * b;
        k = -b;
    }
    const float diffuse = k * brightness;
    const float specular = 0.2f * brightness;
    const float ambient = 0.5f * c;
    Colour(light.Diffuse, diffuse, diffuse, diffuse);
    Colour(light.Specular, specular, specular, specular);
    Colour(light.Ambient, ambient, ambient, ambient);
    return true;
}
