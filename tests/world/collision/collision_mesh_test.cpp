/*
 * Checks a collision mesh's own operations: its empty state, deep copying, the lowering of its
 * base and index-checked vertex lookup. Triangles name their vertices by index and carry a stored
 * plane, so when LowerBase moves vertices the planes go out of date and have to be rebuilt in the
 * same call. The fixture helpers build the meshes with d = -n.P, the opposite sign from the
 * rebuilt planes.
 */
#include "world/collision/collision_mesh.h"

#include <gtest/gtest.h>

#include <cmath>

#include "world/collision/mesh_fixtures.h"

namespace {

TEST(YMeshTest, ConstructedEmpty)
{
    const YMesh mesh;
    EXPECT_EQ(0, mesh.tag);
    EXPECT_EQ(0u, mesh.TriangleCount());
    EXPECT_EQ(0u, mesh.VertexCount());
    EXPECT_EQ(0.0f, mesh.bounds.radius);
    const YMeshTriangle t;
    EXPECT_EQ(0, t.i2);
    EXPECT_EQ(0.0f, t.plane.d);
    EXPECT_EQ(0.0f, t.plane.n.y);
}

TEST(YMeshTest, CopyFromMakesIndependentArrays)
{
    YMesh source;
    MakeBoxMesh(source, YVector3(0, 0, 0), YVector3(1, 2, 3));
    source.tag = 12;
    source.outerBounds.AddPoint(YVector3(9, 9, 9));

    YMesh copy;
    copy.tag = -1;
    copy.CopyFrom(source);
    EXPECT_EQ(12, copy.tag);
    EXPECT_EQ(source.TriangleCount(), copy.TriangleCount());
    EXPECT_EQ(source.VertexCount(), copy.VertexCount());
    EXPECT_EQ(3.0f, copy.bounds.maximum.z);
    EXPECT_EQ(9.0f, copy.outerBounds.maximum.x);

    copy.vertices[0].position.y = -50;
    copy.triangles[0].plane.d = 42;
    EXPECT_EQ(0.0f, source.vertices[0].position.y);
    EXPECT_NE(42.0f, source.triangles[0].plane.d);

    // Copying a mesh onto itself must keep its contents; clearing the target before reading the
    // source would lose the edited -50.
    copy.CopyFrom(copy);
    EXPECT_EQ(-50.0f, copy.vertices[0].position.y);
}

// The base is y <= 0.1, limit included, and the amount is added to those vertices: 0.1 becomes
// -9.9, while 0.10001 stays.
TEST(YMeshTest, LowerBaseMovesOnlyVerticesAtTheBase)
{
    const struct {
        float y;
        float expected;
    } cases[] = {{0.1f, -9.9f}, {0.0f, -10.0f}, {-5.0f, -15.0f}, {0.10001f, 0.10001f}, {3.0f, 3.0f}};
    YMesh mesh;
    for (const auto& c : cases) {
        YMeshVertex v;
        v.position = YVector3(1, c.y, 2);
        mesh.vertices.push_back(v);
    }
    mesh.LowerBase(-10.0f);
    for (size_t i = 0; i < mesh.vertices.size(); ++i) {
        EXPECT_NEAR(cases[i].expected, mesh.vertices[i].position.y, 1e-5f) << i;
        EXPECT_EQ(1.0f, mesh.vertices[i].position.x);
    }
}

TEST(YMeshTest, LowerBaseRebuildsPlanesWithThePositiveDistance)
{
    YMesh mesh;
    // A triangle standing at z = 4 (wound so that (P1 - P2) x (P0 - P2)
    // points along +z), its base on the ground.
    AddFixtureTriangle(mesh, YVector3(0, 0, 4), YVector3(0, 2, 4), YVector3(2, 0, 4));
    // Zero area: the plane normal stays as computed, (0, 0, 0).
    AddFixtureTriangle(mesh, YVector3(1, 5, 1), YVector3(1, 5, 1), YVector3(1, 5, 1));
    // An index outside the vertex array keeps the stored plane.
    YMeshTriangle broken;
    broken.i0 = 0;
    broken.i1 = 1;
    broken.i2 = 500;
    broken.plane.d = 7;
    mesh.triangles.push_back(broken);

    mesh.LowerBase(-1.0f);
    // The fixture stored n = (0, 0, -1) and d = 4. After lowering, (P1 - P2) x (P0 - P2) is (-2,
    // 3, 0) x (-2, 0, 0) = (0, 0, 6), so n turns to +z while d is 4 again; the normal is what
    // shows the rebuild.
    const YPlane& p = mesh.triangles[0].plane;
    ExpectVectorNear(YVector3(0, 0, 1), p.n, 1e-6f);
    EXPECT_NEAR(4.0f, p.d, 1e-5f); // d = n.P2, not -n.P2
    const YPlane& flat = mesh.triangles[1].plane;
    EXPECT_EQ(0.0f, flat.n.x);
    EXPECT_EQ(0.0f, flat.n.y);
    EXPECT_EQ(0.0f, flat.n.z);
    EXPECT_EQ(0.0f, flat.d);
    EXPECT_FALSE(std::isnan(flat.n.x));
    EXPECT_EQ(7.0f, mesh.triangles[2].plane.d);
    // The base vertices went down by one.
    EXPECT_EQ(-1.0f, mesh.vertices[0].position.y);
    EXPECT_EQ(2.0f, mesh.vertices[1].position.y);
}

TEST(YMeshTest, TriangleVerticesChecksEveryIndex)
{
    YMesh mesh;
    AddFixtureTriangle(mesh, YVector3(0, 0, 0), YVector3(1, 0, 0), YVector3(0, 1, 0));
    YMeshTriangle t;
    t.i0 = 2;
    t.i1 = 1;
    t.i2 = 3; // one past the last vertex
    mesh.triangles.push_back(t);

    YVector3 a, b, c;
    ASSERT_TRUE(mesh.TriangleVertices(0, a, b, c));
    ExpectVectorNear(YVector3(1, 0, 0), b, 0.0f);
    EXPECT_FALSE(mesh.TriangleVertices(1, a, b, c));
    // The mesh has two triangles, so triangle number 2 is itself out of range.
    EXPECT_FALSE(mesh.TriangleVertices(2, a, b, c));
}

} // namespace
