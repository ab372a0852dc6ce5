/*
 * Eases a camera toward a target and turns the result into the matrices and frustums used for
 * drawing. UpdatePosition settles the angles first, derives the direction from them, and places
 * the eye and look-at point along it. SetMatrices then reads those points, so it has to run after
 * the update to show the new position.
 */
#include "render/camera.h"

#include "core/math/float_math.h"
#include "core/math/view_matrices.h"
#include "world/position.h"
#include "world/world_constants.h"

#include <cmath>

namespace {

constexpr float kTwoPi = 6.2831853f;

// Moves the look-at coordinate by one sector when the target is more than
// half a sector away on the other side of a seam.
float WrapAcrossSeam(float value, float target, float sectorSize)
{
    // With a sector size of 100, value 95 and target 5 differ by 90, so value becomes -5 and the
    // camera travels 10 forward instead of 90 back.
    if (value - target > sectorSize * 0.5f)
        value -= sectorSize;
    if (target - value > sectorSize * 0.5f)
        value += sectorSize;
    return value;
}

} // namespace

// The member initialisers have already run, so this only derives horizontalFov from the default
// angle and aspect.
DXCamera::DXCamera() { SetFieldOfView(verticalFov); }

void DXCamera::SetFieldOfView(float fov)
{
    verticalFov = fov;
    horizontalFov = 2.0f * AtanF(TanFloat(fov * 0.5f) * aspect);
}

float EaseValue(float current, float target, float factor, float dt)
{
    // Scaling the exponent by dt makes the easing independent of frame rate: factor 0.5 leaves
    // half the gap after 0.1 s and a quarter after 0.2 s, however many frames that takes.
    const float p = PowF(1.0f - factor, 10.0f * dt);
    const float r = p * current + (1.0f - p) * target;
    if ((r - current) * (target - current) < 0.0f)
        return target;
    return r;
}

float EaseAngle(float current, float target, float factor, float dt)
{
    current = std::fmod(current, kTwoPi);
    target = std::fmod(target, kTwoPi);
    // From 6.0 to 0.2 the gap is 5.8, so target becomes about 6.48 and the turn is 0.48 forward.
    // The result may pass 2 pi; the next call reduces it again.
    if (AbsF(target - current) > 3.14159265f) {
        if (current < target)
            current += kTwoPi;
        else
            target += kTwoPi;
    }
    return EaseValue(current, target, factor, dt);
}

void DXCamera::UpdatePosition(const YVector3& target, const YVector3& targetAngles, float dt)
{
    const bool follow = mode == FollowMode;
    if (follow && dt >= 0.0f) {
        angles.x = EaseAngle(angles.x, targetAngles.x, angleEase.x, dt);
        angles.y = EaseAngle(angles.y, targetAngles.y, angleEase.y, dt);
        angles.z = EaseAngle(angles.z, targetAngles.z, angleEase.z, dt);
    } else {
        angles = targetAngles;
    }
    direction = DirectionFromAngles(angles);

    if (follow) {
        if (dt >= 0.0f) {
            // The wrap must precede the easing, or crossing a seam would sweep the camera over a
            // whole sector. Height has no seam.
            lookAt.x = WrapAcrossSeam(lookAt.x, target.x, SectorSize);
            lookAt.z = WrapAcrossSeam(lookAt.z, target.z, SectorSize);
            lookAt.x = EaseValue(lookAt.x, target.x, positionEase.x, dt);
            lookAt.y = EaseValue(lookAt.y, target.y, positionEase.y, dt);
            lookAt.z = EaseValue(lookAt.z, target.z, positionEase.z, dt);
        } else {
            lookAt = target;
        }
        eye = YVector3(lookAt.x - direction.x * distance, lookAt.y - direction.y * distance,
                       lookAt.z - direction.z * distance);
    } else {
        eye = target;
        lookAt = YVector3(eye.x + direction.x * distance, eye.y + direction.y * distance,
                          eye.z + direction.z * distance);
    }
    updated = 0;
}

YMatrix4 DXCamera::RolledView() const { return MatrixProduct(view, rollMatrix); }

void DXCamera::SetMatrices(const YVector3& origin, float farDistance, float nearDistance)
{
    // RolledView multiplies the stored view and rollMatrix, so both must be refreshed before it is
    // called.
    rollMatrix = RotationZMatrix(roll);
    view = LookAtLH(eye, lookAt, YVector3(0.0f, 1.0f, 0.0f));
    projection = PerspectiveFovLH(verticalFov, aspect, nearDistance, farDistance);
    nearPlane = nearDistance;
    farPlane = farDistance;
    const YMatrix4 rolledView = RolledView();
    viewProjection = MatrixProduct(rolledView, projection);
    viewProjectionCopy = viewProjection;
    frustum.Build(viewProjection);
    // Translating by origin first lets geometry stored relative to origin use the same camera;
    // frustumLocal tests bounds in those coordinates.
    viewProjectionLocal = MatrixProduct(TranslationMatrix(origin), viewProjection);
    frustumLocal.Build(viewProjectionLocal);
}
