// The engine's player steps: the mouse from DirectInput and the settings
// from the options, handed to the platform-free steps (player_control.h).
#include "audio/sound_manager.h"
#include "core/engine.h"

#include "core/time/system_clock.h"
#include "data/game_data.h"
#include "entities/player.h"
#include "entities/player/player_control.h"
#include "net/socket.h"
#include "render/camera.h"
#include "ui/input/dx_input.h"
#include "world/world.h"

#include <windows.h>

namespace {

YPlayerMouse MouseOf(const DXInput* input)
{
    YPlayerMouse mouse;
    if (input == nullptr)
        return mouse;
    mouse.dx = input->mouse.dx;
    mouse.dy = input->mouse.dy;
    mouse.wheel = input->mouse.wheel;
    mouse.buttons[0] = static_cast<uint8_t>(input->mouse.left);
    mouse.buttons[1] = static_cast<uint8_t>(input->mouse.right);
    mouse.buttons[2] = static_cast<uint8_t>(input->mouse.middle);
    return mouse;
}

YPlayerControlSettings ControlSettingsOf(const YorvuEngine& engine)
{
    YPlayerControlSettings settings;
    settings.screenMode = engine.clientState.GetScreenMode();
    settings.mouseCombat = engine.options.mouseCombat == 1 ? 1 : 0;
    settings.invertMouse = engine.options.invertMouse ? 1 : 0;
    settings.cameraOffset = engine.options.cameraOffset ? 1 : 0;
    settings.freeCameraMode = engine.options.freeCamera ? engine.options.cameraMode : 0;
    settings.nowSeconds = static_cast<float>(TimerMilliseconds()) / 1000.0f;
    settings.frameSeconds = engine.frameTimer != nullptr ? engine.frameTimer->frameSeconds : 0.0f;
    return settings;
}

} // namespace

void YorvuEngine::LinkPlayer()
{
    if (player == nullptr)
        return;
    YPlayerLinks& links = player->links;
    links.world = world;
    links.socket = socket;
    links.clientState = &clientState;
    links.alerts = alertList;
    links.gameData = &GameData();
    links.frameSeconds = frameTimer != nullptr ? frameTimer->frameSeconds : 0.0f;
    YPlayerSettings& settings = links.settings;
    settings.viewDistance = options.terrainDistance;
    settings.offline = options.offlineMode ? 1 : 0;
    settings.gmSpeed = options.speed;
    settings.collisionOff = options.collisionOff ? 1 : 0;
    settings.freeCameraMode = options.freeCamera ? options.cameraMode : 0;
    if (camera != nullptr) {
        settings.cameraMoveSpeed = camera->moveSpeed;
        settings.cameraTurnSpeed = camera->rotateSpeed;
    }
    if (!player->services.postQuit) {
        player->services.postQuit = [] { PostQuitMessage(0); };
    }
    if (!player->services.playSound) {
        player->services.playSound = [this](const char* name, const YVector3& position, const YVector3& velocity) {
            if (soundManager != nullptr)
                soundManager->SoundPlayGeneral(&position, &velocity, false, name);
        };
    }
}

bool YorvuEngine::ClearCharacterHover()
{
    if (world == nullptr || !clientState.IsWorldReady())
        return false;
    for (YorvuCreature* character : world->characters) {
        if (character != nullptr)
            character->hover = 0;
    }
    return true;
}

bool YorvuEngine::ResetCharacterMarks() { return ClearCharacterHover(); }

bool YorvuEngine::UpdatePlayerControl()
{
    if (player == nullptr || world == nullptr || camera == nullptr)
        return false;
    LinkPlayer();
    return ::UpdatePlayerControl(*player, *camera, MouseOf(input), ControlSettingsOf(*this));
}

bool YorvuEngine::PlayerMovementStep() { return UpdatePlayerControl(); }

bool YorvuEngine::UpdatePlayerModel()
{
    if (player == nullptr || camera == nullptr)
        return false;
    return ::UpdatePlayerModel(*player, *camera, ControlSettingsOf(*this));
}

bool YorvuEngine::PlayerControlStep() { return UpdatePlayerModel(); }

bool YorvuEngine::UpdateCamera()
{
    if (player == nullptr || camera == nullptr)
        return false;
    return ::UpdateCamera(*camera, *player, MouseOf(input), ControlSettingsOf(*this));
}

bool YorvuEngine::CameraFollowStep() { return UpdateCamera(); }

bool YorvuEngine::ResetCamera()
{
    if (camera == nullptr)
        return false;
    freeCameraRange = 1000.0f;
    return ::ResetCamera(*camera, player, options.fieldOfView);
}

void YorvuEngine::SetPlayerPosition(int32_t sector, const YVector3& point)
{
    if (player != nullptr)
        ::SetPlayerPosition(*player, sector, point);
}

void YorvuEngine::ClipCameraToWorld(DXCamera& target, int32_t sector)
{
    if (world != nullptr)
        ::ClipCameraToWorld(*world, target, sector);
}
