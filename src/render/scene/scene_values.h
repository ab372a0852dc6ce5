// The values the scene render computes along its passes: fog from the sky
// and the environment, the night-vision light, the render origin, the
// post-processing depth terms and the colour matrix of a downed player.
#pragma once

#include "core/math/vector3.h"

#include <cstdint>

struct SceneColour {
    float r, g, b, a;
};

// A directional light: colours 0..1 a component, the direction it shines.
struct SceneLight {
    SceneColour ambient{0, 0, 0, 1};
    SceneColour specular{0, 0, 0, 1};
    SceneColour diffuse{0, 0, 0, 1};
    YVector3 direction{0.0f, -1.0f, 0.0f};
};

// Fog colour and end from the horizon colour (0..255) and the cloud
// density: above 0.7 each of red, green and blue moves toward 130 by
// (d - 0.7) / 0.3; the end is (0.5 d + 1.5) x 3000.
void FogFromClouds(const SceneColour& horizon, float cloudDensity, SceneColour& fog, float& fogEnd);

// Blends an environment sample into the fog: the sample scaled by the light
// brightness b = min(0.3 x (diffuse r + g + b) + 0.15 x (ambient r + g + b),
// 1); fog colour = sample x w + fog x (1 - w); end = distance x w + end x
// (1 - w). tint receives the scaled sample.
void BlendEnvironmentFog(const SceneColour& sample, float fogDistance, float weight, const SceneColour& diffuse,
                         const SceneColour& ambient, SceneColour& fog, float& fogEnd, SceneColour& tint);

// A light colour under night vision: rescaled to unit length as (r, g, b)
// and multiplied by factor (0.7 ambient, 0.3 specular and diffuse).
SceneColour NightVisionColour(const SceneColour& colour, float factor);

// Near and far from a perspective projection's P33 and P43: n = -P43 / P33,
// f = P33 x n / (P33 - 1); then f / (f - n) and n x f / (n - f).
struct DepthTerms {
    float nearPlane, farPlane, scale, bias;
};
DepthTerms PostProcessDepthTerms(float p33, float p43);

// Rows of the colour matrix while the player is down with value v:
// s = min(v / 3, 1); identity when not down.
void DownColourMatrix(bool down, float value, float rows[3][3]);

// The far pass's origin: the render origin plus a sector size along x when
// the player's column is odd, along z when its row is odd.
YVector3 FarOrigin(const YVector3& renderOrigin, int32_t playerSector, int32_t worldWidth, float sectorSize);
