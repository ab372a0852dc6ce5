// The engine's window commands on an interface of test windows: the window
// shortcut with the bar pairs and the per-window extras (the tribe window's
// request read by the scripted server peer), the control bar mirroring the
// open windows, the tab command, the interface reset and leaving combat
// mode (its request read from a recording socket, and by the peer from the
// socket a login binds).
#include "ui/engine_interface_fixture.h"

#include "net/requests/action_request.h"
#include "support/recorders/recording_socket.h"
#include "ui/widgets/button.h"
#include "ui/widgets/switch.h"
#include "ui/windows/window_commands.h"
#include "world/world.h"

#include <chrono>
#include <thread>

namespace {

// The windows are known by id in these tests, while the adders want an index. Window gives the
// index, and Panel and SwitchFor look things up by id again.
class WindowCommands : public EngineInterfaceTest {
protected:
    // A closed window.
    int32_t Window(int32_t id)
    {
        const DXRect rect = MakeRect(10.0f, 10.0f, 110.0f, 210.0f);
        const int32_t w = t.ui.AddPanel("Test", "panel_test", rect, rect, rect, id, false, 0, nullptr, false, true);
        // AddPanel leaves a new window open. Closing it here makes the first toggle in a test an
        // opening one.
        t.ui.panels[static_cast<size_t>(w)]->open = 0;
        return w;
    }
    // The result of FindPanel is used without a check, so Window must have made the id first.
    DXPanel& Panel(int32_t id) { return *t.ui.FindPanel(id); }
    // The control bar with one switch per window id it mirrors.
    void ControlBar(std::initializer_list<int32_t> mirrored)
    {
        const int32_t w = Window(WindowIds::Control);
        const DXRect rect = MakeRect(0.0f, 0.0f, 10.0f, 10.0f);
        // The window id goes into the switch's second value, which SwitchFor compares; the key
        // that links a switch to a window stays 0.
        for (int32_t id : mirrored)
            t.ui.AddSwitch(w, nullptr, nullptr, "tab", rect, rect, 0, id, false);
    }
    DXSwitch& SwitchFor(int32_t id)
    {
        for (DXSwitch* piece : Panel(WindowIds::Control).switches) {
            if (piece->value2 == id)
                return *piece;
        }
        // A switch that is not there gives a blank one, so the expectation fails instead of a null
        // being followed. It is static because a reference to it leaves the function.
        static DXSwitch none;
        return none;
    }
};

TEST_F(WindowCommands, TheShortcutTogglesTheWindowAndTheControlBarFollows)
{
    YorvuEngine& e = Engine();
    // The two settings differ on purpose: 13 and 14 are tested with theirs off, 21 and 22 with
    // theirs on.
    e.options.combatBarVertical = false;
    e.options.craftsBarVertical = true;
    for (int32_t id : {13, 14, 21, 22})
        Window(id);
    // The bar has no switch for 14 or 22, so the state of the second window of a pair must show on
    // the first one's switch.
    ControlBar({13, 21});

    EXPECT_TRUE(e.TogglePanel(13));
    EXPECT_EQ(0, Panel(13).open) << "with its setting off the combat bar key opens the vertical bar";
    EXPECT_EQ(1, Panel(14).open);
    EXPECT_EQ(1, Panel(14).active);

    // Asking for 22 by its own id opens 22 itself, whatever the setting, and the result is again
    // the new open state.
    EXPECT_TRUE(e.TogglePanel(22));
    EXPECT_EQ(2, SwitchFor(21).state) << "the vertical crafts bar shows on the switch of 21";
    EXPECT_FALSE(e.TogglePanel(22));
    EXPECT_EQ(0, Panel(22).open);
    EXPECT_EQ(0, SwitchFor(21).state);
    EXPECT_TRUE(e.TogglePanel(21)) << "its setting on, 21 stays 21";
    EXPECT_EQ(2, SwitchFor(21).state);

    // False also means that a window was closed, so the result alone does not tell a missing
    // window from a closed one.
    EXPECT_FALSE(e.TogglePanel(77)) << "no such window";
    EXPECT_FALSE(e.SelectPanelTab(77, 1)) << "no tab operation";
}

TEST_F(WindowCommands, TheInventoryShowsTheOwnerAndItsTribe)
{
    YorvuEngine& e = Engine();
    const int32_t w = Window(WindowIds::Inventory);
    // The text goes into the window's first label, so the label has to exist before the toggle.
    t.ui.AddLabel(w, "", 0.0f, 0.0f, 100.0f, 16.0f, false, 0xFFFFFFFFu);
    e.player->name = "Ann";
    e.player->groupName = "";
    EXPECT_TRUE(e.TogglePanel(WindowIds::Inventory));
    // An empty group name still leaves the word and its space behind the player's name.
    EXPECT_STREQ("Ann of ", Panel(WindowIds::Inventory).labels[0]->text);
    e.player->groupName = "Wolves";
    // This toggle closes the window and the label still takes the new group, so the text is
    // written on both ways.
    EXPECT_FALSE(e.TogglePanel(WindowIds::Inventory));
    EXPECT_STREQ("Ann of Wolves", Panel(WindowIds::Inventory).labels[0]->text);
}

TEST_F(WindowCommands, OpeningTheTribeWindowAsksTheServerOnce)
{
    YorvuEngine& e = Engine();
    Window(WindowIds::Tribe);
    std::string mismatch;
    ScriptedServerPeer peer;
    // The expected request is scripted before the login starts using the peer. On a difference,
    // mismatch receives the text that the check on Finish prints.
    Accepted(peer).Expect(TribeInfoRequestId,
                          ScriptedServerPeer::Exactly(BuildMessage(TribeInfoRequestId, ByteWriter().U32(0)), &mismatch));
    Login(peer);

    EXPECT_TRUE(e.TogglePanel(WindowIds::Tribe));
    EXPECT_TRUE(peer.Finish()) << mismatch;
    EXPECT_FALSE(e.TogglePanel(WindowIds::Tribe));
    // A request that should not come cannot be waited for, so a second one gets 300 ms to arrive
    // before the count.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    size_t requests = 0;
    // Received also holds the messages of the login, hence the choice by id.
    for (const PeerMessage& m : peer.Received())
        requests += m.Id() == TribeInfoRequestId ? 1 : 0;
    EXPECT_EQ(1u, requests) << "closing sends nothing";
}

TEST_F(WindowCommands, TheResetClosesEveryWindowAndEmptiesTheContainers)
{
    YorvuEngine& e = Engine();
    EXPECT_FALSE(e.ResetInterface()) << "without the character-select window";
    const int32_t select = Window(WindowIds::CharSelect);
    const DXRect rect = MakeRect(0.0f, 0.0f, 10.0f, 10.0f);
    t.ui.AddSwitch(select, nullptr, nullptr, "slot", rect, rect, 0, 0, false);
    t.ui.AddButton(select, nullptr, nullptr, "enter", rect, rect, false);
    const int32_t container = Window(42);
    t.ui.AddIconSlot(container, nullptr, nullptr, "slot", rect, rect);
    Window(1);
    // Every window is opened first, so that finding it closed later is the work of the reset.
    for (DXPanel* panel : t.ui.panels)
        panel->open = 1;
    DXSwitch& slotSwitch = *Panel(WindowIds::CharSelect).switches[0];
    // The switch, the slot and the selection get values that differ from those expected after the
    // reset; left at their defaults they could pass without being touched.
    slotSwitch.state = 2;
    slotSwitch.disabled = 1;
    DXButton& slot = *Panel(42).iconSlots[0];
    slot.visible = 1;
    slot.stateTextures[0] = 5;
    e.selectedSlot = 2;

    EXPECT_TRUE(e.ResetInterface());
    for (DXPanel* panel : t.ui.panels)
        EXPECT_EQ(0, panel->open) << panel->id << ": the login windows close too";
    EXPECT_EQ(-1, e.selectedSlot);
    EXPECT_EQ(0, slotSwitch.state);
    EXPECT_EQ(0, slotSwitch.disabled);
    EXPECT_EQ(1, Panel(WindowIds::CharSelect).buttons[0]->disabled) << "enter waits for a character";
    EXPECT_EQ(0, slot.visible);
    // -1 is also what a failed texture lookup gives, so an emptied slot draws on no texture.
    EXPECT_EQ(-1, slot.stateTextures[0]);
}

// Leaving combat mode: the hiding report goes out only with a target; the
// action ends and the arrows window closes when there is one.
TEST_F(WindowCommands, LeavingCombatModeReportsHidingOnlyWithATarget)
{
    YorvuEngine& e = Engine();
    YorvuWorld world;
    RecordingSocket recorder;
    world.socket = &recorder;
    world.player = e.player;
    e.world = &world;
    // The body is 16 bytes, four zero bytes and three 32-bit values, so 12 bytes come before it:
    // 28 - 16 = 12. The action 82 then falls on byte 12 + 4 = 16, and byte 4 repeats the length
    // 28.
    std::vector<uint8_t> hiding(28, 0);
    hiding[0] = 111;
    hiding[4] = 28;
    hiding[16] = 82;
    EXPECT_TRUE(e.ExitCombatMode()) << "without the arrows window";
    Window(WindowIds::CombatArrows);
    DXPanel& arrows = Panel(WindowIds::CombatArrows);
    struct Case {
        int32_t target;
        size_t requests;
    };
    // NoTargetId is the one value that means no target. 0 and -1 count as targets and still send
    // the report, so a test for zero or for a negative id would be wrong here.
    const Case cases[] = {{YorvuWorld::NoTargetId, 0}, {17, 1}, {0, 1}, {-1, 1}};
    for (const Case& c : cases) {
        // The call clears all of this, so each case has to set it again, or the later cases would
        // pass on what the first one left.
        arrows.open = 1;
        arrows.autoHideArmed = 1;
        recorder.sent.clear();
        world.currentTarget.targetId = c.target;
        e.player->combatMode = 1;
        e.player->busy = 1;
        e.player->actionDuration = 3.0f;
        e.player->actionRecord.Begin(PlayerActionRecord::SkillKind, 53, 0, e.player->position);

        EXPECT_TRUE(e.ExitCombatMode()) << c.target;
        EXPECT_EQ(0, e.player->combatMode) << c.target;
        EXPECT_EQ(0, e.player->busy) << c.target;
        EXPECT_EQ(0.0f, e.player->actionDuration) << c.target;
        EXPECT_EQ(0, e.player->actionRecord.active) << c.target;
        EXPECT_EQ(c.requests, recorder.sent.size()) << c.target;
        // EXPECT_EQ on the size does not end the test, so the first element is read only when
        // there is one.
        if (c.requests != 0 && !recorder.sent.empty()) {
            EXPECT_EQ(hiding, recorder.sent[0]) << c.target;
        }
        EXPECT_EQ(0, arrows.open) << c.target;
        EXPECT_EQ(0, arrows.autoHideArmed) << c.target;
    }
    // The world and the recorder are locals, while the engine belongs to the fixture and outlives
    // them. The pointers are cut in both directions before the locals go.
    e.world = nullptr;
    world.player = nullptr;
    world.socket = nullptr;
}

// The hiding report through the socket the login gives the world, read
// byte for byte by the peer: flag 0, action 82, value and extra 0.
TEST_F(WindowCommands, LeavingCombatModeSendsTheHidingReportToTheServer)
{
    YorvuEngine& e = Engine();
    std::string mismatch;
    ScriptedServerPeer peer;
    Accepted(peer).Expect(ActionRequestId,
                          ScriptedServerPeer::Exactly(
                              BuildMessage(ActionRequestId, ByteWriter().Zeros(4).U32(HidingAction).U32(0).U32(0)),
                              &mismatch));
    Login(peer);
    ASSERT_NE(e.world, nullptr);
    // The target goes on the world that the login has set up. 17 stands for an id other than
    // NoTargetId, without which nothing would be sent.
    e.world->currentTarget.targetId = 17;
    e.player->combatMode = 1;

    EXPECT_TRUE(e.ExitCombatMode());
    EXPECT_TRUE(peer.Finish()) << mismatch;
    EXPECT_EQ(0, e.player->combatMode);
}

} // namespace
