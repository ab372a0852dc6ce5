// The engine's player steps: the mouse from DirectInput and the settings
// from the options, handed to the platform-free steps (player_control.h).
#include "core/engine.h"

#include "audio/sound_manager.h"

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

// The mouse's button codes as the control step reads them.
YPlayerMouse MouseOf(const DXInput* input)
{
    // A null input gives a default-constructed mouse, so the control and camera steps below can
    // pass `input` without testing it.
    YPlayerMouse mouse;
    if (input == nullptr)
        return mouse;
    mouse.dx = input->mouse.dx;
    mouse.dy = input->mouse.dy;
    mouse.wheel = input->mouse.wheel;
    // Slots 0, 1 and 2 are left, right and middle. The state is narrowed to one byte before
    // FromInputState reads it, so bits above the low eight do not count.
    mouse.buttons[0] = YPlayerMouse::FromInputState(static_cast<uint8_t>(input->mouse.left));
    mouse.buttons[1] = YPlayerMouse::FromInputState(static_cast<uint8_t>(input->mouse.right));
    mouse.buttons[2] = YPlayerMouse::FromInputState(static_cast<uint8_t>(input->mouse.middle));
    return mouse;
}

// The settings the hold-full-charge and keep-attack-loop bytes, the
// attack key and the directional free camera's followed target come from
// belong to the actions subsystem, which is not built: they stay off.
YPlayerControlSettings ControlSettingsOf(const YorvuEngine& engine)
{
    YPlayerControlSettings settings;
    settings.screenMode = engine.clientState.GetScreenMode();
    // Just the value 1 turns mouse combat on. Another nonzero value counts as off, unlike the
    // options below, where nonzero means on.
    settings.mouseCombat = engine.options.mouseCombat == 1 ? 1 : 0;
    settings.invertMouse = engine.options.invertMouse ? 1 : 0;
    settings.cameraOffset = engine.options.cameraOffset ? 1 : 0;
    // The mode comes from the same helper LinkPlayer uses, so the control step and the movement
    // agree on whether the free camera is active.
    settings.freeCameraMode = FreeCameraMode(engine.options);
    // Milliseconds become seconds here: a timer value of 12500 gives 12.5.
    settings.nowSeconds = static_cast<float>(TimerMilliseconds()) / 1000.0f;
    settings.frameSeconds = engine.frameTimer != nullptr ? engine.frameTimer->frameSeconds : 0.0f;
    // The ping is read once with load(), so a step works with a single value even if it is updated
    // meanwhile.
    settings.leadTimeMs = static_cast<float>(engine.pingMs.load());
    return settings;
}

// The player's services on this engine: its sound manager, window loop,
// HUD and world.
class EnginePlayerServices : public YPlayerServices {
public:
    // The class keeps a reference to the engine, not copies of its pointers. The world and the
    // sound manager are looked up again on each call, so a call made while one is null does
    // nothing or returns false.
    explicit EnginePlayerServices(YorvuEngine& engine) : m_engine(engine) {}

    void PlaySound(const char* name, const YVector3& position, const YVector3& velocity) override
    {
        if (m_engine.soundManager != nullptr)
            m_engine.soundManager->SoundPlayGeneral(&position, &velocity, false, name);
    }
    // PostQuitMessage puts the quit message in the calling thread's queue and returns, so the
    // player's update that asked for it still runs on to its end.
    void PostQuit() override { PostQuitMessage(0); }
    void ExitCombatMode() override { m_engine.ExitCombatMode(); }
    void AdvanceAction(float dt) override
    {
        if (m_engine.world != nullptr)
            m_engine.world->AdvanceAction(dt);
    }
    void SendPlayerReport83(float drop, int32_t state) override
    {
        if (m_engine.world != nullptr)
            m_engine.world->SendPlayerReport83(drop, state);
    }
    void RefreshHandItems() override
    {
        if (m_engine.world != nullptr)
            m_engine.world->RefreshHandItems();
    }
    // Without a world the answer is false, the same as an attack that did not begin.
    // StartAttackAnimation below does likewise.
    bool BeginAttack(int32_t hand) override { return m_engine.world != nullptr && m_engine.world->BeginAttack(hand); }
    bool StartAttackAnimation(int32_t phase, int32_t hand) override
    {
        return m_engine.world != nullptr && m_engine.world->StartAttackAnimation(phase, hand);
    }
    void ReleaseAttack(int32_t hand, bool thrown, int32_t argument) override
    {
        if (m_engine.world != nullptr)
            m_engine.world->ReleaseAttack(hand, thrown, argument);
    }
    void SendAttack(int32_t hand) override
    {
        if (m_engine.world != nullptr)
            m_engine.world->SendAttack(hand);
    }
    void SendPlayerOffsetPosition() override
    {
        if (m_engine.world != nullptr)
            m_engine.world->SendPlayerOffsetPosition();
    }
    void BeginCraftAction() override
    {
        if (m_engine.world != nullptr)
            m_engine.world->BeginCraftAction();
    }
    void BeginCookAction() override
    {
        if (m_engine.world != nullptr)
            m_engine.world->BeginCookAction();
    }
    void RunDueSteps() override
    {
        if (m_engine.world != nullptr)
            m_engine.world->RunDueSteps();
    }
    void UpdateSwing(float frameSeconds) override
    {
        if (m_engine.world != nullptr)
            m_engine.world->UpdateSwing(frameSeconds);
    }

private:
    YorvuEngine& m_engine;
};

YPlayerServices& EnginePlayerServicesOf(YorvuEngine& engine)
{
    // The static object is built on the first call and keeps that call's engine. It lives until
    // the program ends, so the pointer stored in the player's links does not dangle between
    // frames.
    static EnginePlayerServices services(engine);
    return services;
}

} // namespace

// Refreshes the pointers and settings the movement reads. UpdatePlayerControl calls it before each
// control step, so a changed world, socket or option reaches the player on the next step.
void YorvuEngine::LinkPlayer()
{
    if (player == nullptr)
        return;
    YPlayerLinks& links = player->links;
    links.world = world;
    links.services = &EnginePlayerServicesOf(*this);
    links.socket = socket;
    links.clientState = &clientState;
    links.alerts = alertList;
    links.gameData = &GameData();
    // Without a frame timer this is 0, and the movement's gravity then adds nothing to the fall.
    links.frameSeconds = frameTimer != nullptr ? frameTimer->frameSeconds : 0.0f;
    YPlayerSettings& settings = links.settings;
    settings.viewDistance = options.terrainDistance;
    settings.offline = options.offlineMode ? 1 : 0;
    // The movement uses this speed just when `offline` is also set and the value is not 0.
    settings.gmSpeed = options.speed;
    settings.collisionOff = options.collisionOff ? 1 : 0;
    settings.freeCameraMode = FreeCameraMode(options);
    // With no camera the two camera speeds keep the values they had before.
    if (camera != nullptr) {
        settings.cameraMoveSpeed = camera->moveSpeed;
        settings.cameraTurnSpeed = camera->rotateSpeed;
    }
}

bool YorvuEngine::ClearCharacterHover()
{
    if (world == nullptr || !clientState.IsWorldReady())
        return false;
    // The list may hold null entries, so each pointer is tested. The result is true even when the
    // list is empty; false means there was no ready world.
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
    // Linking comes first because the step works through player->links. The leading :: picks the
    // free function; without it the name would resolve to this member.
    LinkPlayer();
    return ::UpdatePlayerControl(*player, *camera, MouseOf(input), ControlSettingsOf(*this));
}

bool YorvuEngine::PlayerMovementStep() { return UpdatePlayerControl(); }

bool YorvuEngine::UpdatePlayerModel()
{
    if (player == nullptr || camera == nullptr)
        return false;
    // This does not link again: it relies on the links the last UpdatePlayerControl filled.
    return ::UpdatePlayerModel(*player, *camera, ControlSettingsOf(*this));
}

// Runs the model update. The control step is reached through PlayerMovementStep above.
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
    // The depth-of-field focus returns to its default together with the camera. Just the camera is
    // required here; the player pointer is handed on even when it is null.
    options.dofFocus = DefaultDofFocus;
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
