#include "render/scene/screen_projection.h"

#include "core/math/projection.h"

#include <cmath>

bool ProjectToScreen(const YVector3& p, const ScreenProjectionCamera& camera, float& x, float& y)
{
    const YMatrix4 view =
        MatrixProduct(LookAtLH(camera.eye, camera.lookAt, YVector3(0.0f, 1.0f, 0.0f)), RotationZMatrix(camera.tilt));
    const YMatrix4 projection = PerspectiveFovLH(camera.fieldOfViewY, camera.aspect, 1.0f, 1000.0f);
    const YVector4 h = TransformHomogeneous(p, MatrixProduct(view, projection));
    if (std::fabs(h.w) < 0.0001f)
        return false;
    x = (h.x / h.w + 1.0f) / 2.0f;
    y = 1.0f - (h.y / h.w + 1.0f) / 2.0f;
    return x >= 0.0f && x <= 1.0f && y >= 0.0f && y <= 1.0f && h.z >= 0.0f;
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
