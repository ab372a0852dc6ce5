/*
 * Builds the engine's command objects from one static list of rows. A row pairs a table slot with
 * a maker function, a trigger, two arguments and the number the object will carry.
 * CreateKeyActions empties the table, then walks the rows, makes each object and stores it under
 * its slot. The table owns the objects, so a pointer taken from it before a rebuild must not be
 * used afterwards.
 */
#include "actions/command_table.h"

#include "actions/chat_actions.h"
#include "actions/camera_actions.h"
#include "actions/dialog_actions.h"
#include "actions/exit_actions.h"
#include "actions/interface_actions.h"
#include "actions/movement_actions.h"
#include "core/engine.h"

#include <type_traits>

namespace {

constexpr int32_t Once = YAction::TriggerOnce;
constexpr int32_t Held = YAction::TriggerHeld;
constexpr int32_t Mouse = YAction::TriggerMouse;
// The same -1 that an object outside the table carries, so the slot of such a command cannot be
// found from its commandNumber.
constexpr int32_t Unnumbered = -1;

// Each T yields its own function, but all have the same signature, so a row can hold any of them
// as a plain function pointer.
template <class T>
YAction* Make(YorvuEngine& engine)
{
    // The branch not taken is dropped at compile time, so a command without an engine constructor
    // still builds; an ordinary if would need both forms to compile. A class that needs further
    // constructor arguments fits neither branch.
    if constexpr (std::is_constructible_v<T, YorvuEngine&>)
        return new T(engine);
    else
        return new T();
}

} // namespace

// The array is static, so the returned pointer stays valid after the call. Rows are found by their
// first column, not by position: the second row is slot 5. In the row for slot 54 the trigger is
// followed by argument 1, 13, argument 2, 4, and the number 54.
const CommandRow* CommandRows(size_t& count)
{
    // Slots 1-4, 27-32, 46 and 47 have no row: they stay empty.
    static const CommandRow rows[] = {
        {0, Make<YorvuAction_Quit>, Once, 1, 0, 0},
        {5, Make<YorvuAction_InterfaceToggle>, Once, 0, 0, 5},
        {6, Make<YorvuAction_Screenshot>, Once, 0, 0, 6},
        {7, Make<YorvuAction_ChatReply>, Once, 0, 0, 7},
        {8, Make<YorvuAction_Player_Action_Left>, Mouse, 0, 0, 8},
        {9, Make<YorvuAction_Player_Action_Right>, Mouse, 0, 0, 9},
        {10, Make<YorvuAction_Player_Action_Full>, Mouse, 0, 0, 10},
        {11, Make<YorvuAction_Player_Move_Forward>, Held, 0, 0, 11},
        {12, Make<YorvuAction_Player_Move_Backward>, Held, 0, 0, 12},
        {13, Make<YorvuAction_Player_Move_Left>, Held, 0, 0, 13},
        {14, Make<YorvuAction_Player_Move_Right>, Held, 0, 0, 14},
        {15, Make<YorvuAction_Player_Move_Turn_Left>, Held, 0, 0, 15},
        {16, Make<YorvuAction_Player_Move_Turn_Right>, Held, 0, 0, 16},
        {17, Make<YorvuAction_Player_Move_Walk>, Held, 0, 0, 17},
        {18, Make<YorvuAction_Player_Move_Sprint>, Held, 0, 0, 18},
        {19, Make<YorvuAction_Player_Move_AutoMove>, Once, 1, 0, 19},
        {20, Make<YorvuAction_Player_Move_AutoWalk>, Once, 1, 0, 20},
        {21, Make<YorvuAction_Player_Move_AutoSprint>, Once, 0, 0, 21},
        {22, Make<YorvuAction_Player_Move_Jump>, Once, 0, 0, 22},
        {23, Make<YorvuAction_Player_Move_Sit>, Once, 0, 0, 23},
        {24, Make<YorvuAction_Player_Move_Sleep>, Once, 0, 0, 24},
        {25, Make<YorvuAction_Player_CombatMode>, Once, 0, 0, 25},
        {26, Make<YorvuAction_Player_Interrupt>, Once, 0, 0, 26},
        {33, Make<YorvuAction_Panel_ActionBar>, Once, 13, 0, 33},
        {34, Make<YorvuAction_Panel_ActionBar>, Once, 17, 0, 34},
        {35, Make<YorvuAction_Panel_ActionBar>, Once, 15, 0, 35},
        {36, Make<YorvuAction_Panel_ActionBar>, Once, 19, 0, 36},
        {37, Make<YorvuAction_Panel_Stats>, Once, 0, 0, 37},
        {38, Make<YorvuAction_Panel_Skills>, Once, 0, 0, 38},
        {39, Make<YorvuAction_Panel_Inventory>, Once, 0, 0, 39},
        {40, Make<YorvuAction_Panel_Actions>, Once, 0, 0, 40},
        {41, Make<YorvuAction_Panel_Social>, Once, 0, 0, 41},
        {42, Make<YorvuAction_Panel_Tribe>, Once, 0, 0, 42},
        {43, Make<YorvuAction_Panel_Pets>, Once, 0, 0, Unnumbered},
        {44, Make<YorvuAction_Panel_Help>, Once, 0, 0, 44},
        {45, Make<YorvuAction_Panel_Map>, Once, 0, 0, 45},
        {48, Make<YorvuAction_Panel_Scroll_Up>, Held, 0, 0, 48},
        {49, Make<YorvuAction_Panel_Scroll_Down>, Held, 0, 0, 49},
        {50, Make<YorvuAction_ActionBar>, Once, 15, 0, 50},
        {51, Make<YorvuAction_ActionBar>, Once, 15, 1, 51},
        {52, Make<YorvuAction_ActionBar>, Once, 15, 2, 52},
        {53, Make<YorvuAction_ActionBar>, Once, 15, 3, 53},
        {54, Make<YorvuAction_ActionBar>, Once, 13, 4, 54},
        {55, Make<YorvuAction_ActionBar>, Once, 19, 0, 55},
        {56, Make<YorvuAction_ActionBar>, Once, 19, 1, 56},
        {57, Make<YorvuAction_ActionBar>, Once, 19, 2, 57},
        {58, Make<YorvuAction_ActionBar>, Once, 19, 3, 58},
        {59, Make<YorvuAction_ActionBar>, Once, 19, 4, 59},
        {60, Make<YorvuAction_ActionBar>, Once, 19, 5, 60},
        {61, Make<YorvuAction_ActionBar>, Once, 19, 6, 61},
        {62, Make<YorvuAction_Action>, Once, 0, 0, Unnumbered},
        {63, Make<YorvuAction_Action>, Once, 0, 0, Unnumbered},
        {64, Make<YorvuAction_Action>, Once, 0, 0, Unnumbered},
        {65, Make<YorvuAction_Action>, Once, 0, 0, Unnumbered},
        {66, Make<YorvuAction_Action>, Once, 0, 0, Unnumbered},
        {67, Make<YorvuAction_Action>, Once, 0, 0, Unnumbered},
        {68, Make<YorvuAction_Action>, Once, 0, 0, Unnumbered},
        {69, Make<YorvuAction_Action>, Once, 0, 0, Unnumbered},
        {70, Make<YorvuAction_Action>, Once, 0, 0, Unnumbered},
        {71, Make<YorvuAction_Action>, Once, 0, 0, Unnumbered},
        {72, Make<YorvuAction_Action>, Once, 0, 0, Unnumbered},
        {73, Make<YorvuAction_SwitchCameraMode>, Once, 0, 0, 73},
        {74, Make<YorvuAction_SwitchFreeCameraMode>, Once, 0, 0, 74},
        {75, Make<YorvuAction_Camera_Move_Up>, Held, 0, 0, 75},
        {76, Make<YorvuAction_Camera_Move_Down>, Held, 0, 0, 76},
        {77, Make<YorvuAction_Camera_Rotate_Left>, Held, 0, 0, 77},
        {78, Make<YorvuAction_Camera_Rotate_Right>, Held, 0, 0, 78},
        {79, Make<YorvuAction_Camera_Tilt_Left>, Held, 0, 0, 79},
        {80, Make<YorvuAction_Camera_Tilt_Right>, Held, 0, 0, 80},
        {81, Make<YorvuAction_Camera_Orbit_Left>, Held, 0, 0, 81},
        {82, Make<YorvuAction_Camera_Orbit_Right>, Held, 0, 0, 82},
        {83, Make<YorvuAction_Camera_Zoom_In>, Held, 0, 0, 83},
        {84, Make<YorvuAction_Camera_Zoom_Out>, Held, 0, 0, 84},
        {85, Make<YorvuAction_Camera_Angle_In>, Held, 0, 0, 85},
        {86, Make<YorvuAction_Camera_Angle_Out>, Held, 0, 0, 86},
        {87, Make<YorvuAction_Camera_Speed_Increase>, Held, 0, 0, 87},
        {88, Make<YorvuAction_Camera_Speed_Decrease>, Held, 0, 0, 88},
        {89, Make<YorvuAction_Camera_SpeedRot_Increase>, Held, 0, 0, 89},
        {90, Make<YorvuAction_Camera_SpeedRot_Decrease>, Held, 0, 0, 90},
        {91, Make<YorvuAction_Camera_DOF_Inc>, Held, 0, 0, 91},
        {92, Make<YorvuAction_Camera_DOF_Dec>, Held, 0, 0, 92},
        {93, Make<YorvuAction_Camera_Home>, Once, 0, 0, 93},
    };
    // Taken from the array itself, so a new row needs no change here. It counts rows, not slots:
    // 82 rows serve slots 0 to 93, and the table must have room for the highest slot.
    count = sizeof rows / sizeof rows[0];
    return rows;
}

void YorvuEngine::CreateKeyActions()
{
    // The loop variable is a reference, so the null reaches the table itself. Entries must be null
    // or owned objects on entry; deleting null does nothing. Slots without a row stay null
    // afterwards, and whoever reads the table has to expect that.
    for (YAction*& slot : commandTable) {
        delete slot;
        slot = nullptr;
    }
    // Nothing below fills the key maps again, so key bindings have to be set after this call, not
    // before it.
    keyMaps.Clear();
    size_t count = 0;
    const CommandRow* rows = CommandRows(count);
    for (size_t i = 0; i < count; ++i) {
        const CommandRow& row = rows[i];
        // The row's values are written after construction and replace what the constructor or the
        // field defaults set, zeros included; argument3 is not touched.
        YAction* action = row.make(*this);
        // The number carried can differ from the slot: the object in slot 43 gets -1, the one in
        // slot 44 gets 44.
        action->commandNumber = row.numberField;
        action->trigger = row.trigger;
        action->argument1 = row.argument1;
        action->argument2 = row.argument2;
        // The slot comes from the row, not from i. Each number may appear only once in the list: a
        // second row with the same number would overwrite the first pointer and leak its object.
        commandTable[row.number] = action;
    }
}
