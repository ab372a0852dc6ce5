// One piece of a sector's water surface, as the zone file describes it.
#pragma once

#include "core/math/bounding_volume.h"
#include "core/math/vector3.h"

#include <cstdint>
#include <vector>

// Water vertex, the same in the zone file and in the vertex buffer; every
// field is a half float (IEEE binary16):
//   +0  x, y, z, w   position (x and z: zone cells in the file, sector-local
//                    in the buffer)
//   +8  2 halves     normal input
//   +12 2 halves     texture coordinate
constexpr uint32_t WaterVertexSize = 16;
constexpr uint32_t WaterVerticesPerQuad = 6;

// A spray particle of the water renderer.
struct WaterParticle {
    float x;
    float y;
    float z;
    float age;
};

static_assert(sizeof(WaterParticle) == 16, "WaterParticle is four floats");

struct WaterChunk {
    // Box minimum and maximum, sector-local; radius and centre stay zero.
    YBoundingVolume bounds;
    // (dirX, -dirZ, 0, 0) from the file, of length 1 (all 0 for no flow).
    float flow[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    // The chunk's triangle list in the sector's water vertex buffer.
    uint32_t firstVertex = 0;
    uint32_t vertexCount = 0;
    // Sector-local.
    std::vector<YVector3> sprayPoints;
    // Kept by the water renderer.
    bool drawnLastFrame = false;
    std::vector<WaterParticle> particles;
};
