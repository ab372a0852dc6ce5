// The object mesh record that mesh-set files are made of, parsed into plain
// arrays apart from the device (the buffers are made from them afterwards).
//
// Record layout, little-endian:
//   +0      2048     not read
//   +2048   u32      face count F
//   +2052   u32      vertex count V
//   +2056   4        not read
//   +2060   V x 32   vertices: position 3 x f32, normal 3 x f32, uv 2 x f32
//   ...     F x 24   faces: u16 i0, i1, i2 at 0, 2, 4; 2 bytes not read;
//                    the face plane (d, nx, ny, nz) as stored, at 8
//   ...     44       stored bounds: radius, squared radius (f32 each),
//                    centre, minimum, maximum (3 x f32 each); read past,
//                    recomputed from the vertices
#pragma once

#include "core/byte_reader.h"
#include "core/math/bounding_volume.h"
#include "world/collision/collision_mesh.h"

#include <cstdint>
#include <vector>

constexpr uint32_t MeshRecordSkippedBytes = 2048;
constexpr uint32_t MeshVertexSize = 32;
constexpr uint32_t MeshFaceSize = 24;
constexpr uint32_t MeshStoredBoundsSize = 4 + 4 + 12 + 12 + 12;
// 16-bit indices address at most this many vertices.
constexpr uint32_t MeshMaxVertices = 65536;

static_assert(sizeof(YMeshVertex) == MeshVertexSize, "object mesh vertex is 32 bytes");
static_assert(sizeof(YMeshTriangle) == MeshFaceSize, "object mesh face is 24 bytes");

// Why a record could not be read. Skip and Memory carry no message.
enum class MeshRecordError : int32_t {
    None,
    Skip,        // the record ends inside its first 2048 bytes or after the counts
    FaceCount,   // "Error Reading Num Faces For Mesh: "
    VertexCount, // "Error Reading Num Verts For Mesh: "; also more than 65536 vertices
    Vertices,    // "Error Reading Verts For Mesh: "
    Faces,       // "Error Reading Faces For Mesh: "; also an index past the vertices
    Bounds,      // "Error Reading Bounds For Mesh: "
};

// The fixed text of an error, to be followed by the file's name; empty for
// the silent ones.
const char* MeshRecordErrorText(MeshRecordError error);

struct ObjectMeshRecord {
    std::vector<YMeshVertex> vertices;
    std::vector<YMeshTriangle> faces;
    // Three per face, in reverse order of the face's own (i2, i1, i0).
    std::vector<uint16_t> indices;
    YBoundingVolume bounds;
    YBoundingVolume uprightBounds;
};

// Reads one record at the reader's position and leaves the reader after it.
// Counts are checked against what remains before anything is allocated and
// every index against the vertex count, so a bad record is an error, never a
// wrong draw. On error the record's arrays are left empty.
MeshRecordError ReadObjectMeshRecord(ByteReader& reader, ObjectMeshRecord& record);

// Box around the vertex positions; centre the box middle, radius half its
// diagonal. No vertices: an empty volume.
void ComputeVertexBounds(const std::vector<YMeshVertex>& vertices, YBoundingVolume& bounds);
// The same box with its centre on the vertical axis: (0, middle y, 0) when
// the box's minimum y is above 0.5, else the origin; radius the larger
// corner distance from that centre. An empty box stays empty.
void ComputeUprightBounds(const YBoundingVolume& bounds, YBoundingVolume& upright);
