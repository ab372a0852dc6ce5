/*
 * Moves rain drops, snow flakes and splashes on the CPU and turns them into vertices, indices and
 * draw sizes for a renderer. Update sets the frame scale that the movement steps multiply by, so
 * it comes first in a frame; BeginRender then settles the kind. For rain, StepRainDirection
 * precedes UpdateRain, which moves the drops along its result. Particles are written into the
 * caller's memory, four vertices for each active one, so that memory must have room for the whole
 * pool.
 */
#include "environment/weather/precipitation_simulation.h"

#include "environment/weather/precipitation_random.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

YVector3 Normalise(YVector3 v)
{
    v.SetLength(1.0f);
    return v;
}

// Neither clamps t nor keeps unit length; callers that need a unit vector normalise the result.
YVector3 Lerp(const YVector3& a, const YVector3& b, float t)
{
    return YVector3(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t);
}

// A uniform value in [-1, 1].
float RandomSigned() { return 2.0f * RandomHalf(); }

// The four corners of a point's quad.
PrecipitationVertex* WriteQuad(PrecipitationVertex* out, const YVector3& p)
{
    static const float corners[4][2] = {{0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}};
    for (const auto& c : corners)
        *out++ = PrecipitationVertex{p.x, p.y, p.z, c[0], c[1]};
    return out;
}

// A cube 0.4 wide around the splash. Culling and placement both test this box, so a splash placed
// this frame passes the same test as those already there.
YBoundingVolume SplashBox(float x, float y, float z)
{
    YBoundingVolume box;
    box.minimum = YVector3(x - 0.2f, y - 0.2f, z - 0.2f);
    box.maximum = YVector3(x + 0.2f, y + 0.2f, z + 0.2f);
    return box;
}

} // namespace

// Writes 900 vertices (50 splashes x 3 quads x 6), so out must have room for them all. The upright
// quads take v from 0 to 0.5 of the texture and the flat one v from 0.5 to 1.
void BuildSplashGeometry(SplashVertex* out)
{
    struct Corner {
        float x, y, z, u, v;
    };
    struct Quad {
        float nx, ny, nz;
        Corner a, b, c, d;
    };
    static const Quad quads[3] = {
        {0, 0, 1, {-0.5f, 0, 0, 0, 0.5f}, {0.5f, 0, 0, 1, 0.5f}, {-0.5f, 1, 0, 0, 0}, {0.5f, 1, 0, 1, 0}},
        {1, 0, 0, {0, 0, -0.5f, 0, 0.5f}, {0, 0, 0.5f, 1, 0.5f}, {0, 1, -0.5f, 0, 0}, {0, 1, 0.5f, 1, 0}},
        {0, 1, 0, {-0.5f, 0, -0.5f, 0, 0.5f}, {0.5f, 0, -0.5f, 1, 0.5f}, {-0.5f, 0, 0.5f, 0, 1}, {0.5f, 0, 0.5f, 1, 1}},
    };
    for (uint32_t s = 0; s < SplashCount; ++s) {
        for (const Quad& q : quads) {
            const Corner* order[6] = {&q.a, &q.b, &q.c, &q.c, &q.b, &q.d};
            for (const Corner* c : order)
                *out++ = SplashVertex{c->x, c->y, c->z, q.nx, q.ny, q.nz, c->u, c->v, static_cast<float>(s)};
        }
    }
}

// For example 25 active splashes give one draw of 150 triangles, and 120 would give 300, 300 and
// 120. Zero gives an empty list, so no draw of zero triangles results.
std::vector<uint32_t> SplashDrawBatches(uint32_t activeCount)
{
    std::vector<uint32_t> triangles(activeCount / SplashBatch, SplashBatch * 6);
    if (activeCount % SplashBatch != 0)
        triangles.push_back(activeCount % SplashBatch * 6);
    return triangles;
}

// The two triangles of a quad wind in opposite directions with the corner order of WriteQuad, so
// the quads must be drawn without culling. Six indices are written per quad.
void BuildQuadIndices(uint32_t* out, uint32_t quadCount)
{
    for (uint32_t q = 0; q < quadCount; ++q) {
        const uint32_t b = 4 * q;
        const uint32_t tri[6] = {b, b + 1, b + 2, b + 1, b + 2, b + 3};
        for (uint32_t i : tri)
            *out++ = i;
    }
}

// The FLT_MAX centre lies far from any real player position, so the first distance test in
// NeedsWeatherMap asks for a map.
PrecipitationSimulation::PrecipitationSimulation()
    : lastMapCentre(FLT_MAX, FLT_MAX, FLT_MAX), drops(RainDropCount), flakes(SnowFlakeCount)
{
    wind.Start();
}

void PrecipitationSimulation::SetWeather(int32_t weather)
{
    switch (weather) {
    case 0: kind = PrecipitationNone; break;
    case 1: kind = PrecipitationRain; break;
    case 2: kind = PrecipitationSnow; break;
    default: break;
    }
}

// A full blend makes the first UpdateSnow pick a new heading for each flake. The flakes start
// inactive and join a few at a time, so the snow builds up gradually.
void PrecipitationSimulation::PlaceFlakesAround(const YVector3& t)
{
    for (SnowFlake& f : flakes) {
        f.active = 0;
        f.position.x = t.x + 20.0f * RandomUnit() - 10.0f;
        f.position.y = t.y + 10.0f * RandomUnit() - 5.0f;
        f.position.z = t.z + 20.0f * RandomUnit() - 10.0f;
        const float a = RandomSigned();
        const float b = RandomSigned();
        f.direction = Normalise(YVector3(a, -1.0f, b));
        f.previous = f.direction;
        f.next = f.direction;
        f.speed = 0.04f;
        f.blend = 1.0f;
    }
}

void PrecipitationSimulation::PlaceParticles()
{
    for (RainDrop& d : drops) {
        d.active = 0;
        d.position.x = 20.0f * RandomUnit() - 10.0f;
        d.position.y = 20.0f * RandomUnit() - 10.0f;
        d.position.z = 20.0f * RandomUnit() - 10.0f;
    }
    PlaceFlakesAround(YVector3(0.0f, 0.0f, 0.0f));
    rainDirection = rainPrevious = rainNext = YVector3(0.0f, -1.0f, 0.0f);
    rainBlend = 1.0f;
    for (RainSplash& s : splashes)
        s.active = 0;
}

void PrecipitationSimulation::Update(float dt, const YVector3& player)
{
    // A scale of 1 is a 30 Hz frame: dt 1/60 gives 0.5. The cap is reached at dt 1/6, so a long
    // stall can't throw particles far in one step.
    frameScale = std::min(dt * 30.0f, 5.0f);
    wind.Update(dt);
    rainStrength = 0.065f;
    density = 0.5f;
    playerPosition = player;
    for (RainSplash& s : splashes) {
        if (s.active == 0)
            continue;
        // Ages by real seconds, not the capped scale. A splash starting at age 0 lasts about 0.48
        // s (1 / 2.1).
        s.age += dt * 2.1f;
        if (s.age > 1.0f)
            s.active = 0;
    }
}

bool PrecipitationSimulation::NeedsWeatherMap()
{
    if (kind != PrecipitationRain && kind != PrecipitationSnow)
        return false;
    // Tested after the kind, so a mark set in dry weather is kept until rain or snow needs the
    // map.
    if (weatherMapStale) {
        weatherMapStale = false;
        return true;
    }
    // Doubles keep the squares finite: the initial FLT_MAX centre would overflow to infinity in
    // float.
    const double dx = static_cast<double>(playerPosition.x) - lastMapCentre.x;
    const double dy = static_cast<double>(playerPosition.y) - lastMapCentre.y;
    const double dz = static_cast<double>(playerPosition.z) - lastMapCentre.z;
    const double reach = halfExtent;
    if (dx * dx + dy * dy + dz * dz > reach * reach) {
        lastMapCentre = playerPosition;
        return true;
    }
    return false;
}

bool PrecipitationSimulation::BeginRender()
{
    if (kind != previousKind) {
        previousKind = kind;
        if (kind == PrecipitationSnow)
            PlaceFlakesAround(YVector3(0.0f, 0.0f, 0.0f));
    }
    return kind == PrecipitationRain || kind == PrecipitationSnow;
}

void PrecipitationSimulation::StepRainDirection()
{
    // At scale 1 a change of direction takes 200 frames (1 / 0.005). Once complete, each call has
    // a 1 in 100 chance of starting another.
    rainBlend = std::min(1.0f, rainBlend + frameScale * 0.005f);
    rainDirection = Normalise(Lerp(rainPrevious, rainNext, rainBlend));
    if (rainBlend >= 1.0f && RandomUnit() < 0.01f) {
        // Starting from the current direction avoids a visible jump. The new one leans at most
        // 0.25 sideways on x and z before normalising.
        rainPrevious = rainDirection;
        const float a = RandomHalf();
        const float b = RandomHalf();
        rainNext = Normalise(YVector3(a * 0.5f, -1.0f, b * 0.5f));
        rainBlend = 0.0f;
    }
}

// Inactive drops move as well, so a drop is already spread through the volume when it becomes
// active. At most 10000 quads are written.
uint32_t PrecipitationSimulation::UpdateRain(PrecipitationVertex* out)
{
    uint32_t live = 0;
    for (RainDrop& d : drops) {
        const float s = 1.5f + 0.5f * RandomUnit();
        d.position.x += rainDirection.x * s * frameScale;
        d.position.y += rainDirection.y * s * frameScale;
        d.position.z += rainDirection.z * s * frameScale;
        // Respawn covers [-20, 20] on x and z, wider than the first placement, and the random
        // height from 10 to 12 keeps drops from returning in one sheet.
        if (d.position.y < -10.0f) {
            d.position.x = 40.0f * RandomUnit() - 20.0f;
            d.position.z = 40.0f * RandomUnit() - 20.0f;
            d.position.y = 10.0f + 2.0f * RandomUnit();
        }
        // An active drop stays active until PlaceParticles, so the rain thickens over time, by
        // roughly 10 drops on the first call.
        if (d.active == 0 && RandomUnit() < 0.001f)
            d.active = 1;
        if (d.active != 0) {
            out = WriteQuad(out, d.position);
            ++live;
        }
    }
    rainLive = live;
    return live;
}

uint32_t PrecipitationSimulation::UpdateSnow(const YVector3& t, PrecipitationVertex* out)
{
    // With no flake drawn last time, the whole field can move to the target without a visible
    // jump.
    if (snowLive == 0 && kind == PrecipitationSnow)
        PlaceFlakesAround(t);
    uint32_t live = 0;
    for (SnowFlake& f : flakes) {
        f.direction = Lerp(f.previous, f.next, f.blend);
        // At scale 1 a heading lasts 14 steps (14 x 0.075 = 1.05). The old goal becomes the new
        // start, so the path bends without a break.
        f.blend += frameScale * 0.075f;
        if (f.blend > 1.0f) {
            f.previous = f.next;
            f.blend = 0.0f;
            const float a = RandomSigned();
            const float b = RandomSigned();
            f.next = YVector3(a, -1.0f, b);
        }
        const YVector3 toTarget(t.x - f.position.x, t.y - f.position.y, t.z - f.position.z);
        // Wind weakens with distance from the target: full at 0, half at 10 units, none from 20
        // on.
        const float d = std::min(1.0f, toTarget.Length() / 20.0f);
        const float step = f.speed * frameScale;
        const float push = frameScale * 0.005f * (1.0f - d);
        f.position.x += f.direction.x * step + wind.wind.x * push;
        f.position.y += f.direction.y * step + wind.wind.y * push;
        f.position.z += f.direction.z * step + wind.wind.z * push;

        // Wrapping by the box width of 20 keeps the flakes around a moving target: a flake at
        // -10.5 reappears at 9.5. Only one width is corrected per call.
        const float rx = f.position.x - t.x;
        if (rx < -10.0f)
            f.position.x += 20.0f;
        else if (rx > 10.0f)
            f.position.x -= 20.0f;
        const float rz = f.position.z - t.z;
        if (rz < -10.0f)
            f.position.z += 20.0f;
        else if (rz > 10.0f)
            f.position.z -= 20.0f;
        const float ry = f.position.y - t.y;
        // A flake leaving at the bottom returns in the top half unit at a random x and z, so the
        // same columns don't repeat.
        if (ry < -5.0f) {
            f.position.x = t.x + 20.0f * RandomUnit() - 10.0f;
            f.position.z = t.z + 20.0f * RandomUnit() - 10.0f;
            f.position.y = t.y + 5.0f - 0.5f * RandomUnit();
            const float a = RandomSigned();
            const float b = RandomSigned();
            f.direction = Normalise(YVector3(a, -1.0f, b));
        } else if (ry > 5.0f) {
            f.position.y = t.y - 5.0f;
        }
        if (f.active == 0 && RandomUnit() < 0.01f)
            f.active = 1;
        if (f.active != 0) {
            out = WriteQuad(out, f.position);
            ++live;
        }
    }
    snowLive = live;
    return live;
}

// Culls first, so slots freed here can be refilled in the same call. Without callbacks no surface
// can be found, and only the culling is done.
uint32_t PrecipitationSimulation::UpdateSplashes(const YFrustum& frustum, const YVector3& camera,
                                                 PrecipitationCallbacks* callbacks)
{
    uint32_t active = 0;
    for (RainSplash& s : splashes) {
        if (s.active == 0)
            continue;
        if (!frustum.IntersectsBox(SplashBox(s.x, s.y, s.z)))
            s.active = 0;
        else
            ++active;
    }
    if (callbacks == nullptr)
        return active;
    // At density 0.5 this is 25. Each free slot gets one try per call; a failed surface or frustum
    // test leaves it free for the next frame.
    const uint32_t target = static_cast<uint32_t>(std::lround(density * static_cast<float>(SplashCount)));
    for (RainSplash& s : splashes) {
        if (active >= target)
            break;
        if (s.active != 0)
            continue;
        const float dx = 50.0f * RandomUnit() - 25.0f;
        const float dz = 50.0f * RandomUnit() - 25.0f;
        // Objects are tested only within 10 units of the camera, while splashes may land up to 25
        // away on each axis.
        const bool nearby = dx * dx + dz * dz <= 100.0f;
        float height = camera.y;
        if (!callbacks->GetSurfaceHeight(camera.x + dx, camera.z + dz, height, nearby))
            continue;
        const float x = camera.x + dx, y = height + 0.05f, z = camera.z + dz;
        if (!frustum.IntersectsBox(SplashBox(x, y, z)))
            continue;
        s.x = x;
        s.y = y;
        s.z = z;
        // Random starting ages keep splashes placed together from playing in step.
        s.age = RandomUnit();
        s.active = 1;
        ++active;
    }
    return active;
}

// Yields four floats per splash, so the renderer can read the result as an array of 4-vectors.
std::vector<float> PrecipitationSimulation::ActiveSplashPositions() const
{
    std::vector<float> out;
    for (const RainSplash& s : splashes) {
        if (s.active == 0)
            continue;
        out.insert(out.end(), {s.x, s.y, s.z, s.age});
    }
    return out;
}
