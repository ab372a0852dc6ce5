// The parallel-split shadow map's geometry: the view frustum cut into four
// slices along the view direction, each slice's light view and orthographic
// projection cropped to it and snapped to whole texels, and the matrices
// that take a world point into the slice's quadrant of the 2 x 2 atlas.
// Platform-free; matrices are row-vector matrices (translation in the last
// row).
#pragma once

#include "core/math/matrix4.h"
#include "core/math/vector3.h"

#include <cstdint>

constexpr uint32_t ShadowSplitCount = 4;

// Split distances: near, 15, 35, 100, far; slice i runs from distance i to
// distance i + 1.
struct ShadowSplits {
    float distance[ShadowSplitCount + 1];
};

// Near and far of a perspective projection: near = -m43 / m33,
// far = near x m33 / (m33 - 1).
void ProjectionPlanes(const YMatrix4& projection, float& nearPlane, float& farPlane);
ShadowSplits ComputeShadowSplits(float nearPlane, float farPlane);

// The eight corners of the slice between d0 and d1: for d0 then d1, with
// centre c = eye + z d, c - x w - y h, c - x w + y h, c + x w + y h,
// c + x w - y h (z the view direction, x = up x z, y = z x x; h the half
// height at d, w = h x aspect).
struct ShadowSliceCorners {
    YVector3 corner[8];
};
ShadowSliceCorners ComputeSliceCorners(const YVector3& eye, const YVector3& direction, float verticalFov,
                                       float aspect, float d0, float d1);

// The light's view and projection of one slice. The view looks from
// -direction x farDistance at the origin (up (0, 0, 1) when the light is
// almost vertical); x and y cover a square of the slice's longest span + 1
// (its near-to-far diagonal, or its far face's diagonal when wider),
// snapped down to whole texels of a size / 2 quadrant; depth reaches
// farDistance back towards the light so that casters before the slice land
// in the map.
struct ShadowSliceLight {
    YMatrix4 view;
    YMatrix4 projection;
    float texel = 0.0f;
    float minX = 0.0f, minY = 0.0f, maxX = 0.0f, maxY = 0.0f;
    float minZ = 0.0f, maxZ = 0.0f;
};
ShadowSliceLight ComputeSliceLight(const ShadowSliceCorners& corners, const YVector3& lightDirection,
                                   float farDistance, uint32_t mapSize);

// Orthographic projection of the box [l, r] x [b, t] x [zn, zf] (left-handed,
// depth 0..1), as the device's helper library makes it.
YMatrix4 OrthoOffCenterLH(float l, float r, float b, float t, float zn, float zf);

// The slice's viewport in the atlas: slice 0 lower left, 1 upper left, 2
// lower right, 3 upper right.
struct ShadowQuadrant {
    uint32_t x, y, width, height;
};
ShadowQuadrant SliceQuadrant(uint32_t slice, uint32_t mapSize);
// Q: the light's clip space squeezed into the slice's quadrant.
YMatrix4 QuadrantMatrix(uint32_t slice);
// Clip space to texture coordinates, moved by (offsetX, offsetY): rows
// (0.5, 0, 0, 0), (0, -0.5, 0, 0), (0, 0, 1, 0), (0.5 + dx, 0.5 + dy, 0, 1).
YMatrix4 ClipToTextureMatrix(float offsetX, float offsetY);
// L x O x Q x T: world to the slice's texture coordinates.
YMatrix4 SliceTextureMatrix(const ShadowSliceLight& light, uint32_t slice, uint32_t mapSize);
