/*
 * Checks how a moving sphere, and a moving upright body, meets planes, triangles, meshes, boxes
 * and other upright bodies. The tests climb from the closest-point and ray helpers to the shapes,
 * so when several fail the earliest one is the best place to start. Most run a table of sweeps
 * against one fixed shape, with expected centres that can be worked out from the radius. Several
 * preset their outputs to odd values, because a miss must leave them unwritten.
 */
#include "world/collision/swept_sphere.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/math/angles.h"
#include "world/collision/mesh_fixtures.h"
#include "world/collision/transform_math.h"

namespace {

// Any ordered comparison with NaN is false, so a function that only looks for reasons to reject
// would let it through; the cases using this expect a plain miss.
const float kNaN = std::numeric_limits<float>::quiet_NaN();

// Stores the normal as given, without scaling it, so that cases can pass lengths of 2 or 0.
YPlane Plane(const YVector3& n, float d)
{
    YPlane p;
    p.n = n;
    p.d = d;
    return p;
}

YSegment Seg(const YVector3& a, const YVector3& b)
{
    return YSegment(a, b);
}

// The zero-length segment has no direction to project on, and dividing by its squared length would
// give NaN; its single point is expected instead.
TEST(ClosestPointOnSegmentTest, ClampedToTheEnds)
{
    const YSegment s = Seg(YVector3(0, 0, 0), YVector3(4, 0, 0));
    struct Case {
        const char* name;
        YSegment segment;
        YVector3 p;
        YVector3 expected;
    } cases[] = {
        {"before the start", s, {-2, 1, 0}, {0, 0, 0}},
        {"past the end", s, {9, -3, 2}, {4, 0, 0}},
        {"beside the middle", s, {1.5f, 2, -1}, {1.5f, 0, 0}},
        {"zero length", Seg(YVector3(1, 2, 3), YVector3(1, 2, 3)), {5, 5, 5}, {1, 2, 3}},
    };
    for (const Case& c : cases)
        ExpectVectorNear(c.expected, ClosestPointOnSegment(c.p, c.segment), 1e-6f);
}

// The tie cases fix the order of preference. (0.5, 0.5) is 0.5 from both ab and ac, and ab wins.
// With c at (2, 2), the point (1.5, 0.5) is 0.5 from both ab and cb, and cb wins.
TEST(ClosestPointOnTriangleEdgesTest, NearestEdgeAndTies)
{
    struct Case {
        const char* name;
        YVector3 p, a, b, c;
        YVector3 expected;
    } cases[] = {
        {"nearest on cb", {3, 3, 0}, {0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {1, 1, 0}},
        {"ab and ac both at vertex a", {-1, -1, 0}, {0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {0, 0, 0}},
        {"tie of ab and ac: ab", {0.5f, 0.5f, 0}, {0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {0.5f, 0, 0}},
        {"tie of ab and cb: cb", {1.5f, 0.5f, 0}, {0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {2, 0.5f, 0}},
        {"above the plane", {0.5f, -1, 4}, {0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {0.5f, 0, 0}},
    };
    for (const Case& k : cases)
        ExpectVectorNear(k.expected, ClosestPointOnTriangleEdges(k.p, k.a, k.b, k.c), 1e-6f);
}

TEST(RayHitsSphereTest, FirstCrossingAlongTheRay)
{
    const YVector3 centre(10, 0, 0);
    float t = -1;
    // The result is a distance, not a multiple of the direction: although the direction has length
    // 3, the sphere's near side at 10 - 2 gives 8.
    ASSERT_TRUE(RayHitsSphere(YVector3(0, 0, 0), YVector3(3, 0, 0), centre, 2.0f, t));
    EXPECT_NEAR(8.0f, t, 1e-5f);
    ASSERT_TRUE(RayHitsSphere(YVector3(0, 1, 0), YVector3(1, 0, 0), centre, 2.0f, t));
    // The ray passes 1 beside the centre, so half the chord is sqrt(4 - 1) and the first crossing
    // lies that far before 10.
    EXPECT_NEAR(10.0f - std::sqrt(3.0f), t, 1e-5f);

    // Reset so that the last check can show that none of the three misses wrote to it: one ray
    // passes 3 from the centre, one has no direction and one starts at NaN.
    t = -1;
    EXPECT_FALSE(RayHitsSphere(YVector3(0, 3, 0), YVector3(1, 0, 0), centre, 2.0f, t));
    EXPECT_FALSE(RayHitsSphere(YVector3(0, 0, 0), YVector3(0, 0, 0), centre, 2.0f, t));
    EXPECT_FALSE(RayHitsSphere(YVector3(kNaN, 0, 0), YVector3(1, 0, 0), centre, 2.0f, t));
    EXPECT_EQ(-1.0f, t);
}

// A start within one radius of the plane, on either side, counts as touching at once and returns
// the start as the centre. Farther behind is a miss. The slanted sweep falls 8 in all and needs 4
// to come within a radius, so it stops half way, at x = 2. A normal of length 2 must give the same
// result as a unit one.
TEST(SweptSphereHitsPlaneTest, StartInFrontWithinOrBehind)
{
    const YPlane ground = Plane(YVector3(0, 1, 0), 0.0f);
    const float r = 1.0f;
    struct Case {
        const char* name;
        YPlane plane;
        YVector3 start, end;
        bool hit;
        YVector3 centre, contact;
    } cases[] = {
        {"far in front", ground, {0, 5, 0}, {0, -5, 0}, true, {0, 1, 0}, {0, 0, 0}},
        {"far in front, slanted", ground, {0, 5, 0}, {4, -3, 0}, true, {2, 1, 0}, {2, 0, 0}},
        {"0.5 r in front", ground, {0, 0.5f, 0}, {0, -3, 0}, true, {0, 0.5f, 0}, {0, 0, 0}},
        {"0.5 r behind", ground, {0, -0.5f, 0}, {0, -3, 0}, true, {0, -0.5f, 0}, {0, 0, 0}},
        {"2 r behind", ground, {0, -2, 0}, {0, -5, 0}, false, {}, {}},
        {"moving away", ground, {0, 5, 0}, {0, 10, 0}, false, {}, {}},
        {"parallel", ground, {0, 5, 0}, {9, 5, 0}, false, {}, {}},
        {"unnormalised normal", Plane(YVector3(0, 2, 0), 0.0f), {0, 5, 0}, {0, -5, 0}, true, {0, 1, 0}, {0, 0, 0}},
        {"zero normal", Plane(YVector3(0, 0, 0), 0.0f), {0, 5, 0}, {0, -5, 0}, false, {}, {}},
        {"NaN start", ground, {0, kNaN, 0}, {0, -5, 0}, false, {}, {}},
    };
    for (const Case& c : cases) {
        YVector3 centre(-9, -9, -9);
        YVector3 contact(-9, -9, -9);
        EXPECT_EQ(c.hit, SweptSphereHitsPlane(Seg(c.start, c.end), c.plane, r, centre, contact)) << c.name;
        if (c.hit) {
            ExpectVectorNear(c.centre, centre);
            ExpectVectorNear(c.contact, contact);
        } else {
            // Tolerance 0, because an untouched output has to be identical and not merely close.
            ExpectVectorNear(YVector3(-9, -9, -9), centre, 0.0f);
        }
    }
}

TEST(SweptSphereHitsTriangleTest, FaceEdgeAndMisses)
{
    // Triangle on z = 0 facing -z.
    const YVector3 a(0, 0, 0), b(0, 2, 0), c(2, 0, 0);
    // The normal has to agree with the winding of a, b, c, which also gives -z. Sweeps that start
    // at negative z are therefore in front, and the one from z = 3 meets the back and is ignored.
    const YPlane plane = Plane(YVector3(0, 0, -1), 0.0f);
    // Passing 0.3 outside edge ab, the sphere touches when its centre is sqrt(0.25 - 0.09) = 0.4
    // before the plane. At 0.6 outside it is out of reach. The parallel and zero-length sweeps
    // miss although the sphere overlaps the face, as they never move towards it.
    const float r = 0.5f;
    struct Case {
        const char* name;
        YVector3 start, end;
        bool hit;
        YVector3 centre, contact;
    } cases[] = {
        {"head-on", {0.5f, 0.5f, -3}, {0.5f, 0.5f, 3}, true, {0.5f, 0.5f, -0.5f}, {0.5f, 0.5f, 0}},
        {"grazing the edge ab", {-0.3f, 0.5f, -3}, {-0.3f, 0.5f, 3}, true, {-0.3f, 0.5f, -0.4f}, {0, 0.5f, 0}},
        {"touching the edge at the start", {-0.3f, 0.5f, -0.2f}, {-0.3f, 0.5f, 3}, true, {-0.3f, 0.5f, -0.2f},
         {0, 0.5f, 0}},
        {"passing beside", {-0.6f, 0.5f, -3}, {-0.6f, 0.5f, 3}, false, {}, {}},
        {"stopping short", {0.5f, 0.5f, -3}, {0.5f, 0.5f, -1}, false, {}, {}},
        {"from behind", {0.5f, 0.5f, 3}, {0.5f, 0.5f, -3}, false, {}, {}},
        {"parallel", {0.5f, 0.5f, -0.2f}, {5, 0.5f, -0.2f}, false, {}, {}},
        {"zero length", {0.5f, 0.5f, -0.2f}, {0.5f, 0.5f, -0.2f}, false, {}, {}},
    };
    for (const Case& k : cases) {
        YVector3 centre, contact;
        EXPECT_EQ(k.hit, SweptSphereHitsTriangle(Seg(k.start, k.end), plane, r, a, b, c, centre, contact)) << k.name;
        if (k.hit) {
            ExpectVectorNear(k.centre, centre);
            ExpectVectorNear(k.contact, contact);
        }
    }
}

TEST(SweptSphereHitsMeshTest, NearestFaceOfAMappedMesh)
{
    YMesh cube;
    MakeBoxMesh(cube, YVector3(0, 0, 0), YVector3(1, 1, 1));
    // The planes are rebuilt from the mapped vertices; the stored normal is
    // only given back.
    for (YMeshTriangle& t : cube.triangles)
        t.plane = Plane(YVector3(0, 0, 7), 100.0f);
    // Puts the unit cube at x 5..6. Its near face at x = 5 stops a sphere of radius 0.25 with the
    // centre at 4.75, and its top at y = 1 stops one at 1.25.
    YMatrix4 m;
    TranslationMatrix(m, 5, 0, 0);

    YVector3 centre, contact, normal;
    ASSERT_TRUE(SweptSphereHitsMesh(Seg(YVector3(0, 0.3f, 0.6f), YVector3(10, 0.3f, 0.6f)), m, 0.25f, cube, centre,
                                    contact, normal));
    ExpectVectorNear(YVector3(4.75f, 0.3f, 0.6f), centre);
    ExpectVectorNear(YVector3(5, 0.3f, 0.6f), contact);
    ExpectVectorNear(YVector3(0, 0, 7), normal, 0.0f);

    // Falling onto the top.
    ASSERT_TRUE(SweptSphereHitsMesh(Seg(YVector3(5.3f, 4, 0.6f), YVector3(5.3f, -4, 0.6f)), m, 0.25f, cube, centre,
                                    contact, normal));
    ExpectVectorNear(YVector3(5.3f, 1.25f, 0.6f), centre);

    EXPECT_FALSE(SweptSphereHitsMesh(Seg(YVector3(0, 3, 0.6f), YVector3(10, 3, 0.6f)), m, 0.25f, cube, centre,
                                     contact, normal));

    // Two of the three vertices coincide, so the triangle has no area and no normal can be built
    // from it. It must be skipped even though the sweep goes right through it.
    YMesh sliver;
    AddFixtureTriangle(sliver, YVector3(5, 0, 0), YVector3(5, 0, 0), YVector3(5, 1, 0));
    EXPECT_FALSE(SweptSphereHitsMesh(Seg(YVector3(0, 0.5f, 0), YVector3(10, 0.5f, 0)), YMatrix4(), 0.25f, sliver,
                                     centre, contact, normal));
}

TEST(SweptSphereHitsBoxTest, FacesGiveTheirTableAxis)
{
    const YBoundingVolume box = FixtureBox(YVector3(-1, -1, -1), YVector3(1, 1, 1));
    // The centre is expected to stop this far outside the face it meets, so a face at -1 gives
    // -1.5. The zero-length case starts only 0.2 from the face, already overlapping it, and still
    // counts as a miss.
    const float r = 0.5f;
    struct Case {
        const char* name;
        YVector3 start, end;
        bool hit;
        YVector3 centre, normal;
    } cases[] = {
        {"from -x", {-5, 0.2f, 0.3f}, {5, 0.2f, 0.3f}, true, {-1.5f, 0.2f, 0.3f}, {-1, 0, 0}},
        {"from +y", {0.2f, 5, 0.3f}, {0.2f, -5, 0.3f}, true, {0.2f, 1.5f, 0.3f}, {0, 1, 0}},
        {"from +z", {0.3f, 0.2f, 5}, {0.3f, 0.2f, 0}, true, {0.3f, 0.2f, 1.5f}, {0, 0, 1}},
        {"moving away", {-5, 0.2f, 0.3f}, {-9, 0.2f, 0.3f}, false, {}, {}},
        {"missing", {-5, 3, 0.3f}, {5, 3, 0.3f}, false, {}, {}},
        {"zero length", {-1.2f, 0.2f, 0.3f}, {-1.2f, 0.2f, 0.3f}, false, {}, {}},
    };
    for (const Case& c : cases) {
        YVector3 centre, contact, normal;
        EXPECT_EQ(c.hit, SweptSphereHitsBox(Seg(c.start, c.end), YMatrix4(), r, box, centre, contact, normal))
            << c.name;
        if (c.hit) {
            ExpectVectorNear(c.centre, centre);
            // Compared exactly: the normal is one of the box's own axes passed through, not a
            // value computed from the contact.
            ExpectVectorNear(c.normal, normal, 0.0f);
        }
    }

    // A box turned a quarter about y: its local -z face now faces -x; the
    // normal given back is that face's table axis.
    YMatrix4 turn;
    // The turn brings the long z axis, half length 2, onto world x, so the centre stops at -2 -
    // 0.5 = -2.5.
    turn.SetRotationY(Pi / 2);
    YVector3 centre, contact, normal;
    ASSERT_TRUE(SweptSphereHitsBox(Seg(YVector3(-5, 0.2f, 0.3f), YVector3(5, 0.2f, 0.3f)), turn, r,
                                   FixtureBox(YVector3(-1, -1, -2), YVector3(1, 1, 2)), centre, contact, normal));
    ExpectVectorNear(YVector3(-2.5f, 0.2f, 0.3f), centre);
    ExpectVectorNear(YVector3(0, 0, -1), normal, 0.0f);

    // A flat box is met on its top; its sides have no area.
    ASSERT_TRUE(SweptSphereHitsBox(Seg(YVector3(0.2f, 5, 0.3f), YVector3(0.2f, -5, 0.3f)), YMatrix4(), r,
                                   FixtureBox(YVector3(-1, 0, -1), YVector3(1, 0, 1)), centre, contact, normal));
    ExpectVectorNear(YVector3(0.2f, 0.5f, 0.3f), centre);
}

// Here `position` is where the body stands, separate from the sweep that is passed along with it.
// The cylinder tests depend on both.
YUprightBody Upright(float rx, float halfHeight, float rz, const YVector3& position, float yaw = 0.0f)
{
    YUprightBody b;
    b.radiusX = rx;
    b.halfHeight = halfHeight;
    b.radiusZ = rz;
    b.position = position;
    b.yaw = yaw;
    return b;
}

float Length(const YVector3& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

// The radii add up to 1.5, so coming from -x the body stops at 5 - 1.5 = 3.5 and touches the post
// at x = 4. Its own position at x = 4 already overlaps the post, which is what lets the sweep be
// looked at.
TEST(CollideMovingCylinderTest, StopsAtTheNearSideOfTheObstacle)
{
    const YUprightBody body = Upright(0.5f, 1, 0.5f, YVector3(4, 1, 0));
    const YUprightBody post = Upright(1, 1, 1, YVector3(5, 0, 0));
    YVector3 centre, contact, normal;
    ASSERT_TRUE(CollideMovingCylinder(Seg(YVector3(2, 1, 0), YVector3(6, 1, 0)), body, post, centre, contact, normal));
    ExpectVectorNear(YVector3(3.5f, 1, 0), centre, 1e-3f);
    ExpectVectorNear(YVector3(4, 1, 0), contact, 1e-3f);
    // The normal points back at the mover. It is only bounded, as the obstacle's side is made of
    // flat faces that need not face -x exactly.
    EXPECT_LT(normal.x, -0.9f);
    EXPECT_NEAR(1.0f, Length(normal), 1e-5f);
}

// The expected centres show which radius counts after turning. The unturned obstacle is 1 deep
// along z, so the body stops at -1 - 0.5 = -1.5; turned a quarter it is 2 deep, giving -2.5. A
// turned body brings its radius of 0.25 onto x and stops at 5 - 1 - 0.25 = 3.75.
TEST(CollideMovingCylinderTest, EllipsesAndYaws)
{
    struct Case {
        const char* name;
        YUprightBody body;
        YUprightBody obstacle;
        YVector3 start, end;
        YVector3 centre;
        YVector3 normalSign;
    } cases[] = {
        {"wide obstacle met along z", Upright(0.5f, 1, 0.5f, YVector3(0, 1, -1.5f)),
         Upright(2, 1, 1, YVector3(0, 0, 0)), {0, 1, -3}, {0, 1, 0}, {0, 1, -1.5f}, {0, 0, -1}},
        {"obstacle turned a quarter", Upright(0.5f, 1, 0.5f, YVector3(0, 1, -2.5f)),
         Upright(2, 1, 1, YVector3(0, 0, 0), Pi / 2), {0, 1, -5}, {0, 1, 0}, {0, 1, -2.5f}, {0, 0, -1}},
        {"body turned a quarter", Upright(1, 1, 0.25f, YVector3(3.75f, 1, 0), Pi / 2),
         Upright(1, 1, 1, YVector3(5, 0, 0)), {2, 1, 0}, {6, 1, 0}, {3.75f, 1, 0}, {-1, 0, 0}},
    };
    for (const Case& c : cases) {
        YVector3 centre, contact, normal;
        ASSERT_TRUE(CollideMovingCylinder(Seg(c.start, c.end), c.body, c.obstacle, centre, contact, normal)) << c.name;
        ExpectVectorNear(c.centre, centre, 1e-3f);
        // Both vectors have unit length, so this is the cosine of the angle between them.
        const float along = normal.x * c.normalSign.x + normal.y * c.normalSign.y + normal.z * c.normalSign.z;
        // The ring's sides lean with the ellipse: within about 30 degrees.
        EXPECT_GT(along, 0.85f) << c.name;
    }
}

// The body's position is a gate of its own: at x = 3.4 it is 1.6 from the post, beyond the summed
// radii of 1.5, so there is no contact even though the sweep crosses the post. At 3.6 the gate is
// passed, and the direction or the length of the sweep rules the contact out instead.
TEST(CollideMovingCylinderTest, NoContactCases)
{
    const YUprightBody post = Upright(1, 1, 1, YVector3(5, 0, 0));
    struct Case {
        const char* name;
        YUprightBody body;
        YVector3 start, end;
    } cases[] = {
        {"0.1 farther than the radii, though the sweep passes through",
         Upright(0.5f, 1, 0.5f, YVector3(3.4f, 1, 0)), {2, 1, 0}, {8, 1, 0}},
        {"moving away", Upright(0.5f, 1, 0.5f, YVector3(3.6f, 1, 0)), {3.6f, 1, 0}, {0, 1, 0}},
        {"passing beside", Upright(0.5f, 1, 0.5f, YVector3(5, 1, 1.4f)), {2, 1, 1.6f}, {8, 1, 1.6f}},
        {"passing above", Upright(0.5f, 1, 0.5f, YVector3(4, 4, 0)), {2, 4, 0}, {8, 4, 0}},
        {"zero body radius", Upright(0, 1, 0, YVector3(4, 1, 0)), {2, 1, 0}, {6, 1, 0}},
        {"zero half height", Upright(0.5f, 0, 0.5f, YVector3(4, 1, 0)), {2, 1, 0}, {6, 1, 0}},
        {"zero-length sweep", Upright(0.5f, 1, 0.5f, YVector3(3.6f, 1, 0)), {3.6f, 1, 0}, {3.6f, 1, 0}},
        {"NaN position", Upright(0.5f, 1, 0.5f, YVector3(kNaN, 1, 0)), {2, 1, 0}, {6, 1, 0}},
    };
    for (const Case& c : cases) {
        YVector3 centre(-9, -9, -9), contact, normal;
        EXPECT_FALSE(CollideMovingCylinder(Seg(c.start, c.end), c.body, post, centre, contact, normal)) << c.name;
        // A miss must not write the centre, whichever check rejected it.
        ExpectVectorNear(YVector3(-9, -9, -9), centre, 0.0f);
    }
    YVector3 centre, contact, normal;
    // The table varies only the body, so an obstacle without width is tried separately, with a
    // body and a sweep that otherwise overlap it.
    EXPECT_FALSE(CollideMovingCylinder(Seg(YVector3(2, 1, 0), YVector3(6, 1, 0)), Upright(0.5f, 1, 0.5f, YVector3(4, 1, 0)),
                                       Upright(0, 1, 0, YVector3(5, 0, 0)), centre, contact, normal));
}

} // namespace
