// The camera commands from the engine's table on the engine's camera and
// player: the five player camera modes, the free camera's switch and the
// hide request it sends, the stepped values with their clamps, the depth of
// field and the orbit.
#include "actions/action.h"
#include "actions/camera_actions.h"
#include "core/alert_list.h"
#include "core/engine.h"
#include "core/time/frame_timer.h"
#include "entities/player.h"
#include "net/recording_session_host.h"
#include "render/camera.h"
#include "world/position.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

// Points the one shared engine at objects that live only as long as a test. Each test starts with
// a freshly built command table, so no repeat filter remembers a run from the test before.
// TearDown has to take every pointer back, because the engine outlives the fixture's members.
class CameraCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        YorvuEngine& e = Engine();
        e.CreateKeyActions();
        e.frameTimer = &timer;
        // Well above zero: a new command's last run is 0, so a clock near 0 would make the filter
        // refuse the first press.
        timer.totalMilliseconds = 10000;
        timer.frameSeconds = 0.016f;
        // Tests change the options freely; this copy is put back in TearDown.
        saved = e.options;
        e.camera = &camera;
        e.player = &player;
        e.alertList = &alerts;
        e.playerCameraMode = 0;
    }
    void TearDown() override
    {
        YorvuEngine& e = Engine();
        e.camera = nullptr;
        e.player = nullptr;
        e.alertList = nullptr;
        e.frameTimer = nullptr;
        e.socket = nullptr;
        e.options = saved;
        e.playerCameraMode = 0;
    }
    // A run at the given time.
    bool RunAt(int32_t command, uint32_t ms)
    {
        // The clock stays at this time after the run, so a command run directly later still sees
        // it.
        timer.totalMilliseconds = ms;
        return Engine().commandTable[command]->Run();
    }
    // The newest alert line and its duration; "" and 0 without one.
    std::string LastAlert(int32_t* duration = nullptr)
    {
        AlertLine lines[AlertList::LineCount];
        // Lines come oldest first, which makes count - 1 the newest.
        const int32_t count = alerts.Snapshot(lines);
        if (duration != nullptr)
            *duration = count > 0 ? lines[count - 1].durationMs : 0;
        return count > 0 ? lines[count - 1].text : "";
    }
    int32_t AlertCount()
    {
        AlertLine lines[AlertList::LineCount];
        return alerts.Snapshot(lines);
    }

    YFrameTimer timer{0};
    GameOptions saved;
    DXCamera camera;
    YorvuPlayer player{0};
    AlertList alerts{1280, 1024};
};

} // namespace

TEST_F(CameraCommands, TheCameraKeyCyclesTheFivePlayerModesAtMostEveryHalfSecond)
{
    // What each press should leave behind, in press order. The fixture starts in mode 0, so the
    // rows stand for modes 1, 2, 3, 4 and then 0 again.
    struct Row {
        const char* text;
        int32_t follow;
        float factors[6];
        uint8_t freeOrbit, flex;
    } rows[] = {
        {"3rd Person Fixed Camera On.", 1, {0.7f, 0.5f, 0.7f, 0.3f, 0.3f, 0.3f}, 0, 0},
        {"First Person Camera On.", 0, {0.7f, 0.5f, 0.7f, 0.3f, 0.3f, 0.3f}, 0, 0},
        {"3rd Person Flex Camera On.", 1, {0.7f, 0.5f, 0.7f, 0.3f, 0.3f, 0.3f}, 0, 1},
        {"3rd Person Free Camera On.", 1, {1, 1, 1, 1, 1, 1}, 1, 0},
        {"3rd Person Direct Camera On.", 1, {1, 1, 1, 1, 1, 1}, 0, 0},
    };
    // Three different values, so the flex check below can tell a copied position from a default
    // one.
    camera.eye = YVector3(5.0f, 6.0f, 7.0f);
    uint32_t now = 20000;
    for (int32_t press = 0; press < 5; ++press) {
        const Row& r = rows[press];
        ASSERT_TRUE(RunAt(73, now)) << press;
        // The refused press must not restart the wait: after a run at 20000 and a refusal at
        // 20499, the next one at 20500 has to pass.
        EXPECT_FALSE(RunAt(73, now + 499)) << "a second press within 500 ms";
        EXPECT_EQ(Engine().playerCameraMode, (press + 1) % 5);
        int32_t duration = 0;
        EXPECT_EQ(LastAlert(&duration), r.text);
        EXPECT_EQ(duration, 1000);
        EXPECT_EQ(camera.mode, r.follow) << r.text;
        // The same order as the row's factors: three for the angles, then three for the position.
        const float got[6] = {camera.angleEase.x, camera.angleEase.y, camera.angleEase.z,
                              camera.positionEase.x, camera.positionEase.y, camera.positionEase.z};
        for (int32_t i = 0; i < 6; ++i)
            EXPECT_FLOAT_EQ(got[i], r.factors[i]) << r.text << " factor " << i;
        EXPECT_EQ(camera.controllerFlags[0], r.freeOrbit) << r.text;
        EXPECT_EQ(camera.controllerFlags[1], r.flex) << r.text;
        if (r.flex != 0) {
            EXPECT_FLOAT_EQ(camera.lookAt.x, 5.0f) << "the flex pivot takes the camera's position";
            EXPECT_FLOAT_EQ(camera.lookAt.z, 7.0f);
        }
        now += 500;
    }
    // With the free camera on, the camera key refuses.
    Engine().options.freeCamera = true;
    Engine().options.cameraMode = 1;
    // The last accepted press was at 22000 and this one is at 23500, so the repeat filter cannot
    // be the cause of the refusal.
    EXPECT_FALSE(RunAt(73, now + 1000));
    EXPECT_EQ(Engine().playerCameraMode, 0);
}

TEST_F(CameraCommands, TheFreeCameraSwitchNeedsItsPermissionAndSendsTheHideRequestEachTime)
{
    YorvuEngine& e = Engine();
    RecordingSessionHost host;
    RecordingSessionSocket socket(host);
    e.socket = &socket;

    ASSERT_FALSE(e.options.freeCamera) << "off by default";
    EXPECT_TRUE(RunAt(74, 20000)) << "without the permission: true, nothing done";
    EXPECT_EQ(e.options.cameraMode, 0);
    EXPECT_TRUE(socket.Sent().empty());
    EXPECT_EQ(AlertCount(), 0);

    e.options.freeCamera = true;
    // A value the free camera itself does not use, so the check at the end shows that the switch
    // left it alone.
    e.playerCameraMode = 3;
    player.position.y = 10.0f;
    // Set beforehand so that the checks in the loop prove the switch clears them.
    camera.controllerFlags[0] = camera.controllerFlags[1] = 1;
    // The expected states in order, starting from mode 0. Only the step from 0 to 1 lifts the
    // player, from 10 to 12; the later steps must not add another 2.
    const struct {
        int32_t mode;
        const char* text;
        float playerY;
        int32_t follow;
    } steps[] = {
        {1, "Axial Free Camera On!", 12.0f, 0},
        {2, "Directional Free Camera On!", 12.0f, 0},
        {0, "3rd Person Direct Camera On.", 12.0f, 1},
    };
    // The hide request, spelled out: id 24, length 160, code 14, value A 1.
    std::vector<uint8_t> hide(160, 0);
    // Each value fits in the low byte of its field. Comparing the whole vector later also proves
    // that the remaining bytes are zero.
    hide[0] = 24;
    hide[4] = 160;
    hide[12] = 14;
    hide[16] = 1;
    uint32_t now = 21000;
    for (const auto& s : steps) {
        ASSERT_TRUE(RunAt(74, now)) << s.text;
        EXPECT_EQ(FreeCameraMode(e.options), s.mode);
        EXPECT_EQ(LastAlert(), s.text);
        EXPECT_FLOAT_EQ(player.position.y, s.playerY) << s.text;
        EXPECT_EQ(camera.mode, s.follow) << s.text;
        EXPECT_EQ(camera.controllerFlags[0], 0);
        EXPECT_EQ(camera.controllerFlags[1], 0);
        ASSERT_FALSE(socket.Sent().empty());
        EXPECT_EQ(socket.Sent().back(), hide) << s.text;
        // Just 16 ms between presses, and all of them must act: this switch does not share the 500
        // ms wait of the camera key.
        now += 16;
    }
    // One for each of the three steps; the run without permission added none.
    EXPECT_EQ(socket.Sent().size(), 3u);
    EXPECT_EQ(e.playerCameraMode, 3) << "the player camera mode keeps its value";
    EXPECT_FLOAT_EQ(camera.distance, 10.0f) << "back to mode 0 resets the camera";
    EXPECT_FLOAT_EQ(camera.angleEase.x, 1.0f);
}

TEST_F(CameraCommands, SteppedValuesKeepTheirClamps)
{
    // Two kinds of limit are covered. Distance and field of view refuse a step that would pass the
    // limit and keep their value: 2.95 + 0.1 is above 3.0, so 2.95 stays. The two speeds take the
    // limit itself: 39.9 + 0.2 is 40.1 and becomes 40. In both cases acted is false, so a false
    // result does not mean that the value is unchanged.
    struct Case {
        const char* what;
        CameraValue which;
        float value;
        bool up;
        float result;
        bool acted;
    } cases[] = {
        {"zoom in from 0.1 refuses", CameraValue::Distance, 0.1f, false, 0.1f, false},
        {"zoom in from 0.2", CameraValue::Distance, 0.2f, false, 0.1f, true},
        {"zoom out has no upper limit", CameraValue::Distance, 5000.0f, true, 5000.1f, true},
        {"field of view down to 0.01 refuses", CameraValue::FieldOfView, 0.105f, false, 0.105f, false},
        {"field of view past 3.0 refuses", CameraValue::FieldOfView, 2.95f, true, 2.95f, false},
        {"field of view up", CameraValue::FieldOfView, 1.0f, true, 1.1f, true},
        {"speed up from 39.9 gives 40 silently", CameraValue::MoveSpeed, 39.9f, true, 40.0f, false},
        {"speed up at 40 stays", CameraValue::MoveSpeed, 40.0f, true, 40.0f, false},
        {"speed up", CameraValue::MoveSpeed, 1.0f, true, 1.2f, true},
        {"speed down below 0.2 clamps", CameraValue::MoveSpeed, 0.3f, false, 0.2f, false},
        {"rotation speed past 2.0 clamps", CameraValue::RotationSpeed, 1.995f, true, 2.0f, false},
        {"rotation speed below 0.01 clamps", CameraValue::RotationSpeed, 0.015f, false, 0.01f, false},
        {"rotation speed down", CameraValue::RotationSpeed, 0.5f, false, 0.49f, true},
    };
    for (const Case& c : cases) {
        const CameraStep step = StepCameraValue(c.which, c.value, c.up);
        EXPECT_NEAR(step.value, c.result, 1e-5f) << c.what;
        EXPECT_EQ(step.acted, c.acted) << c.what;
    }

    // Through the table: refused without the free camera, filtered to one
    // step per 200 ms, and the field of view through SetFieldOfView.
    YorvuEngine& e = Engine();
    camera.distance = 3.0f;
    EXPECT_FALSE(RunAt(84, 30000)) << "free camera off";
    EXPECT_FLOAT_EQ(camera.distance, 3.0f);
    e.options.freeCamera = true;
    e.options.cameraMode = 2;
    // The same time as the refused run above: a refusal for want of the free camera must not use
    // up the 200 ms.
    EXPECT_TRUE(RunAt(84, 30000));
    EXPECT_FALSE(RunAt(84, 30150));
    // Three runs but a single step of 0.1, as the first was refused by the mode and the third by
    // the filter.
    EXPECT_NEAR(camera.distance, 3.1f, 1e-5f);
    camera.aspect = 2.0f;
    camera.verticalFov = 1.0f;
    EXPECT_TRUE(RunAt(86, 31000));
    EXPECT_NEAR(camera.verticalFov, 1.1f, 1e-5f);
    // With an aspect of 2 the horizontal angle has to come out wider, which fails if only the
    // vertical one is set.
    EXPECT_GT(camera.horizontalFov, camera.verticalFov) << "derived from the aspect";
    camera.moveSpeed = 39.9f;
    // False although the speed changes from 39.9 to 40, as in the clamp cases above.
    EXPECT_FALSE(RunAt(87, 32000));
    EXPECT_FLOAT_EQ(camera.moveSpeed, 40.0f);
    // 500 ms later, so the filter lets it through and the false comes from the limit.
    EXPECT_FALSE(RunAt(87, 32500));
    EXPECT_FLOAT_EQ(camera.moveSpeed, 40.0f);
}

TEST_F(CameraCommands, DepthOfFieldStartsAt1000AndStopsAtItsFloor)
{
    YorvuEngine& e = Engine();
    // Read from fresh options, not the engine's, so what a test has set does not matter.
    EXPECT_FLOAT_EQ(GameOptions().dofFocus, 1000.0f) << "the free camera's depth of field";
    EXPECT_FLOAT_EQ(GameOptions().dofDistance, 1.2f) << "the scene's own, a separate setting";

    // A step is the value times the frame time times 0.5, so it shrinks with the value: here 0.011
    // loses 0.000088. In the same way 100 with a frame of 0.5 s gains 25.
    EXPECT_NEAR(StepDepthOfField(0.011f, 0.016f, false), 0.011f - 0.011f * 0.016f * 0.5f, 1e-9f);
    EXPECT_FLOAT_EQ(StepDepthOfField(0.01f, 0.016f, false), 0.01f);
    EXPECT_FLOAT_EQ(StepDepthOfField(100.0f, 0.5f, true), 125.0f);
    float d = 0.011f;
    // Each step keeps 0.992 of the value, so the twelfth would fall below 0.01. The remaining
    // steps check that it stays there.
    for (int i = 0; i < 2000; ++i)
        d = StepDepthOfField(d, 0.016f, false);
    EXPECT_FLOAT_EQ(d, 0.01f) << "enough presses stop at 0.01";

    e.options.freeCamera = true;
    e.options.cameraMode = 1;
    e.options.dofFocus = 100.0f;
    // A long frame makes the single step large enough to read off: 100 becomes 125.
    timer.frameSeconds = 0.5f;
    EXPECT_TRUE(RunAt(91, 40000));
    EXPECT_FALSE(RunAt(91, 40100)) << "at most every 250 ms";
    EXPECT_FLOAT_EQ(e.options.dofFocus, 125.0f);
    // Only 100 ms after the last refusal, yet it acts, since the home command is not held back by
    // the other command's wait.
    EXPECT_TRUE(RunAt(93, 40200)) << "home";
    EXPECT_FLOAT_EQ(e.options.dofFocus, 1000.0f);
    EXPECT_FLOAT_EQ(camera.moveSpeed, 1.0f);
    EXPECT_FLOAT_EQ(camera.rotateSpeed, 0.5f);
}

TEST_F(CameraCommands, MoveKeysSetTheirBytesOnlyWithTheFreeCamera)
{
    YorvuEngine& e = Engine();
    // Pointers to members, in the order of commands 75 to 80, so that index i links a command to
    // the byte it must set.
    uint8_t YMovementRequests::*bytes[] = {&YMovementRequests::cameraUp,        &YMovementRequests::cameraDown,
                                           &YMovementRequests::cameraRotateLeft, &YMovementRequests::cameraRotateRight,
                                           &YMovementRequests::cameraTiltLeft,   &YMovementRequests::cameraTiltRight};
    for (int32_t i = 0; i < 6; ++i) {
        // Cleared for each command, so a byte set in an earlier round cannot satisfy the checks.
        player.requests = YMovementRequests();
        e.options.freeCamera = false;
        EXPECT_FALSE(e.commandTable[75 + i]->Run()) << 75 + i;
        EXPECT_EQ(player.requests.*bytes[i], 0);
        e.options.freeCamera = true;
        e.options.cameraMode = 1;
        EXPECT_TRUE(e.commandTable[75 + i]->Run()) << 75 + i;
        EXPECT_EQ(player.requests.*bytes[i], 1) << 75 + i;
    }
}

TEST_F(CameraCommands, OrbitTurnsTheCameraAboutItsPivotAndTheVerticalAxis)
{
    YorvuEngine& e = Engine();
    // With the pivot at the origin, the camera's position is also its offset from the pivot, which
    // the checks below rely on.
    camera.lookAt = YVector3(0.0f, 0.0f, 0.0f);
    camera.eye = YVector3(0.0f, 1.0f, -10.0f);
    camera.rotateSpeed = 1.0f;
    // The angle is rotateSpeed times the frame time, so with a speed of 1 the frame time is the
    // angle in radians.
    timer.frameSeconds = 1.5707963f;  // a quarter turn
    ASSERT_TRUE(e.commandTable[81]->Run());
    // A quarter turn about the vertical axis: the height and the distance
    // stay; the player stands at the camera, looking at the pivot.
    EXPECT_NEAR(camera.eye.y, 1.0f, 1e-4f);
    EXPECT_NEAR(std::hypot(camera.eye.x, camera.eye.z), 10.0f, 1e-4f);
    // After a quarter turn the whole horizontal distance lies along x. The absolute value leaves
    // open to which side left turns.
    EXPECT_NEAR(std::fabs(camera.eye.x), 10.0f, 1e-3f);
    const YVector3 facing = DirectionFromAngles(YVector3(player.position.pitch, player.position.yaw, 0.0f));
    // The vector from the camera to the origin, projected on the facing direction. Its length is
    // the square root of 0 + 1 + 100, and the projection reaches that length only when the player
    // looks straight at the pivot.
    const float along = -(facing.x * camera.eye.x + facing.y * camera.eye.y + facing.z * camera.eye.z);
    EXPECT_NEAR(along, std::sqrt(101.0f), 1e-3f) << "the player faces the pivot";
    const YVector3 left = camera.eye;
    ASSERT_TRUE(e.commandTable[82]->Run());
    EXPECT_NEAR(camera.eye.x, 0.0f, 1e-3f) << "right turns it back";
    EXPECT_NEAR(camera.eye.z, -10.0f, 1e-3f);
    EXPECT_NE(left.x, camera.eye.x);
    // Cleared only now, as the checks above need the camera; the command has to refuse instead of
    // using the null pointer.
    e.camera = nullptr;
    EXPECT_FALSE(e.commandTable[81]->Run()) << "no camera";
}
