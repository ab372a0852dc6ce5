/*
 * Checks that a YSegment keeps its direction, midpoint and half length in step with its two ends,
 * whether the ends are set or moved. The direction is end minus start, not scaled to unit length.
 */
#include <gtest/gtest.h>

#include "core/math/segment.h"

namespace {

void ExpectSegmentNear(const YVector3& expected, const YVector3& actual)
{
    EXPECT_NEAR(expected.x, actual.x, 1e-5f);
    EXPECT_NEAR(expected.y, actual.y, 1e-5f);
    EXPECT_NEAR(expected.z, actual.z, 1e-5f);
}

TEST(YSegmentTest, SetDerivesDirectionMidpointAndHalfLength)
{
    // The direction (3, 4, 0) has length 5, so the half length is 2.5.
    const YSegment s(YVector3(1.0f, 2.0f, 3.0f), YVector3(4.0f, 6.0f, 3.0f));
    ExpectSegmentNear(YVector3(1.0f, 2.0f, 3.0f), s.start);
    ExpectSegmentNear(YVector3(4.0f, 6.0f, 3.0f), s.end);
    ExpectSegmentNear(YVector3(3.0f, 4.0f, 0.0f), s.direction);
    ExpectSegmentNear(YVector3(2.5f, 4.0f, 3.0f), s.midpoint);
    EXPECT_NEAR(2.5f, s.halfLength, 1e-6f);

    const YSegment point(YVector3(1.0f, 1.0f, 1.0f), YVector3(1.0f, 1.0f, 1.0f));
    EXPECT_EQ(0.0f, point.halfLength);
    ExpectSegmentNear(YVector3(1.0f, 1.0f, 1.0f), point.midpoint);
}

TEST(YSegmentTest, SetFromItsOwnEndsReverses)
{
    YSegment s(YVector3(0.0f, 0.0f, 0.0f), YVector3(2.0f, 0.0f, 0.0f));
    // The arguments are the fields that Set overwrites. Reading an end after writing it would
    // leave both ends at (2, 0, 0).
    s.Set(s.end, s.start);
    ExpectSegmentNear(YVector3(2.0f, 0.0f, 0.0f), s.start);
    ExpectSegmentNear(YVector3(0.0f, 0.0f, 0.0f), s.end);
    ExpectSegmentNear(YVector3(-2.0f, 0.0f, 0.0f), s.direction);
}

} // namespace

TEST(YSegmentTest, TranslateMovesTheEndsAndKeepsTheDirection)
{
    YSegment s(YVector3(1.0f, 2.0f, 3.0f), YVector3(5.0f, 2.0f, 0.0f));
    // The midpoint (3, 2, 1.5) moves with the ends to (13, 1, 2); the direction and half length
    // depend on their difference alone.
    s.Translate(YVector3(10.0f, -1.0f, 0.5f));
    ExpectSegmentNear(YVector3(11.0f, 1.0f, 3.5f), s.start);
    ExpectSegmentNear(YVector3(15.0f, 1.0f, 0.5f), s.end);
    ExpectSegmentNear(YVector3(13.0f, 1.0f, 2.0f), s.midpoint);
    ExpectSegmentNear(YVector3(4.0f, 0.0f, -3.0f), s.direction);
    EXPECT_NEAR(s.halfLength, 2.5f, 1e-5f);
}
