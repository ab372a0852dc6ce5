/*
 * Checks YBoundingVolume, which keeps an axis-aligned box, a centre with a radius and its square,
 * and three extra floats. The operations do not all update these parts together, so the tests pin
 * down what each one changes and what it leaves alone. Box builds most inputs through
 * SetFromPoints, which puts the centre on the low corner; tests that need another centre set it
 * afterwards. Expected values are worked out by hand or from the expected box.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

#include "core/math/bounding_volume.h"

#include "core/math/angles.h"

namespace {

void ExpectNear(const YVector3& expected, const YVector3& actual, float tolerance = 1e-5f)
{
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
    EXPECT_NEAR(expected.z, actual.z, tolerance);
}

YBoundingVolume Box(const YVector3& lo, const YVector3& hi)
{
    YBoundingVolume v;
    v.SetFromPoints(lo, hi);
    return v;
}

void ExpectEmpty(const YBoundingVolume& v)
{
    EXPECT_EQ(0.0f, v.radius);
    EXPECT_EQ(0.0f, v.radiusSquared);
    for (const float c : {v.centre.x, v.centre.y, v.centre.z, v.extra.x, v.extra.y, v.extra.z})
        EXPECT_EQ(0.0f, c);
    // An empty box is inside out, with the minimum at the largest float and the maximum at the
    // lowest, so the first point added becomes both corners.
    for (const float c : {v.minimum.x, v.minimum.y, v.minimum.z})
        EXPECT_EQ(FLT_MAX, c);
    for (const float c : {v.maximum.x, v.maximum.y, v.maximum.z})
        EXPECT_EQ(-FLT_MAX, c);
}

TEST(YBoundingVolumeTest, ConstructedAndResetAreEmpty)
{
    ExpectEmpty(YBoundingVolume());

    BoundingBox v = Box(YVector3(1, 2, 3), YVector3(4, 5, 6));
    // Set by hand so the test shows that Reset clears these floats as well.
    v.extra = YVector3(7, 8, 9);
    v.Reset();
    ExpectEmpty(v);
}

// The radius is the whole distance between the two points, so a sphere around the low corner
// reaches the high one. Merge differs: it uses the middle of the box and half the diagonal.
TEST(YBoundingVolumeTest, SetFromPointsCentresOnTheMinimumCorner)
{
    const YBoundingVolume v = Box(YVector3(1, 2, 3), YVector3(3, 5, 9));
    ExpectNear(YVector3(1, 2, 3), v.centre);
    EXPECT_NEAR(7.0f, v.radius, 1e-5f); // |(2, 3, 6)|
    EXPECT_NEAR(49.0f, v.radiusSquared, 1e-4f);
    ExpectNear(YVector3(1, 2, 3), v.minimum);
    ExpectNear(YVector3(3, 5, 9), v.maximum);
}

TEST(YBoundingVolumeTest, AddPointGrowsOnlyTheBox)
{
    YBoundingVolume v;
    v.AddPoint(YVector3(1, -2, 3));
    ExpectNear(YVector3(1, -2, 3), v.minimum);
    ExpectNear(YVector3(1, -2, 3), v.maximum);
    v.AddPoint(YVector3(-1, 4, 2));
    ExpectNear(YVector3(-1, -2, 2), v.minimum);
    ExpectNear(YVector3(1, 4, 3), v.maximum);
    // Adding points leaves the sphere as it was, so radius and centre do not describe the box
    // afterwards.
    EXPECT_EQ(0.0f, v.radius);
    ExpectNear(YVector3(0, 0, 0), v.centre);
}

// Merge takes the union of the boxes and then derives the sphere from the result. An empty volume
// on either side has no effect, because its inverted bounds lose each minimum and maximum
// comparison.
TEST(YBoundingVolumeTest, Merge)
{
    struct Case {
        const char* name;
        YBoundingVolume into;
        YBoundingVolume other;
        YVector3 minimum, maximum;
    };
    const Case cases[] = {
        {"disjoint", Box({0, 0, 0}, {1, 1, 1}), Box({3, -1, 0}, {4, 1, 2}), {0, -1, 0}, {4, 1, 2}},
        {"contained", Box({0, 0, 0}, {4, 4, 4}), Box({1, 1, 1}, {2, 2, 2}), {0, 0, 0}, {4, 4, 4}},
        {"into empty", YBoundingVolume(), Box({-2, 0, 2}, {2, 2, 6}), {-2, 0, 2}, {2, 2, 6}},
        {"empty other", Box({-2, 0, 2}, {2, 2, 6}), YBoundingVolume(), {-2, 0, 2}, {2, 2, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        YBoundingVolume v = c.into;
        v.Merge(c.other);
        ExpectNear(c.minimum, v.minimum);
        ExpectNear(c.maximum, v.maximum);
        YVector3 middle;
        // For the disjoint case the middle is (2, 0, 1) and the diagonal (4, 2, 2), whose length
        // of about 4.90 gives a radius of about 2.45.
        c.minimum.Add(middle, c.maximum);
        middle.Scale(middle, 0.5f);
        ExpectNear(middle, v.centre);
        YVector3 diagonal;
        c.maximum.Subtract(diagonal, c.minimum);
        EXPECT_NEAR(diagonal.Length() * 0.5f, v.radius, 1e-5f);
        EXPECT_NEAR(v.radius * v.radius, v.radiusSquared, 1e-4f);
    }
}

// Shared faces, edges and corners count as overlap, and a gap on a single axis is enough to
// separate two boxes.
TEST(YBoundingVolumeTest, OverlapsCountsTouching)
{
    const YBoundingVolume unit = Box({0, 0, 0}, {1, 1, 1});
    struct Case {
        const char* name;
        YVector3 lo, hi;
        bool overlaps;
    };
    const Case cases[] = {
        {"shared face x", {1, 0, 0}, {2, 1, 1}, true},
        {"shared face y", {0, -1, 0}, {1, 0, 1}, true},
        {"shared face z", {0, 0, 1}, {1, 1, 2}, true},
        {"shared edge", {1, 1, 0}, {2, 2, 1}, true},
        {"shared corner", {1, 1, 1}, {2, 2, 2}, true},
        {"inside", {0.25f, 0.25f, 0.25f}, {0.5f, 0.5f, 0.5f}, true},
        {"around", {-1, -1, -1}, {2, 2, 2}, true},
        {"gap x", {1.001f, 0, 0}, {2, 1, 1}, false},
        {"gap y", {0, -2, 0}, {1, -0.001f, 1}, false},
        {"gap z", {0, 0, 1.001f}, {1, 1, 2}, false},
        {"gap on one axis only", {-5, -5, 1.5f}, {5, 5, 3}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const YBoundingVolume other = Box(c.lo, c.hi);
        EXPECT_EQ(c.overlaps, unit.Overlaps(other));
        // Asked both ways round, because the answer must not depend on which box is the receiver.
        EXPECT_EQ(c.overlaps, other.Overlaps(unit));
    }
}

TEST(YBoundingVolumeTest, RotateYBoxesTheRotatedCornersAndCentre)
{
    YBoundingVolume v = Box({1, 0, 0}, {2, 1, 1});
    // Replaces the values from SetFromPoints: the radius with a number easy to recognise after the
    // turn, the centre with the middle of the box.
    v.radius = 3.0f;
    v.radiusSquared = 9.0f;
    v.centre = YVector3(1.5f, 0.5f, 0.5f);
    v.RotateY(Pi / 2); // (x, y, z) -> (z, y, -x)
    ExpectNear(YVector3(0, 0, -2), v.minimum);
    ExpectNear(YVector3(1, 1, -1), v.maximum);
    ExpectNear(YVector3(0.5f, 0.5f, -1.5f), v.centre);
    EXPECT_EQ(3.0f, v.radius);
    EXPECT_EQ(9.0f, v.radiusSquared);

    // At 45 degrees the box grows to hold the turned square.
    YBoundingVolume square = Box({-1, 0, -1}, {1, 1, 1});
    square.centre = YVector3(0, 0, 0);
    square.RotateY(Pi / 4);
    // A corner at (1, 1) lies sqrt(2) from the axis, and an eighth of a turn brings it onto an
    // axis.
    const float h = std::sqrt(2.0f);
    ExpectNear(YVector3(-h, 0, -h), square.minimum);
    ExpectNear(YVector3(h, 1, h), square.maximum);

    // A centre outside the box is held by the new box.
    YBoundingVolume off = Box({0, 0, 0}, {1, 1, 1});
    // The centre turns to (0, 0, -10) and counts as one more point of the new box, so the minimum
    // z becomes -10 instead of -1.
    off.centre = YVector3(10, 0, 0);
    off.RotateY(Pi / 2);
    ExpectNear(YVector3(0, 0, -10), off.minimum);
    ExpectNear(YVector3(1, 1, 0), off.maximum);
    ExpectNear(YVector3(0, 0, -10), off.centre);
}

TEST(YBoundingVolumeTest, TranslateAndScale)
{
    YBoundingVolume v = Box({1, 2, 3}, {3, 4, 5});
    v.extra = YVector3(1, 1, 1);
    v.Translate(YVector3(10, 0, -1));
    ExpectNear(YVector3(11, 2, 2), v.minimum);
    ExpectNear(YVector3(13, 4, 4), v.maximum);
    ExpectNear(YVector3(11, 2, 2), v.centre);
    // Moving the volume leaves the extra floats alone, whereas scaling below multiplies them too.
    ExpectNear(YVector3(1, 1, 1), v.extra);

    const float radius = v.radius;
    // Scaling is about the origin, so the corners and centre move away from it as well as apart.
    v.Scale(2.0f);
    ExpectNear(YVector3(22, 4, 4), v.minimum);
    ExpectNear(YVector3(26, 8, 8), v.maximum);
    ExpectNear(YVector3(22, 4, 4), v.centre);
    ExpectNear(YVector3(2, 2, 2), v.extra);
    EXPECT_NEAR(radius * 2.0f, v.radius, 1e-5f);
    EXPECT_NEAR(v.radius * v.radius, v.radiusSquared, 1e-4f);
}

// CopyBox and Clear both skip extra.z, while plain assignment copies it.
TEST(YBoundingVolumeTest, ClearAndCopyBoxLeaveTheLastFloat)
{
    YBoundingVolume source = Box({1, 2, 3}, {4, 5, 6});
    source.extra = YVector3(7, 8, 9);

    YBoundingVolume copy;
    // The -1 is a marker that must survive CopyBox.
    copy.extra = YVector3(0, 0, -1);
    copy.CopyBox(source);
    ExpectNear(YVector3(1, 2, 3), copy.minimum);
    ExpectNear(YVector3(4, 5, 6), copy.maximum);
    EXPECT_EQ(source.radius, copy.radius);
    ExpectNear(YVector3(7, 8, -1), copy.extra);

    YBoundingVolume whole;
    whole = source;
    ExpectNear(YVector3(7, 8, 9), whole.extra);

    // Clear sets both corners to zero, leaving a box that is the single point at the origin,
    // unlike the inverted empty box from Reset.
    source.Clear();
    ExpectNear(YVector3(0, 0, 0), source.minimum);
    ExpectNear(YVector3(0, 0, 0), source.maximum);
    EXPECT_EQ(0.0f, source.radius);
    ExpectNear(YVector3(0, 0, 9), source.extra);
}

} // namespace

// Axes are clamped independently: (-5, 9, 2.5) becomes (-1, 4, 2.5), with z untouched as it is
// already in range.
TEST(YBoundingVolumeTest, ClampPointKeepsEachAxisInTheBox)
{
    const YBoundingVolume box = Box(YVector3(-1.0f, 0.0f, 2.0f), YVector3(1.0f, 4.0f, 3.0f));
    const struct {
        YVector3 point, clamped;
    } cases[] = {
        {YVector3(0.5f, 1.0f, 2.5f), YVector3(0.5f, 1.0f, 2.5f)},
        {YVector3(-5.0f, 9.0f, 2.5f), YVector3(-1.0f, 4.0f, 2.5f)},
        {YVector3(3.0f, -2.0f, -7.0f), YVector3(1.0f, 0.0f, 2.0f)},
        {YVector3(1.0f, 4.0f, 3.0f), YVector3(1.0f, 4.0f, 3.0f)},
    };
    for (const auto& c : cases) {
        YVector3 out;
        box.ClampPoint(c.point, out);
        ExpectNear(c.clamped, out);
    }
}
