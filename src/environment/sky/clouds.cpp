/*
 * Keeps the clouds' light, cover and wind and decides when their maps must be redrawn. The setters
 * mark what changed and Scroll adds up movement; TakePasses then turns both into a plan and clears
 * them. The free functions work out the numbers for the light ray, its sample offsets, the shading
 * and the cloud sheet's mesh.
 */
#include "environment/sky/clouds.h"

#include "render/effects/effect_registry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Whole texels of a map of the given side a scroll component has moved.
float WholeTexels(float scroll, int32_t side) { return std::floor(static_cast<float>(side) * scroll); }

bool Moved(const float scroll[4], int32_t side)
{
    return WholeTexels(scroll[0], side) > 0.0f || WholeTexels(scroll[1], side) > 0.0f;
}

// The whole texels leave the scroll and move into the pass's offset.
void CarryTexels(float scroll[4], float passOffset[4], int32_t side)
{
    // At side 256 a scroll of 0.01 is 2.56 texels: 2 / 256 = 0.0078125 moves over and 0.0021875
    // stays, so no movement is lost between passes.
    for (int i = 0; i < 4; ++i) {
        const float texels = WholeTexels(scroll[i], side) / static_cast<float>(side);
        passOffset[i] -= texels;
        scroll[i] -= texels;
    }
}

int32_t Sign(int32_t v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }

} // namespace

// The ray runs against the light, its height stretched tenfold before normalising. Light straight
// down gives v = (0, 1, 0), target (256, 512, 256) and rtDy 0.1.
CloudRay CloudRaySetup(const YVector3& sunDirection, float cover, int32_t raySteps)
{
    CloudRay ray{};
    YVector3 v(-sunDirection.x, -sunDirection.y / 0.1f, -sunDirection.z);
    v.SetLength(1.0f);
    ray.v = v;
    ray.target[0] = static_cast<int32_t>(512.0f * v.x + 256.0f);
    ray.target[1] = static_cast<int32_t>(512.0f * v.y);
    ray.target[2] = static_cast<int32_t>(512.0f * v.z + 256.0f);
    ray.rtDy = 1.0f - 0.9f * std::fabs(v.y);
    if (raySteps <= 10)
        ray.heightScale = 20.0f;
    else if (cover <= 0.5f)
        ray.heightScale = 200.0f;
    else
        ray.heightScale = 200.0f - 150.0f * std::pow(2.0f * (cover - 0.5f), 0.1f);
    return ray;
}

// Walks a 3D Bresenham line from (256, 0, 256) to the target, one cell along the longest axis per
// step. Target (260, 2, 256) gives, before scaling, (0,0,0), (1,1,0), (2,1,0), (3,2,0), (4,2,0)
// and returns 5. It stops early at count, and entries past the returned number are left unwritten.
int32_t BuildRayOffsets(int32_t tx, int32_t ty, int32_t tz, float (*out)[4], int32_t count, float scaleXZ,
                        float scaleY)
{
    if (count <= 0)
        return 0;
    int32_t p[3] = {256, 0, 256};
    const int32_t target[3] = {tx, ty, tz};
    int32_t extent[3], step[3];
    for (int i = 0; i < 3; ++i) {
        extent[i] = std::abs(target[i] - p[i]);
        step[i] = Sign(target[i] - p[i]);
    }
    // Equal extents go to the lower axis; a and b are the other two.
    const int32_t major = extent[0] >= extent[1] && extent[0] >= extent[2] ? 0 : extent[1] >= extent[2] ? 1 : 2;
    const int32_t a = (major + 1) % 3, b = (major + 2) % 3;
    int32_t errorA = 2 * extent[a] - extent[major];
    int32_t errorB = 2 * extent[b] - extent[major];
    auto write = [&](float* o) {
        o[0] = static_cast<float>(p[0] - 256) / scaleXZ;
        o[1] = static_cast<float>(p[1]) / scaleY;
        o[2] = static_cast<float>(p[2] - 256) / scaleXZ;
        o[3] = 0.0f;
    };
    write(out[0]);
    int32_t written = 1;
    while (written < count && p[major] != target[major]) {
        // A side axis steps once its doubled error reaches zero, which spreads its steps evenly
        // along the longest axis.
        if (errorA >= 0) {
            p[a] += step[a];
            errorA -= 2 * extent[major];
        }
        if (errorB >= 0) {
            p[b] += step[b];
            errorB -= 2 * extent[major];
        }
        errorA += 2 * extent[a];
        errorB += 2 * extent[b];
        p[major] += step[major];
        write(out[written++]);
    }
    return written;
}

// Stays at 1 up to half cover, then rises linearly: 0.75 gives 2.1 and full cover 3.2.
float CloudShadePower(float cover)
{
    const float p = cover < 0.5f ? 0.5f : (cover - 0.5f) * 2.0f * 1.1f + 0.5f;
    return 2.0f * p;
}

// Makes (n + 1) x (n + 1) vertices of x, y, z, u, v; n must be at least 1, as it divides. Height
// falls with distance from the centre: 0.1 there, -0.2 at the middle of an edge, about -0.32 at a
// corner.
std::vector<float> CloudSheetVertices(int32_t n)
{
    std::vector<float> vertices;
    for (int32_t i = 0; i <= n; ++i) {
        for (int32_t j = 0; j <= n; ++j) {
            const float a = 2.0f * static_cast<float>(j) / static_cast<float>(n) - 1.0f;
            const float b = 2.0f * static_cast<float>(i) / static_cast<float>(n) - 1.0f;
            vertices.push_back(0.9f * a);
            vertices.push_back(0.1f - 0.3f * std::sqrt(a * a + b * b));
            vertices.push_back(0.9f * b);
            vertices.push_back(static_cast<float>(j) / static_cast<float>(n));
            vertices.push_back(static_cast<float>(i) / static_cast<float>(n));
        }
    }
    return vertices;
}

// Two triangles per cell over the row order of CloudSheetVertices: with n = 2 the first cell gives
// 0, 1, 3 and 3, 1, 4. Indices are 16 bits, so n may be at most 255.
std::vector<uint16_t> CloudSheetIndices(int32_t n)
{
    std::vector<uint16_t> indices;
    const int32_t w = n + 1;
    for (int32_t i = 0; i < n; ++i) {
        for (int32_t j = 0; j < n; ++j) {
            const int32_t corners[6] = {w * i + j,       w * i + j + 1, w * (i + 1) + j,
                                        w * (i + 1) + j, w * i + j + 1, w * (i + 1) + j + 1};
            for (int32_t c : corners)
                indices.push_back(static_cast<uint16_t>(c));
        }
    }
    return indices;
}

// Normalised because SetLighting compares it with unit vectors.
DXClouds::DXClouds() : sunDirection(0.0f, -1.0f, 1.0f) { sunDirection.SetLength(1.0f); }

DXClouds::~DXClouds()
{
    Release();
    if (effect != nullptr)
        ReleaseEffectRef(effect);
}

void DXClouds::SetLighting(const YVector3& direction, const float colour[3], const float ambient[3])
{
    YVector3 d = direction;
    d.SetLength(1.0f);
    // Any component that moved relights the clouds.
    if (d.x != sunDirection.x || d.y != sunDirection.y || d.z != sunDirection.z)
        lightingChanged = 1;
    sunDirection = d;
    for (int i = 0; i < 3; ++i) {
        sunColour[i] = colour[i];
        ambientColour[i] = ambient[i];
    }
}

void DXClouds::SetCover(float value)
{
    // Compared after clamping, so going from 1.5 to 2 marks no change.
    const float clamped = std::min(std::max(value, MinimumCover), 1.0f);
    if (clamped != cover)
        coverChanged = 1;
    cover = clamped;
}

// Negative wind becomes zero: Moved looks only for forward scroll.
void DXClouds::SetSpeed(float wind) { speed = std::min(std::max(wind * 0.001f, 0.0f), MaximumSpeed); }

void DXClouds::Scroll(float seconds)
{
    // Two sums of the same movement, since each map carries off whole texels of its own side.
    offset[1] += speed * seconds;
    lightMapOffset[1] += speed * seconds;
}

// Call it only when the passes will be run, as it uses up the flags and whole texels. A cover
// change asks for both passes, a new light direction only for the light pass.
CloudPassPlan DXClouds::TakePasses()
{
    CloudPassPlan plan;
    // Both decisions come before CarryTexels, which removes the very texels Moved looks for.
    plan.density = coverChanged != 0 || Moved(offset, MapSize);
    plan.light = coverChanged != 0 || lightingChanged != 0 || Moved(lightMapOffset, LightMapSize);
    if (plan.density)
        CarryTexels(offset, densityOffset, MapSize);
    if (plan.light) {
        CarryTexels(lightMapOffset, heightDensityOffset, LightMapSize);
        lightingChanged = 0;
    }
    coverChanged = 0;
    return plan;
}
