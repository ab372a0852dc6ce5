/*
 * Checks the reader of a single mesh record against bytes made by the fixture writer. Read runs
 * ReadObjectMeshRecord over a whole buffer and can report how far it got. The first tests cover
 * the results of a good record: vertices, faces, reversed indices, and bounds computed from the
 * vertices. The later ones shorten or falsify a record at each step and expect the error of that
 * step, with no partly filled arrays left behind.
 */
#include "render/meshes/object_mesh_record.h"

#include "support/writers/mesh_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

MeshRecordError Read(const MeshBytes& bytes, ObjectMeshRecord& record, size_t* consumed = nullptr)
{
    ByteReader reader(bytes.data(), bytes.size());
    const MeshRecordError error = ReadObjectMeshRecord(reader, record);
    if (consumed != nullptr)
        *consumed = reader.Offset();
    return error;
}

// Compares the corners only; centre and radius are checked by the tests themselves.
void ExpectBox(const YBoundingVolume& v, YVector3 lo, YVector3 hi)
{
    EXPECT_FLOAT_EQ(v.minimum.x, lo.x);
    EXPECT_FLOAT_EQ(v.minimum.y, lo.y);
    EXPECT_FLOAT_EQ(v.minimum.z, lo.z);
    EXPECT_FLOAT_EQ(v.maximum.x, hi.x);
    EXPECT_FLOAT_EQ(v.maximum.y, hi.y);
    EXPECT_FLOAT_EQ(v.maximum.z, hi.z);
}

} // namespace

TEST(ObjectMeshRecord, ReadsVerticesFacesReversedIndicesAndComputedBounds)
{
    MeshFixtureRecord fixture;
    fixture.positions = {{-1, 1, -2}, {3, 2, 0}, {0, 5, 4}, {1, 1, 1}};
    fixture.faces = {{1, 2, 3}, {0, 1, 2}};
    // Stored bounds that disagree with the vertices are not used.
    for (float& v : fixture.storedBounds)
        v = 99.0f;
    const MeshBytes bytes = WriteMeshRecord(fixture);
    ObjectMeshRecord record;
    size_t consumed = 0;
    ASSERT_EQ(Read(bytes, record, &consumed), MeshRecordError::None);
    // The reader must end exactly behind the stored bounds even though it does not use them, since
    // in a set file the next record follows directly.
    EXPECT_EQ(consumed, bytes.size());
    ASSERT_EQ(record.vertices.size(), 4u);
    ASSERT_EQ(record.faces.size(), 2u);
    EXPECT_FLOAT_EQ(record.vertices[2].position.z, 4.0f);
    EXPECT_FLOAT_EQ(record.vertices[2].u, 0.0f);
    // Each face is reversed by itself while the faces keep their order: (1, 2, 3) gives 3, 2, 1
    // and (0, 1, 2) gives 2, 1, 0.
    EXPECT_EQ(record.indices, (std::vector<uint16_t>{3, 2, 1, 2, 1, 0}));
    // The face list keeps the order of the file; only the index list is reversed.
    EXPECT_EQ(record.faces[0].i0, 1);
    // The face's plane as stored: unit n, n.p + d = 0 at its corners.
    const YPlane& plane = record.faces[0].plane;
    EXPECT_NEAR(plane.n.Length(), 1.0f, 1e-5f);
    for (int i : {1, 2, 3}) {
        const YVector3& p = record.vertices[i].position;
        EXPECT_NEAR(plane.n.x * p.x + plane.n.y * p.y + plane.n.z * p.z + plane.d, 0.0f, 1e-4f) << i;
    }
    ExpectBox(record.bounds, {-1, 1, -2}, {3, 5, 4});
    EXPECT_FLOAT_EQ(record.bounds.centre.y, 3.0f);
    // Half the diagonal of a 4 x 4 x 6 box.
    EXPECT_FLOAT_EQ(record.bounds.radius, std::sqrt(4.0f + 4.0f + 9.0f));
    // The half sizes are 2, 2 and 3, and 4 + 4 + 9 = 17.
    EXPECT_FLOAT_EQ(record.bounds.radiusSquared, 17.0f);
}

// The centre always has x and z at 0. Its height is the middle of the box when the box starts
// above 0.5, and 0 otherwise: a minimum of 0.5 gives 0, while 0.51 to 1.49 gives 1.
TEST(ObjectMeshRecord, UprightBoundsCentreOnTheVerticalAxis)
{
    struct Case {
        float minY, maxY, centreY;
    } cases[] = {{1.0f, 3.0f, 2.0f}, {0.5f, 3.0f, 0.0f}, {0.0f, 3.0f, 0.0f}, {0.51f, 1.49f, 1.0f}};
    for (const Case& c : cases) {
        YBoundingVolume bounds;
        ComputeVertexBounds({YMeshVertex{{2, c.minY, -1}, {}, 0, 0}, YMeshVertex{{4, c.maxY, 1}, {}, 0, 0}}, bounds);
        YBoundingVolume upright;
        ComputeUprightBounds(bounds, upright);
        EXPECT_FLOAT_EQ(upright.centre.x, 0.0f);
        EXPECT_FLOAT_EQ(upright.centre.y, c.centreY) << c.minY;
        EXPECT_FLOAT_EQ(upright.centre.z, 0.0f);
        // Only the sphere moves to the axis; the box corners stay as they were.
        ExpectBox(upright, bounds.minimum, bounds.maximum);
        // The radius reaches the farthest corner from that centre. The box runs from 2 to 4 in x,
        // so dx is 4. For heights 1 to 3 dy is 1 and the radius is the root of 18; for 0.5 to 3
        // the centre drops to 0, dy is 3 and it is the root of 26.
        const float dx = 4.0f, dy = std::max(c.maxY - c.centreY, c.centreY - c.minY), dz = 1.0f;
        EXPECT_NEAR(upright.radius, std::sqrt(dx * dx + dy * dy + dz * dz), 1e-5f) << c.minY;
    }
}

TEST(ObjectMeshRecord, NoVerticesGivesEmptyBounds)
{
    MeshFixtureRecord fixture;
    ObjectMeshRecord record;
    // A record with no vertices and no faces is valid, not an error; its bounds stay inverted.
    ASSERT_EQ(Read(WriteMeshRecord(fixture), record), MeshRecordError::None);
    EXPECT_GT(record.bounds.minimum.x, record.bounds.maximum.x);
    EXPECT_GT(record.uprightBounds.minimum.x, record.uprightBounds.maximum.x);
}

TEST(ObjectMeshRecord, HostileRecordsAreErrorsWithEmptyArrays)
{
    const MeshFixtureRecord box = BoxMeshRecord({0, 0, 0}, {1, 1, 1});
    const MeshBytes whole = WriteMeshRecord(box);
    // For the box of 8 vertices and 12 faces the vertices start at 2060, the faces at 2316 and the
    // bounds at 2604.
    const size_t vertexStart = 2048 + 12;
    const size_t faceStart = vertexStart + 8 * 32;
    const size_t boundsStart = faceStart + 12 * 24;
    // Each length ends inside or right before one field. Skip appears twice, for the 2048 leading
    // bytes and for the 4 bytes after the vertex count, which 2058 cuts in half.
    struct Cut {
        size_t length;
        MeshRecordError error;
    } cuts[] = {
        {0, MeshRecordError::Skip},
        {2047, MeshRecordError::Skip},
        {2048, MeshRecordError::FaceCount},
        {2051, MeshRecordError::FaceCount},
        {2055, MeshRecordError::VertexCount},
        {2058, MeshRecordError::Skip},
        {vertexStart + 31, MeshRecordError::Vertices},
        {faceStart + 23, MeshRecordError::Faces},
        {boundsStart, MeshRecordError::Bounds},
        {whole.size() - 1, MeshRecordError::Bounds},
    };
    for (const Cut& c : cuts) {
        ObjectMeshRecord record;
        const MeshBytes bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(c.length));
        EXPECT_EQ(Read(bytes, record), c.error) << c.length;
        // Holds for late errors too: when the faces or bounds fail, vertices already read must be
        // gone again.
        EXPECT_TRUE(record.vertices.empty() && record.faces.empty() && record.indices.empty()) << c.length;
    }

    struct Bad {
        const char* what;
        MeshFixtureRecord record;
        MeshRecordError error;
    };
    std::vector<Bad> bad;
    bad.push_back({"index past the vertices", box, MeshRecordError::Faces});
    // The box's valid indices are 0 to 7, so 8 is the first one out of range.
    bad.back().record.faces[5].i2 = 8;
    bad.push_back({"more vertices than 16-bit indices reach", box, MeshRecordError::VertexCount});
    // A 16-bit index reaches 65535, so 65536 vertices are the most allowed. That count passes the
    // limit below and fails only because the data is too short.
    bad.back().record.vertexCountOverride = 65537;
    bad.push_back({"vertex count past the data", box, MeshRecordError::Vertices});
    bad.back().record.vertexCountOverride = 65536;
    bad.push_back({"face count past the data", box, MeshRecordError::Faces});
    // At 24 bytes a face this count needs about 103 GB. The product does not fit in 32 bits, so a
    // size check that wrapped could let it through.
    bad.back().record.faceCountOverride = 0xFFFFFFFFu;
    for (const Bad& b : bad) {
        ObjectMeshRecord record;
        EXPECT_EQ(Read(WriteMeshRecord(b.record), record), b.error) << b.what;
        EXPECT_TRUE(record.vertices.empty() && record.faces.empty() && record.indices.empty()) << b.what;
    }
}

// The texts end in a colon and a space because the mesh's file name is appended in the report.
// Skipped bytes have no text.
TEST(ObjectMeshRecord, ErrorTextsNameTheStep)
{
    EXPECT_STREQ(MeshRecordErrorText(MeshRecordError::FaceCount), "Error Reading Num Faces For Mesh: ");
    EXPECT_STREQ(MeshRecordErrorText(MeshRecordError::VertexCount), "Error Reading Num Verts For Mesh: ");
    EXPECT_STREQ(MeshRecordErrorText(MeshRecordError::Vertices), "Error Reading Verts For Mesh: ");
    EXPECT_STREQ(MeshRecordErrorText(MeshRecordError::Faces), "Error Reading Faces For Mesh: ");
    EXPECT_STREQ(MeshRecordErrorText(MeshRecordError::Bounds), "Error Reading Bounds For Mesh: ");
    EXPECT_STREQ(MeshRecordErrorText(MeshRecordError::Skip), "");
}
