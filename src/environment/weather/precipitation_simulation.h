// Rain and snow around the viewer, simulated on the CPU: the kind the
// server's weather sets, the drops (relative to the camera eye) and flakes
// (world coordinates around the camera target) moved each frame and written
// as one point-quad each, the rain splashes placed on surfaces in view, and
// when the top-down weather map must be drawn again. Uses the C runtime's
// rand. Platform-free: DXPrecipitation draws what it writes. Main thread,
// except the kind, which the owner guards with its lock.
#pragma once

#include "core/math/frustum.h"
#include "core/math/vector3.h"
#include "environment/weather/precipitation_wind.h"

#include <cstdint>
#include <vector>

constexpr int32_t PrecipitationNone = -1;
constexpr int32_t PrecipitationRain = 0;
constexpr int32_t PrecipitationSnow = 1;

constexpr uint32_t RainDropCount = 10000;
constexpr uint32_t SnowFlakeCount = 16200;
constexpr uint32_t PrecipitationQuadCount = 16200;
constexpr uint32_t SplashCount = 50;
constexpr uint32_t SplashBatch = 50;
constexpr uint32_t SplashVerticesEach = 18;

// One corner of a particle quad: the particle's point and the corner's
// (u, v); the vertex shader spreads the corners.
struct PrecipitationVertex {
    float x, y, z, u, v;
};
static_assert(sizeof(PrecipitationVertex) == 20, "XYZ | TEX1");

// A splash mesh vertex: position, normal, (u, v, splash index).
struct SplashVertex {
    float x, y, z;
    float nx, ny, nz;
    float u, v, index;
};
static_assert(sizeof(SplashVertex) == 36, "XYZ | NORMAL | TEX1 (3 components)");

struct RainDrop {
    uint8_t active = 0;
    YVector3 position;
};

struct SnowFlake {
    uint8_t active = 0;
    YVector3 position;
    YVector3 direction;
    float speed = 0.04f;
    YVector3 previous;
    YVector3 next;
    float blend = 1.0f;
};

struct RainSplash {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    float age = 0.0f; // 0..1
    uint8_t active = 0;
};

// Where precipitation lands at a sector-local point: height comes in as the
// camera's y and goes out as the surface's; objects are tested when asked.
class PrecipitationCallbacks {
public:
    virtual ~PrecipitationCallbacks() = default;
    virtual bool GetSurfaceHeight(float x, float z, float& height, bool testObjects) = 0;
};

// The 50 splash meshes: three unit quads each (two upright, one flat), 18
// vertices of a triangle list, the splash's index in the third coordinate.
void BuildSplashGeometry(SplashVertex* out);
// The splash draws of a frame: 300 triangles for each full batch of 50,
// then 6 for each splash left.
std::vector<uint32_t> SplashDrawBatches(uint32_t activeCount);
// Two triangles per quad q: (4q, 4q + 1, 4q + 2), (4q + 1, 4q + 2, 4q + 3).
void BuildQuadIndices(uint32_t* out, uint32_t quadCount);

class PrecipitationSimulation {
public:
    PrecipitationSimulation();

    // The server's weather: 0 none, 1 rain, 2 snow; other values leave the
    // kind.
    void SetWeather(int32_t weather);
    // Drops inactive in [-10, 10]^3; flakes inactive around the origin; the
    // rain falls straight down and the snow's blends are full.
    void PlaceParticles();
    // The frame's scale (dt x 30, at most 5), wind, strength, density and
    // player position; splashes age.
    void Update(float dt, const YVector3& playerPosition);
    // False unless raining or snowing; true after the targets were made
    // again, or once the player is more than 10 units from the last map's
    // centre (which then moves to the player).
    bool NeedsWeatherMap();
    void MarkWeatherMapStale() { weatherMapStale = true; }
    // The start of a render: takes a new kind over, re-placing the flakes
    // when it became snow. True when the kind draws (rain or snow).
    bool BeginRender();

    // The rain's fall direction for this frame (blend and the odd change).
    void StepRainDirection();
    // Moves every drop and writes a quad for each active one; the count.
    uint32_t UpdateRain(PrecipitationVertex* out);
    // Moves every flake around the camera target and writes a quad for each
    // active one; the count.
    uint32_t UpdateSnow(const YVector3& target, PrecipitationVertex* out);

    // Splashes outside the frustum go; up to round(density x 50) new ones
    // are placed on surfaces around the camera. The count active.
    uint32_t UpdateSplashes(const YFrustum& frustum, const YVector3& cameraPosition,
                            PrecipitationCallbacks* callbacks);
    // The active splashes' (x, y, z, age), in slot order.
    std::vector<float> ActiveSplashPositions() const;

    int32_t kind = PrecipitationNone;
    int32_t previousKind = PrecipitationNone;
    float frameScale = 0.0f;
    float rainStrength = 0.065f;
    float density = 0.5f;
    bool weatherMapStale = false;
    float halfExtent = 10.0f;
    float extent = 20.0f;
    PrecipitationWind wind;
    YVector3 rainDirection{0.0f, -1.0f, 0.0f};
    YVector3 rainPrevious{0.0f, -1.0f, 0.0f};
    YVector3 rainNext{0.0f, -1.0f, 0.0f};
    float rainBlend = 1.0f;
    uint32_t rainLive = 0;
    uint32_t snowLive = 0;
    YVector3 lastMapCentre;
    YVector3 playerPosition;
    std::vector<RainDrop> drops;
    std::vector<SnowFlake> flakes;
    RainSplash splashes[SplashCount];

private:
    void PlaceFlakesAround(const YVector3& centre);
};
