// Key messages from synthetic (virtual key, lParam) tables: the raw flags
// with their left/right and numeric-pad codes, Print Screen, the text
// inputs that take keys first, the login screen's Tab and the world's
// Enter rules.
#include "render/font/font_test_support.h"
#include "ui/input/key_routing.h"
#include "ui/input/virtual_keys.h"
#include "ui/interface_test_support.h"
#include "ui/text/text_input.h"
#include "ui/text/typing_support.h"
#include "ui/widgets/button.h"
#include "ui/windows/panel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace VirtualKey;

// Sends key messages to a KeyRouter and checks where each ends up: in the raw flags, in a focused
// text input or in a call to the services. The fixture owns the flags, the interface and the
// recording services that the router works on, so a test prepares windows and focus, sends keys
// and reads the same objects back. Key-downs and key-ups take different paths: a focused input
// takes the downs, while Enter confirms an amount or leaves the chat line on its key-up.
constexpr intptr_t Extended = intptr_t(1) << 24;

// A key message holds the scan code in bits 16 to 23 of lParam and the extended-key flag in bit
// 24, so ScanCode(0x1D) | Extended describes the right Ctrl.
intptr_t ScanCode(uint32_t scan) { return static_cast<intptr_t>(scan) << 16; }

// Answers the router's questions from plain fields and logs its requests in order. The defaults
// describe a player already in the world; tests of the login screen must change them.
struct RecordingKeyServices : KeyRoutingServices {
    int32_t ScreenMode() override { return screenMode; }
    bool LoggedIn() override { return loggedIn; }
    bool EnteredWorld() override { return enteredWorld; }
    // The standard set's scan codes of the two Shift keys.
    uint32_t ShiftKeyFromScanCode(uint32_t scanCode) override
    {
        return scanCode == 0x36 ? RightShift : scanCode == 0x2A ? LeftShift : 0;
    }
    void ChatLineKey(uint32_t virtualKey, bool finished) override
    {
        log.push_back("chat " + std::to_string(virtualKey) + (finished ? " finished" : ""));
    }
    void ApplyStackSplit() override { log.push_back("stack split"); }
    void SendVendorBuy() override { log.push_back("vendor buy"); }

    int32_t screenMode = 0;
    bool loggedIn = true;
    bool enteredWorld = true;
    std::vector<std::string> log;
};

// The router is given no chat line here, so a test that expects ChatLineKey has to make its own
// router.
struct KeyRouting : ::testing::Test {
    KeyRouting() : router(&t.ui, nullptr, keyDown, keys, platform, &owner, services) {}

    // An open window 200 x 100 with text inputs of the given ids.
    DXPanel& AddWindow(int32_t id, std::vector<int32_t> inputIds = {})
    {
        const DXRect rect = MakeRect(10.0f, 10.0f, 110.0f, 210.0f);
        const int32_t w = t.ui.AddPanel("Test", "panel_test", rect, rect, rect, id, false, 0, nullptr, false, true);
        // AddPanel returns the index into panels, which is not the window's id.
        DXPanel& panel = *t.ui.panels[static_cast<size_t>(w)];
        // Inputs of a closed window take no keys, so the window must be open before a test types
        // into it.
        panel.open = 1;
        for (int32_t inputId : inputIds) {
            auto* input = new DXTextInput();
            input->Init(&font, 20.0f, 20.0f, 0.0f, 150.0f, 1024, 1, TextClassAny, true, false, false, false,
                        inputId, false);
            t.ui.AddTextInput(w, input);
        }
        return panel;
    }
    // The result is dereferenced unchecked: the id must belong to a window added before.
    DXTextInput& Input(int32_t id) { return *t.ui.FindTextInput(id); }
    void KeyDown(uint32_t key, intptr_t lParam = 0) { router.OnKeyMessage(key, lParam, false); }
    void KeyUp(uint32_t key, intptr_t lParam = 0) { router.OnKeyMessage(key, lParam, true); }
    void Press(uint32_t key)
    {
        KeyDown(key);
        KeyUp(key);
    }
    // Each flag is 0 or 1, so the sum is the number of keys held and also shows a flag set under a
    // wrong code.
    int32_t FlagsSet() const
    {
        int32_t n = 0;
        for (uint8_t flag : keyDown)
            n += flag;
        return n;
    }

    TestInterface t;
    TestFont font;
    KeyNameTable keys = UsKeys();
    FakePlatform platform;
    int owner = 0;
    uint8_t keyDown[256] = {};
    RecordingKeyServices services;
    // Declared last, because its constructor takes the members above and they must exist by then.
    KeyRouter router;
};

TEST_F(KeyRouting, RawFlagsTellLeftFromRightAndTheNumericPadFromTheNavigationKeys)
{
    struct Case {
        const char* what;
        uint32_t key;
        intptr_t lParam;
        uint32_t stored;
    };
    const Case cases[] = {
        {"left Ctrl", Control, ScanCode(0x1D), LeftControl},
        {"right Ctrl", Control, ScanCode(0x1D) | Extended, RightControl},
        {"left Alt", Menu, ScanCode(0x38), LeftMenu},
        {"right Alt", Menu, ScanCode(0x38) | Extended, RightMenu},
        {"left Shift", Shift, ScanCode(0x2A), LeftShift},
        {"right Shift", Shift, ScanCode(0x36), RightShift},
        {"main Enter", Return, ScanCode(0x1C), Return},
        {"numeric-pad Enter", Return, ScanCode(0x1C) | Extended, NumpadEnter},
        {"numeric-pad 8, Num Lock off", Up, ScanCode(0x48), Numpad8},
        {"arrow Up", Up, ScanCode(0x48) | Extended, Up},
        {"numeric-pad 5, Num Lock off", Clear, ScanCode(0x4C), Numpad5},
        {"numeric-pad 9", Prior, 0, Numpad9},
        {"numeric-pad 3", Next, 0, Numpad3},
        {"numeric-pad 1", End, 0, Numpad1},
        {"numeric-pad 7", Home, 0, Numpad7},
        {"numeric-pad 4", Left, 0, Numpad4},
        {"numeric-pad 6", Right, 0, Numpad6},
        {"numeric-pad 2", Down, 0, Numpad2},
        {"numeric-pad 0", Insert, 0, Numpad0},
        {"numeric-pad full stop", Delete, 0, Decimal},
        {"Delete key", Delete, Extended, Delete},
        {"letter W", 'W', ScanCode(0x11), 'W'},
    };
    // Down and up carry the same lParam and must map to the same code, or the flag would stay set
    // after the release. Up without the extended flag is stored as Numpad8, with it as Up.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KeyDown(c.key, c.lParam);
        EXPECT_EQ(1, keyDown[c.stored]);
        EXPECT_EQ(1, FlagsSet()) << "only the stored code is set";
        KeyUp(c.key, c.lParam);
        EXPECT_EQ(0, FlagsSet());
    }
    KeyDown(255);
    // The flags have 256 entries, so storing this code would write outside them.
    KeyDown(0x1234);
    EXPECT_EQ(0, FlagsSet()) << "code 255 and codes past the table are dropped";
}

// Windows sends no key-down for Print Screen, so its key-up has to set the flag instead of
// clearing it. Nothing else would clear it later, which is why the test does so by hand between
// frames.
TEST_F(KeyRouting, PrintScreenIsSeenPressedFromItsKeyUpAlone)
{
    KeyUp(Snapshot);
    EXPECT_EQ(1, keyDown[Snapshot]);
    keys.UpdateStates(keyDown);
    EXPECT_EQ(KeyNameTable::StateDown, keys.states[Snapshot]);
    EXPECT_EQ(0, keys.edges[Snapshot]) << "the first frame ever gives no press edge";
    keyDown[Snapshot] = 0;  // the fixed-key pass clears it after the screenshot
    keys.UpdateStates(keyDown);
    KeyUp(Snapshot);
    keys.UpdateStates(keyDown);
    EXPECT_EQ(KeyNameTable::EdgePressed, keys.edges[Snapshot]);
}

TEST_F(KeyRouting, AFocusedInputTakesKeyDownsUnlessTheOptionsOrKeybindWindowIsActive)
{
    DXPanel& console = AddWindow(4, {1});
    // The input stays focused for the whole test; what changes the routing is which window is
    // active or open.
    Input(1).focused = 1;
    KeyDown('W');
    EXPECT_EQ(0, keyDown['W']) << "typing w into the chat line moves nothing";
    EXPECT_STREQ("w", Input(1).text);
    KeyUp('W');
    EXPECT_EQ(0, FlagsSet());

    for (int32_t capturing : {8, 116}) {
        SCOPED_TRACE(capturing);
        DXPanel& front = AddWindow(capturing);
        front.active = 1;
        console.active = 0;
        KeyDown('Q');
        EXPECT_EQ(1, keyDown['Q']) << "the key reaches the flags to be captured";
        EXPECT_STREQ("w", Input(1).text);
        KeyUp('Q');
        // Undone so that the next pass, and the closed-window check after the loop, are not
        // decided by this window.
        front.active = 0;
        front.open = 0;
    }

    console.open = 0;
    KeyDown('Q');
    EXPECT_EQ(1, keyDown['Q']) << "an input of a closed window takes nothing";
}

// This router shares the fixture's flags and services but knows its chat line. The step runs after
// each key the input takes, with finished set by Enter: 'A' logs 65 and Return logs 13 finished.
TEST_F(KeyRouting, TheChatLineStepFollowsEveryKeyItsInputTakes)
{
    AddWindow(4, {1});
    DXTextInput& line = Input(1);
    KeyRouter chat(&t.ui, &line, keyDown, keys, platform, &owner, services);
    line.focused = 1;
    chat.OnKeyMessage('A', 0, false);
    chat.OnKeyMessage(Return, 0, false);
    EXPECT_EQ((std::vector<std::string>{"chat 65", "chat 13 finished"}), services.log);
}

TEST_F(KeyRouting, TabOnTheLoginScreenAlternatesTheAccountLinkInputsOnly)
{
    services.screenMode = LoginScreenMode;
    services.loggedIn = false;
    services.enteredWorld = false;
    AddWindow(1, {2, 3});
    AddWindow(2, {4, 5});

    Input(4).focused = 1;
    KeyDown(Tab);
    EXPECT_EQ(1, Input(5).focused);
    EXPECT_EQ(0, Input(4).focused);
    KeyDown(Tab);
    EXPECT_EQ(1, Input(4).focused);
    EXPECT_EQ(0, Input(5).focused);
    EXPECT_EQ(0, FlagsSet()) << "the Tab is used up";

    // Inputs 2 and 3 belong to window 1, so the Tab must leave the focus where it is.
    t.ui.FocusTextInput(2, false);
    KeyDown(Tab);
    EXPECT_EQ(1, Input(2).focused) << "the server-choice window's inputs keep their focus";
    EXPECT_EQ(0, Input(3).focused);

    services.loggedIn = true;
    t.ui.FocusTextInput(-1, false);
    KeyDown(Tab);
    EXPECT_EQ(1, keyDown[Tab]) << "once logged in Tab is an ordinary key";
}

TEST_F(KeyRouting, EnterInTheWorldOpensAndClosesTheChatLine)
{
    DXPanel& console = AddWindow(4, {1});
    // Another window is active at first, so the console being active afterwards shows that opening
    // the chat line raised it.
    AddWindow(23).active = 1;
    Input(1).text = "left over";
    // W is still held when the chat line opens. Its flag must go too, since its key-up may come
    // much later and the key would count as held while the player types.
    KeyDown('W');
    KeyDown(Return);
    KeyUp(Return);
    EXPECT_EQ(1, Input(1).focused);
    EXPECT_STREQ("", Input(1).text) << "the chat line opens empty";
    EXPECT_EQ(1, console.active) << "the console comes to the front";
    EXPECT_EQ(0, FlagsSet()) << "the raw flags are cleared";

    KeyDown(Return);  // the chat line takes the key-down (the line is finished)
    KeyUp(Return);
    EXPECT_EQ(0, Input(1).focused) << "the next Enter key-up gives the focus up";

    services.enteredWorld = false;
    KeyUp(Return);
    EXPECT_EQ(0, Input(1).focused) << "outside the world Enter is an ordinary key";
}

// Input 34 runs the action of its window's button 3, 36 and 37 call a service, and 40 has no
// confirm. In all four cases the raw flags are cleared and the focus stays.
TEST_F(KeyRouting, EnterInTheAmountInputsRunsTheirWindowsConfirm)
{
    std::vector<std::string> clicks;
    DXPanel& listing = AddWindow(90, {34});
    // Four buttons are needed for index 3 to exist.
    for (int i = 0; i < 4; ++i)
        listing.buttons.push_back(new DXButton());
    listing.buttons[3]->clickAction = new RecordingAction(clicks, "list");
    AddWindow(112, {36});
    AddWindow(92, {37});
    AddWindow(50, {40});

    const struct {
        int32_t input;
        const char* logged;
    } cases[] = {{34, nullptr}, {36, "stack split"}, {37, "vendor buy"}, {40, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        services.log.clear();
        t.ui.FocusTextInput(c.input, false);
        // A held key unrelated to Enter shows that the whole flag array is cleared, also for input
        // 40, which confirms nothing.
        keyDown['X'] = 1;
        // The key-up is sent alone, as the focused input would take a key-down.
        KeyUp(Return);
        EXPECT_EQ(c.logged == nullptr ? 0u : 1u, services.log.size());
        if (c.logged != nullptr) {
            EXPECT_EQ(c.logged, services.log[0]);
        }
        EXPECT_EQ(0, FlagsSet());
        EXPECT_EQ(1, Input(c.input).focused) << "the input keeps its focus";
    }
    // One click over the whole loop: the other three inputs must not press the listing's button.
    EXPECT_EQ((std::vector<std::string>{"list.Run"}), clicks);
}

} // namespace
