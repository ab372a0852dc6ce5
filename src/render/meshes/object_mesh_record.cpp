/*
 * Decodes one mesh record into vertex, face and index arrays and derives two bounding volumes from
 * the vertices. The reader only moves forward, so each field must be consumed in file order, even
 * the ones not used. Each stage has its own error code, which MeshRecordErrorText turns into the
 * message a caller reports. The upright bounds are built from the ordinary box, so that box must
 * be computed first.
 */
#include "render/meshes/object_mesh_record.h"

#include <algorithm>
#include <cmath>

const char* MeshRecordErrorText(MeshRecordError error)
{
    switch (error) {
    case MeshRecordError::FaceCount: return "Error Reading Num Faces For Mesh: ";
    case MeshRecordError::VertexCount: return "Error Reading Num Verts For Mesh: ";
    case MeshRecordError::Vertices: return "Error Reading Verts For Mesh: ";
    case MeshRecordError::Faces: return "Error Reading Faces For Mesh: ";
    case MeshRecordError::Bounds: return "Error Reading Bounds For Mesh: ";
    case MeshRecordError::None:
    case MeshRecordError::Skip: break;
    }
    return "";
}

namespace {

float Distance(const YVector3& a, const YVector3& b)
{
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// Empties all three arrays, so an error found midway leaves no half-read mesh behind.
MeshRecordError Fail(ObjectMeshRecord& record, MeshRecordError error)
{
    record.vertices.clear();
    record.faces.clear();
    record.indices.clear();
    return error;
}

} // namespace

MeshRecordError ReadObjectMeshRecord(ByteReader& reader, ObjectMeshRecord& record)
{
    record.vertices.clear();
    record.faces.clear();
    record.indices.clear();
    if (!reader.Skip(MeshRecordSkippedBytes))
        return MeshRecordError::Skip;
    const uint32_t faceCount = reader.U32();
    if (!reader.Ok())
        return MeshRecordError::FaceCount;
    const uint32_t vertexCount = reader.U32();
    if (!reader.Ok() || vertexCount > MeshMaxVertices)
        return MeshRecordError::VertexCount;
    if (!reader.Skip(4))
        return MeshRecordError::Skip;

    // Tested before the resize, so the count cannot ask for more memory than the file backs: 100
    // vertices need 3200 bytes left.
    if (!reader.Fits(vertexCount, MeshVertexSize))
        return Fail(record, MeshRecordError::Vertices);
    record.vertices.resize(vertexCount);
    for (YMeshVertex& v : record.vertices) {
        v.position.x = reader.F32();
        v.position.y = reader.F32();
        v.position.z = reader.F32();
        v.normal.x = reader.F32();
        v.normal.y = reader.F32();
        v.normal.z = reader.F32();
        v.u = reader.F32();
        v.v = reader.F32();
    }
    if (!reader.Ok())
        return Fail(record, MeshRecordError::Vertices);

    if (!reader.Fits(faceCount, MeshFaceSize))
        return Fail(record, MeshRecordError::Faces);
    record.faces.resize(faceCount);
    // Widened before multiplying, so the product is not cut to 32 bits where size_t is larger.
    record.indices.resize(static_cast<size_t>(faceCount) * 3);
    for (uint32_t f = 0; f < faceCount; ++f) {
        YMeshTriangle& face = record.faces[f];
        face.i0 = reader.U16();
        face.i1 = reader.U16();
        face.i2 = reader.U16();
        // Steps over the two bytes between the indices and the plane; without it the plane's
        // floats would be read from the wrong offset.
        reader.Skip(2);
        face.plane.d = reader.F32();
        face.plane.n.x = reader.F32();
        face.plane.n.y = reader.F32();
        face.plane.n.z = reader.F32();
        // With no vertices any index fails here, so a record with faces but no vertices is
        // refused.
        if (face.i0 >= vertexCount || face.i1 >= vertexCount || face.i2 >= vertexCount)
            return Fail(record, MeshRecordError::Faces);
        // Swapping the first and last index reverses the winding: face 4, 5, 6 is stored as 6, 5,
        // 4. The face itself keeps the file's order.
        record.indices[f * 3 + 0] = face.i2;
        record.indices[f * 3 + 1] = face.i1;
        record.indices[f * 3 + 2] = face.i0;
    }
    if (!reader.Ok())
        return Fail(record, MeshRecordError::Faces);

    // The stored bounds are unused, but skipping them puts the reader at the start of the next
    // record.
    if (!reader.Skip(MeshStoredBoundsSize))
        return Fail(record, MeshRecordError::Bounds);

    ComputeVertexBounds(record.vertices, record.bounds);
    ComputeUprightBounds(record.bounds, record.uprightBounds);
    return MeshRecordError::None;
}

void ComputeVertexBounds(const std::vector<YMeshVertex>& vertices, YBoundingVolume& bounds)
{
    bounds.Reset();
    if (vertices.empty())
        return;
    // Both corners start from a real vertex, so a mesh far from the origin does not get a box
    // stretched to include it.
    YVector3 lo = vertices[0].position;
    YVector3 hi = lo;
    for (const YMeshVertex& v : vertices) {
        lo.x = std::min(lo.x, v.position.x);
        lo.y = std::min(lo.y, v.position.y);
        lo.z = std::min(lo.z, v.position.z);
        hi.x = std::max(hi.x, v.position.x);
        hi.y = std::max(hi.y, v.position.y);
        hi.z = std::max(hi.z, v.position.z);
    }
    bounds.minimum = lo;
    bounds.maximum = hi;
    bounds.centre = YVector3((lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f, (lo.z + hi.z) * 0.5f);
    // The two distances differ by rounding at most, and the larger is kept. Corners (0, 0, 0) and
    // (2, 4, 4) give centre (1, 2, 2), radius 3 and squared radius 9.
    bounds.radius = std::max(Distance(bounds.centre, lo), Distance(bounds.centre, hi));
    bounds.radiusSquared = bounds.radius * bounds.radius;
}

void ComputeUprightBounds(const YBoundingVolume& bounds, YBoundingVolume& upright)
{
    upright.Reset();
    // A minimum above the maximum marks an empty box, which has no corners to measure.
    if (bounds.minimum.x > bounds.maximum.x)
        return;
    upright.minimum = bounds.minimum;
    upright.maximum = bounds.maximum;
    // A box from y 1 to 3 gets centre height 2, while one starting at y 0.5 or lower gets 0.
    const float y = bounds.minimum.y > 0.5f ? (bounds.maximum.y + bounds.minimum.y) * 0.5f : 0.0f;
    upright.centre = YVector3(0.0f, y, 0.0f);
    // The centre ignores the box's x and z, so the corner distances can differ. For corners (-1,
    // 1, -1) and (2, 3, 2) the centre is (0, 2, 0), the distances are about 1.73 and 3, and the
    // radius is 3.
    upright.radius = std::max(Distance(upright.centre, bounds.minimum), Distance(upright.centre, bounds.maximum));
    upright.radiusSquared = upright.radius * upright.radius;
}
