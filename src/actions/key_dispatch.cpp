// The key maps' set-up and the frame's key dispatch: the fixed keys, the
// bound keys (or the free camera's), the block key's hand switch and the
// three mouse commands. Main thread, inside the frame, before the engine
// lock; the key states are the same thread's.
#include "core/engine.h"

#include "actions/action.h"
#include "entities/player.h"
#include "ui/input/dx_input.h"
#include "ui/input/mouse_state.h"

namespace {

constexpr int32_t LoginScreenMode = 3;
constexpr int32_t PrintScreenKey = 44;
constexpr int32_t LeftClickCommand = 8;
constexpr int32_t RightClickCommand = 9;
constexpr int32_t BothButtonsCommand = 10;

// The command of a map entry when its key's state asks for it; never a
// mouse command, whatever the map holds.
void RunKeyCommand(YorvuEngine& engine, int32_t key, int32_t command)
{
    if (command < 0 || command >= YorvuEngine::CommandCount)
        return;
    YAction* action = engine.commandTable[command];
    if (action == nullptr || action->trigger == YAction::TriggerMouse)
        return;
    if (KeyCommandDue(action->trigger, engine.keyNames.states[key], engine.keyNames.edges[key]))
        action->Run();
}

// The key the key-binding window's capture took, while it is still held;
// -1 once it is up, and the capture forgets it then.
int32_t HeldCapturedKey(YorvuEngine& engine)
{
    int32_t& key = engine.keyBindings.capturedKey;
    if (key < 0 || key >= KeyMaps::KeyCount || engine.keyNames.states[key] != KeyNameTable::StateDown)
        key = -1;
    return key;
}

void RunMouseCommand(YorvuEngine& engine, int32_t command)
{
    if (YAction* action = engine.commandTable[command])
        action->Run();
}

} // namespace

void YorvuEngine::SetFixedKeys() { keyMaps.SetFixedKeys(); }

void YorvuEngine::BuildKeyMap() { keyMaps.BuildBoundMap(keyBindings); }

void YorvuEngine::DispatchFixedKeys()
{
    if (clientState.GetTakenScreenMode() == LoginScreenMode)
        return;
    for (int32_t key = 0; key < KeyMaps::KeyCount; ++key) {
        RunKeyCommand(*this, key, keyMaps.fixed[key]);
        // The system reports Print Screen only as it goes up: the key counts
        // as released at the next key-state update.
        if (key == PrintScreenKey)
            keyStates[PrintScreenKey] = 0;
    }
}

void YorvuEngine::DispatchBoundKeys(bool interfaceTookMouse)
{
    // A key the capture bound belongs to the window while it is held, in
    // every screen mode: it runs no command and swaps no hand.
    const int32_t captured = HeldCapturedKey(*this);
    const int32_t* map = FreeCameraMode(options) != 0 ? keyMaps.freeCamera : keyMaps.bound;
    for (int32_t key = 0; key < KeyMaps::KeyCount; ++key) {
        if (key != captured)
            RunKeyCommand(*this, key, map[key]);
    }

    if (player == nullptr || world == nullptr)
        return;
    // With Mouse Combat, each press of the block key in combat mode swaps
    // the active hand.
    const int32_t block = keyBindings.entries[KeyBindingTable::BlockEntry].key;
    if (options.mouseCombat == 1 && player->combatMode != 0 && block >= 0 && block < KeyMaps::KeyCount &&
        block != captured && keyNames.edges[block] == KeyNameTable::EdgePressed)
        player->combatHand = player->combatHand != 0 ? 0 : 1;

    if (interfaceTookMouse || input == nullptr)
        return;
    const MouseState& mouse = input->mouse;
    if (mouse.left == MouseReleased)
        RunMouseCommand(*this, LeftClickCommand);
    if (mouse.right == MouseReleased)
        RunMouseCommand(*this, RightClickCommand);
    if (mouse.left == MouseHeld && mouse.right == MouseHeld && player->combatMode == 0)
        RunMouseCommand(*this, BothButtonsCommand);
}
