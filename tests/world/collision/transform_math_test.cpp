/*
 * Checks the sine and cosine routines and the quaternion and matrix helpers used for placing
 * collision shapes. Points are row vectors, so in a product the first matrix acts first and the
 * translation sits in the last row. Several tests let the output be one of the inputs, which
 * callers may do. The inverse is checked through MatrixMultiply, so a broken product makes that
 * test fail too.
 */
#include "world/collision/transform_math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/math/angles.h"
#include "world/collision/mesh_fixtures.h"

namespace {

void ExpectMatrixNear(const YMatrix4& expected, const YMatrix4& actual, float tolerance)
{
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(expected.m[i], actual.m[i], tolerance) << "element " << i;
}

// Elements 0, 5, 10 and 15 form the diagonal. The comparison is exact, so a nearly right matrix
// does not pass.
bool IsIdentity(const YMatrix4& m)
{
    for (int i = 0; i < 16; ++i)
        if (m.m[i] != (i % 5 == 0 ? 1.0f : 0.0f))
            return false;
    return true;
}

TEST(ScalarSinCosTest, MatchesTheLibraryAcrossTurns)
{
    const float angles[] = {0.0f,    0.5f,      -0.5f,  Pi / 2, -Pi / 2, Pi,     -Pi,    1.7f,
                            -2.9f,   3 * Pi / 2, 2 * Pi, 10.0f,   -10.0f,  100.0f,  1000.5f, -12345.678f,
                            1.0e6f,  3.0e7f};
    // The reference is worked out in double so that its own error stays far below 2e-6. The large
    // angles test the reduction to one turn: at 3e7 neighbouring floats are 2 apart, yet the
    // result must fit the exact value passed.
    for (float a : angles) {
        float s = 0.0f;
        float c = 0.0f;
        ScalarSinCos(s, c, a);
        EXPECT_NEAR(std::sin(static_cast<double>(a)), s, 2e-6) << "angle " << a;
        EXPECT_NEAR(std::cos(static_cast<double>(a)), c, 2e-6) << "angle " << a;
    }
}

TEST(ScalarSinCosTest, NonFiniteAnglesGiveNaN)
{
    for (float a : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                    -std::numeric_limits<float>::infinity()}) {
        float s = 0.0f;
        float c = 0.0f;
        ScalarSinCos(s, c, a);
        EXPECT_TRUE(std::isnan(s));
        EXPECT_TRUE(std::isnan(c));
    }
}

TEST(VectorSinCosTest, FourAnglesAtOnceAgreeWithOneAtATime)
{
    const float angles[4] = {0.25f, -4.0f, 7.5f, Pi};
    float s[4];
    float c[4];
    VectorSinCos(s, c, angles);
    for (int i = 0; i < 4; ++i) {
        float s1, c1;
        ScalarSinCos(s1, c1, angles[i]);
        // Exact equality: the two versions must agree to the last bit, so that either can stand in
        // for the other.
        EXPECT_EQ(s1, s[i]);
        EXPECT_EQ(c1, c[i]);
    }
}

TEST(QuaternionTest, RotationEqualsTheYawPitchRollTransform)
{
    const float angles[][3] = {{0, 0, 0},          {0.3f, 0, 0},      {0, 1.2f, 0},     {0, 0, -0.7f},
                               {0.3f, 1.2f, -0.7f}, {-1.4f, 5.9f, 2.5f}, {Pi / 2, Pi, 0}, {3.0f, -3.0f, 6.0f}};
    for (const auto& a : angles) {
        // The rotations are compared as matrices, since a quaternion and its negative describe the
        // same rotation.
        const YQuaternion q = QuaternionFromAngles(a[0], a[1], a[2]);
        EXPECT_NEAR(1.0f, q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w, 1e-5f);
        YMatrix4 fromQuaternion;
        MatrixFromQuaternion(fromQuaternion, q);
        YMatrix4 expected;
        expected.SetTransform(YVector3(), YVector3(a[0], a[1], a[2]));
        ExpectMatrixNear(expected, fromQuaternion, 2e-5f);
    }
}

TEST(MatrixMultiplyTest, AppliesTheFirstMatrixFirst)
{
    YMatrix4 move;
    TranslationMatrix(move, 5.0f, 0.0f, 0.0f);
    YMatrix4 turn;
    turn.SetRotationY(Pi / 2);
    YMatrix4 product;
    // The order shows in the result: move then turn gives (0, 0, -6), while turn then move would
    // give (5, 0, -1).
    MatrixMultiply(product, move, turn);
    YVector3 p;
    product.TransformPoint(p, YVector3(1.0f, 0.0f, 0.0f));
    // (6, 0, 0) turned a quarter about y.
    ExpectVectorNear(YVector3(0.0f, 0.0f, -6.0f), p);

    YMatrix4 scale;
    ScalingMatrix(scale, 2.0f, 3.0f, 4.0f);
    MatrixMultiply(product, scale, product); // out aliasing the second operand
    product.TransformPoint(p, YVector3(1.0f, 1.0f, 1.0f));
    // (2, 3, 4) + (5, 0, 0) = (7, 3, 4), turned: (4, 3, -7).
    ExpectVectorNear(YVector3(4.0f, 3.0f, -7.0f), p);
}

TEST(MatrixInverseTest, InvertsScaledRotatedTranslatedMatrices)
{
    const float cases[][7] = {
        // scale, pitch, yaw, roll, x, y, z
        {1.0f, 0, 0, 0, 0, 0, 0},
        {2.0f, 0.3f, 1.2f, -0.7f, 100, 5, -40},
        {0.01f, -1.0f, 4.0f, 0.2f, 5, 0, 5},
        {250.0f, 0, Pi, 0, -3, 7, 1},
    };
    for (const auto& c : cases) {
        YMatrix4 m;
        ScalingMatrix(m, c[0], c[0], c[0]);
        YMatrix4 r;
        r.SetTransform(YVector3(c[4], c[5], c[6]), YVector3(c[1], c[2], c[3]));
        // The output is also the first operand here, so the product must not overwrite elements it
        // still has to read.
        MatrixMultiply(m, m, r);
        YMatrix4 inverse;
        ASSERT_TRUE(MatrixInverse(inverse, m));
        YMatrix4 product;
        MatrixMultiply(product, m, inverse);
        ExpectMatrixNear(YMatrix4(), product, 2e-4f);

        YMatrix4 inPlace = m;
        ASSERT_TRUE(MatrixInverse(inPlace, inPlace));
        // Inverting in place has to give the same bits as inverting into a separate matrix.
        ExpectMatrixNear(inverse, inPlace, 0.0f);
    }
}

TEST(MatrixInverseTest, SingularOrNonFiniteMatricesGiveFalseAndTheIdentity)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        // An index replaces that one element of an identity matrix. -1 scales all three axes by
        // the value, and -2 clears the whole matrix.
        int element;
        float value;
    } cases[] = {
        {"zero scale on x", 0, 0.0f},
        {"zero scale on z", 10, 0.0f},
        {"scale too small to divide by", -1, 1e-13f},
        {"NaN element", 6, nan},
        {"infinite element", 12, inf},
        {"all zero", -2, 0.0f},
    };
    for (const Case& c : cases) {
        YMatrix4 m;
        if (c.element >= 0) {
            m.m[c.element] = c.value;
        } else if (c.element == -1) {
            // With 1e-13 on each axis the determinant is about 1e-39, below the smallest normal
            // float, although no element is zero.
            ScalingMatrix(m, c.value, c.value, c.value);
        } else {
            for (float& e : m.m)
                e = 0.0f;
        }
        YMatrix4 out;
        // Starts as something other than the identity, so the check proves that a failed inverse
        // really writes it.
        TranslationMatrix(out, 1.0f, 2.0f, 3.0f);
        EXPECT_FALSE(MatrixInverse(out, m)) << c.name;
        EXPECT_TRUE(IsIdentity(out)) << c.name;
    }
}

TEST(TransformNormalTest, IgnoresTheTranslationRow)
{
    YMatrix4 m;
    m.SetTransform(YVector3(100.0f, 200.0f, 300.0f), YVector3(0.0f, Pi / 2, 0.0f));
    YVector3 v(1.0f, 2.0f, 0.0f);
    // Input and output are the same vector. The quarter turn takes x to -z, and none of the 100,
    // 200, 300 offset may appear.
    TransformNormal(v, v, m);
    ExpectVectorNear(YVector3(0.0f, 2.0f, -1.0f), v);
}

TEST(MatrixCopyTest, CopiesAllSixteenElements)
{
    YMatrix4 a;
    // Each element gets its own value, so a skipped or swapped one cannot go unnoticed.
    for (int i = 0; i < 16; ++i)
        a.m[i] = static_cast<float>(i) * 1.5f;
    YMatrix4 b;
    MatrixCopy(b, a);
    ExpectMatrixNear(a, b, 0.0f);
}

} // namespace
