/*
 * Places the sun's light camera round the viewer and points the world camera's culling at it for
 * the caster pass. AimCameraAtLight overwrites the camera's matrices and frustums, so
 * RestoreCameraPlanes has to follow once the casters are drawn.
 */
#include "render/shadows/sun_shadow_camera.h"

#include "core/math/view_matrices.h"
#include "render/camera.h"

namespace {

constexpr float LightDistance = 3000.0f;
constexpr float LightBoxSide = 2000.0f;
constexpr float LightNear = 100.0f;
constexpr float LightFar = 3000.0f;
constexpr int32_t CasterPlaneCount = 5;
constexpr int32_t ViewPlaneCount = 6;

} // namespace

SunShadowMatrices ComputeSunShadowMatrices(const YMatrix4& view, const YVector3& lightDirection)
{
    SunShadowMatrices out;
    YMatrix4 inverse = view;
    inverse.Invert();
    // (0, 0, 0, 1) x inverse: the last row; w is 1 for a view matrix, and
    // is divided out all the same.
    const float w = inverse.m[15] != 0.0f ? inverse.m[15] : 1.0f;
    out.eye = YVector3(inverse.m[12] / w, inverse.m[13] / w, inverse.m[14] / w);
    // With a unit direction the eye lies 3000 units from the light, exactly at LightFar.
    const YVector3 from(out.eye.x - LightDistance * lightDirection.x, out.eye.y - LightDistance * lightDirection.y,
                        out.eye.z - LightDistance * lightDirection.z);
    out.lightView = LookAtLH(from, out.eye, YVector3(0.0f, 1.0f, 0.0f));
    out.lightProjection = OrthoLH(LightBoxSide, LightBoxSide, LightNear, LightFar);
    return out;
}

void AimCameraAtLight(DXCamera& camera, const YMatrix4& lightView, const YMatrix4& lightProjection,
                      const YVector3& renderOrigin)
{
    camera.viewProjection = MatrixProduct(lightView, lightProjection);
    camera.frustum.Build(camera.viewProjection);
    // Row vectors apply the left matrix first: a point relative to renderOrigin is moved into the
    // world, then projected by the light.
    camera.viewProjectionLocal = MatrixProduct(TranslationMatrix(renderOrigin), camera.viewProjection);
    camera.frustumLocal.Build(camera.viewProjectionLocal);
    // Casters beyond the eye lie past LightFar, and a far plane would cull them.
    camera.frustum.planeCount = CasterPlaneCount;
    camera.frustumLocal.planeCount = CasterPlaneCount;
}

void RestoreCameraPlanes(DXCamera& camera)
{
    // Only the counts return; the matrices and plane values stay the light's until they are built
    // again.
    camera.frustum.planeCount = ViewPlaneCount;
    camera.frustumLocal.planeCount = ViewPlaneCount;
}
