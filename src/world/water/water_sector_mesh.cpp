/*
 * Turns a height grid into packed vertices and the values that describe them, then puts the bytes
 * in a vertex buffer owned by the mesh. Init and Rebuild share BuildVertices, which sets the
 * bounds, mean height and empty flag before the buffer is touched. They differ in the buffer step:
 * Init replaces the buffer, Rebuild writes into the present one.
 */
#include "world/water/water_sector_mesh.h"

#include "core/error_reporter.h"
#include "world/terrain/half_float.h"
#include "world/water/water_vertex_buffer.h"

#include <algorithm>
#include <cstring>

namespace {

const char* const VertexError = "Error Creating Terrain Verts";

} // namespace

WaterSectorMesh::~WaterSectorMesh() { ReleaseWaterVertexBuffer(vertexBuffer); }

std::vector<uint8_t> WaterSectorMesh::BuildVertices(int32_t sector, float x, float z, float extent,
                                                    const float* heights, const float* terrain, uint8_t wet)
{
    // The stride is 16 bytes with terrain and 12 without, so the buffer takes 266256 or 199692
    // bytes.
    const uint32_t stride = terrain != nullptr ? sizeof(WaterGridVertex) : WaterGridVertexShortSize;
    std::vector<uint8_t> bytes(static_cast<size_t>(GridVertexCount) * stride);
    const uint16_t one = FloatToHalf(1.0f);
    float low = 0.0f, high = 0.0f, sum = 0.0f;
    int32_t counted = 0;
    for (int32_t row = 0; row < GridSide; ++row) {
        for (int32_t column = 0; column < GridSide; ++column) {
            const int32_t i = row * GridSide + column;
            const float height = heights[i];
            WaterGridVertex v{};
            v.column = FloatToHalf(static_cast<float>(column) / 128.0f);
            v.row = FloatToHalf(static_cast<float>(row) / 128.0f);
            v.height = height;
            bool counts = true;
            if (terrain != nullptr) {
                v.depth = FloatToHalf(height - terrain[i]);
                v.aboveZero = height > 0.0f ? one : 0;
                // Vertices below the terrain are still written, but do not affect the bounds or
                // the mean.
                counts = height >= terrain[i];
            }
            // Copying only stride bytes cuts off depth and aboveZero in the short form.
            std::memcpy(bytes.data() + static_cast<size_t>(i) * stride, &v, stride);
            if (!counts)
                continue;
            // The first counted vertex sets both limits, so the starting 0 does not widen the
            // range.
            if (counted == 0) {
                low = high = height;
            } else {
                low = std::min(low, height);
                high = std::max(high, height);
            }
            // Heights are summed only where the terrain array decides.
            if (terrain != nullptr)
                sum += height;
            ++counted;
        }
    }
    sectorIndex = sector;
    // Without terrain nothing was summed and the mean is 0. The divisor is at least 1, which
    // covers a grid with no counted vertex.
    meanHeight = sum / static_cast<float>(std::max(counted, 1));
    // With no counted vertex low and high are still 0, so a set wet argument marks the mesh empty.
    empty = wet != 0 && low <= 0.0f && high <= 0.0f ? 1 : 0;
    bounds = YBoundingVolume();
    bounds.SetFromPoints(YVector3(x, low, z), YVector3(x + extent, high, z + extent));
    vertexCount = GridVertexCount;
    indexCount = GridIndexCount;
    return bytes;
}

bool WaterSectorMesh::Init(int32_t sector, float x, float z, float extent, const float* heights,
                           const float* terrain, IDirect3DDevice9* device, uint8_t wet)
{
    const std::vector<uint8_t> bytes = BuildVertices(sector, x, z, extent, heights, terrain, wet);
    // The old buffer is released first, so a repeated Init does not leak it.
    ReleaseWaterVertexBuffer(vertexBuffer);
    // Zero means success here, whereas FillWaterVertexBuffer in Rebuild returns true for it.
    if (CreateWaterVertexBuffer(device, bytes.data(), static_cast<uint32_t>(bytes.size()), vertexBuffer) != 0) {
        ReleaseWaterVertexBuffer(vertexBuffer);
        ReportError(nullptr, VertexError);
    }
    return true;
}

bool WaterSectorMesh::Rebuild(int32_t sector, float x, float z, float extent, const float* heights,
                              const float* terrain, IDirect3DDevice9* device, uint8_t wet)
{
    const std::vector<uint8_t> bytes = BuildVertices(sector, x, z, extent, heights, terrain, wet);
    if (!FillWaterVertexBuffer(vertexBuffer, bytes.data(), static_cast<uint32_t>(bytes.size()))) {
        ReportError(nullptr, VertexError);
        return false;
    }
    return true;
}
