// What the local player's movement, probes, reports and control reach
// outside the player: the world, the socket, the client state and settings
// (YPlayerLinks), the operations of other subsystems (YPlayerServices) and
// the attack state the control step drives (YPlayerAttack). The player's
// model is its creature's own.
//
// Main thread, under the engine lock.
#pragma once

#include "core/math/vector3.h"

#include <cstdint>

class AlertList;
class YClientState;
class YNetSocket;
class YorvuGameData;
class YorvuWorld;

// Settings and engine values the movement reads, copied in by the engine
// each frame.
struct YPlayerSettings {
    // The terrain view distance (stepped by 16 in the options window).
    int32_t viewDistance = 0;
    uint8_t offline = 0;
    // The game-master speed override; 0 when unset.
    float gmSpeed = 0.0f;
    uint8_t collisionOff = 0;
    // Free camera: 0 off, 1 axial, 2 directional; its turn scaling, the
    // camera's turn-speed factor and move speed.
    int32_t freeCameraMode = 0;
    uint8_t freeCameraTurnScaling = 0;
    float cameraTurnSpeed = 0.5f;
    float cameraMoveSpeed = 1.0f;
};

// The operations of other subsystems that the player's steps call, each by
// the name of the operation it reaches. The engine implements every one
// (player_engine_win32.cpp); those of subsystems not built yet reach their
// least bodies there. A test derives a recorder.
class YPlayerServices {
public:
    virtual ~YPlayerServices() = default;

    // YSoundManager::SoundPlayGeneral: a 3D sound at a point of the
    // player's sector frame, with a velocity.
    virtual void PlaySound(const char* name, const YVector3& position, const YVector3& velocity) = 0;
    // Posts the quit message to the window loop.
    virtual void PostQuit() = 0;
    // YorvuEngine::ExitCombatMode.
    virtual void ExitCombatMode() = 0;
    // The actions subsystem's operations on the player (YorvuWorld's):
    // AdvanceAction, SendPlayerReport83 (a landing's fall height and
    // state), RefreshHandItems, the attacks (BeginAttack,
    // StartAttackAnimation, ReleaseAttack, SendAttack,
    // SendPlayerOffsetPosition) and the deferred crafting and cooking
    // starts.
    virtual void AdvanceAction(float dt) = 0;
    virtual void SendPlayerReport83(float drop, int32_t state) = 0;
    virtual void RefreshHandItems() = 0;
    virtual bool BeginAttack(int32_t hand) = 0;
    virtual bool StartAttackAnimation(int32_t phase, int32_t hand) = 0;
    virtual void ReleaseAttack(int32_t hand, bool thrown, int32_t argument) = 0;
    virtual void SendAttack(int32_t hand) = 0;
    virtual void SendPlayerOffsetPosition() = 0;
    virtual void BeginCraftAction() = 0;
    virtual void BeginCookAction() = 0;
    // Once a frame: the crafting or cooking step when one is due
    // (RunDueSteps) and the swing's progress to its end (UpdateSwing).
    virtual void RunDueSteps() = 0;
    virtual void UpdateSwing(float frameSeconds) = 0;
};

// Filled by the engine (or a test) before the player moves; the player
// moves only with a world and its services. Not owned.
struct YPlayerLinks {
    YorvuWorld* world = nullptr;
    YPlayerServices* services = nullptr;
    // Sends the reports; null while there is no connection.
    YNetSocket* socket = nullptr;
    YClientState* clientState = nullptr;
    AlertList* alerts = nullptr;
    const YorvuGameData* gameData = nullptr;
    // The frame timer's frame seconds, uncapped (gravity uses it).
    float frameSeconds = 0.0f;
    YPlayerSettings settings;
};

// The attack input's state (player_control.cpp drives it).
struct YPlayerAttack {
    int32_t lastAttackMs[2] = {};
    // 600 while a charge animation runs.
    int32_t coolDown[2] = {};
    int32_t hand = 0;
    uint8_t phase = 0;      // 0 none, 2 swinging
    uint8_t cancel = 0;
    uint8_t charging = 0;
    uint8_t wasCharging = 0;
    float chargeStart = 0.0f;    // seconds
    float chargePercent = 0.0f;  // 0..100
    int32_t chargePercentInt = 0;
    uint8_t releaseSuppress = 0;
    int32_t animations[2] = {-1, -1};
    uint8_t swingActive = 0;
    uint8_t swingCompanion = 0;
    int32_t nextHand = 0;
    uint8_t releasePending = 0;
    uint8_t swapPending = 0;
    int32_t releaseArgument = 0;
    // The creature's attack-loop byte.
    uint8_t loop = 0;

    void Clear() { *this = YPlayerAttack(); }
};
