// Zone numbers and the zone file's water chunks, on files made by the
// fixture writer, hostile ones included.
#include "core/byte_writer.h"
#include "support/writers/zone_writer.h"
#include "world/terrain/half_float.h"
#include "world/zones/zone_file.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Reads zone files built in memory and checks which water chunks come out, and how sector numbers
// map to zones. A chunk is a 28-byte head, 12 bytes for each point and 96 for each quad, with x
// and z counted from the zone's corner. ReadZoneWater keeps the chunks that touch the wanted
// sector, moves them to that sector's corner and appends their vertices to one shared buffer, in
// which each chunk marks its range. The completeness flag is held apart from the chunks because a
// damaged file still yields those before the damage.
struct Read {
    bool complete;
    std::vector<WaterChunk> chunks;
    std::vector<uint8_t> vertices;
};

// The corner x0, z0 picks one of the zone's four sectors, each 512 units wide.
Read ReadWater(const std::vector<uint8_t>& file, int32_t x0, int32_t z0)
{
    Read r;
    r.complete = ReadZoneWater(file.data(), file.size(), x0, z0, 512, r.chunks, r.vertices);
    return r;
}

// The quad and the single point sit at the minimum corner whatever the maximum is, so the bounds
// can be wider than the water in them. The chunk takes 28 + 12 + 96 = 136 bytes in the file.
ZoneFileChunk OneQuadChunk(uint16_t minX, uint16_t maxX, uint16_t minZ, uint16_t maxZ)
{
    ZoneFileChunk c;
    c.minX = minX;
    c.maxX = maxX;
    c.minZ = minZ;
    c.maxZ = maxZ;
    AddWaterQuad(c, minX, minZ, 5.0f);
    c.points = {static_cast<float>(minX), 5.0f, static_cast<float>(minZ)};
    return c;
}

// Reads one half float of a vertex, low byte first. Halves 0 to 3 are the position, 4 and 5 the
// normal, 6 and 7 the texture coordinates. With 16-byte vertices, half 2 of vertex 3 starts at
// byte 3 x 16 + 4 = 52.
float VertexHalf(const std::vector<uint8_t>& vertices, size_t vertex, size_t half)
{
    const size_t at = vertex * WaterVertexSize + half * 2;
    return HalfToFloat(static_cast<uint16_t>(vertices[at] | (vertices[at + 1] << 8)));
}

} // namespace

TEST(ZoneLocation, SectorsMapToZonesOfTwoByTwo)
{
    // There are 80 sectors and 40 zones in a row. Sector 3281 is row 41, column 1, so its zone is
    // 20 x 40 + 0 = 800, and the odd row and column put it at 512 in both directions.
    const struct {
        int32_t sector, zone, x0, z0;
    } cases[] = {
        {3281, 800, 512, 512}, {3280, 800, 0, 512}, {3200, 800, 0, 0},
        {0, 0, 0, 0},          {1, 0, 512, 0},      {80, 0, 0, 512},
        {79, 39, 512, 0},      {6399, 1599, 512, 512}, {162, 41, 0, 0},
    };
    for (const auto& c : cases) {
        const ZoneLocation at = LocateSectorInZone(c.sector, 80, 40, 512);
        EXPECT_EQ(at.zone, c.zone) << c.sector;
        EXPECT_EQ(at.x0, c.x0) << c.sector;
        EXPECT_EQ(at.z0, c.z0) << c.sector;
    }
}

TEST(ZoneFile, ChunksOutsideTheSectorAreSkipped)
{
    // The sector at X0 = Z0 = 512.
    const struct {
        // A chunk is kept when its maximum is at least 512 and its minimum at most 1023, on both
        // axes. The rows sit on either side of these limits.
        const char* name;
        uint16_t minX, maxX, minZ, maxZ;
        bool kept;
    } cases[] = {
        {"maximum x is X0 - 1", 500, 511, 600, 601, false},
        {"maximum x is X0", 500, 512, 600, 601, true},
        {"minimum x is X0 + 511", 1023, 1023, 600, 601, true},
        {"minimum x is X0 + 512", 1024, 1030, 600, 601, false},
        {"maximum z is Z0 - 1", 600, 601, 0, 511, false},
        {"minimum z is Z0 + 512", 600, 601, 1024, 1024, false},
        {"inside", 600, 610, 700, 720, true},
    };
    for (const auto& c : cases) {
        const std::vector<uint8_t> file = BuildZoneFile({OneQuadChunk(c.minX, c.maxX, c.minZ, c.maxZ)});
        const Read r = ReadWater(file, 512, 512);
        // Skipping a chunk is no damage, so the read still counts as complete.
        EXPECT_TRUE(r.complete) << c.name;
        EXPECT_EQ(r.chunks.size(), c.kept ? 1u : 0u) << c.name;
        // One quad is six vertices of 16 bytes.
        EXPECT_EQ(r.vertices.size(), c.kept ? 96u : 0u) << c.name;
    }
}

TEST(ZoneFile, KeptChunksAreRebasedToTheSector)
{
    ZoneFileChunk chunk = OneQuadChunk(510, 513, 600, 601);
    // A second quad gives this chunk twelve vertices, so a count taken per chunk instead of per
    // quad would show.
    AddWaterQuad(chunk, 511.0f, 600.0f, 5.0f);
    chunk.minY = 4.5f;
    chunk.maxY = 6.25f;
    chunk.flowX = 3.0f;
    chunk.flowZ = 4.0f;
    chunk.points = {510.5f, 5.0f, 600.5f, 513.25f, 5.5f, 601.75f};
    // Another kept chunk goes first, so the tested one does not start at vertex 0.
    const std::vector<uint8_t> file = BuildZoneFile({OneQuadChunk(900, 901, 900, 901), chunk});

    const Read r = ReadWater(file, 512, 512);
    ASSERT_TRUE(r.complete);
    ASSERT_EQ(r.chunks.size(), 2u);
    const WaterChunk& first = r.chunks[0];
    EXPECT_EQ(first.firstVertex, 0u);
    EXPECT_EQ(first.vertexCount, 6u);

    const WaterChunk& c = r.chunks[1];
    EXPECT_EQ(c.bounds.minimum.x, -2.0f);
    // The maximum takes in the whole last cell: 513 + 1 - 512 = 2. The minimum is only shifted:
    // 510 - 512 = -2.
    EXPECT_EQ(c.bounds.maximum.x, 2.0f);
    EXPECT_EQ(c.bounds.minimum.z, 88.0f);
    EXPECT_EQ(c.bounds.maximum.z, 90.0f);
    // Heights are not shifted, only x and z.
    EXPECT_EQ(c.bounds.minimum.y, 4.5f);
    EXPECT_EQ(c.bounds.maximum.y, 6.25f);
    // The reader leaves the radius at 0.
    EXPECT_EQ(c.bounds.radius, 0.0f);
    EXPECT_EQ(c.bounds.centre.x, 0.0f);
    // The flow (3, 4) has length 5 and is scaled to length 1, giving 0.6 and 0.8; the z part also
    // changes sign.
    EXPECT_FLOAT_EQ(c.flow[0], 0.6f);
    EXPECT_FLOAT_EQ(c.flow[1], -0.8f);
    EXPECT_EQ(c.flow[2], 0.0f);
    EXPECT_EQ(c.flow[3], 0.0f);
    ASSERT_EQ(c.sprayPoints.size(), 2u);
    // Points move with the sector's corner too: 510.5 - 512 = -1.5.
    EXPECT_EQ(c.sprayPoints[0].x, -1.5f);
    EXPECT_EQ(c.sprayPoints[0].y, 5.0f);
    EXPECT_EQ(c.sprayPoints[0].z, 88.5f);
    EXPECT_EQ(c.sprayPoints[1].x, 1.25f);
    EXPECT_EQ(c.sprayPoints[1].z, 89.75f);
    // The chunk before it took vertices 0 to 5.
    EXPECT_EQ(c.firstVertex, 6u);
    EXPECT_EQ(c.vertexCount, 12u);
    EXPECT_FALSE(c.drawnLastFrame);
    EXPECT_TRUE(c.particles.empty());

    ASSERT_EQ(r.vertices.size(), 18u * WaterVertexSize);
    // Second chunk's first quad at (510, 600): corners (0,0) (0,1) (1,0) ...
    const float expectedX[6] = {-2, -2, -1, -1, -2, -1};
    const float expectedZ[6] = {88, 89, 88, 88, 89, 89};
    // The first six vertices belong to the other chunk, hence the 6 + v.
    for (size_t v = 0; v < 6; ++v) {
        EXPECT_EQ(VertexHalf(r.vertices, 6 + v, 0), expectedX[v]) << v;
        EXPECT_EQ(VertexHalf(r.vertices, 6 + v, 1), 5.0f) << v;
        EXPECT_EQ(VertexHalf(r.vertices, 6 + v, 2), expectedZ[v]) << v;
        EXPECT_EQ(VertexHalf(r.vertices, 6 + v, 3), 1.0f) << v;
        EXPECT_EQ(VertexHalf(r.vertices, 6 + v, 6), expectedX[v] + 2.0f) << "texture u untouched";
    }
    // The other chunk's vertices are not re-based twice.
    EXPECT_EQ(VertexHalf(r.vertices, 0, 0), 388.0f);
}

TEST(ZoneFile, AChunkWithoutFlowKeepsAZeroDirection)
{
    ZoneFileChunk chunk = OneQuadChunk(600, 600, 600, 600);
    const Read r = ReadWater(BuildZoneFile({chunk}), 512, 512);
    ASSERT_EQ(r.chunks.size(), 1u);
    // A flow of length 0 cannot be scaled to length 1, so it has to stay 0 and not become the
    // result of a division by zero.
    for (float f : r.chunks[0].flow)
        EXPECT_EQ(f, 0.0f);
}

TEST(ZoneFile, HeadsAreReadAtAnyAlignment)
{
    // One point makes the next head start 12 bytes on; with 28-byte heads
    // and odd point counts the floats fall at every alignment.
    ZoneFileChunk a = OneQuadChunk(600, 600, 600, 600);
    a.points = {600.0f, 1.0f, 600.0f};
    ZoneFileChunk b = OneQuadChunk(601, 601, 601, 601);
    b.minY = 1.5f;
    b.maxY = 2.5f;
    const std::vector<uint8_t> file = BuildZoneFile({a, b, a});
    // Three chunks of 136 bytes with no padding between them. The floats of a head start after
    // five 16-bit values, at byte 10, so they are not on a multiple of four.
    ASSERT_EQ(file.size(), 3 * (28 + 12 + 96u));
    const Read r = ReadWater(file, 512, 512);
    ASSERT_EQ(r.chunks.size(), 3u);
    EXPECT_EQ(r.chunks[1].bounds.minimum.y, 1.5f);
    EXPECT_EQ(r.chunks[1].bounds.maximum.y, 2.5f);
    // Two chunks of six vertices come before it.
    EXPECT_EQ(r.chunks[2].firstVertex, 12u);
}

TEST(ZoneFile, DamagedFilesStopWithoutReadingPastTheEnd)
{
    const ZoneFileChunk good = OneQuadChunk(600, 600, 600, 600);
    // The overrides write a count larger than the data that follows, here 65535 points, which
    // would need 786420 bytes.
    ZoneFileChunk manyPoints = good;
    manyPoints.pointCountOverride = 65535;
    ZoneFileChunk manyQuads = good;
    manyQuads.quadCountOverride = 65535;
    // Lies outside the sector at 512, so the reader only has to step over it, and that step must
    // be checked against the end as well.
    ZoneFileChunk outsideWithManyQuads = OneQuadChunk(0, 1, 0, 1);
    outsideWithManyQuads.quadCountOverride = 65535;
    const std::vector<uint8_t> whole = BuildZoneFile({good, good});

    // Fewer than 28 bytes left over end the file normally, which is why 27 bytes are complete with
    // no chunk. A full head whose points or quads are missing is damage, and the chunks before it
    // are kept.
    const struct {
        const char* name;
        std::vector<uint8_t> file;
        bool complete;
        size_t chunks;
    } cases[] = {
        {"empty", {}, true, 0},
        {"a partial head", std::vector<uint8_t>(whole.begin(), whole.begin() + 27), true, 0},
        {"a head and nothing more", std::vector<uint8_t>(whole.begin(), whole.begin() + 28), false, 0},
        {"ends inside the quads", std::vector<uint8_t>(whole.begin(), whole.end() - 1), false, 1},
        {"ends after a chunk and part of a head",
         std::vector<uint8_t>(whole.begin(), whole.begin() + 136 + 20), true, 1},
        {"point count past the end", BuildZoneFile({good, manyPoints}), false, 1},
        {"quad count past the end", BuildZoneFile({good, manyQuads}), false, 1},
        {"skipped chunk's quads past the end", BuildZoneFile({outsideWithManyQuads, good}), false, 0},
    };
    for (const auto& c : cases) {
        const Read r = ReadWater(c.file, 512, 512);
        EXPECT_EQ(r.complete, c.complete) << c.name;
        EXPECT_EQ(r.chunks.size(), c.chunks) << c.name;
        // A chunk that fails leaves no vertices behind, so the buffer matches the kept chunks
        // exactly.
        EXPECT_EQ(r.vertices.size(), c.chunks * 96) << c.name;
    }
}

TEST(ZoneFile, SyntheticZoneGivesEachSectorItsChunks)
{
    const std::vector<uint8_t> file = BuildZoneFile(SyntheticZone::WaterChunks());
    const struct {
        int32_t x0, z0;
        size_t chunks;
    } cases[] = {{0, 0, 2}, {512, 0, 1}, {0, 512, 0}, {512, 512, 1}};
    // The four corners cover the whole zone; a sector without water still reads as complete.
    for (const auto& c : cases) {
        const Read r = ReadWater(file, c.x0, c.z0);
        EXPECT_TRUE(r.complete);
        EXPECT_EQ(r.chunks.size(), c.chunks) << c.x0 << "," << c.z0;
    }
}

// A zone file spelled out field by field from the format's table, without the
// fixture writer: one chunk of one quad and two points in the sector whose
// zone corner is (512, 512).
TEST(ZoneFile, AFileLaidOutByItsTableReads)
{
    // Writing the bytes by hand catches a mistake that the fixture writer and the reader might
    // share.
    ByteWriter w;
    w.U16(1).U16(520).U16(521).U16(530).U16(531);    // quads, minimum x, maximum x, minimum z, maximum z
    w.F32(-1.0f).F32(4.0f).F32(3.0f).F32(4.0f);      // minimum y, maximum y, flow x, flow z
    w.U16(2);                                        // points
    w.F32(520.0f).F32(2.0f).F32(530.0f).F32(521.5f).F32(2.5f).F32(531.5f);
    for (int v = 0; v < 6; ++v) {                    // x, y, z, w, normal 2, uv 2 as half floats
        // The low bit of v picks x 520 or 521 and the next bit z 530 or 531. The values only need
        // to be told apart; they do not form a real quad.
        w.U16(FloatToHalf(520.0f + static_cast<float>(v & 1))).U16(FloatToHalf(2.0f));
        w.U16(FloatToHalf(530.0f + static_cast<float>(v >> 1 & 1))).U16(FloatToHalf(1.0f));
        w.U16(FloatToHalf(0.5f)).U16(FloatToHalf(-0.5f)).U16(FloatToHalf(0.25f)).U16(FloatToHalf(0.75f));
    }
    const std::vector<uint8_t> file = w.Release();
    // The head is five 16-bit values, four floats and the point count: 10 + 16 + 2 = 28 bytes.
    ASSERT_EQ(file.size(), 28u + 2 * 12 + 96);

    const Read r = ReadWater(file, 512, 512);
    ASSERT_TRUE(r.complete);
    ASSERT_EQ(r.chunks.size(), 1u);
    const WaterChunk& c = r.chunks[0];
    EXPECT_EQ(c.bounds.minimum.x, 8.0f);
    // 521 + 1 - 512 = 10, with the last cell included as before.
    EXPECT_EQ(c.bounds.maximum.x, 10.0f);
    EXPECT_EQ(c.bounds.minimum.z, 18.0f);
    EXPECT_EQ(c.bounds.maximum.z, 20.0f);
    EXPECT_EQ(c.bounds.minimum.y, -1.0f);
    EXPECT_EQ(c.bounds.maximum.y, 4.0f);
    EXPECT_FLOAT_EQ(c.flow[0], 0.6f);
    EXPECT_FLOAT_EQ(c.flow[1], -0.8f);
    ASSERT_EQ(c.sprayPoints.size(), 2u);
    EXPECT_FLOAT_EQ(c.sprayPoints[1].x, 9.5f);
    EXPECT_FLOAT_EQ(c.sprayPoints[1].y, 2.5f);
    EXPECT_FLOAT_EQ(c.sprayPoints[1].z, 19.5f);
    EXPECT_EQ(c.firstVertex, 0u);
    EXPECT_EQ(c.vertexCount, 6u);
    ASSERT_EQ(r.vertices.size(), 96u);
    // Vertex 3 has both low bits set, so it was written at (521, 531) and moves to (9, 19).
    EXPECT_EQ(VertexHalf(r.vertices, 3, 0), 9.0f) << "x rebased";
    EXPECT_EQ(VertexHalf(r.vertices, 3, 2), 19.0f) << "z rebased";
    EXPECT_EQ(VertexHalf(r.vertices, 3, 1), 2.0f);
    // The last half of the vertex, which shows that the move leaves the texture coordinates alone.
    EXPECT_EQ(VertexHalf(r.vertices, 3, 7), 0.75f);
}
