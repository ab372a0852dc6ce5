#pragma once

#include <cstdint>

#include "core/math/bounding_volume.h"
#include "core/math/matrix4.h"
#include "core/math/plane.h"

// View frustum taken from a view-projection matrix (depth 0..w).
//   planes      left, right, top, bottom, far, near; normalised, pointing
//               inwards: points inside give non-negative values on all six
//   planeCount  6
//   signMasks   per plane: bit 0 when the normal's x is negative, bit 1 y,
//               bit 2 z
struct YFrustum {
    static constexpr int kPlaneCount = 6;

    YPlane planes[kPlaneCount];
    int32_t planeCount;
    uint8_t signMasks[kPlaneCount];

    // Six empty planes.
    YFrustum();

    void Build(const YMatrix4& viewProjection);

    // False when the box lies wholly outside one plane. Boxes near the
    // frustum's edges may be reported as visible.
    bool IntersectsBox(const YBoundingVolume& volume) const;

    // -1 when the box lies wholly outside one plane (its far corner behind
    // it), 2 when some plane cuts it (a near corner behind), else 1 (inside).
    int32_t ClassifyBox(const YBoundingVolume& volume) const;
};
