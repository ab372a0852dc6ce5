// The engine's world-to-screen projection: the position in the player's
// sector frame, projected through the world camera.
#include "core/engine.h"
#include "entities/player.h"
#include "render/camera.h"
#include "render/scene/screen_projection.h"

bool YorvuEngine::WorldToScreen(const YPosition& position, float& x, float& y)
{
    if (camera == nullptr || player == nullptr)
        return false;
    YPosition local = position;
    local.Rebase(player->position.sector);
    ScreenProjectionCamera view;
    view.eye = camera->eye;
    view.lookAt = camera->lookAt;
    view.tilt = camera->roll;
    view.fieldOfViewY = camera->verticalFov;
    view.aspect = camera->aspect;
    return ProjectToScreen(YVector3(local.x, local.y, local.z), view, x, y);
}
