#pragma once

#include "core/math/vector3.h"

#include <cstdint>

// A bounding sphere and an axis-aligned box at once; 14 floats:
//   radius, radiusSquared   the sphere
//   centre (3)              the sphere's centre
//   minimum (3), maximum (3) the box
//   extra (3)               kept with the volume: cleared at reset, scaled
//                           by Scale and copied by operator=
// An empty volume has radius 0, centre 0 and the box inside out (minimum at
// the largest float, maximum at its negative), so the first AddPoint or
// Merge sets it.
struct YBoundingVolume {
    float radius;
    float radiusSquared;
    YVector3 centre;
    YVector3 minimum;
    YVector3 maximum;
    YVector3 extra;

    // Empty.
    YBoundingVolume();

    // Empty volume; extra cleared too.
    void Reset();

    // The first 13 floats set to 0 (everything but extra.z).
    void Clear();

    // Box = minimum..maximum; centre = minimum; radius = |maximum - minimum|,
    // so the sphere around the minimum corner holds the box.
    void SetFromPoints(const YVector3& minimum_, const YVector3& maximum_);

    // Grows the box to include the point; centre and radius unchanged.
    void AddPoint(const YVector3& point);

    // Grows the box to include the other's box; the sphere becomes the one
    // around the box middle through its corners.
    void Merge(const YBoundingVolume& other);

    // Centre and box moved by v.
    void Translate(const YVector3& v);

    // Minimum, maximum, extra, centre and radius multiplied by f.
    void Scale(float f);

    // Rotates the centre and the box corners about the Y axis through the
    // origin; the box becomes the smallest axis-aligned box around the
    // rotated centre and corners. Radius unchanged.
    void RotateY(float angle);

    // Each coordinate of the point clamped into [minimum, maximum] of its
    // axis.
    void ClampPoint(const YVector3& point, YVector3& out) const;

    // Squared distance from the point to the box: per axis the square of
    // how far the point lies below the minimum or above the maximum, summed;
    // 0 inside.
    float SquaredDistanceTo(const YVector3& point) const;

    // True unless the boxes are separated on some axis; touching overlaps.
    bool Overlaps(const YBoundingVolume& other) const;

    // The box around count packed points (three floats each, 12-byte
    // stride), centre the box middle, radius half its diagonal; false, the
    // volume unchanged, for no points.
    bool FromPoints(int32_t count, const float* points);
    // The 8 corners: (minX, minY, minZ), (minX, minY, maxZ), (maxX, minY,
    // minZ), (maxX, minY, maxZ), then the same with maxY.
    void GetCorners(YVector3 out[8]) const;
    // Overlaps under the name the object passes use.
    bool Intersects(const YBoundingVolume& other) const { return Overlaps(other); }

    // Copies the first 13 floats (everything but extra.z).
    void CopyBox(const YBoundingVolume& other);
};

static_assert(sizeof(YBoundingVolume) == 56, "YBoundingVolume is 14 floats");

// The box around two points (a segment's box); its sphere empty.
YBoundingVolume BoxAround(const YVector3& a, const YVector3& b);

// The same record under the name the box code uses.
using BoundingBox = YBoundingVolume;
