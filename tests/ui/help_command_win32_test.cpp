// The help command on an interface of test windows: it closes the help
// window and turns its switch off, then opens a web page of the game's web
// site only on a host setting that is a plain host name.
#include "ui/engine_interface_fixture.h"

#include "actions/login_actions.h"
#include "ui/widgets/switch.h"

#include <string>
#include <vector>

namespace {

// Kept outside the fixture because the engine's page hook is a plain function pointer and cannot
// carry a test object.
std::vector<std::string> opened;
bool shellTakes = true;

// Stands in for the shell: it records the address even when it reports failure, so a refused page
// still counts as asked for.
bool RecordPage(const char* address)
{
    opened.push_back(address);
    return shellTakes;
}

class HelpCommand : public EngineInterfaceTest {
protected:
    void SetUp() override
    {
        EngineInterfaceTest::SetUp();
        // The control bar's help switch (value 11) opens window 11.
        AddWindow(6, {});
        // Switch and panel both carry the value 11, and the test relies on the two being linked
        // through it.
        const DXRect rect = MakeRect(0.0f, 0.0f, 10.0f, 10.0f);
        t.ui.AddSwitch(0, nullptr, nullptr, "help", rect, rect, 11, 11, false);
        t.ui.AddPanel("Help", "panel_help", rect, rect, rect, 11, false, 11, nullptr, false, true);
        opened.clear();
        shellTakes = true;
        Engine().openWebPage = RecordPage;
    }
    void TearDown() override
    {
        // The engine is reached through a global, so the hook and host are reset to keep later
        // tests from calling RecordPage.
        Engine().openWebPage = nullptr;
        Engine().webHost = "";
        EngineInterfaceTest::TearDown();
    }
};

TEST_F(HelpCommand, OpensThePageOfItsCodeOnlyOnAPlainWebHost)
{
    YorvuEngine& e = Engine();
    DXPanel& help = *t.ui.FindPanel(11);
    DXSwitch& helpSwitch = *t.ui.FindPanel(6)->switches[0];
    ASSERT_EQ(help.linkedSwitch, &helpSwitch);
    // The result follows the shell when a page is asked for: code 5 records its page yet returns
    // false. A host that is empty, or holds a slash, colon or backslash, opens nothing and raises
    // an alert. Codes 7 and 8 open no page and raise no alert even on a good host, but return true
    // and false.
    const struct {
        int32_t code;
        const char* host;
        bool shellTakes;
        bool result;
        const char* page;   // opened; null: none
        const char* alert;  // null: none
    } cases[] = {
        {6, "www.example.com", true, true, "https://www.example.com/myaccount/signup.php", nullptr},
        {2, "www.example.com", true, true, "https://www.example.com/helpdesk", nullptr},
        {5, "www.example.com", false, false, "https://www.example.com/myaccount", nullptr},
        {6, "", true, false, nullptr, "No Web Host Setting: Web Pages Unavailable"},
        {6, "www.example.com/evil", true, false, nullptr, "Web Host Setting Refused: Web Pages Unavailable"},
        {4, "C:\\Windows\\System32\\calc.exe", true, false, nullptr,
         "Web Host Setting Refused: Web Pages Unavailable"},
        {3, "https://www.example.com", true, false, nullptr, "Web Host Setting Refused: Web Pages Unavailable"},
        {7, "www.example.com", true, true, nullptr, nullptr},
        {8, "www.example.com", true, false, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        // Each run closes the window and clears the switch, so both are set again to make the
        // checks below meaningful in every case.
        help.open = 1;
        helpSwitch.state = 2;
        opened.clear();
        shellTakes = c.shellTakes;
        e.webHost = c.host;
        e.alertList->ClearAlerts();
        EXPECT_EQ(YorvuAction_Help(e, c.code).Run(), c.result) << c.code << " " << c.host;
        EXPECT_EQ(help.open, 0) << c.code;
        EXPECT_EQ(helpSwitch.state, 0) << c.code;
        EXPECT_EQ(opened, c.page != nullptr ? std::vector<std::string>{c.page} : std::vector<std::string>{})
            << c.code << " " << c.host;
        AlertLine lines[AlertList::LineCount];
        const int32_t live = e.alertList->Snapshot(lines);
        EXPECT_EQ(live, c.alert != nullptr ? 1 : 0) << c.code << " " << c.host;
        // Reads the first line only when one is live, since the count check above does not stop
        // the test.
        if (c.alert != nullptr && live > 0) {
            EXPECT_STREQ(lines[0].text, c.alert);
        }
    }
    // Code 0 opens the help window again.
    EXPECT_TRUE(YorvuAction_Help(e, 0).Run());
    EXPECT_EQ(help.open, 1);
}

} // namespace
