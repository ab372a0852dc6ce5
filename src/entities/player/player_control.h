// The engine's per-frame player steps, platform-free: the control step
// (attack input, mouse steering, the directional free camera, the movement
// update and the hand-off of travelled distance to the world), the model
// step (animations, attack charge, eye point, deferred starts) and the
// camera follow step with its clip against terrain, objects and trees. The
// engine's methods (player_engine_win32.cpp) gather the mouse and the
// settings and call these.
//
// Main thread, under the engine lock.
#pragma once

#include "core/math/matrix4.h"
#include "core/math/vector3.h"

#include <cstdint>

class DXCamera;
class YorvuPlayer;
class YorvuWorld;

// The mouse as the frame polled it: movement, wheel, and buttons 0 (left),
// 1 (right), 2 (middle) as 0 up, 1 released this frame, 2 pressed this
// frame, 3 held (FromInputState translates the input's own codes).
struct YPlayerMouse {
    static constexpr uint8_t Up = 0;
    static constexpr uint8_t Released = 1;
    static constexpr uint8_t Pressed = 2;
    static constexpr uint8_t Held = 3;

    int32_t dx = 0;
    int32_t dy = 0;
    int32_t wheel = 0;
    uint8_t buttons[3] = {};

    // A button state of the input's mouse (0 released this frame, 1 up,
    // 2 pressed this frame, 3 held) in these codes.
    static uint8_t FromInputState(uint8_t state)
    {
        switch (state) {
        case 0:
            return Released;
        case 1:
            return Up;
        default:
            return state;
        }
    }

    bool IsUp(int32_t b) const { return buttons[b] == Up || buttons[b] == Released; }
    bool IsDown(int32_t b) const { return buttons[b] == Pressed || buttons[b] == Held; }
};

// The settings and engine values the steps read.
struct YPlayerControlSettings {
    int32_t screenMode = 1;
    uint8_t mouseCombat = 0;
    uint8_t invertMouse = 0;
    uint8_t cameraOffset = 0;
    uint8_t holdFullCharge = 0;
    uint8_t keepAttackLoop = 0;
    // The key bound to attacks is held.
    uint8_t attackKeyHeld = 0;
    // 0 off, 1 axial, 2 directional.
    int32_t freeCameraMode = 0;
    // The directional free camera's followed target: set, sector and point.
    bool hasFollowTarget = false;
    int32_t followSector = 0;
    YVector3 followPoint;
    // Seconds of the system's millisecond clock (the charge timing).
    float nowSeconds = 0.0f;
    float frameSeconds = 0.0f;
    // How far ahead (milliseconds) the release point of a charge is taken:
    // the last round trip to the server, so the attack arrives in time.
    float leadTimeMs = 0.0f;
};

// The player's position and previous position both become (sector, point).
void SetPlayerPosition(YorvuPlayer& player, int32_t sector, const YVector3& point);
// The control step; false without a world (the player's links name it).
bool UpdatePlayerControl(YorvuPlayer& player, DXCamera& camera, const YPlayerMouse& mouse,
                         const YPlayerControlSettings& settings);
// The model step.
bool UpdatePlayerModel(YorvuPlayer& player, const DXCamera& camera, const YPlayerControlSettings& settings);
// The camera follow step.
bool UpdateCamera(DXCamera& camera, YorvuPlayer& player, const YPlayerMouse& mouse,
                  const YPlayerControlSettings& settings);
// Keeps the eye in front of terrain, objects and trees between the look-at
// point and the eye (both in the frame of sector).
void ClipCameraToWorld(YorvuWorld& world, DXCamera& camera, int32_t sector);
// Move speed 1, rotate speed 0.5, distance 10, the fields of view, the
// player's pitch and roll 0.
bool ResetCamera(DXCamera& camera, YorvuPlayer* player, float verticalFov);
// Identity, translation = position, then rotations by angles x, y and z in
// that order.
void BuildMatrixFromAngles(YMatrix4& out, const YVector3& position, const YVector3& angles);
// The camera's eye sees water above it at its x, z.
bool EyeUnderWater(YorvuWorld& world, int32_t sector, const YVector3& eye);
