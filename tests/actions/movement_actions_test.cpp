// The movement commands' guards and the request bytes they set, each
// command from the engine's table on the engine's player.
#include "actions/action.h"
#include "core/engine.h"
#include "entities/player.h"
#include "environment/selection/selection.h"
#include "render/device_object.h"
#include "support/recorders/recording_socket.h"
#include "world/world.h"
#include "world/world_object.h"
#include "world/world_test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace {

// Names the player field a command is expected to change. Jump differs from the others: Read takes
// it from movementState, not from the request bytes.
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
// 5 differs from the 1 that a successful jump writes, so a refused jump shows as the state staying
// 5.
void InTheAir(YorvuPlayer& p) { p.movementState = 5; }
void Free(YorvuPlayer&) {}

// Runs the commands against the shared engine with a timer that the test moves by hand. SetUp
// lends the engine a pointer to the fixture's timer and TearDown takes it back along with the
// player, so a test leaves neither pointing at an object that is about to be destroyed.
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
        // In the tests of this fixture itself, player points at a local of the test body, already
        // destroyed when TearDown runs.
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
        // Set in advance so that its loss can be seen: commands 10, 11 and 12 end auto-move, but
        // only when they act. The other commands, and refused runs, must leave it at 1.
        player.requests.autoMove = 1;
        c.setup(player);
        // A refused command must leave the field as the setup made it, which need not be 0: with
        // InTheAir it is 5.
        const uint8_t before = Read(player, c.byte);
        e.player = &player;
        EXPECT_EQ(e.commandTable[c.command]->Run(), c.acts) << c.what;
        EXPECT_EQ(Read(player, c.byte), c.acts ? 1 : before) << c.what;
        const bool endsAutoMove = c.acts && (c.command == 10 || c.command == 11 || c.command == 12);
        EXPECT_EQ(player.requests.autoMove, endsAutoMove ? 0 : 1) << c.what;
    }
    // The last row's player went out of scope with the loop, so the pointer has to go before
    // another command runs. The list below also takes in the toggles 19, 20 and 21, which the rows
    // above do not cover.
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
    // Only freeCamera is switched back; cameraMode stays 1, so that mode alone does not refuse a
    // jump.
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
    // 16 + 484 = 500 ms after the first run, at 10500. Both toggles run again, which shows that
    // the limit is inclusive and that the refused try at 10016 did not restart the interval.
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
    // The time is still 11000, that of the busy refusal, and 500 ms after the last flip at 10500.
    // Had the refusal been recorded as a run, this one would fall within its 500 ms and be refused
    // too.
    EXPECT_TRUE(autoWalk.Run()) << "a guard before the filter leaves the last run as it was";

    // The toggles outlive the frame's clearing of the held bytes.
    player.requests.forward = 1;
    // Auto-walk and auto-sprint have each flipped three times by now, 0 to 1 to 0 to 1, so both
    // stand at 1 before the clearing.
    player.requests.ClearPerFrame();
    EXPECT_EQ(player.requests.forward, 0);
    EXPECT_EQ(player.requests.walkToggle, 1);
    EXPECT_EQ(player.requests.autoSprint, 1);
}

namespace {

// Stands in for the drawer that the glow selections are constructed with; the tests look at the
// targets alone and need no drawing.
class NoDrawer : public SelectionTargetDrawer {
public:
    void DrawCharacter(YorvuCreature&) override {}
    void DrawObject(YObject&) override {}
};

// The engine's selection records and world for the click and stance
// commands: a grid around the player, requests caught by a recorder.
class ClickCommands : public MovementCommands {
protected:
    void SetUp() override
    {
        MovementCommands::SetUp();
        YorvuEngine& e = Engine();
        PlaceGridAround(world, Centre);
        player.position.sector = Centre;
        player.position.x = 100.0f;
        player.position.z = 100.0f;
        player.links.socket = &socket;
        world.player = &player;
        world.socket = &socket;
        e.player = &player;
        e.world = &world;
        // Has to be read before the three pointers are replaced below, or TearDown would put back
        // pointers to this fixture's own members. The order is that of Saved: circle, hover,
        // press, where press is the engine's previousSelection.
        saved = {e.circleSelection, e.hoverSelection, e.previousSelection};
        circle = std::make_unique<DXRegistered<YorvuCircleSelection>>(SharedTestDevice());
        e.circleSelection = circle.get();
        e.hoverSelection = &hover;
        e.previousSelection = &pressTarget;
        object.id = 7001;
        object.classId = 1002;
        object.kind = 3;
        // One unit from the player along x, at equal z. The creature is put at the same distance,
        // so both targets start within the reach of 2 that the right click test uses.
        object.x = 101.0f;
        object.z = 100.0f;
        creature.id = 8001;
        creature.classId = 50000;
        creature.setUp = 1;
        creature.position = player.position;
        creature.position.x = 101.0f;
    }
    void TearDown() override
    {
        // The members that the engine points to are destroyed after this function, so the engine
        // gets its former pointers back first and the base then drops the player and the timer.
        YorvuEngine& e = Engine();
        e.circleSelection = saved.circle;
        e.hoverSelection = saved.hover;
        e.previousSelection = saved.press;
        e.world = nullptr;
        world.player = nullptr;
        world.socket = nullptr;
        MovementCommands::TearDown();
    }
    // Each click on its own 100 ms interval.
    bool Click(int32_t command)
    {
        // 200 ms pass the 100 ms limit of the two click commands but not the 500 ms limit of
        // command 26, whose second Click is therefore refused.
        timer.totalMilliseconds += 200;
        return Engine().commandTable[command]->Run();
    }

    static constexpr int32_t Centre = 3362;
    struct Saved {
        YorvuCircleSelection* circle;
        YorvuGlowSelection* hover;
        YorvuGlowSelection* press;
    } saved{};
    // Has to be declared before hover and pressTarget, which are built from it: members are
    // constructed in order of declaration and destroyed in reverse.
    NoDrawer drawer;
    std::unique_ptr<YorvuCircleSelection> circle;
    YorvuGlowSelection hover{drawer};
    YorvuGlowSelection pressTarget{drawer};
    YorvuWorld world;
    YorvuPlayer player{5555};
    RecordingSocket socket;
    YObject object;
    YorvuCreature creature;
    YorvuSelection& selection() { return *circle; }
};

} // namespace

TEST_F(ClickCommands, LeftClickSelectsWhatLiesUnderTheCursorOrClears)
{
    hover.SelectObject(&object, Centre);
    EXPECT_TRUE(Click(8));
    EXPECT_EQ(&object, selection().object);
    EXPECT_EQ(Centre, selection().objectSector);
    EXPECT_EQ(nullptr, selection().creature);

    hover.Clear();
    hover.SelectCreature(&creature);
    hover.key = 4;
    EXPECT_TRUE(Click(8));
    EXPECT_EQ(&creature, selection().creature);
    EXPECT_EQ(nullptr, selection().object);
    EXPECT_EQ(4, selection().key);
    EXPECT_TRUE(socket.sent.empty());
    // Goes to the table directly, not through Click, so the timer has stood still since the last
    // run.
    EXPECT_FALSE(Engine().commandTable[8]->Run()) << "within 100 ms";

    hover.Clear();
    EXPECT_TRUE(Click(8)) << "empty ground";
    EXPECT_FALSE(selection().HasTarget());

    creature.unconscious = 1;
    hover.SelectCreature(&creature);
    EXPECT_TRUE(Click(8));
    ASSERT_EQ(1u, socket.sent.size()) << "an unconscious creature is used at once";
    // Six little-endian 32-bit values: the id 143, the value 24 that equals the message's length,
    // 0, the creature's id 8001 = 0x1F41, its class 50000 = 0xC350, and 0.
    const std::vector<uint8_t> interact = {143, 0, 0, 0, 24, 0, 0, 0, 0, 0, 0, 0, 0x41, 0x1F, 0, 0,
                                           0x50, 0xC3, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(interact, socket.sent[0]);

    player.busy = 1;
    EXPECT_FALSE(Click(8));
}

TEST_F(ClickCommands, RightClickUsesATargetWithinReach)
{
    // acts is the result of Run, sends whether a request goes out. Neither says whether the target
    // is selected: in refused rows too the click selects it, as the HasTarget check below
    // requires.
    struct Case {
        const char* what;
        float distance;
        int32_t kind;
        uint32_t classId;
        bool creatureTarget;
        uint8_t unconscious;
        float health;
        bool acts;
        bool sends;
    };
    // Reach depends on the target: 3 is too far for kind 3 with class 1002, yet 3.5 passes for
    // class 4330 and 10 for kind 13. The unconscious creature is used even from 30.
    const Case cases[] = {
        {"object within 2", 1.5f, 3, 1002, false, 0, 0.0f, true, true},
        {"object 3 away", 3.0f, 3, 1002, false, 0, 0.0f, false, false},
        {"type-13 object 10 away", 10.0f, 13, 1002, false, 0, 0.0f, true, true},
        {"class 4330 object 3.5 away", 3.5f, 3, 4330, false, 0, 0.0f, true, true},
        {"creature within 2", 1.0f, 0, 50000, true, 0, 0.0f, true, true},
        {"living revenant", 1.0f, 0, 50004, true, 0, 10.0f, false, false},
        {"unconscious creature far off", 30.0f, 0, 50000, true, 1, 0.0f, true, true},
    };
    for (const Case& c : cases) {
        socket.sent.clear();
        hover.Clear();
        selection().Clear();
        object.kind = c.kind;
        object.classId = c.classId;
        // The player stands at x 100 with the same z, so this offset is the true distance. Both
        // targets are moved, but only one of them is hovered.
        object.x = 100.0f + c.distance;
        creature.classId = c.classId;
        creature.unconscious = c.unconscious;
        creature.health[1] = c.health;
        creature.position.x = 100.0f + c.distance;
        if (c.creatureTarget)
            hover.SelectCreature(&creature);
        else
            hover.SelectObject(&object, Centre);
        EXPECT_EQ(c.acts, Click(9)) << c.what;
        ASSERT_EQ(c.sends ? 1u : 0u, socket.sent.size()) << c.what;
        EXPECT_TRUE(selection().HasTarget()) << c.what;
        if (c.sends) {
            const std::vector<uint8_t>& m = socket.sent[0];
            EXPECT_EQ(143, RecordingSocket::Id(m)) << c.what;
            EXPECT_EQ(24u, m.size()) << c.what;
            // third starts at 1 so that the 0 expected below must have come from the message.
            uint32_t target = 0, classId = 0, third = 1;
            std::memcpy(&target, m.data() + 12, 4);
            std::memcpy(&classId, m.data() + 16, 4);
            std::memcpy(&third, m.data() + 20, 4);
            EXPECT_EQ(c.creatureTarget ? creature.id : object.id, target) << c.what;
            EXPECT_EQ(c.classId, classId) << c.what;
            EXPECT_EQ(0u, third) << c.what;
        }
    }
    // The press target stands in for an empty hover; nothing at all: true,
    // nothing sent.
    socket.sent.clear();
    hover.Clear();
    selection().Clear();
    // The last row left the object with kind 0, class 50000 and x 130, so it is put back within
    // reach.
    object.kind = 3;
    object.classId = 1002;
    object.x = 101.0f;
    pressTarget.SelectObject(&object, Centre);
    EXPECT_TRUE(Click(9));
    EXPECT_EQ(1u, socket.sent.size());
    pressTarget.Clear();
    EXPECT_TRUE(Click(9));
    EXPECT_EQ(1u, socket.sent.size());
    player.combatMode = 1;
    hover.SelectObject(&object, Centre);
    EXPECT_FALSE(Click(9)) << "combat mode";
}

TEST_F(ClickCommands, StancesEndTheActionAndCombatModeLeavesHiding)
{
    YorvuEngine& e = Engine();
    // Interrupt: the pending action ends with request 146, once per 500 ms.
    player.actionRecord.Begin(PlayerActionRecord::SkillKind, 53, 0, player.position);
    EXPECT_TRUE(Click(26));
    EXPECT_EQ(0, player.actionRecord.active);
    ASSERT_EQ(1u, socket.sent.size());
    EXPECT_EQ(146, RecordingSocket::Id(socket.sent[0]));
    EXPECT_FALSE(Click(26)) << "within 500 ms";

    // Sit and sleep: refused in water, mounted or in the air.
    struct Case {
        int32_t command;
        PlayerSetup setup;
        bool acts;
    };
    const Case cases[] = {{23, Free, true},      {23, Swimming, false}, {23, Mounted, false}, {23, InTheAir, false},
                          {24, Free, true},      {24, Wading, false},   {24, Mounted, false}};
    for (const Case& c : cases) {
        // A new player for each row, so one setup does not carry into the next. It lives for one
        // pass, which is why e.player is set back after the loop.
        YorvuPlayer other(5556);
        c.setup(other);
        e.player = &other;
        timer.totalMilliseconds += 600;
        EXPECT_EQ(c.acts, e.commandTable[c.command]->Run()) << c.command;
    }
    e.player = &player;

    // Combat mode: flips, a hidden player asks to leave hiding first; a
    // blocked player's combat flag is cleared.
    socket.sent.clear();
    player.busyId = 12;
    EXPECT_TRUE(e.commandTable[25]->Run());
    EXPECT_EQ(1, player.combatMode);
    ASSERT_EQ(1u, socket.sent.size());
    EXPECT_EQ(111, RecordingSocket::Id(socket.sent[0]));
    EXPECT_EQ(82, socket.sent[0][16]);
    // The timer has not moved since the last run, so combat mode has no interval of its own and
    // flips straight back.
    EXPECT_TRUE(e.commandTable[25]->Run());
    EXPECT_EQ(0, player.combatMode);
    player.combatMode = 1;
    player.unconscious = 1;
    // A refusal that still changes state: Run returns false, yet the flag set just above falls to
    // 0.
    EXPECT_FALSE(e.commandTable[25]->Run());
    EXPECT_EQ(0, player.combatMode);
    player.mountId = 3;
    EXPECT_FALSE(e.commandTable[25]->Run()) << "mounted";
}
