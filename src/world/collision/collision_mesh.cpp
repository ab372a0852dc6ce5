/*
 * Holds the mesh data that the collision tests read, copies it, hands out triangle corners once
 * their indexes are checked, and pulls a mesh's lowest vertices down while rebuilding its planes.
 */
#include "world/collision/collision_mesh.h"

#include "core/math/float_math.h"
#include "world/collision/geometry_ops.h"

using namespace geometry;

YMesh::YMesh() : tag(0) {}

YMesh::~YMesh() = default;

void YMesh::CopyFrom(const YMesh& other)
{
    if (&other == this)
        return;
    tag = other.tag;
    vertices = other.vertices;
    triangles = other.triangles;
    bounds = other.bounds;
    outerBounds = other.outerBounds;
}

void YMesh::LowerBase(float dy)
{
    // All vertices must be moved before any plane is rebuilt, because triangles share them. With
    // dy = -2 a vertex at y = 0.05 goes to -1.95, while one at 0.2 stays.
    for (YMeshVertex& v : vertices)
        if (v.position.y <= 0.1f)
            v.position.y += dy;

    for (size_t t = 0; t < triangles.size(); ++t) {
        YVector3 p0, p1, p2;
        if (!TriangleVertices(t, p0, p1, p2))
            continue;
        YVector3 n = Vec3Cross(Sub(p1, p2), Sub(p0, p2));
        Normalised(n, n);
        triangles[t].plane.n = n;
        triangles[t].plane.d = Dot(n, p2);
    }
}

bool YMesh::TriangleVertices(size_t t, YVector3& p0, YVector3& p1, YVector3& p2) const
{
    if (t >= triangles.size())
        return false;
    const YMeshTriangle& tri = triangles[t];
    const size_t count = vertices.size();
    if (tri.i0 >= count || tri.i1 >= count || tri.i2 >= count)
        return false;
    p0 = vertices[tri.i0].position;
    p1 = vertices[tri.i1].position;
    p2 = vertices[tri.i2].position;
    return true;
}
