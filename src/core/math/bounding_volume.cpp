/*
 * Keeps a box and a sphere together and grows, moves, turns and tests them. The two are not always
 * in step: AddPoint changes only the box, while Merge and FromPoints work out the sphere anew from
 * the box. The overlap, clamp and distance tests read only the box.
 */
#include "core/math/bounding_volume.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstddef>

#include "core/math/float_math.h"

namespace {

constexpr float kLargest = FLT_MAX; // 3.402823e38

// Both corners are tested on each axis, so an inside-out box takes its first point as minimum and
// maximum alike.
void GrowBox(YVector3& lo, YVector3& hi, const YVector3& p)
{
    lo.x = std::min(lo.x, p.x);
    lo.y = std::min(lo.y, p.y);
    lo.z = std::min(lo.z, p.z);
    hi.x = std::max(hi.x, p.x);
    hi.y = std::max(hi.y, p.y);
    hi.z = std::max(hi.z, p.z);
}

float Distance(const YVector3& a, const YVector3& b)
{
    YVector3 d;
    a.Subtract(d, b);
    return d.Length();
}

// Point rotated about Y through the origin, as point x rotation.
YVector3 RotatedY(const YVector3& p, float c, float s)
{
    // A quarter turn (c = 0, s = 1) takes (1, 0, 0) to (0, 0, -1).
    return YVector3(p.x * c + p.z * s, p.y, -p.x * s + p.z * c);
}

} // namespace

YBoundingVolume::YBoundingVolume()
{
    Reset();
}

void YBoundingVolume::Reset()
{
    radius = 0.0f;
    radiusSquared = 0.0f;
    centre = YVector3();
    minimum = YVector3(kLargest, kLargest, kLargest);
    maximum = YVector3(-kLargest, -kLargest, -kLargest);
    extra = YVector3();
}

// Unlike after Reset, the box is now the single point at the origin, so points added later grow it
// from there and the origin stays inside.
void YBoundingVolume::Clear()
{
    radius = 0.0f;
    radiusSquared = 0.0f;
    centre = YVector3();
    minimum = YVector3();
    maximum = YVector3();
    extra.x = 0.0f;
    extra.y = 0.0f;
}

void YBoundingVolume::SetFromPoints(const YVector3& minimum_, const YVector3& maximum_)
{
    // Copies, because the arguments may be this volume's own corners.
    const YVector3 lo = minimum_;
    const YVector3 hi = maximum_;
    minimum = lo;
    maximum = hi;
    centre = lo;
    // The whole diagonal: corners (0, 0, 0) and (3, 4, 0) give 5, where FromPoints would give 2.5.
    radius = Distance(hi, lo);
    radiusSquared = radius * radius;
}

void YBoundingVolume::AddPoint(const YVector3& point)
{
    GrowBox(minimum, maximum, point);
}

// The old spheres play no part. Boxes from 0 to 2 and 4 to 10 on x alone give 0 to 10, centre 5
// and radius 5.
void YBoundingVolume::Merge(const YBoundingVolume& other)
{
    minimum.x = std::min(minimum.x, other.minimum.x);
    minimum.y = std::min(minimum.y, other.minimum.y);
    minimum.z = std::min(minimum.z, other.minimum.z);
    maximum.x = std::max(maximum.x, other.maximum.x);
    maximum.y = std::max(maximum.y, other.maximum.y);
    maximum.z = std::max(maximum.z, other.maximum.z);
    YVector3 sum;
    minimum.Add(sum, maximum);
    sum.Scale(centre, 0.5f);
    radius = std::max(Distance(centre, minimum), Distance(centre, maximum));
    radiusSquared = radius * radius;
}

void YBoundingVolume::Translate(const YVector3& v)
{
    centre.Add(centre, v);
    minimum.Add(minimum, v);
    maximum.Add(maximum, v);
}

// Scales about the origin, so the centre moves too. f must not be negative, since minimum and
// maximum are not swapped.
void YBoundingVolume::Scale(float f)
{
    minimum.Scale(minimum, f);
    maximum.Scale(maximum, f);
    extra.Scale(extra, f);
    centre.Scale(centre, f);
    radius *= f;
    radiusSquared = radius * radius;
}

// Each turn boxes the corners of the last box, so repeated turns widen it: a square of half width
// 1 turned by 45 degrees gets 1.414, and turned back gets 2. Turn from the unrotated box where the
// size matters.
void YBoundingVolume::RotateY(float angle)
{
    const float c = CosF(angle);
    const float s = SinF(angle);
    const YVector3 lo = minimum;
    const YVector3 hi = maximum;

    centre = RotatedY(centre, c, s);
    YVector3 newMin = centre;
    YVector3 newMax = centre;
    for (int corner = 0; corner < 8; ++corner) {
        // Bit 0 picks x, bit 1 y and bit 2 z: corner 5 is (hi.x, lo.y, hi.z).
        const YVector3 p((corner & 1) ? hi.x : lo.x,
                         (corner & 2) ? hi.y : lo.y,
                         (corner & 4) ? hi.z : lo.z);
        GrowBox(newMin, newMax, RotatedY(p, c, s));
    }
    minimum = newMin;
    maximum = newMax;
}

// One axis with a gap is enough to answer false. An empty volume, being inside out, overlaps no
// ordinary box.
bool YBoundingVolume::Overlaps(const YBoundingVolume& other) const
{
    if (maximum.x < other.minimum.x || other.maximum.x < minimum.x)
        return false;
    if (maximum.y < other.minimum.y || other.maximum.y < minimum.y)
        return false;
    if (maximum.z < other.minimum.z || other.maximum.z < minimum.z)
        return false;
    return true;
}

void YBoundingVolume::CopyBox(const YBoundingVolume& other)
{
    // Saved first, because the assignment copies the whole volume.
    const float keptZ = extra.z;
    *this = other;
    extra.z = keptZ;
}

bool YBoundingVolume::FromPoints(int32_t count, const float* points)
{
    if (count <= 0 || points == nullptr)
        return false;
    // Starts from the first point, so the volume's earlier box has no influence.
    YVector3 low(points[0], points[1], points[2]);
    YVector3 high = low;
    for (int32_t i = 1; i < count; ++i) {
        // Multiplied as size_t, so a large count does not overflow int32_t.
        const float* p = points + 3 * static_cast<size_t>(i);
        low = YVector3(std::min(low.x, p[0]), std::min(low.y, p[1]), std::min(low.z, p[2]));
        high = YVector3(std::max(high.x, p[0]), std::max(high.y, p[1]), std::max(high.z, p[2]));
    }
    minimum = low;
    maximum = high;
    centre = YVector3((low.x + high.x) * 0.5f, (low.y + high.y) * 0.5f, (low.z + high.z) * 0.5f);
    const float dx = high.x - low.x, dy = high.y - low.y, dz = high.z - low.z;
    radius = 0.5f * std::sqrt(dx * dx + dy * dy + dz * dz);
    radiusSquared = radius * radius;
    return true;
}

void YBoundingVolume::GetCorners(YVector3 out[8]) const
{
    for (int i = 0; i < 8; ++i) {
        // The bits are assigned differently from RotateY: 1 is z, 2 is x and 4 is y, so index 5 is
        // (minX, maxY, maxZ).
        out[i] = YVector3((i & 2) != 0 ? maximum.x : minimum.x, (i & 4) != 0 ? maximum.y : minimum.y,
                          (i & 1) != 0 ? maximum.z : minimum.z);
    }
}

void YBoundingVolume::ClampPoint(const YVector3& point, YVector3& out) const
{
    auto clamp = [](float v, float low, float high) { return v < low ? low : (v > high ? high : v); };
    // All three values are worked out before the assignment, so out may be the same vector as
    // point.
    out = YVector3(clamp(point.x, minimum.x, maximum.x), clamp(point.y, minimum.y, maximum.y),
                   clamp(point.z, minimum.z, maximum.z));
}

float YBoundingVolume::SquaredDistanceTo(const YVector3& point) const
{
    auto outside = [](float p, float low, float high) {
        if (p < low)
            return low - p;
        if (p > high)
            return p - high;
        return 0.0f;
    };
    const float dx = outside(point.x, minimum.x, maximum.x);
    const float dy = outside(point.y, minimum.y, maximum.y);
    const float dz = outside(point.z, minimum.z, maximum.z);
    // For a box from 0 to 10 on each axis, the point (13, -4, 5) gives 9 + 16 + 0 = 25. Compare it
    // with a squared range.
    return dx * dx + dy * dy + dz * dz;
}

// The points may come in any order, as the box starts empty and sorts each axis.
YBoundingVolume BoxAround(const YVector3& a, const YVector3& b)
{
    YBoundingVolume box;
    box.AddPoint(a);
    box.AddPoint(b);
    return box;
}
