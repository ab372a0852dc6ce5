/*
 * Checks the geometric predicates that collision is built from: segments against spheres, planes,
 * triangles, boxes and meshes, and overlap between boxes, triangles and whole meshes. Most tests
 * walk a table of cases, with rows placed just on and just off a boundary, because whether
 * touching counts differs from one predicate to the next. Several tests fill the out parameters
 * beforehand with values that no hit would give, to show that a miss leaves them alone. Mesh
 * planes come in two sign forms, and a mesh must carry the one its function reads.
 */
#include "world/collision/collision_tests.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/math/angles.h"
#include "world/collision/mesh_fixtures.h"
#include "world/collision/transform_math.h"

namespace {

// Comparisons with NaN are false, so the answer for a NaN input depends on whether a predicate
// asks "is it inside" or "is it outside". The NaN rows fix that answer, which is a miss except
// where an empty mesh is involved.
const float kNaN = std::numeric_limits<float>::quiet_NaN();

// Fills the centre and both radii but leaves minimum and maximum at their defaults, so the result
// suits sphere tests and not box tests. radiusSquared has to agree with r.
YBoundingVolume Sphere(const YVector3& centre, float r)
{
    YBoundingVolume s;
    s.centre = centre;
    s.radius = r;
    s.radiusSquared = r * r;
    return s;
}

YBoundingVolume Box(float x0, float y0, float z0, float x1, float y1, float z1)
{
    return FixtureBox(YVector3(x0, y0, z0), YVector3(x1, y1, z1));
}

// The meaning of d is left to the caller: RayPlaneTest uses n.p + d = 0, so y = 2 facing up has d
// = -2.
YPlane Plane(const YVector3& n, float d)
{
    YPlane p;
    p.n = n;
    p.d = d;
    return p;
}

// Returns the matrix by value so that it can be written straight into a table row.
YMatrix4 Translation(float x, float y, float z)
{
    YMatrix4 m;
    TranslationMatrix(m, x, y, z);
    return m;
}

// The distance runs along the segment from its start. From x = -3 the unit sphere is entered at
// -1, which gives 2. When the entry is not strictly ahead of the start, the exit is tried:
// starting on the surface at -1, the entry is 0 and the exit at x = 1 gives 2. A segment from -3
// to -1 is 2 long and its entry is also 2, which is not strictly before the end, so it misses.
TEST(SegmentHitsSphereTest, EntryOrExitStrictlyBetweenTheEnds)
{
    const YBoundingVolume unit = Sphere(YVector3(0, 0, 0), 1.0f);
    struct Case {
        const char* name;
        YVector3 start;
        YVector3 end;
        bool hit;
        float distance;
    } cases[] = {
        {"through the centre", {-3, 0, 0}, {3, 0, 0}, true, 2.0f},
        {"from inside: the exit", {0, 0, 0}, {0, 0, 5}, true, 1.0f},
        {"wholly inside", {-0.5f, 0, 0}, {0.5f, 0, 0}, false, 0},
        {"stops short", {-3, 0, 0}, {-1.5f, 0, 0}, false, 0},
        {"beside", {-3, 2, 0}, {3, 2, 0}, false, 0},
        {"tangent", {-3, 1, 0}, {3, 1, 0}, true, 3.0f},
        {"starts on the surface going in", {-1, 0, 0}, {3, 0, 0}, true, 2.0f},
        {"ends on the surface", {-3, 0, 0}, {-1, 0, 0}, false, 0},
        {"zero length", {0.2f, 0, 0}, {0.2f, 0, 0}, false, 0},
        {"NaN start", {kNaN, 0, 0}, {3, 0, 0}, false, 0},
    };
    for (const Case& c : cases) {
        // No hit can give a negative distance, so -1 shows whether a miss wrote to it.
        float distance = -1.0f;
        EXPECT_EQ(c.hit, SegmentHitsSphere(c.start, c.end, unit, &distance)) << c.name;
        if (c.hit)
            EXPECT_NEAR(c.distance, distance, 1e-4f) << c.name;
        else
            EXPECT_EQ(-1.0f, distance) << c.name;
    }
    // The distance pointer may be left out when the yes or no is enough.
    EXPECT_TRUE(SegmentHitsSphere(YVector3(-3, 0, 0), YVector3(3, 0, 0), unit));
}

// The nearest box point decides. From (3, 3, 3) that is the corner (2, 2, 2), at a squared
// distance of 3: radius 1.8 reaches it (3.24) and radius 1.7 does not (2.89).
TEST(SphereIntersectsBoxTest, TouchingCounts)
{
    const YBoundingVolume box = Box(0, 0, 0, 2, 2, 2);
    struct Case {
        const char* name;
        YVector3 centre;
        float r;
        bool expected;
    } cases[] = {
        {"centre inside", {1, 1, 1}, 0.1f, true},
        {"touching a face", {3, 1, 1}, 1.0f, true},
        {"just off a face", {3.001f, 1, 1}, 1.0f, false},
        {"near a corner", {3, 3, 3}, 1.8f, true},
        {"off a corner", {3, 3, 3}, 1.7f, false},
        {"zero radius on the face", {2, 1, 1}, 0.0f, true},
        {"NaN centre", {kNaN, 1, 1}, 5.0f, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, SphereIntersectsBox(Sphere(c.centre, c.r), box)) << c.name;
}

// Unlike the sphere test, boxes that share a face do not overlap here; 0.001 of depth is enough.
// With skipY the heights are left out, so boxes 5 apart in y overlap on x and z alone.
TEST(BoxCornersOverlapTest, OneSidedCornerTest)
{
    const YBoundingVolume unit = Box(0, 0, 0, 1, 1, 1);
    YMatrix4 turn;
    // Box b of the turned row is centred on x and z, so it turns about its own middle. At 45
    // degrees its corner reaches 0.5 * sqrt(2) = 0.707, to x = 1.6 - 0.707 = 0.893, inside the
    // unit box. Unturned it would stop at 1.1 and miss.
    turn.SetTransform(YVector3(1.6f, 0, 0.5f), YVector3(0, Pi / 4, 0));
    struct Case {
        const char* name;
        YBoundingVolume b;
        YMatrix4 m;
        bool skipY;
        bool expected;
    } cases[] = {
        {"sharing a face", unit, Translation(1, 0, 0), false, false},
        {"0.001 into each other", unit, Translation(0.999f, 0, 0), false, true},
        {"same box", unit, YMatrix4(), false, true},
        {"apart", unit, Translation(3, 0, 0), false, false},
        {"different heights", unit, Translation(0.5f, 5, 0.5f), false, false},
        {"different heights, y skipped", unit, Translation(0.5f, 5, 0.5f), true, true},
        {"turned corner reaching in", Box(-0.5f, 0, -0.5f, 0.5f, 1, 0.5f), turn, false, true},
        {"NaN matrix", unit, Translation(kNaN, 0, 0), false, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, BoxCornersOverlap(unit, c.b, c.m, c.skipY)) << c.name;
}

// With no planes there is nothing to reject a point, so even NaN counts as inside. Callers that
// want an empty mesh to hold nothing must check for it themselves.
TEST(PointInsideMeshTest, EmptyMeshesHoldEveryPoint)
{
    const YMesh empty;
    for (const YVector3& p : {YVector3(), YVector3(1e30f, -5, 3), YVector3(kNaN, 0, 0)}) {
        EXPECT_TRUE(PointInsideMesh(empty, p, 1.0f));
        EXPECT_TRUE(PointInsideScaledMesh(empty, p, 3.0f));
    }
}

TEST(PointInsideMeshTest, PlanesOfEachForm)
{
    // The two functions read opposite signs of d, so they get a mesh each. On the +x face d is 1
    // in the positive form and -1 in the stored form; with the wrong form the face would seem to
    // lie at x = -1 and the cube's own centre would be rejected.
    YMesh positive;
    MakeBoxMesh(positive, YVector3(-1, -1, -1), YVector3(1, 1, 1), FixturePlanes::Positive);
    YMesh stored;
    MakeBoxMesh(stored, YVector3(-1, -1, -1), YVector3(1, 1, 1), FixturePlanes::Stored);
    struct Case {
        YVector3 p;
        bool inside;        // the unit-half cube
        bool insideScaled;  // the cube scaled by 2
    } cases[] = {
        {{0, 0, 0}, true, true},
        {{0.9f, -0.9f, 0.5f}, true, true},
        {{1.00005f, 0, 0}, true, true}, // within the tolerance
        {{1.5f, 0, 0}, false, true},
        {{0, -1.9f, 0}, false, true},
        {{2.5f, 0, 0}, false, false},
        {{kNaN, 0, 0}, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.inside, PointInsideMesh(positive, c.p, 1.0f)) << c.p.x << " " << c.p.y;
        EXPECT_EQ(c.inside, PointInsideScaledMesh(stored, c.p, 1.0f)) << c.p.x << " " << c.p.y;
        // Scale 2 moves the faces from 1 to 2, so 1.5 and -1.9 come inside while 2.5 stays out.
        EXPECT_EQ(c.insideScaled, PointInsideScaledMesh(stored, c.p, 2.0f)) << c.p.x << " " << c.p.y;
    }
}

// Two triangles and whether they meet. The test passes v and u in both orders, so a row states a
// symmetric fact.
struct TrianglePair {
    const char* name;
    YVector3 v[3];
    YVector3 u[3];
    bool expected;
};

TEST(TrianglesIntersectTest, TableOfPairs)
{
    // In the crossing row an edge of u runs from z = -1 to 1 at (0.5, 0.5) and pierces z = 0
    // inside v, as 0.5 + 0.5 < 2. The row beside it pierces the plane at (5, 5), outside v, so
    // crossing planes alone are not enough. Heights within 1e-6 count as lying in the plane and go
    // on to the flat overlap test: 5e-7 meets, 2e-6 is apart. The needles have zero area and hence
    // no normal of their own.
    const TrianglePair cases[] = {
        {"crossing", {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}}, {{0.5f, 0.5f, -1}, {0.5f, 0.5f, 1}, {3, 3, 0.5f}}, true},
        {"parallel apart", {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}}, {{0, 0, 1}, {2, 0, 1}, {0, 2, 1}}, false},
        {"wholly above", {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}}, {{0, 0, 1}, {1, 0, 2}, {0, 1, 3}}, false},
        {"beside, planes crossing", {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}}, {{5, 5, -1}, {5, 5, 1}, {6, 6, 0}}, false},
        {"touching at a vertex", {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}}, {{2, 0, 0}, {3, 0, 1}, {3, 0, -1}}, true},
        {"coplanar overlapping", {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}}, {{0.5f, 0.5f, 0}, {3, 0.5f, 0}, {0.5f, 3, 0}},
         true},
        {"coplanar crossing edges", {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}}, {{0.5f, -1, 0}, {1, 3, 0}, {1.5f, -1, 0}},
         true},
        {"coplanar apart", {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}}, {{5, 5, 0}, {6, 5, 0}, {5, 6, 0}}, false},
        {"coplanar, one inside the other",
         {{0, 0, 0}, {4, 0, 0}, {0, 4, 0}},
         {{0.5f, 0.5f, 0}, {1, 0.5f, 0}, {0.5f, 1, 0}},
         true},
        {"within 1e-6 of the plane is coplanar",
         {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}},
         {{0.25f, 0.25f, 5e-7f}, {0.5f, 0.25f, 5e-7f}, {0.25f, 0.5f, 5e-7f}},
         true},
        {"2e-6 above the plane is apart",
         {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}},
         {{0.25f, 0.25f, 2e-6f}, {0.5f, 0.25f, 2e-6f}, {0.25f, 0.5f, 2e-6f}},
         false},
        {"a point triangle far away", {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}}, {{9, 9, 9}, {9, 9, 9}, {9, 9, 9}}, false},
        {"a needle through the face",
         {{0.5f, 0.5f, -1}, {0.5f, 0.5f, 0}, {0.5f, 0.5f, 1}},
         {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}},
         true},
        {"a needle beside the face",
         {{3, 3, -1}, {3, 3, 0}, {3, 3, 1}},
         {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}},
         false},
        {"NaN vertex", {{kNaN, 0, 0}, {2, 0, 0}, {0, 2, 0}}, {{0.5f, 0.5f, -1}, {0.5f, 0.5f, 1}, {3, 3, 0.5f}},
         false},
    };
    for (const TrianglePair& c : cases) {
        // Both orders are tried because the triangles may play different parts inside the
        // function; for the needle rows the swap also moves the zero-area triangle to the other
        // side.
        EXPECT_EQ(c.expected, TrianglesIntersect(c.v[0], c.v[1], c.v[2], c.u[0], c.u[1], c.u[2])) << c.name;
        EXPECT_EQ(c.expected, TrianglesIntersect(c.u[0], c.u[1], c.u[2], c.v[0], c.v[1], c.v[2]))
            << c.name << " (swapped)";
    }
}

// Crossing triangles are not the whole test. The small cube inside the big one touches none of its
// faces, so containment has to be found, and in both directions. One empty mesh meets anything,
// even 50 units away, in line with the rule that it holds every point; two empty meshes do not
// meet.
TEST(MeshesIntersectTest, CrossingContainedAndEmptyMeshes)
{
    YMesh cube;
    // The positive form is needed because the containment rows depend on points being inside these
    // cubes.
    MakeBoxMesh(cube, YVector3(-1, -1, -1), YVector3(1, 1, 1), FixturePlanes::Positive);
    YMesh small;
    MakeBoxMesh(small, YVector3(-0.25f, -0.25f, -0.25f), YVector3(0.25f, 0.25f, 0.25f), FixturePlanes::Positive);
    const YMesh empty;

    YMatrix4 turned;
    // The centres are sqrt(1.5 * 1.5 + 0.3 * 0.3) = 1.53 apart. Both cubes hold a sphere of radius
    // 1, and 1.53 < 2, so they overlap whatever the turn.
    turned.SetTransform(YVector3(1.5f, 0.3f, 0), YVector3(0.2f, 0.7f, 0));
    struct Case {
        const char* name;
        const YMesh* a;
        const YMesh* b;
        YMatrix4 m;
        bool expected;
    } cases[] = {
        {"overlapping cubes", &cube, &cube, Translation(1.5f, 0.5f, 0.2f), true},
        {"turned and overlapping", &cube, &cube, turned, true},
        {"apart", &cube, &cube, Translation(5, 0, 0), false},
        {"small inside big", &cube, &small, YMatrix4(), true},
        {"big around small", &small, &cube, YMatrix4(), true},
        {"empty with a mesh", &empty, &cube, Translation(50, 0, 0), true},
        {"a mesh with empty", &cube, &empty, Translation(50, 0, 0), true},
        {"a mesh with empty, singular matrix", &cube, &empty, Translation(kNaN, 0, 0), true},
        {"two empty meshes", &empty, &empty, YMatrix4(), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, MeshesIntersect(*c.a, *c.b, c.m)) << c.name;

    // A NaN matrix maps nothing anywhere and has no inverse.
    EXPECT_FALSE(MeshesIntersect(small, cube, Translation(kNaN, 0, 0)));
}

// Touching counts. The large triangle has its vertices outside but covers the origin, so testing
// vertices alone would miss it. In the corner row the extents overlap on x, y and z and the plane
// cuts the box; what separates them is the edge x + y = 2.9, since the box reaches no further than
// 1 + 1 = 2. The matrix moves the triangle and not the box: 5 - 5 = 0 brings it in.
TEST(TriangleOverlapsBoxTest, SeparatingAxesTable)
{
    const YBoundingVolume box = Box(-1, -1, -1, 1, 1, 1);
    struct Case {
        const char* name;
        YVector3 p[3];
        YMatrix4 m;
        bool expected;
    } cases[] = {
        {"inside", {{0, 0, 0}, {0.5f, 0, 0}, {0, 0.5f, 0}}, YMatrix4(), true},
        {"crossing a face", {{0.5f, 0, 0}, {3, 0, 0}, {0.5f, 0.5f, 0}}, YMatrix4(), true},
        {"far", {{5, 5, 5}, {6, 5, 5}, {5, 6, 5}}, YMatrix4(), false},
        {"large, vertices all outside", {{-10, -10, 0}, {10, -10, 0}, {0, 10, 0}}, YMatrix4(), true},
        {"plane misses the box", {{-10, -10, 5}, {10, -10, 5}, {0, 10, 5}}, YMatrix4(), false},
        {"near a corner, cut off by an edge", {{0.9f, 2, 0}, {2, 0.9f, 0}, {2, 2, 0}}, YMatrix4(), false},
        {"touching a face", {{1, 0, 0}, {2, 0, 0}, {1, 0.5f, 0}}, YMatrix4(), true},
        {"moved in by the matrix", {{5, 5, 5}, {6, 5, 5}, {5, 6, 5}}, Translation(-5, -5, -5), true},
        {"a point inside", {{0.2f, 0.2f, 0.2f}, {0.2f, 0.2f, 0.2f}, {0.2f, 0.2f, 0.2f}}, YMatrix4(), true},
        {"a point outside", {{1.2f, 0.2f, 0.2f}, {1.2f, 0.2f, 0.2f}, {1.2f, 0.2f, 0.2f}}, YMatrix4(), false},
        {"NaN vertex", {{kNaN, 0, 0}, {0.5f, 0, 0}, {0, 0.5f, 0}}, YMatrix4(), false},
    };
    for (const Case& c : cases) {
        // A fresh mesh per row keeps the triangle's indexes at 0, 1 and 2.
        YMesh mesh;
        AddFixtureTriangle(mesh, c.p[0], c.p[1], c.p[2]);
        EXPECT_EQ(c.expected, TriangleOverlapsBox(mesh.triangles[0], mesh.vertices, box, c.m)) << c.name;
    }

    YMeshTriangle outOfRange;
    // Three vertices allow indexes 0 to 2, so 3 must be refused before the array is read.
    outOfRange.i2 = 3;
    YMesh three;
    AddFixtureTriangle(three, YVector3(0, 0, 0), YVector3(0.5f, 0, 0), YVector3(0, 0.5f, 0));
    EXPECT_FALSE(TriangleOverlapsBox(outOfRange, three.vertices, box, YMatrix4()));
}

// The wall versions add a filter on the stored normal: a triangle that faces straight up is
// skipped although the plain test finds it.
TEST(WallTriangleOverlapsBoxTest, FloorsAndCeilingsAreIgnored)
{
    const YBoundingVolume box = Box(-1, -1, -1, 1, 1, 1);
    YMesh mesh;
    AddFixtureTriangle(mesh, YVector3(-2, 0, -2), YVector3(-2, 0, 2), YVector3(2, 0, -2)); // floor, n.y 1
    AddFixtureTriangle(mesh, YVector3(0, -2, -2), YVector3(0, 2, -2), YVector3(0, -2, 2)); // wall, n.y 0
    // Shares the wall's vertices and differs just in its stored normal, so its row shows that n.y
    // = 0.5 still counts as a wall.
    YMeshTriangle slope = mesh.triangles[1];
    slope.plane.n = YVector3(0.866f, 0.5f, 0);
    ASSERT_NEAR(1.0f, std::fabs(mesh.triangles[0].plane.n.y), 1e-6f);

    EXPECT_TRUE(TriangleOverlapsBox(mesh.triangles[0], mesh.vertices, box, YMatrix4()));
    EXPECT_FALSE(WallTriangleOverlapsBox(mesh.triangles[0], mesh.vertices, box, YMatrix4()));
    EXPECT_TRUE(WallTriangleOverlapsBox(mesh.triangles[1], mesh.vertices, box, YMatrix4()));
    EXPECT_TRUE(WallTriangleOverlapsBox(slope, mesh.vertices, box, YMatrix4()));

    EXPECT_TRUE(MeshTouchesBox(box, mesh, YMatrix4()));
    EXPECT_TRUE(MeshWallsTouchBox(box, mesh, YMatrix4()));
    // The mesh above holds a floor and a wall, so both mesh queries find something in it. A floor
    // alone is what tells them apart.
    YMesh floorOnly;
    AddFixtureTriangle(floorOnly, YVector3(-2, 0, -2), YVector3(-2, 0, 2), YVector3(2, 0, -2));
    EXPECT_TRUE(MeshTouchesBox(box, floorOnly, YMatrix4()));
    EXPECT_FALSE(MeshWallsTouchBox(box, floorOnly, YMatrix4()));
    EXPECT_FALSE(MeshTouchesBox(box, floorOnly, Translation(0, 5, 0)));
    // An empty mesh touches no box, although the point test says it holds every point.
    EXPECT_FALSE(MeshTouchesBox(box, YMesh(), YMatrix4()));
}

TEST(PlaneOverlapsBoxTest, DistanceWithinTheBoxsReach)
{
    // Half extents of a box centred on the origin. Its reach along n is |n.x| * 1 + |n.y| * 2 +
    // |n.z| * 3, and the plane overlaps while |d| is no more than that: along x, 1.0 touches and
    // 1.01 misses; along z, 3.5 exceeds 3. A zero normal has reach 0, so it passes just with d =
    // 0.
    const YVector3 e(1, 2, 3);
    struct Case {
        YPlane plane;
        bool expected;
    } cases[] = {
        {Plane({1, 0, 0}, 0.5f), true},   {Plane({1, 0, 0}, 1.0f), true},   {Plane({1, 0, 0}, 1.01f), false},
        {Plane({0, -1, 0}, -2.0f), true}, {Plane({0, 0, 1}, -3.5f), false}, {Plane({0, 0, 0}, 0.0f), true},
        {Plane({0, 0, 0}, 0.1f), false},  {Plane({kNaN, 0, 0}, 0.0f), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, PlaneOverlapsBox(c.plane, e)) << c.plane.n.x << " " << c.plane.d;
}

// t is a fraction of the segment: from y = 4 the height over the plane is 2, and a drop of 4 gives
// 2 / 4 = 0.5. It is not limited to 1: a drop of 1 gives 2, still reported as a hit. A caller that
// wants the segment and not the ray has to check t <= 1 itself.
TEST(RayPlaneTest, FrontFacesOnly)
{
    const YPlane floor = Plane(YVector3(0, 1, 0), -2.0f); // y = 2, facing up
    struct Case {
        const char* name;
        YVector3 start;
        YVector3 end;
        bool hit;
        float t;
    } cases[] = {
        {"down onto the front", {0, 4, 0}, {0, 0, 0}, true, 0.5f},
        {"stopping above still gives t", {0, 4, 0}, {0, 3, 0}, true, 2.0f},
        {"from behind", {0, 0, 0}, {0, 4, 0}, false, 0},
        {"parallel", {0, 4, 0}, {5, 4, 0}, false, 0},
        {"zero length", {0, 4, 0}, {0, 4, 0}, false, 0},
        {"NaN", {0, kNaN, 0}, {0, 0, 0}, false, 0},
    };
    for (const Case& c : cases) {
        // A hit needs a start in front of the plane, so its t is not negative and -7 marks an
        // untouched value.
        float t = -7.0f;
        EXPECT_EQ(c.hit, RayPlane(YSegment(c.start, c.end), floor, t)) << c.name;
        EXPECT_EQ(c.hit ? c.t : -7.0f, t) << c.name;
    }
}

// All three weights must be above zero, so edges and corners are outside. At (1, 1) the weights of
// a, b and c are 0, 0.5 and 0.5, which fails. Collinear and point triangles have no area to weigh
// against and hold nothing.
TEST(PointInTriangleTest, StrictBarycentricBounds)
{
    const YVector3 a(0, 0, 0), b(2, 0, 0), c(0, 2, 0);
    struct Case {
        const char* name;
        YVector3 p;
        YVector3 a, b, c;
        bool expected;
    } cases[] = {
        {"inside", {0.5f, 0.5f, 0}, a, b, c, true},
        {"on an edge", {1, 0, 0}, a, b, c, false},
        {"on the long edge", {1, 1, 0}, a, b, c, false},
        {"on a vertex", {0, 0, 0}, a, b, c, false},
        {"outside", {2, 2, 0}, a, b, c, false},
        {"collinear triangle", {1, 0, 0}, {0, 0, 0}, {1, 0, 0}, {2, 0, 0}, false},
        {"point triangle", {1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}, false},
        {"NaN point", {kNaN, 0.5f, 0}, a, b, c, false},
    };
    for (const Case& k : cases)
        EXPECT_EQ(k.expected, PointInTriangle(k.p, k.a, k.b, k.c)) << k.name;
}

// The ends of the segment count but the rim of the triangle does not. Ending on the face is t = 1
// and starting on it is t = 0, both hits; stopping at z = -0.1 gives t = 1 / 0.9 = 1.11, a miss.
// (1, 0) lies on the edge from a to c, so it fails the strict bounds of PointInTriangle.
TEST(SegmentHitsTriangleTest, EndsIncluded)
{
    // Triangle on z = 0 facing -z.
    const YVector3 a(0, 0, 0), b(0, 2, 0), c(2, 0, 0);
    // The normal agrees with the winding: (b - a) x (c - a) points along -z. Segments coming from
    // +z meet the back and are refused.
    const YPlane plane = Plane(YVector3(0, 0, -1), 0.0f);
    struct Case {
        const char* name;
        YVector3 start;
        YVector3 end;
        bool hit;
    } cases[] = {
        {"through the interior", {0.5f, 0.5f, -1}, {0.5f, 0.5f, 1}, true},
        {"ending on the triangle", {0.5f, 0.5f, -1}, {0.5f, 0.5f, 0}, true},
        {"starting on the triangle", {0.5f, 0.5f, 0}, {0.5f, 0.5f, 1}, true},
        {"stopping short", {0.5f, 0.5f, -1}, {0.5f, 0.5f, -0.1f}, false},
        {"from the back", {0.5f, 0.5f, 1}, {0.5f, 0.5f, -1}, false},
        {"outside the triangle", {1.5f, 1.5f, -1}, {1.5f, 1.5f, 1}, false},
        {"through an edge", {1, 0, -1}, {1, 0, 1}, false},
        {"zero length on the face", {0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, false},
    };
    for (const Case& k : cases) {
        YVector3 hit(-9, -9, -9);
        EXPECT_EQ(k.hit, SegmentHitsTriangle(YSegment(k.start, k.end), plane, a, b, c, hit)) << k.name;
        // The rows that hit run parallel to z, so the expected point is the start's x and y at z =
        // 0.
        if (k.hit)
            ExpectVectorNear(YVector3(k.start.x, k.start.y, 0), hit, 1e-6f);
        else
            ExpectVectorNear(YVector3(-9, -9, -9), hit, 0.0f);
    }
    YVector3 hit;
    // Repeating a gives a triangle without area, which must miss even though the plane is valid.
    EXPECT_FALSE(SegmentHitsTriangle(YSegment(YVector3(1, 0, -1), YVector3(1, 0, 1)), plane, a, a, c, hit));
}

TEST(SegmentHitsMeshTest, NearestTriangleWins)
{
    YMesh mesh;
    // Two walls facing -x at x = 5 and x = 2, the farther one first.
    AddFixtureTriangle(mesh, YVector3(5, -1, -1), YVector3(5, -1, 3), YVector3(5, 3, -1));
    // Along the ray from x = 0 to 10 this wall is met at t = 0.2 and the farther one at 0.5, so
    // taking the first hit found would give the wrong wall.
    AddFixtureTriangle(mesh, YVector3(2, -1, -1), YVector3(2, -1, 3), YVector3(2, 3, -1));
    // A copy of the nearer wall with another stored normal: not strictly
    // nearer, so it does not replace the hit.
    AddFixtureTriangle(mesh, YVector3(2, -1, -1), YVector3(2, -1, 3), YVector3(2, 3, -1));
    // The ray runs at z = 0, so the tilted normal leaves t at 0.2, an exact tie. The zero
    // tolerance on the normal below then fails if the later triangle replaces the earlier one.
    // These normals are set before the insert, which moves the indexes up by one.
    mesh.triangles[2].plane.n = YVector3(-1, 0, 0.0001f);
    mesh.triangles[1].plane.n = YVector3(-1, 0, 0);
    mesh.triangles[0].plane.n = YVector3(-1, 0, 0);
    // A triangle with a broken index is skipped.
    YMeshTriangle broken = mesh.triangles[1];
    broken.i1 = 999;
    // Put first so that the search has to go on past the broken triangle instead of giving up.
    mesh.triangles.insert(mesh.triangles.begin(), broken);

    YVector3 hit, normal;
    ASSERT_TRUE(SegmentHitsMesh(YSegment(YVector3(0, 0, 0), YVector3(10, 0, 0)), mesh, hit, normal));
    ExpectVectorNear(YVector3(2, 0, 0), hit);
    ExpectVectorNear(YVector3(-1, 0, 0), normal, 0.0f);
    // The ray ends at x = 1, short of the nearer wall at 2.
    EXPECT_FALSE(SegmentHitsMesh(YSegment(YVector3(0, 0, 0), YVector3(1, 0, 0)), mesh, hit, normal));
    EXPECT_FALSE(SegmentHitsMesh(YSegment(YVector3(0, 0, 0), YVector3(10, 0, 0)), YMesh(), hit, normal));
}

// Just the face the segment enters by counts, and its outward axis is the normal. Starting inside
// meets the faces from behind and so misses. The end may lie inside the box, as in the +x and -y
// rows.
TEST(SegmentHitsBoxTest, EachFaceGivesItsAxis)
{
    const YBoundingVolume box = Box(-1, -1, -1, 1, 1, 1);
    struct Case {
        const char* name;
        YVector3 start;
        YVector3 end;
        bool hit;
        YVector3 point;
        YVector3 normal;
    } cases[] = {
        {"-z face", {0.1f, 0.2f, -5}, {0.1f, 0.2f, 5}, true, {0.1f, 0.2f, -1}, {0, 0, -1}},
        {"+z face", {0.1f, 0.2f, 5}, {0.1f, 0.2f, -5}, true, {0.1f, 0.2f, 1}, {0, 0, 1}},
        {"-x face", {-5, 0.2f, 0.3f}, {5, 0.2f, 0.3f}, true, {-1, 0.2f, 0.3f}, {-1, 0, 0}},
        {"+x face", {5, 0.2f, 0.3f}, {0, 0.2f, 0.3f}, true, {1, 0.2f, 0.3f}, {1, 0, 0}},
        {"+y face", {0.3f, 5, 0.1f}, {0.3f, -5, 0.1f}, true, {0.3f, 1, 0.1f}, {0, 1, 0}},
        {"-y face", {0.3f, -5, 0.1f}, {0.3f, 0, 0.1f}, true, {0.3f, -1, 0.1f}, {0, -1, 0}},
        {"from inside (back faces)", {0.1f, 0.2f, 0}, {0.1f, 0.2f, 5}, false, {}, {}},
        {"missing", {3, 3, -5}, {3, 3, 5}, false, {}, {}},
        {"stopping short", {0.1f, 0.2f, -5}, {0.1f, 0.2f, -2}, false, {}, {}},
        {"zero length", {0.1f, 0.2f, -1}, {0.1f, 0.2f, -1}, false, {}, {}},
    };
    for (const Case& c : cases) {
        YVector3 hit, normal;
        EXPECT_EQ(c.hit, SegmentHitsBox(YSegment(c.start, c.end), box, hit, normal)) << c.name;
        if (c.hit) {
            ExpectVectorNear(c.point, hit);
            ExpectVectorNear(c.normal, normal, 0.0f);
        }
    }
    // A flat box is hit on its top.
    YVector3 hit, normal;
    // With no height the top and bottom faces both lie at y = 0; coming from above, the normal
    // must be the top's.
    ASSERT_TRUE(SegmentHitsBox(YSegment(YVector3(0.3f, 2, 0.1f), YVector3(0.3f, -2, 0.1f)),
                               Box(-1, 0, -1, 1, 0, 1), hit, normal));
    ExpectVectorNear(YVector3(0, 1, 0), normal, 0.0f);
}

} // namespace
