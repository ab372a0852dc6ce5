#include <gtest/gtest.h>

#include "core/math/segment.h"

namespace {

void ExpectNear(const YVector3& expected, const YVector3& actual)
{
    EXPECT_NEAR(expected.x, actual.x, 1e-5f);
    EXPECT_NEAR(expected.y, actual.y, 1e-5f);
    EXPECT_NEAR(expected.z, actual.z, 1e-5f);
}

TEST(YSegmentTest, SetDerivesDirectionMidpointAndHalfLength)
{
    const YSegment s(YVector3(1.0f, 2.0f, 3.0f), YVector3(4.0f, 6.0f, 3.0f));
    ExpectNear(YVector3(1.0f, 2.0f, 3.0f), s.start);
    ExpectNear(YVector3(4.0f, 6.0f, 3.0f), s.end);
    ExpectNear(YVector3(3.0f, 4.0f, 0.0f), s.direction);
    ExpectNear(YVector3(2.5f, 4.0f, 3.0f), s.midpoint);
    EXPECT_NEAR(2.5f, s.halfLength, 1e-6f);

    const YSegment point(YVector3(1.0f, 1.0f, 1.0f), YVector3(1.0f, 1.0f, 1.0f));
    EXPECT_EQ(0.0f, point.halfLength);
    ExpectNear(YVector3(1.0f, 1.0f, 1.0f), point.midpoint);
}

TEST(YSegmentTest, SetFromItsOwnEndsReverses)
{
    YSegment s(YVector3(0.0f, 0.0f, 0.0f), YVector3(2.0f, 0.0f, 0.0f));
    s.Set(s.end, s.start);
    ExpectNear(YVector3(2.0f, 0.0f, 0.0f), s.start);
    ExpectNear(YVector3(0.0f, 0.0f, 0.0f), s.end);
    ExpectNear(YVector3(-2.0f, 0.0f, 0.0f), s.direction);
}

} // namespace

TEST(YSegmentTest, TranslateMovesTheEndsAndKeepsTheDirection)
{
    YSegment s(YVector3(1.0f, 2.0f, 3.0f), YVector3(5.0f, 2.0f, 0.0f));
    s.Translate(YVector3(10.0f, -1.0f, 0.5f));
    ExpectNear(YVector3(11.0f, 1.0f, 3.5f), s.start);
    ExpectNear(YVector3(15.0f, 1.0f, 0.5f), s.end);
    ExpectNear(YVector3(13.0f, 1.0f, 2.0f), s.midpoint);
    ExpectNear(YVector3(4.0f, 0.0f, -3.0f), s.direction);
    EXPECT_NEAR(s.halfLength, 2.5f, 1e-5f);
}
