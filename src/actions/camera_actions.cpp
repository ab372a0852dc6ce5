/*
 * Bodies of the camera commands, with the plain functions that do their arithmetic. A command
 * tests the state it needs, then changes the engine's options, the camera or the player, and in
 * some cases reports the result as an alert or a chat line. StepCameraValue and StepDepthOfField
 * only compute, so the range rules stay apart from the commands that store their results. The
 * free-camera mode in the engine's options is the shared switch: the player modes cycle while it
 * is 0, and the moves and value steps work while it is not.
 */
#include "actions/camera_actions.h"

#include "core/alert_list.h"
#include "net/requests/chat_texts.h"
#include "net/requests/gm_request.h"
#include "net/socket.h"
#include "render/camera.h"
#include "world/position.h"

#include <cmath>

namespace {

constexpr uint32_t CameraModeIntervalMs = 500;
constexpr uint32_t CameraStepIntervalMs = 200;
constexpr uint32_t DepthStepIntervalMs = 250;
constexpr int32_t CameraAlertMs = 1000;
// The cycle is 0 off, 1 axial, 2 directional, then 0 again.
constexpr int32_t FreeCameraModeCount = 3;
constexpr float AxialLift = 2.0f;
constexpr float DepthFloor = 0.01f;

void CameraAlert(YorvuEngine& engine, const char* text)
{
    if (engine.alertList != nullptr)
        engine.alertList->ShowAlert(text, CameraAlertMs, false);
}

bool FreeCameraIsOn(const YorvuEngine& engine) { return FreeCameraMode(engine.options) != 0; }

// The camera value a step command changes.
float& CameraField(DXCamera& camera, CameraValue which)
{
    switch (which) {
    case CameraValue::Distance: return camera.distance;
    case CameraValue::FieldOfView: return camera.verticalFov;
    case CameraValue::MoveSpeed: return camera.moveSpeed;
    case CameraValue::RotationSpeed: return camera.rotateSpeed;
    }
    // Reached only with a value outside the enum; the function must still return a reference, so
    // distance serves.
    return camera.distance;
}

const char* CameraValueText(CameraValue which)
{
    switch (which) {
    case CameraValue::Distance: return "Camera Distance: ";
    case CameraValue::FieldOfView: return "Camera Fov: ";
    case CameraValue::MoveSpeed: return "Camera Speed: ";
    case CameraValue::RotationSpeed: return "Camera Rotation Speed: ";
    }
    return "";
}

// v rotated by angle about the unit axis (Rodrigues).
YVector3 RotateAboutAxis(const YVector3& v, const YVector3& axis, float angle)
{
    // The dot term keeps the part of v along the axis, while cosine and sine turn the rest across
    // it. The axis must have length 1, or the result is scaled as well as turned.
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    const float dot = axis.x * v.x + axis.y * v.y + axis.z * v.z;
    const YVector3 cross(axis.y * v.z - axis.z * v.y, axis.z * v.x - axis.x * v.z, axis.x * v.y - axis.y * v.x);
    return YVector3(v.x * c + cross.x * s + axis.x * dot * (1.0f - c),
                    v.y * c + cross.y * s + axis.y * dot * (1.0f - c),
                    v.z * c + cross.z * s + axis.z * dot * (1.0f - c));
}

// The array is taken by reference with its length, so one of another size does not compile.
void SetFollowFactors(DXCamera& camera, const float (&factors)[6])
{
    camera.angleEase = YVector3(factors[0], factors[1], factors[2]);
    camera.positionEase = YVector3(factors[3], factors[4], factors[5]);
}

// The same values as row 0 of PlayerCameraModes, written again when the free camera is switched
// off.
constexpr float DirectFactors[6] = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};

} // namespace

// A row's index is the mode number, so the order matters. First person has setsFactors false: the
// camera keeps the factors of the mode before it, and the row's empty braces are not copied.
const CameraModeRow PlayerCameraModes[PlayerCameraModeCount] = {
    {"3rd Person Direct Camera On.", 1, true, {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f}, 0, 0},
    {"3rd Person Fixed Camera On.", 1, true, {0.7f, 0.5f, 0.7f, 0.3f, 0.3f, 0.3f}, 0, 0},
    {"First Person Camera On.", 0, false, {}, 0, 0},
    {"3rd Person Flex Camera On.", 1, true, {0.7f, 0.5f, 0.7f, 0.3f, 0.3f, 0.3f}, 0, 1},
    {"3rd Person Free Camera On.", 1, true, {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f}, 1, 0},
};

void ApplyPlayerCameraMode(DXCamera& camera, int32_t mode)
{
    // The index is not checked here: mode must lie in 0 to PlayerCameraModeCount - 1.
    const CameraModeRow& row = PlayerCameraModes[mode];
    camera.mode = row.follow;
    if (row.setsFactors)
        SetFollowFactors(camera, row.factors);
    camera.controllerFlags[0] = row.freeOrbit;
    camera.controllerFlags[1] = row.flex;
    if (row.flex != 0)
        camera.lookAt = camera.eye;
}

CameraStep StepCameraValue(CameraValue which, float value, bool up)
{
    switch (which) {
    case CameraValue::Distance:
    case CameraValue::FieldOfView: {
        // A refused step keeps the old value and does not move to the limit: a field of view of
        // 2.95 stepped up gives 3.05, above 3.0, and stays 2.95.
        const float next = up ? value + 0.1f : value - 0.1f;
        if (next < 0.01f || (which == CameraValue::FieldOfView && next > 3.0f))
            return {value, false};
        return {next, true};
    }
    case CameraValue::MoveSpeed:
    case CameraValue::RotationSpeed: {
        const bool move = which == CameraValue::MoveSpeed;
        const float step = move ? 0.2f : 0.01f;
        const float low = move ? 0.2f : 0.01f;
        const float high = move ? 40.0f : 2.0f;
        // Unlike the values above, a speed past its limit comes back as the limit, with acted
        // false: 39.9 stepped up gives 40.1 and returns 40.0.
        const float next = up ? value + step : value - step;
        if (next > high)
            return {high, false};
        if (next < low)
            return {low, false};
        return {next, true};
    }
    }
    return {value, false};
}

float StepDepthOfField(float distance, float frameSeconds, bool up)
{
    // The change is a share of the distance, so far distances move faster: at 10 with a frame of
    // 0.02 s it is 0.1, giving 10.1 or 9.9. The floor keeps the distance above 0, from where no
    // step could raise it again.
    const float change = distance * frameSeconds * 0.5f;
    if (up)
        return distance + change;
    const float next = distance - change;
    return next > DepthFloor ? next : DepthFloor;
}

bool YorvuAction_SwitchCameraMode::Run()
{
    // The filter is tested last because passing it records the time; a press refused for the free
    // camera does not start a new interval.
    if (FreeCameraIsOn(m_engine) || !PassesFilter(Now(), CameraModeIntervalMs))
        return false;
    // The mode advances, and the alert is shown, even without a camera; only the camera's own
    // settings are then skipped.
    m_engine.playerCameraMode = (m_engine.playerCameraMode + 1) % PlayerCameraModeCount;
    if (m_engine.camera != nullptr)
        ApplyPlayerCameraMode(*m_engine.camera, m_engine.playerCameraMode);
    CameraAlert(m_engine, PlayerCameraModes[m_engine.playerCameraMode].text);
    return true;
}

// Every switch, back to mode 0 included, asks the server to hide the player
// (value 1); the permission is never set by the client itself.
bool YorvuAction_SwitchFreeCameraMode::Run()
{
    GameOptions& o = m_engine.options;
    if (!o.freeCamera)
        return true;
    GMRequest hide = MakeGmRequest(GmHideCode);
    hide.valueA = 1;
    o.cameraMode = (o.cameraMode + 1) % FreeCameraModeCount;
    DXCamera* camera = m_engine.camera;
    if (o.cameraMode != 0) {
        if (camera != nullptr) {
            // Drops the follow, orbit and flex settings a player mode left. The follow factors are
            // not touched until mode 0 writes them again.
            camera->mode = 0;
            camera->controllerFlags[0] = 0;
            camera->controllerFlags[1] = 0;
        }
        if (o.cameraMode == 1) {
            CameraAlert(m_engine, "Axial Free Camera On!");
            // Only the step from off to axial lifts the player; going on to directional adds no
            // second lift.
            if (m_engine.player != nullptr)
                m_engine.player->position.y += AxialLift;
        } else {
            CameraAlert(m_engine, "Directional Free Camera On!");
        }
    } else {
        // The reset runs before the direct mode's settings are written, so that those settings are
        // what remains.
        m_engine.ResetCamera();
        if (camera != nullptr) {
            camera->mode = 1;
            SetFollowFactors(*camera, DirectFactors);
            camera->controllerFlags[0] = 0;
            camera->controllerFlags[1] = 0;
        }
        CameraAlert(m_engine, PlayerCameraModes[0].text);
    }
    if (m_engine.socket != nullptr)
        m_engine.socket->Send(&hide);
    return true;
}

bool YCameraMoveFlag::Set(uint8_t YMovementRequests::*flag)
{
    if (m_engine.camera == nullptr || !FreeCameraIsOn(m_engine) || m_engine.player == nullptr)
        return false;
    // Only marks the request; the move itself is not made here. The pointer to member lets six
    // commands share this body and differ in one byte.
    m_engine.player->requests.*flag = 1;
    return true;
}

bool YCameraOrbit::Orbit(bool right)
{
    DXCamera* camera = m_engine.camera;
    if (camera == nullptr)
        return false;
    // Without a frame timer the angle is 0, so the camera keeps its place.
    const float seconds = m_engine.frameTimer != nullptr ? m_engine.frameTimer->frameSeconds : 0.0f;
    float angle = seconds * camera->rotateSpeed;
    if (right)
        angle = -angle;
    // The vector from eye to pivot is turned and then taken from the pivot, which keeps the
    // distance. With the pivot at the origin, the eye at (0, 0, -10), no roll and a quarter turn
    // left, it goes from (0, 0, 10) to (10, 0, 0), and the eye lands at (-10, 0, 0).
    const YVector3 toPivot(camera->lookAt.x - camera->eye.x, camera->lookAt.y - camera->eye.y,
                           camera->lookAt.z - camera->eye.z);
    // The vertical axis tilted by the roll; roll 0 gives (0, 1, 0). Its length is 1, as
    // RotateAboutAxis needs.
    const YVector3 axis(-std::sin(camera->roll), std::cos(camera->roll), 0.0f);
    const YVector3 turned = RotateAboutAxis(toPivot, axis, angle);
    camera->eye = YVector3(camera->lookAt.x - turned.x, camera->lookAt.y - turned.y, camera->lookAt.z - turned.z);
    // The player travels with the camera, turned along the new view (the
    // position's set-up clears its angles; the roll stays as it was).
    if (YorvuPlayer* player = m_engine.player) {
        const float roll = player->position.roll;
        m_engine.SetPlayerPosition(player->position.sector, camera->eye);
        const YVector3 angles = AnglesFromDirection(turned);
        player->position.pitch = angles.x;
        player->position.yaw = angles.y;
        player->position.roll = roll;
    }
    return true;
}

bool YCameraValueStep::Step(CameraValue which, bool up)
{
    DXCamera* camera = m_engine.camera;
    if (!FreeCameraIsOn(m_engine) || camera == nullptr || !PassesFilter(Now(), CameraStepIntervalMs))
        return false;
    float& field = CameraField(*camera, which);
    const CameraStep step = StepCameraValue(which, field, up);
    // The speeds store the limit even when the step is refused, so 39.9 becomes 40.0 without a
    // chat line; the other two values are left alone.
    const bool clamps = which == CameraValue::MoveSpeed || which == CameraValue::RotationSpeed;
    if (!step.acted && !clamps)
        return false;
    // The field of view goes through the camera's setter, not the reference; a direct write would
    // bypass the setter's work.
    if (which == CameraValue::FieldOfView)
        camera->SetFieldOfView(step.value);
    else
        field = step.value;
    if (!step.acted)
        return false;
    YTextLong text(CameraValueText(which));
    text.AppendFloat2(step.value);
    m_engine.AddChatLine(text, static_cast<int32_t>(SystemChatType));
    return true;
}

bool YCameraDepthStep::Step(bool up)
{
    // The filter comes first here, so a press with the free camera off still starts a new
    // interval.
    if (!PassesFilter(Now(), DepthStepIntervalMs) || !FreeCameraIsOn(m_engine))
        return false;
    const float seconds = m_engine.frameTimer != nullptr ? m_engine.frameTimer->frameSeconds : 0.0f;
    m_engine.options.dofFocus = StepDepthOfField(m_engine.options.dofFocus, seconds, up);
    return true;
}

bool YorvuAction_Camera_Home::Run()
{
    if (!FreeCameraIsOn(m_engine) || m_engine.camera == nullptr)
        return false;
    return m_engine.ResetCamera();
}
