/*
 * Pure arithmetic on values passed in, with nothing kept between calls. Fog takes two steps: a
 * base colour and end come from the horizon and the clouds, then the environment blend reads and
 * overwrites an existing fog colour and end, so the base must be filled in first. The remaining
 * functions stand alone.
 */
#include "render/scene/scene_values.h"

#include <algorithm>
#include <cmath>

void FogFromClouds(const SceneColour& horizon, float cloudDensity, SceneColour& fog, float& fogEnd)
{
    fog = horizon;
    fog.a = 255.0f;
    if (cloudDensity > 0.7f) {
        // Density 0.85 gives t = 0.5, so a horizon red of 200 becomes 165 and the fog ends at
        // 5775.
        const float t = (cloudDensity - 0.7f) / 0.3f;
        fog.r = fog.r * (1.0f - t) + 130.0f * t;
        fog.g = fog.g * (1.0f - t) + 130.0f * t;
        fog.b = fog.b * (1.0f - t) + 130.0f * t;
    }
    fogEnd = (0.5f * cloudDensity + 1.5f) * 3000.0f;
}

void BlendEnvironmentFog(const SceneColour& sample, float fogDistance, float weight, const SceneColour& diffuse,
                         const SceneColour& ambient, SceneColour& fog, float& fogEnd, SceneColour& tint)
{
    const float brightness = std::min(
        0.3f * (diffuse.r + diffuse.g + diffuse.b) + 0.15f * (ambient.r + ambient.g + ambient.b), 1.0f);
    // tint is written even when weight is 0, which leaves the fog itself as it came in.
    tint = SceneColour{sample.r * brightness, sample.g * brightness, sample.b * brightness, sample.a};
    fog.r = tint.r * weight + fog.r * (1.0f - weight);
    fog.g = tint.g * weight + fog.g * (1.0f - weight);
    fog.b = tint.b * weight + fog.b * (1.0f - weight);
    fogEnd = fogDistance * weight + fogEnd * (1.0f - weight);
}

SceneColour NightVisionColour(const SceneColour& colour, float factor)
{
    const float length = std::sqrt(colour.r * colour.r + colour.g * colour.g + colour.b * colour.b);
    // Black has no direction to rescale, and dividing by its length would give NaN.
    if (length <= 0.0f)
        return SceneColour{0.0f, 0.0f, 0.0f, colour.a};
    return SceneColour{colour.r / length * factor, colour.g / length * factor, colour.b / length * factor, colour.a};
}

DepthTerms PostProcessDepthTerms(float p33, float p43)
{
    DepthTerms terms{};
    // P33 = 2 and P43 = -2 give near 1, far 2, scale 2 and bias -2.
    terms.nearPlane = -p43 / p33;
    terms.farPlane = p33 * terms.nearPlane / (p33 - 1.0f);
    terms.scale = terms.farPlane / (terms.farPlane - terms.nearPlane);
    terms.bias = terms.nearPlane * terms.farPlane / (terms.nearPlane - terms.farPlane);
    return terms;
}

void DownColourMatrix(bool down, float value, float rows[3][3])
{
    const float s = down ? std::min(value / 3.0f, 1.0f) : 0.0f;
    // Each row sums to 1, so greys keep their value; at s = 1 the rows are equal and the result is
    // fully grey.
    const float matrix[3][3] = {{1.0f - 0.73f * s, 0.67f * s, 0.06f * s},
                                {0.27f * s, 1.0f - 0.33f * s, 0.06f * s},
                                {0.27f * s, 0.67f * s, 1.0f - 0.94f * s}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            rows[r][c] = matrix[r][c];
}

YVector3 FarOrigin(const YVector3& renderOrigin, int32_t playerSector, int32_t worldWidth, float sectorSize)
{
    const int32_t w = worldWidth > 0 ? worldWidth : 1;
    YVector3 shifted = renderOrigin;
    if ((playerSector % w) % 2 != 0)
        shifted.x += sectorSize;
    if ((playerSector / w) % 2 != 0)
        shifted.z += sectorSize;
    return shifted;
}
