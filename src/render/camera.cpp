#include "render/camera.h"

void DXCamera::UpdatePosition(const YVector3& newTarget, const YVector3& newEye, float timeStep)
{
    if (timeStep < 0.0f || timeStep >= 1.0f) {
        target = newTarget;
        eye = newEye;
        return;
    }
    target.x += (newTarget.x - target.x) * timeStep;
    target.y += (newTarget.y - target.y) * timeStep;
    target.z += (newTarget.z - target.z) * timeStep;
    eye.x += (newEye.x - eye.x) * timeStep;
    eye.y += (newEye.y - eye.y) * timeStep;
    eye.z += (newEye.z - eye.z) * timeStep;
}
