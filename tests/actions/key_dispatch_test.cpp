// The frame's key dispatch from key and mouse states as the key-state update
// and the mouse poll leave them: the fixed map, the bound-key map (or the
// free camera's), the hand switch and the three mouse commands, with
// counting commands in the engine's table in place of its own.
#include "actions/action.h"
#include "core/engine.h"
#include "entities/player.h"
#include "ui/input/dx_input.h"
#include "world/world.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

namespace {

// Takes the place of a real command so a test can count how often the dispatch ran it. SetUp puts
// one in each filled slot of the engine's command table, Frame drives the dispatch that calls Run,
// and Runs reads the count back.
class CountingCommand : public YAction {
public:
    bool Run() override
    {
        ++runs;
        return true;
    }
    int32_t runs = 0;
};

// Works on the one shared engine: SetUp lends it a player, a world and an input object, and
// TearDown takes them back. The table-driven tests also call TearDown and SetUp themselves between
// cases to start again with zero counts; the player and world objects outlive those calls, so
// their fields must be set anew in each case.
class KeyDispatch : public ::testing::Test {
protected:
    void SetUp() override
    {
        YorvuEngine& e = Engine();
        savedOptions = e.options;
        e.keyBindings = KeyBindingTable();
        e.CreateKeyActions();
        e.SetFixedKeys();
        e.BuildKeyMap();
        // Every command of the table counted, with its own trigger.
        for (YAction*& slot : e.commandTable) {
            // Slots without a command stay null, so the dispatch still meets them as empty and
            // Runs must not be asked about them.
            if (slot == nullptr)
                continue;
            auto* counter = new CountingCommand();
            // Copied before the delete, while the old command still exists. The trigger decides
            // between running once per press and running while held, so the counter has to carry
            // the same one.
            counter->trigger = slot->trigger;
            delete slot;
            slot = counter;
        }
        // The engine gets bare pointers while the fixture keeps ownership, so TearDown must null
        // them before the fixture's members are destroyed.
        e.player = player.get();
        e.world = world.get();
        e.input = new DXInput();
        for (uint8_t& flag : e.keyStates)
            flag = 0;
        e.UpdateKeyStates();
        e.clientState.RequestScreenMode(1);
        e.clientState.TakeScreenModeRequest();
    }
    void TearDown() override
    {
        YorvuEngine& e = Engine();
        delete e.input;
        e.input = nullptr;
        e.player = nullptr;
        e.world = nullptr;
        e.options = savedOptions;
        e.CreateKeyActions();
        for (uint8_t& flag : e.keyStates)
            flag = 0;
        e.UpdateKeyStates();
    }

    // The cast is unchecked: it holds only for a non-null slot that SetUp has filled with a
    // counter.
    static int32_t Runs(int32_t command) { return static_cast<CountingCommand*>(Engine().commandTable[command])->runs; }

    // One frame's key states with these keys down, then both dispatch steps.
    static void Frame(std::initializer_list<int32_t> down, bool interfaceTookMouse = false)
    {
        YorvuEngine& e = Engine();
        // Clearing first means a key left out of the list counts as up. Two calls with the same
        // key are therefore one long hold, and an empty call is a release.
        for (uint8_t& flag : e.keyStates)
            flag = 0;
        for (int32_t key : down)
            e.keyStates[key] = 1;
        e.UpdateKeyStates();
        e.DispatchFixedKeys();
        e.DispatchBoundKeys(interfaceTookMouse);
    }

    std::unique_ptr<YorvuPlayer> player = std::make_unique<YorvuPlayer>(0);
    std::unique_ptr<YorvuWorld> world = std::make_unique<YorvuWorld>();
    GameOptions savedOptions;
};

} // namespace

TEST_F(KeyDispatch, HeldCommandsRunEveryFrameTheirKeyIsDownOthersOnce)
{
    for (int i = 0; i < 3; ++i)
        Frame({'W', 'T', 27});
    // Without this release T would still be held in the next frame, and its count would stay at 1
    // instead of reaching 2.
    Frame({});
    EXPECT_EQ(Runs(11), 3) << "forward (held) in each frame";
    EXPECT_EQ(Runs(19), 1) << "auto-move (once) only in the frame of the press";
    EXPECT_EQ(Runs(0), 1) << "Escape (fixed, once)";
    Frame({'W', 'T'});
    EXPECT_EQ(Runs(11), 4);
    EXPECT_EQ(Runs(19), 2) << "pressed again";
}

TEST_F(KeyDispatch, ABindingRunsItsCommandAfterTheRebuildAndEmptySlotsRunNothing)
{
    YorvuEngine& e = Engine();
    e.keyBindings.entries[0].key = 'Z';
    Frame({'Z'});
    EXPECT_EQ(Runs(11), 0) << "the key map changes only at the rebuild";
    e.BuildKeyMap();
    Frame({'Z'});
    Frame({'W'});
    EXPECT_EQ(Runs(11), 1) << "W is no longer forward's";
    // W no longer maps to command 11, so key 104 alone raises the count from 1 to 2.
    Frame({'W', 104});
    EXPECT_EQ(Runs(11), 2) << "the second key still is";

    // Block and the attacks have no command object: their keys run nothing.
    Frame({164, '1', '2', '3', '4'});
    for (int32_t command = 0; command < YorvuEngine::CommandCount; ++command) {
        if (command == 11 || e.commandTable[command] == nullptr)
            continue;
        EXPECT_EQ(Runs(command), 0) << command;
    }
}

TEST_F(KeyDispatch, MouseCommandsRunFromTheButtonsNeverFromKeys)
{
    YorvuEngine& e = Engine();
    // Written straight into the maps, past BuildKeyMap, to put the three mouse commands on keys;
    // the dispatch itself has to refuse them.
    e.keyMaps.bound['K'] = 8;
    e.keyMaps.bound['L'] = 10;
    e.keyMaps.fixed['M'] = 9;
    Frame({'K', 'L', 'M'});
    EXPECT_EQ(Runs(8) + Runs(9) + Runs(10), 0) << "whatever the maps hold";

    // The last three numbers are the expected runs of commands 8, 9 and 10 after one frame. A
    // release gives 8 or 9 and both buttons held give 10, except that combat mode stops 10, and a
    // window taking the mouse or a missing world stops all three.
    struct Case {
        const char* what;
        int32_t left, right;
        bool tookMouse, combat, hasWorld;
        int32_t left8, right9, both10;
    } cases[] = {
        {"left released", MouseReleased, MouseUp, false, false, true, 1, 0, 0},
        {"right released", MouseUp, MouseReleased, false, false, true, 0, 1, 0},
        {"left pressed", MousePressed, MouseUp, false, false, true, 0, 0, 0},
        {"both held", MouseHeld, MouseHeld, false, false, true, 0, 0, 1},
        {"both held in combat mode", MouseHeld, MouseHeld, false, true, true, 0, 0, 0},
        {"released over a window", MouseReleased, MouseReleased, true, false, true, 0, 0, 0},
        {"both held over a window", MouseHeld, MouseHeld, true, false, true, 0, 0, 0},
        {"no world", MouseReleased, MouseHeld, false, false, false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        // Set after SetUp, which creates a new input object and would discard earlier button
        // states.
        e.input->mouse.left = c.left;
        e.input->mouse.right = c.right;
        player->combatMode = c.combat ? 1 : 0;
        if (!c.hasWorld)
            e.world = nullptr;
        Frame({'W'}, c.tookMouse);
        EXPECT_EQ(Runs(8), c.left8) << c.what;
        EXPECT_EQ(Runs(9), c.right9) << c.what;
        EXPECT_EQ(Runs(10), c.both10) << c.what;
        EXPECT_EQ(Runs(11), 1) << c.what << ": the keys run in the same frame";
    }
}

TEST_F(KeyDispatch, TheFreeCameraMapReplacesTheBoundKeys)
{
    YorvuEngine& e = Engine();
    e.options.freeCamera = true;
    e.options.cameraMode = 2;
    Frame({'W', 'A', 'F', 101});
    EXPECT_EQ(Runs(11), 1) << "W still moves";
    EXPECT_EQ(Runs(13), 0) << "A is not in the free camera's map";
    EXPECT_EQ(Runs(75), 1);
    EXPECT_EQ(Runs(93), 1);
    // A has been down since the previous frame, so the run expected below depends on command 13
    // running while held, not only on the press.
    e.options.freeCamera = false;
    Frame({'A'});
    EXPECT_EQ(Runs(13), 1);
}

TEST_F(KeyDispatch, FixedKeysRunNotWhileTheLoginScreensAreTaken)
{
    YorvuEngine& e = Engine();
    for (int32_t key : {27, 44, 45, 144})
        Frame({key});
    Frame({});
    EXPECT_EQ(Runs(0), 1);
    EXPECT_EQ(Runs(6), 1);
    EXPECT_EQ(Runs(74), 1);
    EXPECT_EQ(Runs(5), 1);

    e.clientState.RequestScreenMode(3);
    e.clientState.TakeScreenModeRequest();
    // Each key is newly pressed here, so counts that stay at 1 come from the screen mode and not
    // from a key still being held.
    for (int32_t key : {27, 45, 144})
        Frame({key});
    EXPECT_EQ(Runs(0), 1);
    EXPECT_EQ(Runs(74), 1);
    EXPECT_EQ(Runs(5), 1);
}

TEST_F(KeyDispatch, PrintScreensRawFlagIsClearedAfterTheFixedKeys)
{
    YorvuEngine& e = Engine();
    // The key messages set the flag (also on its key-up); nothing else
    // clears it.
    e.keyStates[44] = 1;
    // The steps are called by hand because Frame zeroes the flags first, which would hide whether
    // the dispatch cleared this one.
    e.UpdateKeyStates();
    e.DispatchFixedKeys();
    EXPECT_EQ(Runs(6), 1);
    EXPECT_EQ(e.keyStates[44], 0);
    e.UpdateKeyStates();
    EXPECT_EQ(e.keyNames.edges[44], KeyNameTable::EdgeReleased);
    e.keyStates[44] = 1;
    e.UpdateKeyStates();
    e.DispatchFixedKeys();
    EXPECT_EQ(Runs(6), 2) << "each press shoots again";
}

TEST_F(KeyDispatch, TheBlockKeySwitchesHandsWithMouseCombatInCombatMode)
{
    YorvuEngine& e = Engine();
    struct Case {
        const char* what;
        int32_t mouseCombat;
        bool combat;
        bool hasWorld;
        int32_t blockKey;
        bool flips;
    } cases[] = {
        {"mouse combat, combat mode", 1, true, true, 164, true},
        {"a rebound block key", 1, true, true, 'V', true},
        {"mouse combat off", 0, true, true, 164, false},
        {"mouse combat 2", 2, true, true, 164, false},
        {"not in combat mode", 1, false, true, 164, false},
        {"no world", 1, true, false, 164, false},
        {"a damaged block key", 1, true, true, 4000, false},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        e.options.mouseCombat = c.mouseCombat;
        player->combatMode = c.combat ? 1 : 0;
        player->combatHand = 1;
        if (!c.hasWorld)
            e.world = nullptr;
        // No BuildKeyMap follows, yet the rebound key is expected to work: the hand switch goes by
        // the entry itself, unlike the bound commands.
        e.keyBindings.entries[KeyBindingTable::BlockEntry].key = c.blockKey;
        // Frame uses the key as an index into the key states, so 4000 cannot be passed on; 164 is
        // pressed instead and must not switch the hand.
        const int32_t key = c.blockKey < 256 ? c.blockKey : 164;
        Frame({key});
        EXPECT_EQ(player->combatHand, c.flips ? 0 : 1) << c.what;
        Frame({key});
        EXPECT_EQ(player->combatHand, c.flips ? 0 : 1) << c.what << ": once per press";
        Frame({});
        Frame({key});
        // A flipping case goes from 1 to 0 and back to 1 on the second press; the others have
        // stayed at 1 throughout.
        EXPECT_EQ(player->combatHand, 1) << c.what << ": the next press";
    }
}

// The key the key-binding window's capture took runs nothing while it is held
// (the dispatch runs in mouse-look too, where the window's own result does
// not hold it back); up again, the next press runs its command.
TEST_F(KeyDispatch, AKeyTheCaptureTookRunsNothingUntilItIsReleased)
{
    YorvuEngine& e = Engine();
    struct Case {
        const char* what;
        int32_t key;
        int32_t command;
    } cases[] = {
        {"a key that runs once (Skills)", 'K', 38},
        {"a key that runs while held (Forward)", 'W', 11},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        const int32_t other = c.key == 'W' ? 'K' : 'W';
        const int32_t otherCommand = c.key == 'W' ? 38 : 11;
        // The capture takes the key in the frame it goes down, before the
        // dispatch.
        e.keyBindings.capturedKey = c.key;
        for (int i = 0; i < 3; ++i)
            Frame({c.key, other});
        EXPECT_EQ(Runs(c.command), 0) << c.what;
        // At least 1, because the other key differs: W runs in all three frames, K only on its
        // press.
        EXPECT_GE(Runs(otherCommand), 1) << c.what << ": other keys still run";
        Frame({});
        EXPECT_EQ(e.keyBindings.capturedKey, -1) << c.what << ": released";
        Frame({c.key});
        EXPECT_EQ(Runs(c.command), 1) << c.what << ": the next press";
    }

    // The captured block key swaps no hand either.
    TearDown();
    SetUp();
    e.options.mouseCombat = 1;
    player->combatMode = 1;
    player->combatHand = 1;
    const int32_t block = e.keyBindings.entries[KeyBindingTable::BlockEntry].key;
    ASSERT_GT(block, 0);
    Frame({});
    e.keyBindings.capturedKey = block;
    Frame({block});
    EXPECT_EQ(player->combatHand, 1);
    Frame({});
    Frame({block});
    EXPECT_EQ(player->combatHand, 0) << "pressed again";
}
