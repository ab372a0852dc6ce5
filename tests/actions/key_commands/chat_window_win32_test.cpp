// The chat console in the running client: a line the scripted server peer
// sends (message 114 over the socket) drawn in the Local tab; the tab
// switches, the scroll arrows and the channel filter's check boxes worked
// with the mouse, each seen in the frame's pixels (kept as chat_window_*.png).
#include "actions/key_commands/key_commands_fixture.h"

#include "panels/hud/chat/chat_console_window.h"
#include "sample_world/sample_world.h"
#include "ui/input/key_routing.h"
#include "ui/widgets/scroll_bar.h"

namespace {

// Message 114: the line type at 12, the sender at 16 and the recipient at
// 48 (32 bytes each), the text at 80 (1024 bytes).
MessageBytes PeerChatLine(uint32_t type, const char* sender, const char* text)
{
    // The fields are written in wire order: 4 + 32 + 32 + 1024 bytes, so a payload that starts at
    // 12 ends at 1104. The recipient is left empty.
    return BuildMessage(114, ByteWriter().U32(type).Text(sender, 32).Text("", 32).Text(text, 1024));
}

// A point of the console that only its tab background covers.
uint32_t ConsoleBackgroundPixel(const std::vector<uint32_t>& shot, int32_t width, const DXPanel& console, float s)
{
    // The offsets are for a scale of 1 and windowRect is already in screen pixels, so only the
    // offsets are multiplied: at s = 1.5 the point lies 600 right of and 225 below the window's
    // corner.
    return PixelAt(shot, width, console.windowRect.left + 400.0f * s, console.windowRect.top + 150.0f * s);
}

// The pixels of a rectangle that differ between two pictures.
int32_t ChatChangedPixels(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, int32_t width, const DXRect& r)
{
    // The height comes from the pixel count, 480000 pixels at width 800 giving 600 rows; a width
    // of 0 gives no rows and a count of 0. Only the first picture bounds the loops, so both must
    // have the same size.
    const int32_t height = width > 0 ? static_cast<int32_t>(a.size()) / width : 0;
    int32_t count = 0;
    // The rectangle is cut to the picture, so one partly outside stays within the pixels. Edges
    // are truncated and the far edge is left out: 10.7 to 20.2 covers 10 to 19.
    for (int32_t y = std::max(0, static_cast<int32_t>(r.top)); y < std::min(height, static_cast<int32_t>(r.bottom)); ++y) {
        for (int32_t x = std::max(0, static_cast<int32_t>(r.left)); x < std::min(width, static_cast<int32_t>(r.right));
             ++x) {
            const size_t at = static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
            // A pair that PixelNear accepts at 24 counts as unchanged, so slight shade differences
            // do not add up to a drawn line.
            count += PixelNear(a[at], b[at], 24) ? 0 : 1;
        }
    }
    return count;
}

// The pixels of a rectangle away from a colour: the text drawn over a
// flat background.
int32_t ChatPixelsOff(const std::vector<uint32_t>& shot, int32_t width, const DXRect& r, uint32_t rgb)
{
    // The height is derived as in ChatChangedPixels; a rectangle wholly outside the picture counts
    // 0.
    const int32_t height = width > 0 ? static_cast<int32_t>(shot.size()) / width : 0;
    int32_t count = 0;
    for (int32_t y = std::max(0, static_cast<int32_t>(r.top)); y < std::min(height, static_cast<int32_t>(r.bottom)); ++y) {
        for (int32_t x = std::max(0, static_cast<int32_t>(r.left)); x < std::min(width, static_cast<int32_t>(r.right));
             ++x)
            count += PixelNear(shot[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)], rgb,
                               24)
                         ? 0
                         : 1;
    }
    return count;
}

// The console's tabs emptied and Local shown for a test; the filters, the
// shown tab and the channel filter window as they were at its end.
class ChatConsoleScope {
public:
    ChatConsoleScope() : m_engine(Engine())
    {
        // The filters are copied before the test can click a check box. All 4 x 8 bytes go in one
        // copy, so m_filters must keep the layout of the engine's array.
        std::memcpy(m_filters, m_engine.hudLayout.chatFilters, sizeof(m_filters));
        console = m_engine.renderer->ui->FindPanel(KeyRoutingIds::ChatConsoleWindow);
        ClearLists();
        SelectChatTab(m_engine, 0);
    }
    // A failed ASSERT returns from the test at once, so the clean-up sits here, where it runs on
    // that path too. Only the filters are put back from a copy; the filter window is closed and
    // Local selected whatever they were before.
    ~ChatConsoleScope()
    {
        std::memcpy(m_engine.hudLayout.chatFilters, m_filters, sizeof(m_filters));
        if (DXPanel* filter = m_engine.renderer->ui->FindPanel(ChatChannelsWindowId))
            filter->open = 0;
        SelectChatTab(m_engine, 0);
        ClearLists();
    }
    // A copy would write the saved filters back a second time when it ended, so copying is ruled
    // out.
    ChatConsoleScope(const ChatConsoleScope&) = delete;
    ChatConsoleScope& operator=(const ChatConsoleScope&) = delete;

    // Null when the interface has no such panel, which is why each test asserts it before use. The
    // panel is not owned here.
    DXPanel* console = nullptr;

private:
    void ClearLists()
    {
        for (DXTextList* list : m_engine.consoleLists) {
            if (list != nullptr)
                list->Clear();
        }
    }

    YorvuEngine& m_engine;
    // The first index is the tab and the second the channel's check box: [1][0] is Global's box
    // for Local lines.
    uint8_t m_filters[4][8] = {};
};

// The option is a percentage: 150 gives 1.5.
float ChatScale() { return Engine().options.uiScale / 100.0f; }

// A click of a mouse button in the middle of a rectangle, through the
// fixture's mouse and frames.
void ChatClick(ScriptedMouse& mouse, void (*frames)(int), void (*frame)(), const DXRect& r,
               uint32_t button = MouseOffsetButton0)
{
    // The rectangle is often a live hitRect, so both coordinates are read before a frame runs and
    // could move it. Halves are cut off: edges 10 and 21 give 15.
    mouse.cursorX = static_cast<int32_t>((r.left + r.right) / 2.0f);
    mouse.cursorY = static_cast<int32_t>((r.top + r.bottom) / 2.0f);
    // Frames run with the cursor in place before the button goes down, so the client has seen the
    // new position when the press arrives.
    frames(2);
    mouse.Press(button);
    // One frame runs with the button held; a press and release between two frames could pass
    // unseen.
    frame();
    mouse.Release(button);
    frames(2);
}

} // namespace

TEST_F(KeyCommands, ChatWindowALineThePeerSendsIsDrawnInTheLocalTab)
{
    YorvuEngine& e = Engine();
    WindowsClosed others(KeyRoutingIds::ChatConsoleWindow);
    ChatConsoleScope scope;
    ASSERT_NE(scope.console, nullptr);
    ASSERT_EQ(scope.console->open, 1) << "the console opens with the world";
    DXPanel* console = scope.console;
    // The peer's script reads this through a captured reference, so it is declared before the peer
    // and outlives it.
    std::atomic<int32_t> ready{0};
    ScriptedServerPeer peer;
    peer.Expect(6).Send(LoginReply(0)).Accept(2);
    // The script names only the messages it needs; ids 1 to 255 are passed over so that the
    // client's other reports do not upset it.
    for (uint16_t id = 1; id < 256; ++id)
        peer.Ignore(id);
    // The line is held back until ready is set, so the first picture is sure to show an empty tab.
    peer.Timeout(HangGuardMs)
        .WaitUntil([&ready] { return ready.load() >= 1; })
        .Send(PeerChatLine(0, "Peer", "Hello from the peer"));
    ASSERT_TRUE(SetScrambleKey(TestScrambleKey));
    PeerSession session(peer, true);
    ASSERT_TRUE(session.connected);
    Frames(2);
    int32_t width = 0;
    const std::vector<uint32_t> before = CaptureEngineFrame("chat_window_before.png", width);
    const uint32_t background = ConsoleBackgroundPixel(before, width, *console, ChatScale());
    // The mask drops the colour's top byte and leaves the 24 bits that are compared.
    EXPECT_TRUE(PixelNear(background, SampleChatTabColours[0] & 0xFFFFFFu, 24)) << "Local's background "
                                                                                  << PixelRgb(background);

    ready = 1;
    DXTextList& local = *e.consoleLists[0];
    // Frames have to run for the message to be taken in, so the wait steps the client and ends
    // with the first row.
    ASSERT_TRUE(StepsUntil([&local] { return local.rowCount > 0; }, [] { RunFrame(); })) << "message 114";
    EXPECT_TRUE(peer.Finish());
    YTextLong row;
    ASSERT_TRUE(local.rows[0].GetColumnText(0, row));
    // The sender and the text travel in separate fields; the console joins them with a colon. A
    // search is used, so anything else in the row does not matter.
    EXPECT_NE(std::string(row.c_str()).find("Peer: Hello from the peer"), std::string::npos) << row.c_str();
    EXPECT_EQ(e.consoleLists[1]->rowCount, 0) << "a Local line is not Global's";
    Frames(2);
    const std::vector<uint32_t> after = CaptureEngineFrame("chat_window_peer_line.png", width);
    // Only the first row's rectangle is compared, so movement elsewhere in the world does not
    // count as the line.
    EXPECT_GE(ChatChangedPixels(before, after, width, local.displayRows[0].rect), 40)
        << "the line drawn in the Local tab's first row";
}

TEST_F(KeyCommands, ChatWindowATabSwitchClickedWithTheMouseShowsThatTabsLines)
{
    YorvuEngine& e = Engine();
    WindowsClosed others(KeyRoutingIds::ChatConsoleWindow);
    ChatConsoleScope scope;
    ASSERT_NE(scope.console, nullptr);
    ASSERT_EQ(scope.console->open, 1) << "the console opens with the world";
    DXPanel* console = scope.console;
    // With the filters in force a line of type 12 goes to list 2 and not to list 0, so the two
    // tabs differ before the switch is clicked.
    ASSERT_TRUE(e.AddChatLine(YTextLong("A blow lands"), 12));
    ASSERT_EQ(e.consoleLists[0]->rowCount, 0);
    ASSERT_EQ(e.consoleLists[2]->rowCount, 1);
    Frames(2);
    int32_t width = 0;
    // This picture is the control: Combat already holds its line, yet nothing of it may show while
    // Local is selected.
    const std::vector<uint32_t> local = CaptureEngineFrame("chat_window_local_tab.png", width);

    // Switches, lists and tab colours share one index: 0 Local, 1 Global, 2 Combat, 3 System.
    ChatClick(*mouse, Frames, RunFrame, console->switches[2]->hitRect);
    EXPECT_EQ(console->selectedTab, 2);
    EXPECT_EQ(e.consoleLists[2]->shown, 1);
    EXPECT_EQ(e.consoleLists[0]->shown, 0);
    EXPECT_FALSE(console->switches[2]->IsOn()) << "the shown tab's switch is off";
    EXPECT_TRUE(console->switches[0]->IsOn());
    // The click left the cursor on the switch, so it is moved away before the picture is taken.
    CursorOverTheWorld();
    const std::vector<uint32_t> combat = CaptureEngineFrame("chat_window_combat_tab.png", width);
    const uint32_t background = ConsoleBackgroundPixel(combat, width, *console, ChatScale());
    EXPECT_TRUE(PixelNear(background, SampleChatTabColours[2] & 0xFFFFFFu, 24)) << "Combat's background "
                                                                                  << PixelRgb(background);
    // The same rectangle is measured in both pictures, each against its own tab's colour: at most
    // 3 pixels off while Local is shown, at least 20 once Combat is.
    const DXRect firstRow = e.consoleLists[2]->displayRows[0].rect;
    EXPECT_LE(ChatPixelsOff(local, width, firstRow, SampleChatTabColours[0] & 0xFFFFFFu), 3) << "Local's rows are empty";
    EXPECT_GE(ChatPixelsOff(combat, width, firstRow, SampleChatTabColours[2] & 0xFFFFFFu), 20)
        << "the Combat line drawn in its first row";

    ChatClick(*mouse, Frames, RunFrame, console->switches[0]->hitRect);
    EXPECT_EQ(console->selectedTab, 0);
    EXPECT_EQ(e.consoleLists[2]->shown, 0);
}

TEST_F(KeyCommands, ChatWindowTheArrowsClickedWithTheMouseScrollTheShownTab)
{
    YorvuEngine& e = Engine();
    WindowsClosed others(KeyRoutingIds::ChatConsoleWindow);
    ChatConsoleScope scope;
    ASSERT_NE(scope.console, nullptr);
    ASSERT_EQ(scope.console->open, 1) << "the console opens with the world";
    DXPanel* console = scope.console;
    DXTextList& list = *e.consoleLists[0];
    for (int32_t i = 0; i < 40; ++i) {
        const std::string line = (i % 2 == 0 ? "Short " : "A much longer line of the chat, number ") + std::to_string(i);
        ASSERT_TRUE(e.AddChatLine(YTextLong(line.c_str()), 0));
    }
    // The arrows can move the list only when it has more rows than it displays.
    ASSERT_GT(list.rowCount, list.displayRowCount);
    // The list is wound back to its first row, so the down arrow's single step must land on row 1.
    while (list.ScrollUp()) {
    }
    // The list was scrolled directly and not through the bar, so the bar is brought into line
    // before its position is checked.
    console->scrollBars[0]->SyncToList();
    Frames(2);
    int32_t width = 0;
    const std::vector<uint32_t> top = CaptureEngineFrame("chat_window_scroll_top.png", width);

    ChatClick(*mouse, Frames, RunFrame, console->buttons[1]->hitRect);
    EXPECT_EQ(list.firstVisibleRow, 1) << "the down arrow";
    // At row 0 the bar rests at the start of its track, so a top edge beyond trackStart shows that
    // it moved with the list.
    EXPECT_GT(console->scrollBars[0]->hitRect.top, console->scrollBars[0]->trackStart) << "the bar follows";
    CursorOverTheWorld();
    const std::vector<uint32_t> down = CaptureEngineFrame("chat_window_scroll_down.png", width);
    EXPECT_GE(ChatChangedPixels(top, down, width, list.displayRows[0].rect), 10) << "the rows moved";

    ChatClick(*mouse, Frames, RunFrame, console->buttons[0]->hitRect);
    EXPECT_EQ(list.firstVisibleRow, 0) << "the up arrow";
}

TEST_F(KeyCommands, ChatWindowTheFiltersCheckBoxesClickedWithTheMouseChangeWhatATabShows)
{
    YorvuEngine& e = Engine();
    WindowsClosed others(KeyRoutingIds::ChatConsoleWindow);
    ChatConsoleScope scope;
    ASSERT_NE(scope.console, nullptr);
    ASSERT_EQ(scope.console->open, 1) << "the console opens with the world";
    DXPanel* console = scope.console;
    DXPanel* filter = e.renderer->ui->FindPanel(ChatChannelsWindowId);
    ASSERT_NE(filter, nullptr);
    // The clicks below use boxes 0 and 5, so the count is settled before either is indexed.
    ASSERT_EQ(filter->switches.size(), 7u);

    // A right click on Global opens its filter above the cursor.
    ChatClick(*mouse, Frames, RunFrame, console->switches[1]->hitRect, MouseOffsetButton1);
    ASSERT_EQ(filter->open, 1);
    // The window serves whichever tab was clicked and keeps that tab's number in this word; 1 is
    // Global.
    EXPECT_EQ(filter->builderWords[ChatChannelsTabWord], 1);
    EXPECT_FLOAT_EQ(filter->windowRect.left, static_cast<float>(mouse->cursorX));
    EXPECT_EQ(console->selectedTab, 0) << "a right click does not select the tab";
    // A click flips the box, so it must start unticked for the next click to tick it.
    ASSERT_FALSE(filter->switches[0]->IsOn()) << "Global shows no Local lines";

    // Local ticked: a Local line now also reaches Global.
    ChatClick(*mouse, Frames, RunFrame, filter->switches[0]->hitRect);
    EXPECT_TRUE(filter->switches[0]->IsOn());
    // The tick reaches the engine's filters with the click itself; no further step confirms it.
    EXPECT_EQ(e.hudLayout.chatFilters[1][0], 1);
    ASSERT_TRUE(e.AddChatLine(YTextLong("Said nearby"), 0));
    EXPECT_EQ(e.consoleLists[1]->rowCount, 1);
    // System unticked: a System line no longer does.
    ChatClick(*mouse, Frames, RunFrame, filter->switches[5]->hitRect);
    EXPECT_EQ(e.hudLayout.chatFilters[1][5], 0);
    // Line types and check boxes are numbered apart: a line of type 8 is governed by box 5.
    ASSERT_TRUE(e.AddChatLine(YTextLong("A notice"), 8));
    // The one row is still "Said nearby"; a second would mean that the notice got through.
    EXPECT_EQ(e.consoleLists[1]->rowCount, 1);
    EXPECT_EQ(e.consoleLists[3]->rowCount, 1) << "the System tab's filter is its own";

    // The filter opened over the console, so it is closed before the tab is clicked and the
    // picture taken.
    filter->open = 0;
    Frames(2);
    ChatClick(*mouse, Frames, RunFrame, console->switches[1]->hitRect);
    ASSERT_EQ(console->selectedTab, 1);
    CursorOverTheWorld();
    int32_t width = 0;
    const std::vector<uint32_t> global = CaptureEngineFrame("chat_window_filter_global.png", width);
    YTextLong row;
    ASSERT_TRUE(e.consoleLists[1]->rows[0].GetColumnText(0, row));
    // A line added without a sender is kept exactly as given, so the whole text is compared.
    EXPECT_STREQ(row.c_str(), "Said nearby");
    const uint32_t background = ConsoleBackgroundPixel(global, width, *console, ChatScale());
    EXPECT_TRUE(PixelNear(background, SampleChatTabColours[1] & 0xFFFFFFu, 24)) << PixelRgb(background);
    const DXRect firstRow = e.consoleLists[1]->displayRows[0].rect;
    EXPECT_GE(ChatPixelsOff(global, width, firstRow, SampleChatTabColours[1] & 0xFFFFFFu), 20)
        << "the Local line drawn in the Global tab";
}
