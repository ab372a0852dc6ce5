/*
 * Keeps a line segment together with its direction, midpoint and half length, which Set derives
 * from the two ends.
 */
#include "core/math/segment.h"

YSegment::YSegment(const YVector3& start_, const YVector3& end_)
{
    Set(start_, end_);
}

void YSegment::Set(const YVector3& start_, const YVector3& end_)
{
    // Copies first: the arguments may be this segment's own fields.
    const YVector3 a = start_;
    const YVector3 b = end_;
    start = a;
    end = b;
    b.Subtract(direction, a);
    YVector3 sum;
    a.Add(sum, b);
    sum.Divide(midpoint, 2.0f);
    halfLength = direction.Length() * 0.5f;
}

// halfLength is left alone because a shift does not change the length; direction is taken again
// from the moved ends.
void YSegment::Translate(const YVector3& v)
{
    start = YVector3(start.x + v.x, start.y + v.y, start.z + v.z);
    end = YVector3(end.x + v.x, end.y + v.y, end.z + v.z);
    midpoint = YVector3(midpoint.x + v.x, midpoint.y + v.y, midpoint.z + v.z);
    direction = YVector3(end.x - start.x, end.y - start.y, end.z - start.z);
}
