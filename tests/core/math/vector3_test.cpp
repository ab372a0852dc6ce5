/*
 * Checks vector arithmetic where rounding, signed zeros or shared storage could spoil a result.
 * The operations that write to an out vector must give the same answer when that vector is also an
 * operand.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/math/vector3.h"

namespace {

void ExpectVectorNear(const YVector3& expected, const YVector3& actual, float tolerance = 1e-5f)
{
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
    EXPECT_NEAR(expected.z, actual.z, tolerance);
}

TEST(YVector3Test, NegatedGivesPositiveZeroForZeroComponents)
{
    const YVector3 n = YVector3(1.5f, 0.0f, -0.0f).Negated();
    EXPECT_EQ(-1.5f, n.x);
    EXPECT_EQ(0.0f, n.y);
    // 0.0f == -0.0f is true, so the sign bit has to be looked at separately. A plain unary minus
    // would give -0.0 for y.
    EXPECT_FALSE(std::signbit(n.y));
    EXPECT_EQ(0.0f, n.z);
    EXPECT_FALSE(std::signbit(n.z));
    EXPECT_EQ(2.0f, YVector3(0.0f, -2.0f, 0.0f).Negated().y);
}

TEST(YVector3Test, SetLength)
{
    YVector3 zero;
    // A zero vector has no direction to scale and must stay zero; dividing by its length would
    // give NaN.
    zero.SetLength(5.0f);
    EXPECT_EQ(0.0f, zero.x);
    EXPECT_EQ(0.0f, zero.y);
    EXPECT_EQ(0.0f, zero.z);

    YVector3 v(3.0f, 0.0f, -4.0f);
    // The length is 5, so each component is doubled.
    v.SetLength(10.0f);
    ExpectVectorNear(YVector3(6.0f, 0.0f, -8.0f), v);
}

TEST(YVector3Test, LengthOfZeroIsExactlyZero)
{
    EXPECT_EQ(0.0f, YVector3().Length());
    EXPECT_EQ(0.0f, YVector3(-0.0f, 0.0f, -0.0f).Length());
    EXPECT_NEAR(13.0f, YVector3(3.0f, 4.0f, 12.0f).Length(), 1e-5f);
}

TEST(YVector3Test, CrossIsLeftOperandTimesRight)
{
    struct Case {
        YVector3 a, b, expected;
    };
    // Swapping the operands flips the sign, and parallel vectors give zero. In the fourth row x is
    // 3 * 7 - 4 * 6 = -3.
    const Case cases[] = {
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}},
        {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
        {{2, 3, 4}, {5, 6, 7}, {-3, 6, -3}},
        {{2, 3, 4}, {4, 6, 8}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.a.x << "," << c.a.y << "," << c.a.z);
        ExpectVectorNear(c.expected, Vec3Cross(c.a, c.b));
        YVector3 out;
        c.a.Cross(out, c.b);
        ExpectVectorNear(c.expected, out);
        // The out vector may be an operand.
        YVector3 a = c.a;
        // The y and z results still need the old x, so it must not be overwritten before they are
        // computed.
        a.Cross(a, c.b);
        ExpectVectorNear(c.expected, a);
    }
}

TEST(YVector3Test, ArithmeticIntoAnOperand)
{
    // Each step works on the result of the one before, so the order of the calls matters.
    YVector3 v(1.0f, 2.0f, 3.0f);
    v.Add(v, YVector3(1.0f, 1.0f, 1.0f));
    ExpectVectorNear(YVector3(2.0f, 3.0f, 4.0f), v);
    v.Subtract(v, YVector3(2.0f, 2.0f, 2.0f));
    ExpectVectorNear(YVector3(0.0f, 1.0f, 2.0f), v);
    v.Divide(v, 4.0f);
    ExpectVectorNear(YVector3(0.0f, 0.25f, 0.5f), v);
    v.Scale(v, -2.0f);
    ExpectVectorNear(YVector3(0.0f, -0.5f, -1.0f), v);
}

} // namespace
