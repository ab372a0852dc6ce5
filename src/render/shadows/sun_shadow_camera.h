// The sun's shadow camera: where the light looks from each frame, and the
// world camera's frustums turned to the light while the casters are drawn.
#pragma once

#include "core/math/matrix4.h"
#include "core/math/vector3.h"

class DXCamera;

struct SunShadowMatrices {
    // The camera's eye: the origin through the inverse of the view.
    YVector3 eye;
    YMatrix4 lightView;
    YMatrix4 lightProjection;
};

// The light looks at the eye from 3000 units back along its direction d
// (up (0, 1, 0)); its projection is orthographic, 2000 x 2000, depth 100 to
// 3000.
SunShadowMatrices ComputeSunShadowMatrices(const YMatrix4& view, const YVector3& lightDirection);

// The camera's frustums from the light for the caster pass: the culling
// frustum and viewProjection from lightView x lightProjection, the world one
// and viewProjectionLocal from translation(origin) x that; five planes each
// (no far plane). RestoreCameraPlanes puts both back to six.
void AimCameraAtLight(DXCamera& camera, const YMatrix4& lightView, const YMatrix4& lightProjection,
                      const YVector3& renderOrigin);
void RestoreCameraPlanes(DXCamera& camera);
