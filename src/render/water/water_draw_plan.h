// What the water pass works out before it draws: the depth terms and the
// deep colour it hands the effect, which sector meshes a technique draws and
// where, the quads that fill the part of the screen under the water line,
// and which waterfall chunks are near enough to draw.
#pragma once

#include "core/math/bounding_volume.h"
#include "core/math/matrix4.h"
#include "core/math/vector3.h"
#include "world/water/water_chunk.h"

#include <cstdint>
#include <vector>

struct WaterSectorMesh;

// From the projection: n = -P43 / P33, f = P33 n / (P33 - 1); out = (f / (f
// - n), n f / (n - f)). False, leaving out as it was, for a projection
// without a depth range (P33 of 0 or 1, or n equal to f).
bool WaterDepthParameter(const YMatrix4& projection, float out[2]);

// (9/255 (ambient red/255 + diffuse red), 46/255 (...green), 106/255
// (...blue), 0.4 wind): ambient is the device's ARGB ambient colour, diffuse
// light 0's diffuse colour (0 to 1).
void DeepWaterColour(uint32_t ambientArgb, const float diffuse[3], float windStrength, float out[4]);

// Whether a technique of passCount passes draws the mesh: a single pass
// draws the meshes at most one row and one column from the player's sector,
// more passes the meshes whose empty flag is clear. A mesh without a vertex
// buffer is never drawn.
bool WaterMeshDrawn(const WaterSectorMesh& mesh, uint32_t passCount, int32_t playerSector, int32_t worldWidth);

// The mesh's place for the shader: (corner x, corner z) moved into the
// player's sector frame, and the patch side 128 twice.
void WaterMeshPlace(const WaterSectorMesh& mesh, int32_t playerSector, int32_t worldWidth, float extent,
                    float out[4]);

// The screen under the water line: for each piece of the line between two
// neighbouring points (u, v in 0 to 1, sorted by u), a quad from the piece
// down to the bottom of the screen, as six vertices {x, y, 0, 1} in -1..1.
// Fewer than two points give none.
void UnderwaterQuads(const std::vector<YVector3>& line, std::vector<float>& vertices);

namespace Waterfalls {
// Chunks at this distance or farther from the player are not drawn.
constexpr float DrawDistanceSquared = 90000.0f;
} // namespace Waterfalls

// Squared distance from a point to a box (0 inside).
float BoxDistanceSquared(const YBoundingVolume& box, const YVector3& point);

// Tops a drawn chunk's mist up to (spray points / 8) particles, each at a
// random spray point with age r x 0.1 when the chunk was drawn last frame,
// else r (r from the C random generator).
void TopUpMist(WaterChunk& chunk);
