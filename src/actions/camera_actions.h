// The camera commands of the command table (73-93): the player camera
// modes, the free camera's mode, moves and orbit, and the camera's distance,
// field of view, speeds and depth of field. Each guard that refuses returns
// false and changes nothing.
#pragma once

#include "actions/engine_command.h"
#include "entities/player.h"

class DXCamera;

// The six follow factors of a player camera mode row: the angle eases, then
// the position eases, in the camera's stored order.
struct CameraModeRow {
    const char* text;
    uint8_t follow;
    bool setsFactors;
    float factors[6];
    uint8_t freeOrbit;
    uint8_t flex;
};

// The five player camera modes (0 direct, 1 fixed, 2 first person, 3 flex,
// 4 free orbit).
constexpr int32_t PlayerCameraModeCount = 5;
extern const CameraModeRow PlayerCameraModes[PlayerCameraModeCount];
// Writes mode's row into the camera; the flex mode's pivot takes the
// camera's position.
void ApplyPlayerCameraMode(DXCamera& camera, int32_t mode);

// A free-camera value stepped within its clamps: the new value, and
// whether the command acted (printed).
struct CameraStep {
    float value;
    bool acted;
};
enum class CameraValue { Distance, FieldOfView, MoveSpeed, RotationSpeed };
// Steps value up (or down) by its command's amount: distance and field of
// view refuse a result below 0.01 (the field of view also above 3.0),
// keeping the value; the speeds clamp to 0.2-40.0 and 0.01-2.0 and refuse
// at the clamp.
CameraStep StepCameraValue(CameraValue which, float value, bool up);
// The depth-of-field distance after a frame of frameSeconds held: d ± d x
// frameSeconds x 0.5; down, never at or below 0.01 (then 0.01).
float StepDepthOfField(float distance, float frameSeconds, bool up);

// 73: the next player camera mode, with the free camera off; at most once
// per 500 ms.
class YorvuAction_SwitchCameraMode : public YEngineCommand<YFilteredAction> {
public:
    using YEngineCommand::YEngineCommand;
    bool Run() override;
};

// 74: the next free-camera mode (off, axial, directional) while the
// free-camera permission is set; without it true and nothing done.
class YorvuAction_SwitchFreeCameraMode : public YEngineCommand<YFilteredAction> {
public:
    using YEngineCommand::YEngineCommand;
    bool Run() override;
};

// 75-80: the free camera's held moves, with the free camera on, a camera
// and a player: the move's byte of the player's requests.
class YCameraMoveFlag : public YEngineCommand<YAction> {
public:
    using YEngineCommand::YEngineCommand;

protected:
    bool Set(uint8_t YMovementRequests::*flag);
};

#define YORVU_CAMERA_MOVE_COMMAND(Name, Flag)                              \
    class Name : public YCameraMoveFlag {                                  \
    public:                                                                \
        using YCameraMoveFlag::YCameraMoveFlag;                            \
        bool Run() override { return Set(&YMovementRequests::Flag); }      \
    };
YORVU_CAMERA_MOVE_COMMAND(YorvuAction_Camera_Move_Up, cameraUp)
YORVU_CAMERA_MOVE_COMMAND(YorvuAction_Camera_Move_Down, cameraDown)
YORVU_CAMERA_MOVE_COMMAND(YorvuAction_Camera_Rotate_Left, cameraRotateLeft)
YORVU_CAMERA_MOVE_COMMAND(YorvuAction_Camera_Rotate_Right, cameraRotateRight)
YORVU_CAMERA_MOVE_COMMAND(YorvuAction_Camera_Tilt_Left, cameraTiltLeft)
YORVU_CAMERA_MOVE_COMMAND(YorvuAction_Camera_Tilt_Right, cameraTiltRight)
#undef YORVU_CAMERA_MOVE_COMMAND

// 81, 82: the camera orbits its pivot by the frame's share of its rotation
// speed; the player travels with it.
class YCameraOrbit : public YEngineCommand<YAction> {
public:
    using YEngineCommand::YEngineCommand;

protected:
    bool Orbit(bool right);
};

class YorvuAction_Camera_Orbit_Left : public YCameraOrbit {
public:
    using YCameraOrbit::YCameraOrbit;
    bool Run() override { return Orbit(false); }
};

class YorvuAction_Camera_Orbit_Right : public YCameraOrbit {
public:
    using YCameraOrbit::YCameraOrbit;
    bool Run() override { return Orbit(true); }
};

// 83-90: a camera value stepped with the free camera on, at most once per
// 200 ms; an accepted step is printed to the System tabs and the log.
class YCameraValueStep : public YEngineCommand<YFilteredAction> {
public:
    using YEngineCommand::YEngineCommand;

protected:
    bool Step(CameraValue which, bool up);
};

#define YORVU_CAMERA_STEP_COMMAND(Name, Which, Up)          \
    class Name : public YCameraValueStep {                  \
    public:                                                 \
        using YCameraValueStep::YCameraValueStep;           \
        bool Run() override { return Step(Which, Up); }     \
    };
YORVU_CAMERA_STEP_COMMAND(YorvuAction_Camera_Zoom_In, CameraValue::Distance, false)
YORVU_CAMERA_STEP_COMMAND(YorvuAction_Camera_Zoom_Out, CameraValue::Distance, true)
YORVU_CAMERA_STEP_COMMAND(YorvuAction_Camera_Angle_In, CameraValue::FieldOfView, false)
YORVU_CAMERA_STEP_COMMAND(YorvuAction_Camera_Angle_Out, CameraValue::FieldOfView, true)
YORVU_CAMERA_STEP_COMMAND(YorvuAction_Camera_Speed_Increase, CameraValue::MoveSpeed, true)
YORVU_CAMERA_STEP_COMMAND(YorvuAction_Camera_Speed_Decrease, CameraValue::MoveSpeed, false)
YORVU_CAMERA_STEP_COMMAND(YorvuAction_Camera_SpeedRot_Increase, CameraValue::RotationSpeed, true)
YORVU_CAMERA_STEP_COMMAND(YorvuAction_Camera_SpeedRot_Decrease, CameraValue::RotationSpeed, false)
#undef YORVU_CAMERA_STEP_COMMAND

// 91, 92: the free camera's depth-of-field distance, at most once per
// 250 ms.
class YCameraDepthStep : public YEngineCommand<YFilteredAction> {
public:
    using YEngineCommand::YEngineCommand;

protected:
    bool Step(bool up);
};

class YorvuAction_Camera_DOF_Inc : public YCameraDepthStep {
public:
    using YCameraDepthStep::YCameraDepthStep;
    bool Run() override { return Step(true); }
};

class YorvuAction_Camera_DOF_Dec : public YCameraDepthStep {
public:
    using YCameraDepthStep::YCameraDepthStep;
    bool Run() override { return Step(false); }
};

// 93: the camera back to its defaults (YorvuEngine::ResetCamera) with the
// free camera on.
class YorvuAction_Camera_Home : public YEngineCommand<YAction> {
public:
    using YEngineCommand::YEngineCommand;
    bool Run() override;
};
