// The movement commands' guards and the request bytes they set, each
// command from the engine's table on the engine's player.
#include "actions/action.h"
#include "core/engine.h"
#include "entities/player.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

enum class Byte { Forward, Backward, StrafeLeft, StrafeRight, TurnLeft, TurnRight, Walk, Sprint, Jump };

uint8_t Read(const YorvuPlayer& p, Byte b)
{
    switch (b) {
    case Byte::Forward: return p.requests.forward;
    case Byte::Backward: return p.requests.backward;
    case Byte::StrafeLeft: return p.requests.strafeLeft;
    case Byte::StrafeRight: return p.requests.strafeRight;
    case Byte::TurnLeft: return p.requests.turnLeft;
    case Byte::TurnRight: return p.requests.turnRight;
    case Byte::Walk: return p.requests.walk;
    case Byte::Sprint: return p.requests.sprint;
    case Byte::Jump: return static_cast<uint8_t>(p.movementState);
    }
    return 0;
}

using PlayerSetup = std::function<void(YorvuPlayer&)>;

void Busy(YorvuPlayer& p) { p.busy = 1; }
void Immobilised(YorvuPlayer& p) { p.conditions.slots[62].active = 1; }
void Mounted(YorvuPlayer& p) { p.mountId = 9; }
void Towing(YorvuPlayer& p) { p.towing = true; }
void Swimming(YorvuPlayer& p) { p.swimming = 1; }
void Wading(YorvuPlayer& p) { p.wading = 1; }
void Unconscious(YorvuPlayer& p) { p.unconscious = 1; }
void InTheAir(YorvuPlayer& p) { p.movementState = 5; }
void Free(YorvuPlayer&) {}

class MovementCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        YorvuEngine& e = Engine();
        e.CreateKeyActions();
        e.frameTimer = &timer;
        timer.totalMilliseconds = 10000;
        savedOptions = e.options;
    }
    void TearDown() override
    {
        YorvuEngine& e = Engine();
        e.player = nullptr;
        e.frameTimer = nullptr;
        e.options = savedOptions;
    }

    YFrameTimer timer{0};
    GameOptions savedOptions;
};

} // namespace

TEST_F(MovementCommands, HeldKeysSetTheirByteUnlessTheirGuardRefuses)
{
    struct Case {
        int32_t command;
        const char* what;
        PlayerSetup setup;
        Byte byte;
        bool acts;
    } cases[] = {
        {11, "forward", Free, Byte::Forward, true},
        {11, "forward while busy", Busy, Byte::Forward, false},
        {11, "forward immobilised", Immobilised, Byte::Forward, false},
        {11, "forward mounted", Mounted, Byte::Forward, true},
        {10, "both buttons", Free, Byte::Forward, true},
        {10, "both buttons while busy", Busy, Byte::Forward, false},
        {12, "backward", Free, Byte::Backward, true},
        {12, "backward mounted", Mounted, Byte::Backward, false},
        {12, "backward immobilised", Immobilised, Byte::Backward, false},
        {13, "step left", Free, Byte::StrafeLeft, true},
        {13, "step left towing", Towing, Byte::StrafeLeft, false},
        {14, "step right", Free, Byte::StrafeRight, true},
        {14, "step right while busy", Busy, Byte::StrafeRight, false},
        {15, "turn left while busy", Busy, Byte::TurnLeft, true},
        {16, "turn right immobilised", Immobilised, Byte::TurnRight, true},
        {17, "walk", Free, Byte::Walk, true},
        {17, "walk immobilised", Immobilised, Byte::Walk, false},
        {18, "sprint", Free, Byte::Sprint, true},
        {18, "sprint while busy", Busy, Byte::Sprint, false},
        {22, "jump", Free, Byte::Jump, true},
        {22, "jump swimming", Swimming, Byte::Jump, false},
        {22, "jump wading", Wading, Byte::Jump, false},
        {22, "jump in the air", InTheAir, Byte::Jump, false},
        {22, "jump unconscious", Unconscious, Byte::Jump, false},
        {22, "jump towing", Towing, Byte::Jump, false},
        {22, "jump immobilised", Immobilised, Byte::Jump, false},
        {22, "jump while busy", Busy, Byte::Jump, true},
    };
    YorvuEngine& e = Engine();
    for (const Case& c : cases) {
        YorvuPlayer player(0);
        player.requests.autoMove = 1;
        c.setup(player);
        const uint8_t before = Read(player, c.byte);
        e.player = &player;
        EXPECT_EQ(e.commandTable[c.command]->Run(), c.acts) << c.what;
        EXPECT_EQ(Read(player, c.byte), c.acts ? 1 : before) << c.what;
        const bool endsAutoMove = c.acts && (c.command == 10 || c.command == 11 || c.command == 12);
        EXPECT_EQ(player.requests.autoMove, endsAutoMove ? 0 : 1) << c.what;
    }
    e.player = nullptr;
    for (int32_t command : {10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22})
        EXPECT_FALSE(e.commandTable[command]->Run()) << command << " without a player";
}

TEST_F(MovementCommands, JumpIsRefusedWithTheFreeCameraOn)
{
    YorvuEngine& e = Engine();
    YorvuPlayer player(0);
    e.player = &player;
    e.options.freeCamera = true;
    e.options.cameraMode = 1;
    EXPECT_FALSE(e.commandTable[22]->Run());
    e.options.freeCamera = false;
    EXPECT_TRUE(e.commandTable[22]->Run());
    EXPECT_EQ(player.movementState, 1);
}

TEST_F(MovementCommands, TogglesFlipTheirStateAutoWalkAndAutoSprintOncePer500Ms)
{
    YorvuEngine& e = Engine();
    YorvuPlayer player(0);
    e.player = &player;
    YAction& autoMove = *e.commandTable[19];
    YAction& autoWalk = *e.commandTable[20];
    YAction& autoSprint = *e.commandTable[21];

    EXPECT_TRUE(autoMove.Run());
    EXPECT_EQ(player.requests.autoMove, 1);
    EXPECT_TRUE(autoMove.Run()) << "auto-move has no filter";
    EXPECT_EQ(player.requests.autoMove, 0);

    EXPECT_TRUE(autoWalk.Run());
    EXPECT_TRUE(autoSprint.Run());
    timer.totalMilliseconds += 16;
    EXPECT_FALSE(autoWalk.Run()) << "pressed twice within 500 ms: flips once";
    EXPECT_FALSE(autoSprint.Run());
    EXPECT_EQ(player.requests.walkToggle, 1);
    EXPECT_EQ(player.requests.autoSprint, 1);
    timer.totalMilliseconds += 484;
    EXPECT_TRUE(autoWalk.Run());
    EXPECT_TRUE(autoSprint.Run());
    EXPECT_EQ(player.requests.walkToggle, 0);
    EXPECT_EQ(player.requests.autoSprint, 0);

    // Busy: auto-move and auto-walk refuse, auto-sprint does not.
    player.busy = 1;
    timer.totalMilliseconds += 500;
    EXPECT_FALSE(autoMove.Run());
    EXPECT_FALSE(autoWalk.Run());
    EXPECT_TRUE(autoSprint.Run());
    player.busy = 0;
    EXPECT_TRUE(autoWalk.Run()) << "a guard before the filter leaves the last run as it was";

    // The toggles outlive the frame's clearing of the held bytes.
    player.requests.forward = 1;
    player.requests.ClearPerFrame();
    EXPECT_EQ(player.requests.forward, 0);
    EXPECT_EQ(player.requests.walkToggle, 1);
    EXPECT_EQ(player.requests.autoSprint, 1);
}
