/*
 * Checks YMatrix4 and the free Matrix4x4 functions on raw float arrays. Points are row vectors
 * multiplied from the left, with the translation in elements 12 to 14, so a.Multiply(out, b)
 * applies b before a. Much of the testing is about order: the rotate methods act before the
 * existing transform, and SetTransform combines roll, pitch, yaw and then the move. Inversion is
 * checked by multiplying back to the identity, and input that cannot be inverted must become the
 * identity.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/math/matrix4.h"

#include "core/math/angles.h"

namespace {

void ExpectPointNear(const YVector3& expected, const YVector3& actual, float tolerance = 1e-5f)
{
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
    EXPECT_NEAR(expected.z, actual.z, tolerance);
}

void ExpectIdentity(const YMatrix4& a, float tolerance)
{
    // Elements 0, 5, 10 and 15 form the diagonal, hence the multiples of 5.
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(i % 5 == 0 ? 1.0f : 0.0f, a.m[i], tolerance) << "element " << i;
}

YMatrix4 FromElements(const float (&e)[16])
{
    YMatrix4 a;
    for (int i = 0; i < 16; ++i)
        a.m[i] = e[i];
    return a;
}

TEST(YMatrix4Test, RotationElementsAreInDeviceLayout)
{
    const float c = std::cos(0.5f);
    const float s = std::sin(0.5f);

    YMatrix4 y;
    y.SetRotationY(0.5f);
    const float expectY[16] = {c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, 0, 0, 0, 1};

    float z[16];
    // The array is uninitialised and all 16 elements are compared, so the function has to write
    // each of them.
    Matrix4x4SetRotationZ(z, 0.5f);
    const float expectZ[16] = {c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    YMatrix4 x;
    // Starting from the identity, RotateX leaves the bare rotation.
    x.RotateX(0.5f);
    const float expectX[16] = {1, 0, 0, 0, 0, c, s, 0, 0, -s, c, 0, 0, 0, 0, 1};

    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(expectY[i], y.m[i], 1e-6f) << "Y element " << i;
        EXPECT_NEAR(expectZ[i], z[i], 1e-6f) << "Z element " << i;
        EXPECT_NEAR(expectX[i], x.m[i], 1e-6f) << "X element " << i;
    }
}

// With these values w would be 1 * 7 + 2 = 9. The result stays (11, 22, 33), which shows that
// nothing is divided by it.
TEST(YMatrix4Test, TransformPointUsesTranslationRowWithoutDivision)
{
    float bare[16];
    Matrix4x4SetIdentity(bare);
    bare[12] = 10.0f;
    bare[13] = 20.0f;
    bare[14] = 30.0f;
    bare[3] = 7.0f; // w column: ignored
    bare[15] = 2.0f;
    YVector3 p(1.0f, 2.0f, 3.0f);
    // Input and output are the same vector, so the function must read all three components before
    // it overwrites them.
    Matrix4x4TransformPoint(p, bare, p);
    ExpectPointNear(YVector3(11.0f, 22.0f, 33.0f), p);

    const YMatrix4 m = FromElements(bare);
    YVector3 q;
    m.TransformPoint(q, YVector3(1.0f, 2.0f, 3.0f));
    ExpectPointNear(YVector3(11.0f, 22.0f, 33.0f), q);
}

// The point (1, 0, 0) turns to (0, 0, -1) and then moves to (5, 0, -1). The opposite order would
// move it to (6, 0, 0) first and end at (0, 0, -6).
TEST(YMatrix4Test, MultiplyAppliesOtherFirst)
{
    YMatrix4 translate;
    translate.m[12] = 5.0f;
    YMatrix4 rotate;
    rotate.SetRotationY(Pi / 2);

    // out = rotate x translate: rotate first, then move.
    YMatrix4 out;
    translate.Multiply(out, rotate);
    YVector3 p;
    out.TransformPoint(p, YVector3(1.0f, 0.0f, 0.0f));
    ExpectPointNear(YVector3(5.0f, 0.0f, -1.0f), p);

    // Into one of its own operands.
    translate.Multiply(translate, rotate);
    translate.TransformPoint(p, YVector3(1.0f, 0.0f, 0.0f));
    ExpectPointNear(YVector3(5.0f, 0.0f, -1.0f), p);
}

TEST(YMatrix4Test, RotateAppliesBeforeExistingTransform)
{
    struct Case {
        const char* name;
        void (YMatrix4::*rotate)(float);
        YVector3 point;
        YVector3 expected; // rotated by pi/2, then moved by (5, 0, 0)
    };
    const Case cases[] = {
        {"X", &YMatrix4::RotateX, {0, 1, 0}, {5, 0, 1}},
        {"Y", &YMatrix4::RotateY, {1, 0, 0}, {5, 0, -1}},
        {"Z", &YMatrix4::RotateZ, {1, 0, 0}, {5, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        YMatrix4 m;
        // The translation is in place before the rotation is added. If the rotation came last, the
        // Z case would end at (0, 6, 0) instead of (5, 1, 0).
        m.m[12] = 5.0f;
        (m.*c.rotate)(Pi / 2);
        YVector3 p;
        m.TransformPoint(p, c.point);
        ExpectPointNear(c.expected, p);
    }
}

TEST(YMatrix4Test, SetTransformRollsThenPitchesThenYawsThenMoves)
{
    struct Case {
        YVector3 angles; // pitch, yaw, roll
        YVector3 point;
        YVector3 expected; // before the move
    };
    // The two cases at the origin show that the angles do not disturb the position; the
    // single-angle cases fix the direction of each turn.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
        {{0.3f, 1.2f, -0.7f}, {0, 0, 0}, {0, 0, 0}},
        {{0, Pi / 2, 0}, {1, 0, 0}, {0, 0, -1}},
        {{Pi / 2, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {{0, 0, Pi / 2}, {1, 0, 0}, {0, 1, 0}},
        // Roll before pitch: (1,0,0) -> (0,1,0) -> (0,0,1).
        {{Pi / 2, 0, Pi / 2}, {1, 0, 0}, {0, 0, 1}},
        // Pitch before yaw: (0,1,0) -> (0,0,1) -> (1,0,0).
        {{Pi / 2, Pi / 2, 0}, {0, 1, 0}, {1, 0, 0}},
    };
    const YVector3 position(100.0f, -20.0f, 7.5f);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "angles " << c.angles.x << "," << c.angles.y << ","
                                          << c.angles.z);
        YMatrix4 m;
        m.SetTransform(position, c.angles);
        YVector3 p;
        m.TransformPoint(p, c.point);
        YVector3 expected;
        c.expected.Add(expected, position);
        // Floats near 100 are about 8e-6 apart, so the default tolerance of 1e-5 would leave
        // almost no room for rounding.
        ExpectPointNear(expected, p, 1e-4f);
    }
}

TEST(YMatrix4Test, InvertTimesOriginalIsIdentity)
{
    struct Case {
        YVector3 position;
        YVector3 angles;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},
        {{10, -3, 250}, {0, Pi / 2, 0}},
        {{-511, 40, 0.5f}, {0.4f, 2.9f, -1.1f}},
        {{3, 3, 3}, {Pi / 2, Pi / 2, Pi / 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "position " << c.position.x);
        YMatrix4 m;
        m.SetTransform(c.position, c.angles);
        YMatrix4 inverse = m;
        inverse.Invert();
        YMatrix4 product;
        // Multiplied in both orders, since the inverse has to work from either side.
        m.Multiply(product, inverse);
        ExpectIdentity(product, 1e-4f);
        inverse.Multiply(product, m);
        ExpectIdentity(product, 1e-4f);
    }
}

TEST(YMatrix4Test, InvertNeedsRowSwaps)
{
    // Zero diagonal: only pivoting finds the inverse. Rows are a permutation
    // with scales, plus a translation.
    const float e[16] = {0, 2, 0, 0, 0, 0, 4, 0, 0.5f, 0, 0, 0, 1, 2, 3, 1};
    const YMatrix4 m = FromElements(e);
    YMatrix4 inverse = m;
    inverse.Invert();
    YMatrix4 product;
    m.Multiply(product, inverse);
    ExpectIdentity(product, 1e-6f);

    YVector3 p;
    // The point maps to (2.5, 4, -5), and the inverse, applied in place, must bring it back.
    m.TransformPoint(p, YVector3(1.0f, -2.0f, 3.0f));
    inverse.TransformPoint(p, p);
    ExpectPointNear(YVector3(1.0f, -2.0f, 3.0f), p);
}

// Singular, not-a-number and infinite matrices all end as the identity. The 1e-40 pivot is not
// zero, but its reciprocal of 1e40 is beyond the float range, so it counts as unusable too.
TEST(YMatrix4Test, InvertWithoutUsableInverseGivesIdentity)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        float e[16];
    };
    const Case cases[] = {
        {"zero row", {1, 2, 3, 0, 0, 0, 0, 0, 7, 8, 9, 0, 1, 1, 1, 1}},
        {"zero column", {0, 2, 3, 0, 0, 5, 6, 0, 0, 8, 9, 0, 0, 1, 1, 1}},
        {"all zero", {0}},
        {"equal rows", {1, 2, 3, 4, 1, 2, 3, 4, 0, 0, 1, 0, 0, 0, 0, 1}},
        {"flattening scale", {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 5, 5, 5, 1}},
        {"pivot below float range", {1e-40f, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
        {"not a number", {nan, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
        {"infinite", {1, 0, 0, 0, inf, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        YMatrix4 m = FromElements(c.e);
        m.Invert();
        // A tolerance of zero asks for the exact identity, so a partly reduced matrix would fail.
        ExpectIdentity(m, 0.0f);
    }
}

} // namespace
