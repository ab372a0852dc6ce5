/*
 * Turns a sector's index into its place inside a zone, and cuts that sector's share of water out
 * of a zone file held in memory. The place found first, x0 and z0 in zone cells, is what the
 * reader then subtracts from bounds, spray points and vertices, so its results are relative to the
 * sector. The reader walks the chunks front to back, and each one must be consumed or skipped in
 * full before the next head can be read. Accepted chunks append to the caller's two lists and
 * never clear them.
 */
#include "world/zones/zone_file.h"

#include "core/byte_reader.h"
#include "world/terrain/half_float.h"

#include <cmath>

ZoneLocation LocateSectorInZone(int32_t sectorIndex, int32_t worldWidth, int32_t zonesPerRow,
                                int32_t cellsPerSector)
{
    ZoneLocation location = {0, 0, 0};
    if (worldWidth <= 0 || zonesPerRow <= 0)
        return location;
    // Sectors along one side of a zone, at least 1 so the divisions below hold. With worldWidth
    // 400 and zonesPerRow 40, e is 10; sector 1234 is row 3, column 34, so it lies in zone 3, 4
    // sectors along x and 3 along z.
    const int32_t e = worldWidth / zonesPerRow > 0 ? worldWidth / zonesPerRow : 1;
    const int32_t row = sectorIndex / worldWidth;
    const int32_t column = sectorIndex % worldWidth;
    location.zone = zonesPerRow * (row / e) + column / e;
    location.x0 = cellsPerSector * (column % e);
    location.z0 = cellsPerSector * (row % e);
    return location;
}

namespace {

struct ChunkHead {
    uint16_t quadCount;
    uint16_t minX, maxX, minZ, maxZ;
    float minY, maxY;
    float flowX, flowZ;
    uint16_t pointCount;
};

ChunkHead ReadHead(ByteReader& in)
{
    ChunkHead h;
    h.quadCount = in.U16();
    h.minX = in.U16();
    h.maxX = in.U16();
    h.minZ = in.U16();
    h.maxZ = in.U16();
    h.minY = in.F32();
    h.maxY = in.F32();
    h.flowX = in.F32();
    h.flowZ = in.F32();
    h.pointCount = in.U16();
    return h;
}

// x (half at +0) and z (half at +4) of each vertex moved into the sector.
void RebaseVertices(uint8_t* at, size_t count, float x0, float z0)
{
    for (size_t i = 0; i < count; ++i, at += WaterVertexSize) {
        for (size_t offset : {size_t{0}, size_t{4}}) {
            // Put together from single bytes, low byte first, because the buffer has no alignment
            // for 16-bit reads.
            uint16_t half = static_cast<uint16_t>(at[offset] | (at[offset + 1] << 8));
            const float base = offset == 0 ? x0 : z0;
            half = FloatToHalf(HalfToFloat(half) - base);
            at[offset] = static_cast<uint8_t>(half & 0xFF);
            at[offset + 1] = static_cast<uint8_t>(half >> 8);
        }
    }
}

} // namespace

bool ReadZoneWater(const uint8_t* data, size_t size, int32_t x0, int32_t z0,
                   int32_t cellsPerSector, std::vector<WaterChunk>& chunks,
                   std::vector<uint8_t>& vertices)
{
    ByteReader in(data, size);
    const float fx0 = static_cast<float>(x0);
    const float fz0 = static_cast<float>(z0);
    const float a = static_cast<float>(cellsPerSector);

    while (in.Remaining() >= ZoneChunkHeadSize) {
        const ChunkHead h = ReadHead(in);
        if (!in.Fits(h.pointCount, ZonePointSize))
            return false;
        const size_t pointBytes = size_t{h.pointCount} * ZonePointSize;
        // The points are known to fit by now, so the subtraction cannot wrap below zero.
        if ((in.Remaining() - pointBytes) / ZoneQuadSize < h.quadCount)
            return false;

        const float minX = static_cast<float>(h.minX) - fx0;
        const float maxX = static_cast<float>(h.maxX) - fx0;
        const float minZ = static_cast<float>(h.minZ) - fz0;
        const float maxZ = static_cast<float>(h.maxZ) - fz0;
        // The maximum is the last cell covered: a chunk ending at cell x0 - 1 gives -1 and is
        // dropped, one ending at x0 gives 0 and stays.
        if (maxX < 0.0f || maxZ < 0.0f || minX >= a || minZ >= a) {
            in.Skip(pointBytes + size_t{h.quadCount} * ZoneQuadSize);
            continue;
        }

        WaterChunk chunk;
        chunk.bounds.Clear();
        chunk.bounds.minimum = YVector3(minX, h.minY, minZ);
        // One more cell reaches the far edge of the last cell.
        chunk.bounds.maximum = YVector3(maxX + 1.0f, h.maxY, maxZ + 1.0f);
        const float length = std::sqrt(h.flowX * h.flowX + h.flowZ * h.flowZ);
        // A zero direction has no unit vector, so flow then keeps its initial value. A flow of (3,
        // 4) becomes (0.6, -0.8).
        if (length > 0.0f) {
            chunk.flow[0] = h.flowX / length;
            chunk.flow[1] = -h.flowZ / length;
        }
        chunk.sprayPoints.reserve(h.pointCount);
        for (uint16_t i = 0; i < h.pointCount; ++i) {
            const float x = in.F32();
            const float y = in.F32();
            const float z = in.F32();
            chunk.sprayPoints.emplace_back(x - fx0, y, z - fz0);
        }
        const size_t vertexCount = size_t{h.quadCount} * WaterVerticesPerQuad;
        // Counted in vertices, not bytes, from the start of the shared buffer.
        chunk.firstVertex = static_cast<uint32_t>(vertices.size() / WaterVertexSize);
        chunk.vertexCount = static_cast<uint32_t>(vertexCount);
        const size_t start = vertices.size();
        vertices.resize(start + vertexCount * WaterVertexSize);
        in.Bytes(vertices.data() + start, vertexCount * WaterVertexSize);
        RebaseVertices(vertices.data() + start, vertexCount, fx0, fz0);
        chunks.push_back(std::move(chunk));
    }
    return true;
}
