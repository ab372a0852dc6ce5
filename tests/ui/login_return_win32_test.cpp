// Every way the session goes back to the login window, on an interface of
// test windows: whatever was open closes and the login window opens with its
// inputs emptied and the focus.
#include "ui/engine_interface_fixture.h"

#include "actions/login_actions.h"
#include "ui/windows/window_commands.h"

#include <functional>
#include <string>

namespace {

// Stands in for the real interface with bare windows: 1 and 2 carry the text inputs, the others
// have none and only need to be seen closing.
class LoginReturn : public EngineInterfaceTest {
protected:
    void SetUp() override
    {
        EngineInterfaceTest::SetUp();
        AddWindow(1, {2, 3});
        AddWindow(2, {4, 5});
        for (int32_t id : {WindowIds::CharSelect, WindowIds::Control, 4, 26, 123})
            AddWindow(id, {});
        YorvuEngine& e = Engine();
        // The index runs on across both windows, so window 1's inputs take places 0 and 1 and
        // window 2's take 2 and 3.
        int32_t next = 0;
        for (int32_t id : {1, 2}) {
            for (DXTextInput* input : t.ui.FindPanel(id)->textInputs)
                e.loginInputs[next++] = input;
        }
    }
    void TearDown() override
    {
        // The engine's pointers are cleared before the base fixture's teardown, so none outlives
        // this test's inputs.
        for (DXTextInput*& input : Engine().loginInputs)
            input = nullptr;
        EngineInterfaceTest::TearDown();
    }
};

TEST_F(LoginReturn, EveryWayBackClosesTheOpenWindowsAndOpensTheLoginWindow)
{
    YorvuEngine& e = Engine();
    const struct {
        const char* what;
        std::function<void()> run;
    } cases[] = {
        {"a lost connection",
         [&] {
             // A real login against a scripted peer comes first, so there is a session to lose
             // when the state is set by hand.
             ScriptedServerPeer peer;
             Accepted(peer);
             Login(peer);
             EXPECT_TRUE(peer.Finish());
             e.clientState.SetConnectionState(YClientState::ConnectionLost);
             e.CloseConnections(false);
         }},
        {"the account-link window's Cancel", [&] { YorvuAction_LoginClose(e, 6).Run(); }},
        {"a refused login", [&] { e.HandleLoginResult(1); }},
        {"online play without protocol settings",
         [&] {
             ClearScrambleKey();
             e.Play();
             // Put back because the next case also calls Play and must get as far as its ticket
             // request.
             ASSERT_TRUE(SetScrambleKey(TestScrambleKey));
         }},
        {"a failed Steam ticket request",
         [&] {
             SteamAPI_Shutdown();
             ASSERT_TRUE(SteamLayerConfigure("ticket=00112233\nticket_result=duplicate_request\n"));
             ASSERT_TRUE(SteamAPI_Init());
             e.Play();
             // The refused ticket is delivered here, not inside Play, so the return happens during
             // this call.
             SteamAPI_RunCallbacks();
         }},
    };
    for (const auto& c : cases) {
        // Opening every window and filling every input means a case cannot pass on what the
        // previous one left.
        for (DXPanel* window : t.ui.panels)
            window->open = 1;
        for (DXTextInput* input : e.loginInputs)
            input->text = "typed";
        // Takes any request still pending, so the take after the case picks up the case's own.
        e.clientState.TakeScreenModeRequest();
        c.run();
        for (const DXPanel* window : t.ui.panels)
            EXPECT_EQ(window->open, window->id == 1 ? 1 : 0) << c.what << ": window " << window->id;
        EXPECT_EQ(t.ui.FindPanel(1)->active, 1) << c.what;
        for (int32_t i = 0; i < 2; ++i)
            EXPECT_STREQ(e.loginInputs[i]->text.c_str(), "") << c.what;
        e.clientState.TakeScreenModeRequest();
        EXPECT_EQ(e.clientState.GetTakenScreenMode(), 3) << c.what;
        EXPECT_EQ(e.world, nullptr) << c.what;
        CloseTestConnection();
    }
}

} // namespace
