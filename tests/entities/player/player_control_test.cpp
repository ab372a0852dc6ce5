// The per-frame control step's attack input from scripted mouse buttons,
// the camera's distance clamp and its clip in front of walls, terrain and
// trees.
#include "entities/player/player_control.h"

#include "entities/animation/character_animation.h"
#include "player_world_fixture.h"
#include "render/camera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using M = YPlayerMouse;

YPlayerMouse Buttons(uint8_t left, uint8_t right, uint8_t middle = M::Up)
{
    YPlayerMouse mouse;
    mouse.buttons[0] = left;
    mouse.buttons[1] = right;
    mouse.buttons[2] = middle;
    return mouse;
}

// Request 211 (the swing ends) goes into the services' list of calls as
// "211", in order with them.
class SwingEndSocket : public RecordingSocket {
public:
    explicit SwingEndSocket(std::vector<std::string>& calls) : m_calls(calls) {}
    void Send(const void* message) override
    {
        RecordingSocket::Send(message);
        if (Id(sent.back()) == 211)
            m_calls.push_back("211");
    }

private:
    std::vector<std::string>& m_calls;
};

// A player in combat mode with a weapon in its right hand, whose attack
// operations are recorded; the first slot of its model plays the
// animation the test names (Play).
class AttackInput : public ::testing::Test {
protected:
    void SetUp() override
    {
        w.Flat(10.0f);
        w.player.position.y = 10.0f;
        w.player.combatMode = 1;
        w.world.socket = &socket;
        RecordingPlayerServices& s = w.services;
        s.onBegin = [this](int32_t hand) {
            w.player.attack.hand = hand;
            w.player.attack.charging = 1;
        };
        s.onStart = [this](int32_t) {
            w.player.attack.swingActive = 1;
            w.player.attack.releasePending = 1;
            Play(1060);
        };
        s.onRelease = [this](int32_t) { w.player.attack.charging = 0; };
        ItemRecord& weapon = w.player.Items().inventory.items[YorvuPlayer::HandSlotA];
        weapon.itemId = 501;
        weapon.link = 20;
        w.player.SetModel(new Character());
        w.player.attack.animations[0] = 1060;
        w.player.attack.animations[1] = 1060;
    }
    // The model's first slot plays the key (-1: nothing).
    void Play(int32_t key)
    {
        AnimationSlot& slot = w.player.model->slots[0];
        clip.id = key;
        slot.active = key >= 0 ? 1 : 0;
        slot.animation = key >= 0 ? &clip : nullptr;
    }
    // One control step; true when the movement update ran.
    bool Step(const YPlayerMouse& mouse)
    {
        settings.frameSeconds = 0.01f;
        w.player.links.frameSeconds = 0.01f;
        const YPosition before = w.player.position;
        const float timeBefore = w.player.positionReportTime;
        const size_t sentBefore = w.socket.sent.size();
        UpdatePlayerControl(w.player, camera, mouse, settings);
        return w.player.positionReportTime != timeBefore || w.player.previousPosition.x != before.x ||
               w.socket.sent.size() != sentBefore;
    }

    PlayerWorld w;
    std::vector<std::string>& calls = w.services.calls;
    SwingEndSocket socket{w.services.calls};
    CharacterAnimation clip;
    DXCamera camera;
    YPlayerControlSettings settings;
};

} // namespace

TEST(PlayerMouse, TheInputsButtonCodesReadAsTheControlStepsOwn)
{
    // The input: 0 released this frame, 1 up, 2 pressed this frame, 3 held.
    struct Case {
        uint8_t input;
        uint8_t control;
        bool up;
    };
    const Case cases[] = {{0, M::Released, true}, {1, M::Up, true}, {2, M::Pressed, false}, {3, M::Held, false}};
    for (const Case& c : cases) {
        YPlayerMouse mouse;
        mouse.buttons[0] = YPlayerMouse::FromInputState(c.input);
        EXPECT_EQ(mouse.buttons[0], c.control) << int(c.input);
        EXPECT_EQ(mouse.IsUp(0), c.up) << int(c.input);
        EXPECT_EQ(mouse.IsDown(0), !c.up) << int(c.input);
    }
}

TEST_F(AttackInput, PressChargeHoldAndReleaseWithHandZero)
{
    // Press: the attack begins and its charge animation starts this frame,
    // which skips the movement update.
    EXPECT_FALSE(Step(Buttons(M::Pressed, M::Up)));
    EXPECT_EQ((std::vector<std::string>{"begin 0", "charge 0"}), calls);
    EXPECT_EQ(600, w.player.attack.coolDown[0]);
    calls.clear();
    // Held (the attack key with it): the swing runs, the player moves again.
    settings.attackKeyHeld = 1;
    EXPECT_TRUE(Step(Buttons(M::Held, M::Up)));
    EXPECT_TRUE(calls.empty());
    // Release of the attack key (mouse combat off: the key is button 0's
    // command, not held any more): the swing ends and hand 0 finishes.
    settings.attackKeyHeld = 0;
    Step(Buttons(M::Released, M::Up));
    EXPECT_EQ((std::vector<std::string>{"211", "release 0"}), calls);
    EXPECT_EQ(0, w.player.attack.swingActive);
}

TEST_F(AttackInput, RightButtonBeginsHandOneAndAFailedChargeAnimation)
{
    w.services.startSucceeds = false;
    w.services.onStart = nullptr;
    EXPECT_FALSE(Step(Buttons(M::Up, M::Pressed)));
    EXPECT_EQ((std::vector<std::string>{"begin 1", "charge 1"}), calls);
    EXPECT_EQ(0, w.player.attack.coolDown[1]);
}

TEST_F(AttackInput, MouseCombatAnimatesTheOtherHandAndCancelClearsTheCharge)
{
    settings.mouseCombat = 1;
    Step(Buttons(M::Pressed, M::Up));
    EXPECT_EQ((std::vector<std::string>{"begin 0", "charge 1"}), calls);
    w.player.attack.cancel = 1;
    w.player.attack.charging = 1;
    w.player.attack.loop = 1;
    Step(Buttons(M::Held, M::Up));
    EXPECT_EQ(0, w.player.attack.charging);
    EXPECT_EQ(0, w.player.attack.loop);
    EXPECT_EQ(-1, w.player.attack.animations[1]);
}

TEST_F(AttackInput, OutsideCombatNothingBegins)
{
    w.player.combatMode = 0;
    EXPECT_TRUE(Step(Buttons(M::Pressed, M::Pressed)));
    EXPECT_TRUE(calls.empty());
}

TEST_F(AttackInput, MouseCombatReleasesTheSwingWhenTheLeftButtonLifts)
{
    struct Case {
        uint8_t left, right;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {M::Released, M::Held, {"211", "release 0"}},
        {M::Up, M::Held, {"211", "release 0"}},
        {M::Released, M::Up, {"211"}},  // the swing ends, the attack is not finished
        {M::Held, M::Held, {}},
    };
    settings.mouseCombat = 1;
    for (const Case& c : cases) {
        calls.clear();
        Play(1060);
        w.player.attack.swingActive = 1;
        w.player.attack.releasePending = 1;
        w.player.attack.hand = 0;
        Step(Buttons(c.left, c.right));
        EXPECT_EQ(c.calls, calls) << int(c.left) << " " << int(c.right);
        EXPECT_EQ(c.calls.empty() ? 1 : 0, w.player.attack.releasePending);
    }
}

TEST_F(AttackInput, ARightButtonThatStaysUpReleasesNoSwap)
{
    // A swap waits for the right button's release this frame; the input's
    // "up" is not one.
    for (const uint8_t input : {uint8_t{1}, uint8_t{0}}) {
        calls.clear();
        Play(1060);
        w.player.attack.swingActive = 1;
        w.player.attack.swapPending = 1;
        w.player.attack.nextHand = 1;
        settings.attackKeyHeld = 1;
        Step(Buttons(M::Held, YPlayerMouse::FromInputState(input)));
        EXPECT_EQ(w.player.attack.swapPending, input == 1 ? 1 : 0) << int(input);
    }
}

TEST_F(AttackInput, ASwapStartsTheNextHandsChargeWhileTheLeftButtonIsHeld)
{
    Play(1060);
    w.player.attack.swingActive = 1;
    w.player.attack.swapPending = 1;
    w.player.attack.hand = 0;
    w.player.attack.nextHand = 1;
    settings.attackKeyHeld = 1;
    Step(Buttons(M::Held, M::Released));
    EXPECT_EQ((std::vector<std::string>{"211", "charge 1"}), calls);
    EXPECT_EQ(1, w.player.attack.hand);
    EXPECT_EQ(2, w.player.attack.phase);
    EXPECT_EQ(1, w.player.attack.swingCompanion);
    EXPECT_EQ(1, w.player.attack.loop);
    EXPECT_EQ(0, w.player.attack.swapPending);
    // Without the left button the swap only ends the swing.
    calls.clear();
    w.player.attack.swapPending = 1;
    w.player.attack.hand = 0;
    Step(Buttons(M::Up, M::Released));
    EXPECT_EQ((std::vector<std::string>{"211"}), calls);
    EXPECT_EQ(0, w.player.attack.hand);
}

TEST_F(AttackInput, AFinishedSectorMoveMarksTheNextStateReport)
{
    w.player.combatMode = 0;
    Step(Buttons(M::Up, M::Up));
    ASSERT_NE(nullptr, w.world.sendPlayerPosition);
    w.world.sendPlayerPosition(w.world);
    std::vector<uint8_t> crossed;
    for (int i = 0; i < 40; ++i) {
        const size_t before = w.socket.sent.size();
        Step(Buttons(M::Up, M::Up));
        for (size_t k = before; k < w.socket.sent.size(); ++k)
            if (RecordingSocket::Id(w.socket.sent[k]) == StateReportId)
                crossed.push_back(w.socket.sent[k][24]);
    }
    EXPECT_EQ((std::vector<uint8_t>{1, 0}), crossed);
}

TEST_F(AttackInput, ChargeReachesFullInOneAndAHalfWeaponTimes)
{
    w.player.handSwingMs[0] = 1000;
    w.player.stats[2].maximum = 0.0f;
    w.player.attack.charging = 1;
    settings.nowSeconds = 10.0f;
    UpdatePlayerModel(w.player, camera, settings);
    settings.nowSeconds = 10.75f;
    UpdatePlayerModel(w.player, camera, settings);
    EXPECT_NEAR(50.0f, w.player.attack.chargePercent, 1e-3f);
    settings.nowSeconds = 11.5f;
    UpdatePlayerModel(w.player, camera, settings);
    EXPECT_NEAR(100.0f, w.player.attack.chargePercent, 1e-3f);
    EXPECT_EQ(100, w.player.attack.chargePercentInt);
}

TEST(CameraFollow, TheWheelDistanceStopsAtFifteenAndAQuarter)
{
    PlayerWorld w;
    w.Flat(0.0f);
    DXCamera camera;
    YPlayerControlSettings settings;
    YPlayerMouse mouse;
    mouse.wheel = -100000;
    UpdateCamera(camera, w.player, mouse, settings);
    EXPECT_FLOAT_EQ(15.0f, camera.distance);
    mouse.wheel = 100000;
    UpdateCamera(camera, w.player, mouse, settings);
    EXPECT_FLOAT_EQ(0.25f, camera.distance);
}

TEST(CameraClip, TheEyeStaysInFrontOfWallsTerrainAndTrees)
{
    PlayerWorld w;
    w.Flat(0.0f);
    DXCamera camera;
    // A wall at x 253..254 between the target (256) and the eye (246).
    w.AddBox(4, 1, YVector3(253.5f, 0.0f, 256.0f), YVector3(-0.5f, 0.0f, -5.0f), YVector3(0.5f, 5.0f, 5.0f));
    camera.lookAt = YVector3(256.0f, 1.5f, 256.0f);
    camera.eye = YVector3(246.0f, 1.5f, 256.0f);
    ClipCameraToWorld(w.world, camera, kCentreSector);
    EXPECT_NEAR(254.0f, camera.eye.x, 1e-3f);
    // A wall closer than 0.5: the eye stays 0.5 from the target.
    w.world.slotObjects[4].sectorObjects = YObjectTable();
    w.AddBox(4, 2, YVector3(255.9f, 0.0f, 256.0f), YVector3(-0.05f, 0.0f, -5.0f), YVector3(0.05f, 5.0f, 5.0f));
    camera.eye = YVector3(246.0f, 1.5f, 256.0f);
    ClipCameraToWorld(w.world, camera, kCentreSector);
    EXPECT_NEAR(255.5f, camera.eye.x, 1e-3f);
    // Rising ground: the eye never sinks within 0.2 of it.
    PlayerWorld v;
    v.SlopeAlongX(45.0f, 250);
    camera.lookAt = YVector3(250.0f, 2.0f, 256.0f);
    camera.eye = YVector3(260.0f, 3.0f, 256.0f);
    ClipCameraToWorld(v.world, camera, kCentreSector);
    EXPECT_GT(camera.eye.y, v.world.GetTerrainHeightXZ(kCentreSector, camera.eye.x, camera.eye.z) + 0.2f);
    EXPECT_LT(camera.eye.x, 253.0f);
    // Trees: the forest's pick moves the eye to its hit.
    v.world.treeQueries.pick = [](YorvuSector&, const YSegment& segment, YVector3& hit, YVector3& second,
                                  DXArbor*& model, int32_t& instance) {
        hit = YVector3(segment.start.x - 2.0f, segment.start.y, segment.start.z);
        second = hit;
        model = nullptr;
        instance = 1;
        return true;
    };
    YorvuWorld& world = v.world;
    camera.lookAt = YVector3(256.0f, 40.0f, 256.0f);
    camera.eye = YVector3(246.0f, 40.0f, 256.0f);
    ClipCameraToWorld(world, camera, kCentreSector);
    EXPECT_LT(camera.eye.x, 256.0f);
    EXPECT_GE(camera.eye.x, 246.0f);
}

TEST(CameraFollow, InvertMouseTurnsThePitchTheOtherWay)
{
    PlayerWorld w;
    w.Flat(0.0f);
    YPlayerControlSettings settings;
    settings.screenMode = 2;
    settings.frameSeconds = 0.01f;
    YPlayerMouse mouse;
    mouse.dy = -40;  // the mouse moves up
    for (const uint8_t invert : {uint8_t{0}, uint8_t{1}}) {
        DXCamera camera;
        camera.angles.x = 0.3f;
        settings.invertMouse = invert;
        UpdateCamera(camera, w.player, mouse, settings);
        // Follow mode eases toward the new pitch: its direction shows.
        if (invert != 0)
            EXPECT_GT(camera.angles.x, 0.3f);
        else
            EXPECT_LT(camera.angles.x, 0.3f);
    }
}

TEST(CameraFollow, ResetCameraRestoresSpeedsDistanceAndViewAngles)
{
    PlayerWorld w;
    DXCamera camera;
    camera.aspect = 1.6f;
    camera.moveSpeed = 7.0f;
    camera.rotateSpeed = 3.0f;
    camera.distance = 2.0f;
    w.player.position.pitch = 0.4f;
    w.player.position.roll = 0.2f;
    w.player.position.yaw = 1.0f;
    EXPECT_TRUE(ResetCamera(camera, &w.player, 1.0f));
    EXPECT_FLOAT_EQ(1.0f, camera.moveSpeed);
    EXPECT_FLOAT_EQ(0.5f, camera.rotateSpeed);
    EXPECT_FLOAT_EQ(10.0f, camera.distance);
    EXPECT_FLOAT_EQ(1.0f, camera.verticalFov);
    EXPECT_NEAR(2.0f * std::atan(std::tan(0.5f) * 1.6f), camera.horizontalFov, 1e-5f);
    EXPECT_EQ(0.0f, w.player.position.pitch);
    EXPECT_EQ(0.0f, w.player.position.roll);
    EXPECT_EQ(1.0f, w.player.position.yaw);
}
