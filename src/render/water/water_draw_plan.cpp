/*
 * Plain arithmetic on the caller's data: nothing here touches the device or keeps state, though
 * the mist top-up draws on the shared C random generator. Mesh selection and mesh placement work
 * as a pair and must be given the same player sector and world width. Results go into arrays, a
 * vector or a chunk that the caller owns.
 */
#include "render/water/water_draw_plan.h"

#include "render/scene/sector_culling.h"
#include "render/water/water_ripples.h"
#include "world/water/water_sector_mesh.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr float PatchSide = 128.0f;

} // namespace

bool WaterDepthParameter(const YMatrix4& projection, float out[2])
{
    const float p33 = projection.m[10];
    const float p43 = projection.m[14];
    // Either value would divide by zero below: 0 when finding n, 1 when finding f.
    if (p33 == 0.0f || p33 == 1.0f)
        return false;
    // With P33 = 1.01 and P43 = -1.01, n is 1 and f is 1.01 / 0.01 = 101, so out becomes (1.01,
    // -1.01).
    const float n = -p43 / p33;
    const float f = p33 * n / (p33 - 1.0f);
    if (f == n)
        return false;
    out[0] = f / (f - n);
    out[1] = n * f / (n - f);
    return true;
}

void DeepWaterColour(uint32_t ambientArgb, const float diffuse[3], float windStrength, float out[4])
{
    const float red = static_cast<float>((ambientArgb >> 16) & 0xFF) / 255.0f;
    const float green = static_cast<float>((ambientArgb >> 8) & 0xFF) / 255.0f;
    const float blue = static_cast<float>(ambientArgb & 0xFF) / 255.0f;
    out[0] = 9.0f / 255.0f * (red + diffuse[0]);
    out[1] = 46.0f / 255.0f * (green + diffuse[1]);
    out[2] = 106.0f / 255.0f * (blue + diffuse[2]);
    out[3] = 0.4f * windStrength;
}

bool WaterMeshDrawn(const WaterSectorMesh& mesh, uint32_t passCount, int32_t playerSector, int32_t worldWidth)
{
    if (mesh.vertexBuffer == nullptr)
        return false;
    if (passCount != 1)
        return mesh.empty == 0;
    // A width of at least 1 keeps the divisions below defined. Columns and rows are compared apart
    // because neighbouring indices can lie at opposite edges: at width 10, sectors 19 and 20 are
    // nine columns apart.
    const int32_t w = worldWidth > 0 ? worldWidth : 1;
    const int32_t columns = mesh.sectorIndex % w - playerSector % w;
    const int32_t rows = mesh.sectorIndex / w - playerSector / w;
    return columns >= -1 && columns <= 1 && rows >= -1 && rows <= 1;
}

void WaterMeshPlace(const WaterSectorMesh& mesh, int32_t playerSector, int32_t worldWidth, float extent,
                    float out[4])
{
    const YVector3 offset = SectorOffset(mesh.sectorIndex, playerSector, worldWidth, extent);
    out[0] = mesh.bounds.minimum.x + offset.x;
    out[1] = mesh.bounds.minimum.z + offset.z;
    out[2] = PatchSide;
    out[3] = PatchSide;
}

void UnderwaterQuads(const std::vector<YVector3>& line, std::vector<float>& vertices)
{
    vertices.clear();
    if (line.size() < 2)
        return;
    auto corner = [&vertices](float u, float v) {
        vertices.insert(vertices.end(), {u * 2.0f - 1.0f, v * 2.0f - 1.0f, 0.0f, 1.0f});
    };
    // Three points give two quads, so 12 vertices or 48 floats. Bottom left, top left, top right
    // runs clockwise on screen while u rises, which the caller's culling mode depends on.
    for (size_t i = 0; i + 1 < line.size(); ++i) {
        const YVector3& a = line[i];
        const YVector3& b = line[i + 1];
        corner(a.x, 0.0f);
        corner(a.x, a.y);
        corner(b.x, b.y);
        corner(a.x, 0.0f);
        corner(b.x, b.y);
        corner(b.x, 0.0f);
    }
}

float BoxDistanceSquared(const YBoundingVolume& box, const YVector3& point)
{
    // At most one of the two differences is positive per axis, and the 0 wins when the point lies
    // between the faces.
    const float dx = std::max({box.minimum.x - point.x, 0.0f, point.x - box.maximum.x});
    const float dy = std::max({box.minimum.y - point.y, 0.0f, point.y - box.maximum.y});
    const float dz = std::max({box.minimum.z - point.z, 0.0f, point.z - box.maximum.z});
    return dx * dx + dy * dy + dz * dz;
}

void TopUpMist(WaterChunk& chunk)
{
    // Whole division: 7 spray points ask for no particle, 20 ask for two. The loop therefore runs
    // only with at least 8 points, and the modulo never meets an empty list.
    const size_t wanted = chunk.sprayPoints.size() / 8;
    while (chunk.particles.size() < wanted) {
        const YVector3& at = chunk.sprayPoints[static_cast<size_t>(std::rand()) % chunk.sprayPoints.size()];
        const float r = RippleRandom();
        chunk.particles.push_back(WaterParticle{at.x, at.y, at.z, chunk.drawnLastFrame ? r * 0.1f : r});
    }
}
