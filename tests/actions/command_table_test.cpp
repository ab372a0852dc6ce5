// The engine's command table as CreateKeyActions builds it: every one of
// the 94 slots with its class, layout, trigger, arguments and command-number
// field; the commands whose Run is not built yet; and the repeat filter the
// filtered commands share.
#include "actions/camera_actions.h"
#include "actions/chat_actions.h"
#include "actions/dialog_actions.h"
#include "actions/exit_actions.h"
#include "actions/interface_actions.h"
#include "actions/movement_actions.h"
#include "core/engine.h"
#include "entities/player.h"

#include <gtest/gtest.h>

#include <set>
#include <typeinfo>

namespace {

// The action base classes the test tells apart, as a value that the table can hold.
enum class Layout { Plain, Filtered, Interval, Answer, Extended };

// An action that matches several casts gets the first one's layout, so the order counts: Filtered
// is asked after the other three, and a class that is also one of those is not reported as merely
// filtered. Plain means that no cast matched.
Layout LayoutOf(const YAction& action)
{
    if (dynamic_cast<const YIntervalAction*>(&action) != nullptr)
        return Layout::Interval;
    if (dynamic_cast<const YAnswerAction*>(&action) != nullptr)
        return Layout::Answer;
    if (dynamic_cast<const YExtendedAction*>(&action) != nullptr)
        return Layout::Extended;
    if (dynamic_cast<const YFilteredAction*>(&action) != nullptr)
        return Layout::Filtered;
    return Layout::Plain;
}

// Gives a class's type as a pointer, which unlike a reference can be null for an empty slot. The
// type_info object lives until the program ends, so the table may keep its address.
template <class T>
const std::type_info* Class()
{
    return &typeid(T);
}

// Short names to keep the rows on one line. Answer has none because no row expects it.
constexpr Layout P = Layout::Plain;
constexpr Layout F = Layout::Filtered;
constexpr Layout I = Layout::Interval;
constexpr Layout X = Layout::Extended;
// Expected values of an action's trigger field, compared as plain numbers.
constexpr int32_t Once = 4;
constexpr int32_t Held = 3;
constexpr int32_t Mouse = 0;

// What one slot of the command table should hold. The number is the index looked up; numberField
// is what the action itself stores, and the two differ for some commands.
struct Slot {
    int32_t number;
    const std::type_info* type;  // null: empty
    Layout layout;
    int32_t trigger;
    int32_t argument1;
    int32_t argument2;
    int32_t numberField;
};

// The zeros only fill the row: for a null type the test checks that the slot is empty and compares
// nothing else.
#define EMPTY(n) {n, nullptr, P, 0, 0, 0, 0}
// The class name is pasted on to the common prefix, so a misspelt or removed command fails to
// compile. The slot number is used twice, as the index and as the expected number field.
#define ROW(n, cls, layout, trigger, a1, a2) {n, Class<YorvuAction_##cls>(), layout, trigger, a1, a2, n}
// For actions whose number field stays at -1: slot 43 and slots 62 to 72.
#define UNNUMBERED(n, cls, layout, trigger, a1, a2) {n, Class<YorvuAction_##cls>(), layout, trigger, a1, a2, -1}

// Rows are found by their number, not by their position. A row left out would be filled with zeros
// and claim that slot 0 is empty, which fails because slot 0 holds Quit; a row too many does not
// compile.
const Slot Slots[94] = {
    ROW(0, Quit, P, Once, 1, 0),
    EMPTY(1), EMPTY(2), EMPTY(3), EMPTY(4),
    ROW(5, InterfaceToggle, F, Once, 0, 0),
    ROW(6, Screenshot, F, Once, 0, 0),
    ROW(7, ChatReply, P, Once, 0, 0),
    ROW(8, Player_Action_Left, I, Mouse, 0, 0),
    ROW(9, Player_Action_Right, I, Mouse, 0, 0),
    ROW(10, Player_Action_Full, I, Mouse, 0, 0),
    ROW(11, Player_Move_Forward, P, Held, 0, 0),
    ROW(12, Player_Move_Backward, P, Held, 0, 0),
    ROW(13, Player_Move_Left, P, Held, 0, 0),
    ROW(14, Player_Move_Right, P, Held, 0, 0),
    ROW(15, Player_Move_Turn_Left, P, Held, 0, 0),
    ROW(16, Player_Move_Turn_Right, P, Held, 0, 0),
    ROW(17, Player_Move_Walk, P, Held, 0, 0),
    ROW(18, Player_Move_Sprint, P, Held, 0, 0),
    ROW(19, Player_Move_AutoMove, F, Once, 1, 0),
    ROW(20, Player_Move_AutoWalk, F, Once, 1, 0),
    ROW(21, Player_Move_AutoSprint, F, Once, 0, 0),
    ROW(22, Player_Move_Jump, P, Once, 0, 0),
    ROW(23, Player_Move_Sit, F, Once, 0, 0),
    ROW(24, Player_Move_Sleep, F, Once, 0, 0),
    ROW(25, Player_CombatMode, F, Once, 0, 0),
    ROW(26, Player_Interrupt, F, Once, 0, 0),
    EMPTY(27), EMPTY(28), EMPTY(29), EMPTY(30), EMPTY(31), EMPTY(32),
    ROW(33, Panel_ActionBar, P, Once, 13, 0),
    ROW(34, Panel_ActionBar, P, Once, 17, 0),
    ROW(35, Panel_ActionBar, P, Once, 15, 0),
    ROW(36, Panel_ActionBar, P, Once, 19, 0),
    ROW(37, Panel_Stats, P, Once, 0, 0),
    ROW(38, Panel_Skills, P, Once, 0, 0),
    ROW(39, Panel_Inventory, P, Once, 0, 0),
    ROW(40, Panel_Actions, P, Once, 0, 0),
    ROW(41, Panel_Social, P, Once, 0, 0),
    ROW(42, Panel_Tribe, P, Once, 0, 0),
    UNNUMBERED(43, Panel_Pets, P, Once, 0, 0),
    ROW(44, Panel_Help, P, Once, 0, 0),
    ROW(45, Panel_Map, P, Once, 0, 0),
    EMPTY(46), EMPTY(47),
    ROW(48, Panel_Scroll_Up, F, Held, 0, 0),
    ROW(49, Panel_Scroll_Down, F, Held, 0, 0),
    ROW(50, ActionBar, P, Once, 15, 0),
    ROW(51, ActionBar, P, Once, 15, 1),
    ROW(52, ActionBar, P, Once, 15, 2),
    ROW(53, ActionBar, P, Once, 15, 3),
    ROW(54, ActionBar, P, Once, 13, 4),
    ROW(55, ActionBar, P, Once, 19, 0),
    ROW(56, ActionBar, P, Once, 19, 1),
    ROW(57, ActionBar, P, Once, 19, 2),
    ROW(58, ActionBar, P, Once, 19, 3),
    ROW(59, ActionBar, P, Once, 19, 4),
    ROW(60, ActionBar, P, Once, 19, 5),
    ROW(61, ActionBar, P, Once, 19, 6),
    UNNUMBERED(62, Action, X, Once, 0, 0), UNNUMBERED(63, Action, X, Once, 0, 0),
    UNNUMBERED(64, Action, X, Once, 0, 0), UNNUMBERED(65, Action, X, Once, 0, 0),
    UNNUMBERED(66, Action, X, Once, 0, 0), UNNUMBERED(67, Action, X, Once, 0, 0),
    UNNUMBERED(68, Action, X, Once, 0, 0), UNNUMBERED(69, Action, X, Once, 0, 0),
    UNNUMBERED(70, Action, X, Once, 0, 0), UNNUMBERED(71, Action, X, Once, 0, 0),
    UNNUMBERED(72, Action, X, Once, 0, 0),
    ROW(73, SwitchCameraMode, F, Once, 0, 0),
    ROW(74, SwitchFreeCameraMode, F, Once, 0, 0),
    ROW(75, Camera_Move_Up, P, Held, 0, 0),
    ROW(76, Camera_Move_Down, P, Held, 0, 0),
    ROW(77, Camera_Rotate_Left, P, Held, 0, 0),
    ROW(78, Camera_Rotate_Right, P, Held, 0, 0),
    ROW(79, Camera_Tilt_Left, P, Held, 0, 0),
    ROW(80, Camera_Tilt_Right, P, Held, 0, 0),
    ROW(81, Camera_Orbit_Left, P, Held, 0, 0),
    ROW(82, Camera_Orbit_Right, P, Held, 0, 0),
    ROW(83, Camera_Zoom_In, F, Held, 0, 0),
    ROW(84, Camera_Zoom_Out, F, Held, 0, 0),
    ROW(85, Camera_Angle_In, F, Held, 0, 0),
    ROW(86, Camera_Angle_Out, F, Held, 0, 0),
    ROW(87, Camera_Speed_Increase, F, Held, 0, 0),
    ROW(88, Camera_Speed_Decrease, F, Held, 0, 0),
    ROW(89, Camera_SpeedRot_Increase, F, Held, 0, 0),
    ROW(90, Camera_SpeedRot_Decrease, F, Held, 0, 0),
    ROW(91, Camera_DOF_Inc, F, Held, 0, 0),
    ROW(92, Camera_DOF_Dec, F, Held, 0, 0),
    ROW(93, Camera_Home, P, Once, 0, 0),
};

#undef EMPTY
#undef ROW
#undef UNNUMBERED

} // namespace

TEST(CommandTable, EachOfThe94SlotsHoldsItsCommand)
{
    YorvuEngine& e = Engine();
    // One entry in each of the three maps gets a value other than -1, so the checks after the call
    // show real clearing and not a value that was there before.
    e.keyMaps.fixed[3] = 5;
    e.keyMaps.bound[259] = 1;
    e.keyMaps.freeCamera[7] = 2;
    e.CreateKeyActions();
    EXPECT_EQ(e.keyMaps.fixed[3], -1) << "the key maps are cleared";
    EXPECT_EQ(e.keyMaps.bound[259], -1);
    EXPECT_EQ(e.keyMaps.freeCamera[7], -1);

    for (const Slot& s : Slots) {
        const YAction* action = e.commandTable[s.number];
        if (s.type == nullptr) {
            EXPECT_EQ(action, nullptr) << "slot " << s.number << " stays empty";
            continue;
        }
        // Ends the test on a null slot, since the lines below dereference the action.
        ASSERT_NE(action, nullptr) << s.number;
        // Compares the object's actual class exactly, so a base class or a subclass of the
        // expected one fails.
        EXPECT_EQ(typeid(*action), *s.type) << s.number;
        EXPECT_EQ(LayoutOf(*action), s.layout) << s.number;
        EXPECT_EQ(action->trigger, s.trigger) << s.number;
        EXPECT_EQ(action->argument1, s.argument1) << s.number;
        EXPECT_EQ(action->argument2, s.argument2) << s.number;
        EXPECT_EQ(action->commandNumber, s.numberField) << s.number;
        EXPECT_EQ(action->owner, 0) << s.number;
        EXPECT_EQ(action->parameter, 0) << s.number;
        EXPECT_EQ(action->argument3, 0) << s.number;
        // Asked by cast and not by the row's layout, so it covers each class built on the filter.
        // A last run of 0 marks a command that has not run yet.
        if (const auto* filtered = dynamic_cast<const YFilteredAction*>(action)) {
            EXPECT_EQ(filtered->lastRun, 0u) << s.number;
        }
        if (const auto* interval = dynamic_cast<const YIntervalAction*>(action)) {
            EXPECT_EQ(interval->minimumInterval, 100u) << s.number;
        }
    }
}

// The commands whose Run is still the base's (false): the list shrinks as
// their bodies are built.
TEST(CommandTable, CommandsNotBuiltYet)
{
    YorvuEngine& e = Engine();
    e.CreateKeyActions();
    std::set<int32_t> notBuilt;
    for (int32_t n = 0; n < YorvuEngine::CommandCount; ++n) {
        // Empty slots need no check of their own: a dynamic_cast of a null pointer gives null, so
        // they are not counted.
        if (dynamic_cast<const CommandNotBuilt*>(e.commandTable[n]) != nullptr)
            notBuilt.insert(n);
    }
    // A command that derives from CommandNotBuilt again makes this fail.
    EXPECT_TRUE(notBuilt.empty());
}

TEST(RepeatFilter, ElapsedTimeIsUnsignedAndARefusalKeepsTheLastRun)
{
    // Elapsed time is now minus lastRun in 32 unsigned bits. Across the wrap, 0xF4 - 0xFFFFFF00 is
    // 0x1F4, or 500, and passes; 0x10 gives 0x110, or 272, and is refused. A clock that steps back
    // from 5000 to 4000 gives 4294966296, far above any interval here, so the command runs and
    // takes the earlier time as its last run.
    struct Case {
        const char* what;
        uint32_t lastRun, now, interval;
        bool passes;
        uint32_t lastRunAfter;
    } cases[] = {
        {"16 ms after a run", 1000, 1016, 500, false, 1000},
        {"1 ms short", 1000, 1499, 500, false, 1000},
        {"exactly the interval", 1000, 1500, 500, true, 1500},
        {"across the timer's wrap, 500 ms", 0xFFFFFF00u, 0xF4u, 500, true, 0xF4u},
        {"across the timer's wrap, 272 ms", 0xFFFFFF00u, 0x10u, 500, false, 0xFFFFFF00u},
        {"a clock behind the last run counts as long ago", 5000, 4000, 500, true, 4000},
        {"a new command in the timer's first 500 ms", 0, 120, 500, false, 0},
    };
    for (const Case& c : cases) {
        // A copy, because the filter writes the new time through its argument when it lets a run
        // pass.
        uint32_t lastRun = c.lastRun;
        EXPECT_EQ(RepeatFilterPasses(lastRun, c.now, c.interval), c.passes) << c.what;
        EXPECT_EQ(lastRun, c.lastRunAfter) << c.what;
    }
}

TEST(RepeatFilter, AHeldToggleActsOncePerIntervalNotNever)
{
    YorvuEngine& e = Engine();
    YFrameTimer timer(0);
    YorvuPlayer player(0);
    e.frameTimer = &timer;
    e.player = &player;
    // Built here and not taken from the table, so its last run starts at 0 and the first frame at
    // 1000 passes.
    YorvuAction_Player_Move_AutoWalk toggle(e);
    // Frames 16 ms apart with the key's command run in each.
    int32_t flips = 0;
    uint8_t last = player.requests.walkToggle;
    // 65 frames. After the run at 1000, the frame at 1496 is 4 ms short and 1512 is the first to
    // pass; from there 2008 is short and 2024 passes.
    for (uint32_t now = 1000; now <= 2024; now += 16) {
        timer.totalMilliseconds = now;
        toggle.Run();
        // Compared with the frame before, because the toggle's value alone would not show how
        // often it changed. If a refusal restarted the wait, frames 16 ms apart would give a
        // single flip.
        flips += player.requests.walkToggle != last ? 1 : 0;
        last = player.requests.walkToggle;
    }
    EXPECT_EQ(flips, 3) << "at 1000, 1512 and 2024 ms: a refusal does not restart the interval";
    // There is no fixture here to do it, and both objects end with this test while the engine
    // lives on.
    e.player = nullptr;
    e.frameTimer = nullptr;
}
