// What the local player's movement, probes, reports and control reach
// outside the player: the world, the socket, the client state and settings
// (YPlayerLinks), the operations of subsystems that have their own home
// (YPlayerServices), the character model (YPlayerModel) and the attack
// state the control step drives (YPlayerAttack).
//
// Main thread, under the engine lock.
#pragma once

#include "core/math/vector3.h"

#include <cstdint>
#include <functional>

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

// Filled by the engine (or a test) before the player moves. Not owned.
struct YPlayerLinks {
    YorvuWorld* world = nullptr;
    // Sends the reports; null while there is no connection.
    YNetSocket* socket = nullptr;
    YClientState* clientState = nullptr;
    AlertList* alerts = nullptr;
    const YorvuGameData* gameData = nullptr;
    // The frame timer's frame seconds, uncapped (gravity uses it).
    float frameSeconds = 0.0f;
    YPlayerSettings settings;
};

// The operations of other subsystems that the player's steps call, by their
// names there. An empty function is the least body: it does nothing and
// answers false or 0.
struct YPlayerServices {
    // GetAnimationDuration: seconds of an animation; the game data's
    // animation table when empty.
    std::function<float(int32_t animation)> animationDuration;
    // YorvuWorld::AdvanceAction: the timed action's progress.
    std::function<void(float dt)> advanceAction;
    // YorvuWorld::SendPlayerReport83: a landing's fall height and state.
    std::function<void(float drop, int32_t state)> sendPlayerReport83;
    // YorvuWorld::RefreshHandItems.
    std::function<void()> refreshHandItems;
    // YorvuEngine::ExitCombatMode.
    std::function<void()> exitCombatMode;
    // YSoundManager::SoundPlayGeneral: a 3D sound at a position.
    std::function<void(const char* name, const YVector3& position, const YVector3& velocity)> playSound;
    // Posts the quit message to the window loop.
    std::function<void()> postQuit;
    // The attack operations of the actions subsystem.
    std::function<bool(int32_t hand)> beginAttack;
    std::function<bool(int32_t phase, int32_t hand)> startAttackAnimation;
    std::function<void(int32_t hand, bool thrown, int32_t argument)> releaseAttack;
    std::function<void(int32_t hand)> sendAttack;
    std::function<void()> sendPlayerOffsetPosition;
    // YorvuWorld::StopCharacterLoops of the player (kind 1); stopModel also
    // stops the model's looping animations.
    std::function<void(bool stopModel)> stopCharacterLoops;
    // Request 211 (the swing ends).
    std::function<void()> sendSwingEnd;
    std::function<void()> beginCraftAction;
    std::function<void()> beginCookAction;
    // The hand item's attack time in milliseconds, and whether the item in
    // hand slot 32 is thrown (slot type 22) or holds 3 after its slot type.
    std::function<int32_t(int32_t hand)> weaponAttackMs;
    // The larger slot type of the items in the two hand slots (0 empty).
    std::function<int32_t()> handSlotType;
};

// The character model as the player's steps use it. Animation numbers are
// model numbers; a key is the model's set x 10000 + number.
class YPlayerModel {
public:
    static constexpr int32_t SlotCount = 10;

    virtual ~YPlayerModel() = default;
    // A slot plays an animation whose number is baseId.
    virtual bool IsAnimationPlaying(int32_t baseId) const = 0;
    // Sit, sleep or sit-on; sleep alone (3034 to 3036).
    virtual bool IsSittingOrSleeping() const = 0;
    virtual bool IsSleeping() const = 0;
    virtual bool StopAnimation(int32_t key) = 0;
    virtual int32_t AnimationSet() const = 0;
    // The animation key of a slot; -1 when the slot is free.
    virtual int32_t SlotAnimation(int32_t slot) const = 0;
    // Clears the per-slot flag the attacks use, or sets it on the slots
    // playing a key.
    virtual void ClearSlotFlags() = 0;
    virtual void MarkSlots(int32_t key) = 0;
    virtual void SetHeadPitch(float pitch) = 0;
    virtual void SetAnimationSpeed(float factor) = 0;
    // Advances the animations; hand attachments hidden, release event fired.
    virtual void UpdateAnimations(float dt, bool& hideHandA, bool& hideHandB, bool& releaseEvent) = 0;
    virtual void ShowHandAttachments(bool handA, bool handB) = 0;
    // The eye bone's position in the model's pose (model frame); false
    // without a skeleton.
    virtual bool EyeBonePosition(YVector3& position) const = 0;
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
