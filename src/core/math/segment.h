#pragma once

#include "core/math/vector3.h"

// Line segment with its derived values.
//   start, end      the two ends
//   direction       end - start
//   midpoint        (start + end) / 2
//   halfLength      |end - start| / 2
struct YSegment {
    YVector3 start;
    YVector3 end;
    YVector3 direction;
    YVector3 midpoint;
    float halfLength = 0.0f;

    YSegment() = default;
    YSegment(const YVector3& start_, const YVector3& end_);

    void Set(const YVector3& start_, const YVector3& end_);
    // Start, end and midpoint moved by v; direction end - start again.
    void Translate(const YVector3& v);
};

static_assert(sizeof(YSegment) == 52, "YSegment is four vectors and a float");
