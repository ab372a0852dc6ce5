/*
 * Builds mesh files in memory from lists of corners and triangles. A set file is a short header
 * followed by the records one after another, each made by WriteMeshRecord, which derives the face
 * planes from the positions as it writes. Counts can be overridden without changing the data that
 * follows, so a fixture can declare more or fewer elements than it holds. BoxMeshRecord supplies a
 * ready-made solid whose winding suits the plane calculation.
 */
#include "formats/mesh_writer.h"

#include "core/byte_writer.h"

namespace {

struct FacePlane {
    YVector3 n{0.0f, 0.0f, 0.0f};
    float d = 0.0f;
};

// n = (p1 - p0) x (p2 - p0) made unit, d = -n.p0: n.p + d = 0 on the face,
// n out of the solid for faces wound as BoxMeshRecord winds them. A face
// with an index past the positions, or of no area, gets a zero plane.
FacePlane PlaneOf(const MeshFixtureRecord& record, const MeshFixtureFace& f)
{
    FacePlane plane;
    const size_t count = record.positions.size();
    // Checked before the positions are touched, so a face with bad indices can still be written to
    // a file.
    if (f.i0 >= count || f.i1 >= count || f.i2 >= count)
        return plane;
    const YVector3& p0 = record.positions[f.i0];
    const YVector3& p1 = record.positions[f.i1];
    const YVector3& p2 = record.positions[f.i2];
    const YVector3 a(p1.x - p0.x, p1.y - p0.y, p1.z - p0.z);
    const YVector3 b(p2.x - p0.x, p2.y - p0.y, p2.z - p0.z);
    YVector3 n(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
    const float length = n.Length();
    // Negated rather than written as length <= 0, so that a NaN length also ends in the zero plane
    // instead of being divided by.
    if (!(length > 0.0f))
        return plane;
    plane.n = YVector3(n.x / length, n.y / length, n.z / length);
    plane.d = -(plane.n.x * p0.x + plane.n.y * p0.y + plane.n.z * p0.z);
    return plane;
}

} // namespace

MeshBytes WriteMeshRecord(const MeshFixtureRecord& record)
{
    ByteWriter w;
    for (int i = 0; i < 2048; ++i)
        w.U8(record.filler);
    // An override replaces just the number in the header; the loops below still write the real
    // lists in full.
    const uint32_t faces = record.faceCountOverride >= 0 ? static_cast<uint32_t>(record.faceCountOverride)
                                                         : static_cast<uint32_t>(record.faces.size());
    const uint32_t vertices = record.vertexCountOverride >= 0 ? static_cast<uint32_t>(record.vertexCountOverride)
                                                              : static_cast<uint32_t>(record.positions.size());
    w.U32(faces).U32(vertices);
    for (int i = 0; i < 4; ++i)
        w.U8(record.filler);
    // Eight floats a vertex: position, the fixed normal, then x and z as texture coordinates.
    for (const YVector3& p : record.positions)
        w.F32(p.x).F32(p.y).F32(p.z).F32(0.0f).F32(1.0f).F32(0.0f).F32(p.x).F32(p.z);
    for (const MeshFixtureFace& f : record.faces) {
        const FacePlane plane = PlaneOf(record, f);
        // A zero word fills the three indices up to eight bytes, and d goes before the normal. A
        // face takes 24 bytes, so a box record is 2060 + 8 * 32 + 12 * 24 + 44 = 2648 bytes.
        w.U16(f.i0).U16(f.i1).U16(f.i2).U16(0).F32(plane.d).F32(plane.n.x).F32(plane.n.y).F32(plane.n.z);
    }
    for (float v : record.storedBounds)
        w.F32(v);
    return w.Release();
}

MeshBytes WriteMeshSetFile(const std::vector<MeshFixtureRecord>& records, int32_t version, int64_t countOverride)
{
    ByteWriter w;
    w.I32(version).U32(countOverride >= 0 ? static_cast<uint32_t>(countOverride)
                                         : static_cast<uint32_t>(records.size()));
    MeshBytes bytes = w.Release();
    for (const MeshFixtureRecord& r : records) {
        const MeshBytes one = WriteMeshRecord(r);
        bytes.insert(bytes.end(), one.begin(), one.end());
    }
    return bytes;
}

MeshBytes WriteMeshTextureList(const std::vector<std::string>& textureNames)
{
    std::string text;
    int n = 0;
    for (const std::string& name : textureNames) {
        text += "mesh" + std::to_string(n++) + "\r\n";
        text += name + "\r\n";
    }
    return MeshBytes(text.begin(), text.end());
}

MeshFixtureRecord BoxMeshRecord(const YVector3& lo, const YVector3& hi)
{
    MeshFixtureRecord r;
    // Bits 0, 1 and 2 of the corner number choose the high x, y and z: corner 5 is (hi.x, lo.y,
    // hi.z). The quads below rely on this numbering, and their winding points outward only while
    // lo is below hi on each axis.
    for (int i = 0; i < 8; ++i)
        r.positions.push_back(YVector3((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z));
    // Two triangles per side, wound outward seen from outside.
    const uint16_t quads[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    for (const auto& q : quads) {
        // Both triangles share the diagonal q[0]-q[2] and keep the quad's winding. The first quad
        // gives 0, 2, 3 and 0, 3, 1, whose normals point towards low z.
        r.faces.push_back({q[0], q[1], q[2]});
        r.faces.push_back({q[0], q[2], q[3]});
    }
    return r;
}
