/*
 * Turns points and boxes into screen positions and sizes by multiplying through a view-projection
 * matrix and dividing by w. The point version builds its matrices from the camera on each call.
 * The box version takes a ready matrix and a frustum, which must describe the same view for the
 * early rejection to agree with the measured size.
 */
#include "render/scene/screen_projection.h"

#include "core/math/float_math.h"
#include "core/math/projection.h"

#include <algorithm>
#include <cmath>
#include <limits>

bool ProjectToScreen(const YVector3& p, const ScreenProjectionCamera& camera, float& x, float& y)
{
    const YMatrix4 view =
        MatrixProduct(LookAtLH(camera.eye, camera.lookAt, YVector3(0.0f, 1.0f, 0.0f)), RotationZMatrix(camera.tilt));
    const YMatrix4 projection = PerspectiveFovLH(camera.fieldOfViewY, camera.aspect, 1.0f, 1000.0f);
    const YVector4 h = TransformHomogeneous(p, MatrixProduct(view, projection));
    if (std::fabs(h.w) < 0.0001f)
        return false;
    // A divided x of 0.5 becomes 0.75 across; y is flipped because it points up before the
    // mapping, so 0.5 becomes 0.25 down.
    x = (h.x / h.w + 1.0f) / 2.0f;
    y = 1.0f - (h.y / h.w + 1.0f) / 2.0f;
    return x >= 0.0f && x <= 1.0f && y >= 0.0f && y <= 1.0f && h.z >= 0.0f;
}

bool ProjectedSizeAbove(const YBoundingVolume& box, const YVector3& offset, const YFrustum& frustum,
                        const YMatrix4& viewProjection, float halfWidth, float halfHeight, float threshold,
                        float* size)
{
    if (size != nullptr)
        *size = 0.0f;
    // Only the positions shift; the copied squared radius does not depend on where the box stands.
    YBoundingVolume moved = box;
    moved.minimum = YVector3(box.minimum.x + offset.x, box.minimum.y + offset.y, box.minimum.z + offset.z);
    moved.maximum = YVector3(box.maximum.x + offset.x, box.maximum.y + offset.y, box.maximum.z + offset.z);
    moved.centre = YVector3(box.centre.x + offset.x, box.centre.y + offset.y, box.centre.z + offset.z);
    if (!frustum.IntersectsBox(moved))
        return false;
    float lowX = std::numeric_limits<float>::max(), highX = -lowX;
    float lowY = lowX, highY = -lowX;
    for (int corner = 0; corner < 8; ++corner) {
        const YVector3 p((corner & 1) ? moved.maximum.x : moved.minimum.x,
                         (corner & 2) ? moved.maximum.y : moved.minimum.y,
                         (corner & 4) ? moved.maximum.z : moved.minimum.z);
        const YVector4 h = TransformHomogeneous(p, viewProjection);
        // Dividing by a negative w would mirror the corner and spoil the extents; the negated
        // comparison also catches NaN.
        if (!(h.w > 1e-6f)) {
            if (size != nullptr)
                *size = std::numeric_limits<float>::infinity();
            return true;
        }
        lowX = std::min(lowX, h.x / h.w);
        highX = std::max(highX, h.x / h.w);
        lowY = std::min(lowY, h.y / h.w);
        highY = std::max(highY, h.y / h.w);
    }
    // Divided coordinates span 2 across the screen, so an extent of 0.2 with halfWidth 960 is 192
    // pixels.
    const float pixels = StoredF(std::max((highX - lowX) * halfWidth, (highY - lowY) * halfHeight));
    if (size != nullptr)
        *size = pixels;
    return pixels > threshold;
}

float GetEffectHeightOffset(int32_t mountClassId)
{
    switch (mountClassId) {
    case 50016: return -0.18f;
    case 50017: return -0.12f;
    case 50024:
    case 50025: return -0.05f;
    default: return 0.0f;
    }
}
