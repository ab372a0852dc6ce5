/*
 * Holds the sky's calculations that need no device. Update turns the sun's light direction into a
 * time of day and a turn, and the game time into the stars' matrix. GradientPair then picks two
 * neighbouring gradients by that time of day, and HorizonColour blends their stored bottom rows,
 * so both answer for the last Update. The cube's vertices and the star reader supply the data for
 * the vertex buffers.
 */
#include "environment/sky/sky_dome.h"

#include "core/byte_reader.h"
#include "core/math/angles.h"
#include "core/time/game_clock.h"
#include "environment/sky/celestial_body.h"
#include "render/effects/effect_registry.h"

#include <cmath>

namespace {

// Per face: six corners as signs of R and their (u, v).
struct Corner {
    int8_t x, y, z;
    uint8_t u, v;
};

// The bottom face has to stay last: the draw leaves it out by asking for 10 triangles instead of
// 12.
const Corner kCube[36] = {
    // top, y = R
    {1, 1, 1, 0, 0}, {-1, 1, 1, 1, 0}, {1, 1, -1, 0, 1}, {1, 1, -1, 0, 1}, {-1, 1, 1, 1, 0}, {-1, 1, -1, 1, 1},
    // x = -R
    {-1, 1, -1, 0, 0}, {-1, 1, 1, 1, 0}, {-1, -1, -1, 0, 1}, {-1, -1, -1, 0, 1}, {-1, 1, 1, 1, 0}, {-1, -1, 1, 1, 1},
    // x = R
    {1, 1, 1, 0, 0}, {1, 1, -1, 1, 0}, {1, -1, 1, 0, 1}, {1, -1, 1, 0, 1}, {1, 1, -1, 1, 0}, {1, -1, -1, 1, 1},
    // z = R
    {-1, 1, 1, 0, 0}, {1, 1, 1, 1, 0}, {-1, -1, 1, 0, 1}, {-1, -1, 1, 0, 1}, {1, 1, 1, 1, 0}, {1, -1, 1, 1, 1},
    // z = -R
    {1, 1, -1, 0, 0}, {-1, 1, -1, 1, 0}, {1, -1, -1, 0, 1}, {1, -1, -1, 0, 1}, {-1, 1, -1, 1, 0}, {-1, -1, -1, 1, 1},
    // bottom, y = -R
    {1, -1, 1, 0, 0}, {1, -1, -1, 0, 1}, {-1, -1, 1, 1, 0}, {1, -1, -1, 0, 1}, {-1, -1, -1, 1, 1}, {-1, -1, 1, 1, 0},
};

float Channel(uint32_t texel, int shift) { return static_cast<float>((texel >> shift) & 0xFFu); }

} // namespace

std::vector<SkyDomeVertex> SkyDomeVertices(float radius)
{
    std::vector<SkyDomeVertex> vertices;
    for (const Corner& c : kCube) {
        const float u = c.u, v = c.v;
        vertices.push_back(SkyDomeVertex{c.x * radius, c.y * radius, c.z * radius, 0.0f, 1.0f, 0.0f, u, v, u, v});
    }
    return vertices;
}

std::vector<StarVertex> ReadStarFile(const uint8_t* data, size_t size)
{
    std::vector<StarVertex> stars;
    ByteReader reader(data, size);
    const size_t count = size / sizeof(StarVertex);
    stars.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        StarVertex star;
        star.x = reader.F32();
        star.y = reader.F32();
        star.z = reader.F32();
        star.s = reader.F32();
        if (!reader.Ok())
            break;
        stars.push_back(star);
    }
    return stars;
}

float SkyTimeOfDay(const YVector3& sunDirection)
{
    YVector3 d = sunDirection;
    d.SetLength(1.0f);
    // Light falling straight down has d.y = -1 and gives 2 / 4 = 0.5; a level direction gives
    // 0.25, or 0.75 while x > 0.
    float t = (1.0f - d.y) / 4.0f;
    if (sunDirection.x > 0.0f)
        t = 1.0f - t;
    // With x > 0 and d.y rounded to 1, t becomes exactly 1 and wraps to 0, which keeps the result
    // below 1.
    while (t >= 1.0f)
        t -= 1.0f;
    return t;
}

float SkyRotation(const YVector3& sunDirection)
{
    YVector3 d = sunDirection;
    d.SetLength(1.0f);
    // atan2 over a full turn lies in -0.5 to 0.5, so the result is -0.25 to 0.75 and callers wrap
    // it where needed. A direction along +x gives 0.25, along +z 0.5.
    return std::atan2(d.z, d.x) / TwoPi + 0.25f;
}

YMatrix4 StarMatrix(int64_t time, float latitude)
{
    const YCalendar c = UtcCalendar(time);
    const double minutes = c.hour * 60.0 + c.minute + c.second / 60.0;
    // The celestial pole: the sun's formulas at a declination of 90 degrees.
    float elevation = 0.0f, azimuth = 0.0f;
    // A degree takes 4 minutes: 06:00 is minute 360, so the angle is (720 - 360) * 0.25 = 90, and
    // noon gives 0.
    SkyElevationAzimuth((720.0 - minutes) * 0.25, 90.0, latitude, elevation, azimuth);
    YMatrix4 rx, rz, ry, xz, out;
    rx.SetRotationX(-elevation * static_cast<float>(PiDouble / 180.0));
    Matrix4x4SetRotationZ(rz.m, azimuth * static_cast<float>(PiDouble / 180.0) + static_cast<float>(PiDouble));
    ry.SetRotationY(-static_cast<float>(2.0 * PiDouble * minutes / 1440.0));
    // Multiply writes into its first argument. Rotations do not commute, so the order of the two
    // products matters.
    rz.Multiply(xz, rx);
    ry.Multiply(out, xz);
    return out;
}

YColorValue RowColour(const std::vector<uint32_t>& row, float u)
{
    YColorValue out{0.0f, 0.0f, 0.0f, 255.0f};
    const size_t m = row.size();
    if (m == 0)
        return out;
    // With 5 texels and u = 0.6, p is 2.4: texel 2 blended 0.4 of the way to texel 3. At u = 1 the
    // neighbour wraps to texel 0 but has weight 0. A negative u must not get here.
    const float p = u * static_cast<float>(m - 1);
    const float whole = std::trunc(p);
    const size_t i = static_cast<size_t>(whole) % m;
    const size_t j = (i + 1) % m;
    const float g = p - whole;
    const int shifts[3] = {16, 8, 0};
    float* channels[3] = {&out.r, &out.g, &out.b};
    for (int k = 0; k < 3; ++k) {
        const float a = Channel(row[i], shifts[k]);
        *channels[k] = a + (Channel(row[j], shifts[k]) - a) * g;
    }
    return out;
}

DXSkyDome::DXSkyDome(float latitude_, float longitude_) : latitude(latitude_), longitude(longitude_) {}

DXSkyDome::~DXSkyDome()
{
    // Release leaves the horizon rows and the effect alone, so both are dealt with here.
    Release();
    horizonRows.clear();
    if (effect != nullptr)
        ReleaseEffectRef(effect);
}

void DXSkyDome::Update(int64_t time, const YVector3& sunDirection)
{
    timeOfDay = SkyTimeOfDay(sunDirection);
    rotation = SkyRotation(sunDirection);
    starMatrix = StarMatrix(time, latitude);
}

void DXSkyDome::GradientPair(int32_t& first, int32_t& second, float& fraction) const
{
    const int32_t n = static_cast<int32_t>(horizonRows.size());
    first = second = 0;
    fraction = 0.0f;
    if (n == 0)
        return;
    // With 4 rows and a time of 0.9, a is 3.6: first is 3, the fraction 0.6 and second wraps to 0,
    // so the day's end blends into its start.
    const float a = static_cast<float>(n) * timeOfDay;
    first = static_cast<int32_t>(a);
    fraction = a - static_cast<float>(first);
    // Catches a time of day outside 0 to 1, including exactly 1, which would index past the rows.
    if (first < 0 || first >= n)
        first = 0;
    second = (first + 1) % n;
}

YColorValue DXSkyDome::HorizonColour(const YVector3& viewDirection) const
{
    if (horizonRows.empty())
        return YColorValue{0.0f, 0.0f, 0.0f, 255.0f};
    int32_t first = 0, second = 0;
    float f = 0.0f;
    GradientPair(first, second, f);
    YVector3 v = viewDirection;
    v.SetLength(1.0f);
    float u = std::atan2(v.x, v.z) / TwoPi + rotation + 0.5f;
    // The angle plus rotation can leave 0 to 1 on either side; RowColour needs it inside.
    while (u < 0.0f)
        u += 1.0f;
    while (u > 1.0f)
        u -= 1.0f;
    const YColorValue c0 = RowColour(horizonRows[static_cast<size_t>(first)], u);
    const YColorValue c1 = RowColour(horizonRows[static_cast<size_t>(second)], u);
    return YColorValue{c0.r + (c1.r - c0.r) * f, c0.g + (c1.g - c0.g) * f, c0.b + (c1.b - c0.b) * f, 255.0f};
}
