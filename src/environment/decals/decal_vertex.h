// The decal vertex, also the layout of the decal vertex buffer:
//   0  x, y, z  position in the player's sector frame
//   12 u        0 at the decal's minimum x, 1 at its maximum x
//   16 w        0 as built (the texture coordinate is u, w, v, alpha)
//   20 v        0 at the decal's minimum z, 1 at its maximum z
//   24 alpha    distance fade of the whole decal, 0..1
#pragma once

#include <cstddef>
#include <cstdint>

struct DecalVertex {
    float x, y, z;
    float u, w, v;
    float alpha;
};

static_assert(sizeof(DecalVertex) == 28, "a decal vertex is 28 bytes");
static_assert(offsetof(DecalVertex, u) == 12 && offsetof(DecalVertex, v) == 20 && offsetof(DecalVertex, alpha) == 24,
              "decal vertex field offsets");

// XYZ | TEX1 | TEXCOORDSIZE4(0).
constexpr uint32_t DecalVertexFvf = 0x20102;
// The vertex buffer holds 900 vertices (300 triangles); longer lists are
// drawn in runs of at most that many.
constexpr int32_t DecalBatchVertices = 900;
