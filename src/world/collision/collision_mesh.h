// The collision part of a mesh: vertices, triangles with their planes and
// the mesh's two bounding volumes. The render mesh derives from it and
// fills it when it reads a mesh file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/math/bounding_volume.h"
#include "core/math/plane.h"
#include "core/math/vector3.h"

// Position, normal and texture coordinates; the collision code reads only
// the position.
struct YMeshVertex {
    YVector3 position;
    YVector3 normal;
    float u = 0.0f;
    float v = 0.0f;
};

static_assert(sizeof(YMeshVertex) == 32, "vertex record is 8 floats");

// Three vertex indexes and the triangle's plane n.p + d = 0, n pointing out
// of the solid, as stored with the mesh.
struct YMeshTriangle {
    uint16_t i0 = 0;
    uint16_t i1 = 0;
    uint16_t i2 = 0;
    YPlane plane;
};

class YMesh {
public:
    YMesh();
    virtual ~YMesh();

    YMesh(const YMesh&) = delete;
    YMesh& operator=(const YMesh&) = delete;

    // Tag, both arrays (fresh copies) and both volumes.
    void CopyFrom(const YMesh& other);

    // Every vertex whose y <= 0.1 gets y + dy; then every triangle's plane is
    // rebuilt from its vertices as n = normalise((P1 - P2) x (P0 - P2)) (left
    // unnormalised when its length is 0) and d = n.P2 - note the sign, the
    // opposite of the stored planes' convention. Used with dy < 0 on
    // temporary copies so that a mesh reaches down from its base. Triangles
    // with an index outside the vertex array keep their plane.
    void LowerBase(float dy);

    // The three vertex positions of triangle t; false when t or one of its
    // indexes lies outside the arrays (such triangles take part in no test).
    bool TriangleVertices(size_t t, YVector3& p0, YVector3& p1, YVector3& p2) const;

    uint32_t TriangleCount() const { return static_cast<uint32_t>(triangles.size()); }
    uint32_t VertexCount() const { return static_cast<uint32_t>(vertices.size()); }

    // A word carried by copies; -1 in the temporary copies of the overlap
    // tests.
    int32_t tag;
    std::vector<YMeshVertex> vertices;
    std::vector<YMeshTriangle> triangles;
    // The bounding volume read with the mesh; the collision code culls with
    // it.
    YBoundingVolume bounds;
    // A second volume the object layer merges into its entities' volumes.
    YBoundingVolume outerBounds;
};
