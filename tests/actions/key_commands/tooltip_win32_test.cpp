// The stack split window and the item tooltip in the running client, against
// the scripted server peer: a Shift-drag of a stack in the inventory (real
// mouse and key input) opens the split window, a typed amount and Enter drag
// only that many, and the discard the drop asks for carries the amount to
// the peer; resting on an item sends request 181 at most once a second, and
// the peer's answer (182) is drawn beside the slot.
#include "actions/key_commands/key_commands_fixture.h"

#include "core/math/numeric.h"
#include "core/time/system_clock.h"
#include "net/requests/confirm_requests.h"
#include "panels/hud/items/item_tooltip_place.h"
#include "panels/hud/items/split_window.h"

namespace {

float MiddleX(const DXRect& r) { return (r.left + r.right) / 2.0f; }
float MiddleY(const DXRect& r) { return (r.top + r.bottom) / 2.0f; }

// The inventory's slot for a location.
DXButton* InventorySlot(DXPanel& inventory, int32_t location)
{
    for (DXButton* slot : inventory.iconSlots) {
        if (slot->slotNumbers[0] == location)
            return slot;
    }
    return nullptr;
}

// Pixels within the rectangle near the colour.
int32_t PixelsNear(const std::vector<uint32_t>& shot, int32_t width, const DXRect& r, uint32_t rgb)
{
    const int32_t height = width > 0 ? static_cast<int32_t>(shot.size()) / width : 0;
    int32_t count = 0;
    for (int32_t y = std::max(0, static_cast<int32_t>(r.top)); y < std::min(height, static_cast<int32_t>(r.bottom)); ++y) {
        for (int32_t x = std::max(0, static_cast<int32_t>(r.left)); x < std::min(width, static_cast<int32_t>(r.right));
             ++x)
            count += PixelNear(shot[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)],
                               rgb, 8)
                         ? 1
                         : 0;
    }
    return count;
}

// Peer messages of an id whose 32-bit value at +12 is the item.
size_t CountFor(const std::vector<PeerMessage>& received, uint16_t id, int32_t itemId)
{
    size_t count = 0;
    for (const PeerMessage& m : received) {
        int32_t item = 0;
        if (m.Id() == id && m.message.size() >= 16)
            std::memcpy(&item, m.message.data() + 12, 4);
        count += m.Id() == id && item == itemId ? 1 : 0;
    }
    return count;
}

constexpr int32_t StackLocation = 26;

} // namespace

TEST_F(KeyCommands, SplitWindowOpensOnAShiftDragAndItsTypedAmountIsAllThatMoves)
{
    YorvuEngine& e = Engine();
    DXInterface& ui = *e.renderer->ui;
    const int32_t stackId = 7301;
    std::atomic<uint32_t> discarded{0};
    ScriptedServerPeer peer;
    peer.Expect(6).Send(LoginReply(0)).Accept(2);
    for (uint16_t id = 1; id < 256; ++id)
        peer.Ignore(id);
    peer.Timeout(HangGuardMs).Expect(121, [&discarded](const MessageBytes& m) {
        uint32_t item = 0, amount = 0;
        if (m.size() != 20)
            return false;
        std::memcpy(&item, m.data() + 12, 4);
        std::memcpy(&amount, m.data() + 16, 4);
        discarded = amount;
        return item == 7301u;
    });
    ASSERT_TRUE(SetScrambleKey(TestScrambleKey));
    PeerSession session(peer, true);
    ASSERT_TRUE(session.connected);

    // A stack of five in the inventory.
    ItemFixture stones;
    stones.itemId = stackId;
    stones.classId = 1005;
    stones.values[6] = 5;
    stones.values[7] = 10;
    stones.slot = StackLocation;
    stones.name = "Stones";
    const RecordBytes item = WriteItemMessage(stones);
    const MessageBytes set = BuildMessage(123, ByteWriter().U32(e.player->id).Bytes(item.data(), item.size()));
    DispatchToEngine(e, set.data(), static_cast<uint32_t>(set.size()));
    DXPanel* inventory = ui.FindPanel(26);
    ASSERT_NE(inventory, nullptr);
    const int32_t key = e.keyBindings.FindKey(39);
    Press(static_cast<uint32_t>(key));
    ASSERT_EQ(inventory->open, 1);
    DXButton* slot = InventorySlot(*inventory, StackLocation);
    ASSERT_NE(slot, nullptr);
    ASSERT_EQ(slot->item.itemId, stackId);
    DXPanel* split = ui.FindPanel(StackSplitWindowId);
    ASSERT_NE(split, nullptr);
    ASSERT_EQ(split->open, 0);

    // Shift held, the stack pulled out of its slot.
    KeyDown(VK_SHIFT);
    mouse->cursorX = static_cast<int32_t>(MiddleX(slot->hitRect));
    mouse->cursorY = static_cast<int32_t>(MiddleY(slot->hitRect));
    Frames(2);
    mouse->Press(MouseOffsetButton0);
    RunFrame();
    mouse->cursorX = static_cast<int32_t>(slot->hitRect.right + 40.0f);
    Frames(2);
    mouse->Release(MouseOffsetButton0);
    KeyUp(VK_SHIFT);
    Frames(2);
    ASSERT_EQ(split->open, 1) << "the split window instead of a drag";
    EXPECT_EQ(ui.dragIcon->visible, 0);
    ASSERT_NE(e.stackSplitInput, nullptr);
    EXPECT_STREQ(e.stackSplitInput->text.c_str(), "5");
    EXPECT_EQ(e.stackSplitInput->focused, 1);
    const float half = e.renderer->window.halfWidth;
    const float expectedLeft = slot->drawRect.left < half ? slot->drawRect.left + 8.0f : slot->drawRect.left - 112.0f;
    EXPECT_FLOAT_EQ(split->windowRect.left, expectedLeft) << "beside the slot";
    {
        int32_t width = 0;
        const std::vector<uint32_t> shot = CaptureEngineFrame("split_window_open.png", width);
        const DXRect& area = split->windowRect;
        const uint32_t pixel = PixelAt(shot, width, area.left + 4.0f, area.bottom - 4.0f);
        EXPECT_TRUE(PixelNear(pixel, SampleSplitPanelColour & 0xFFFFFFu, 24)) << PixelRgb(pixel);
    }

    // The whole stack replaced by 3, typed with the keys, then Enter.
    Press(VK_BACK);
    Press('3');
    EXPECT_STREQ(e.stackSplitInput->text.c_str(), "3");
    EXPECT_EQ(split->builderWords[SplitAmountWord], 3) << "the frame's check took the typed amount";
    Press(VK_RETURN);
    EXPECT_EQ(split->open, 0);
    ASSERT_EQ(ui.dragIcon->visible, 1) << "Enter starts the drag";
    EXPECT_EQ(ui.dragIcon->needCount, 3);

    // Dropped on the world: the discard question, answered Yes with its key.
    mouse->cursorX = e.renderer->window.width / 2;
    mouse->cursorY = e.renderer->window.height * 2 / 3;
    Frames(2);
    ASSERT_EQ(e.FindDropWindow(static_cast<float>(mouse->cursorX), static_cast<float>(mouse->cursorY)), nullptr);
    mouse->Press(MouseOffsetButton0);
    RunFrame();
    mouse->Release(MouseOffsetButton0);
    Frames(2);
    DXPanel* confirm = ui.FindPanel(10);
    ASSERT_NE(confirm, nullptr);
    ASSERT_EQ(confirm->open, 1) << "the drop asks before throwing away";
    Press('Y');
    EXPECT_TRUE(peer.Finish());
    EXPECT_EQ(discarded.load(), 3u) << "only the typed amount";
    EXPECT_EQ(slot->item.GetQuantity(), 5) << "nothing moved before the server says so";
    Press(static_cast<uint32_t>(key));
}

TEST_F(KeyCommands, ItemTooltipAsksAtMostOnceASecondAndDrawsThePeersAnswerBesideTheSlot)
{
    YorvuEngine& e = Engine();
    DXInterface& ui = *e.renderer->ui;
    const int32_t itemId = 7302;
    ItemFixture axe;
    axe.itemId = itemId;
    axe.classId = 1005;
    axe.values[6] = 1;
    axe.slot = StackLocation;
    axe.name = "Plain Axe";
    const RecordBytes item = WriteItemMessage(axe);
    const MessageBytes set = BuildMessage(123, ByteWriter().U32(e.player->id).Bytes(item.data(), item.size()));
    DispatchToEngine(e, set.data(), static_cast<uint32_t>(set.size()));
    DXPanel* inventory = ui.FindPanel(26);
    ASSERT_NE(inventory, nullptr);
    const int32_t key = e.keyBindings.FindKey(39);
    Press(static_cast<uint32_t>(key));
    ASSERT_EQ(inventory->open, 1);
    DXButton* slot = InventorySlot(*inventory, StackLocation);
    ASSERT_NE(slot, nullptr);
    ASSERT_EQ(slot->item.itemId, itemId);
    DXPanel* tooltip = ui.FindPanel(ToolTipWindowId);
    ASSERT_NE(tooltip, nullptr);
    const float left = slot->drawRect.left;
    const float top = slot->drawRect.top;

    // The peer checks the request, answers once the test has looked, and
    // reads every later request up to the test's mark (183).
    std::atomic<int32_t> ready{0};
    std::atomic<bool> asked{false};
    ItemFixture answer;
    answer.itemId = itemId;
    answer.classId = 1005;
    answer.values3[0] = 3;  // grade 3: the name's colour
    answer.value4 = 80;
    answer.name = "Answered Axe";
    answer.description = "From the peer";
    const RecordBytes answerBytes = WriteItemMessage(answer);
    ScriptedServerPeer peer;
    peer.Expect(6).Send(LoginReply(0)).Accept(2);
    for (uint16_t id = 1; id < 256; ++id) {
        if (id != 183)
            peer.Ignore(id);
    }
    peer.Timeout(HangGuardMs)
        .Expect(181,
                [&](const MessageBytes& m) {
                    int32_t requested = 0;
                    float x = 0.0f, y = 0.0f;
                    if (m.size() != 24)
                        return false;
                    std::memcpy(&requested, m.data() + 12, 4);
                    std::memcpy(&x, m.data() + 16, 4);
                    std::memcpy(&y, m.data() + 20, 4);
                    asked = true;
                    return requested == itemId && x == left && y == top;
                })
        .WaitUntil([&ready] { return ready.load() >= 1; })
        .Send(BuildMessage(182, ByteWriter().F32(left).F32(top).Bytes(answerBytes.data(), answerBytes.size())))
        .Expect(183);
    ASSERT_TRUE(SetScrambleKey(TestScrambleKey));
    const int32_t offX = e.renderer->window.width / 2;
    const int32_t offY = e.renderer->window.height * 2 / 3;
    const auto onSlot = [&] {
        mouse->cursorX = static_cast<int32_t>(MiddleX(slot->hitRect));
        mouse->cursorY = static_cast<int32_t>(MiddleY(slot->hitRect));
        Frames(2);
    };
    const auto offSlot = [&] {
        mouse->cursorX = offX;
        mouse->cursorY = offY;
        Frames(2);
    };
    offSlot();
    slot->panelTime = TimerMilliseconds() - 5000;  // no earlier hover counts
    PeerSession session(peer, true);
    ASSERT_TRUE(session.connected);

    int32_t width = 0;
    onSlot();
    ASSERT_TRUE(StepsUntil([&asked] { return asked.load(); }, [] { RunFrame(); })) << "request 181";
    Frames(2);
    EXPECT_EQ(tooltip->open, 0) << "nothing shows until the answer";
    const std::vector<uint32_t> before = CaptureEngineFrame("item_tooltip_asked.png", width);

    ready = 1;
    ASSERT_TRUE(StepsUntil([tooltip] { return tooltip->open == 1; }, [] { RunFrame(); })) << "message 182";
    Frames(2);
    const float s = e.options.uiScale / 100.0f;
    const ToolTipPlace place =
        ItemToolTipPlace(left, top, 48.0f, e.renderer->window.halfWidth, e.renderer->window.halfHeight);
    const float screenW = static_cast<float>(e.renderer->window.width);
    const float screenH = static_cast<float>(e.renderer->window.height);
    EXPECT_NEAR(tooltip->windowRect.left, std::clamp(place.left, 0.0f, screenW - 256.0f * s), 0.5f);
    EXPECT_NEAR(tooltip->windowRect.top, std::clamp(place.top, 0.0f, screenH - 256.0f * s), 0.5f);
    EXPECT_STREQ(slot->item.name, "Answered Axe") << "the slot's copy took the answer";
    const std::vector<uint32_t> after = CaptureEngineFrame("item_tooltip_answered.png", width);
    // The name row, in its grade's colour, in the rows' band beside the slot.
    const float rowsTop = tooltip->windowRect.top;
    const float rowsLeft = tooltip->windowRect.left;
    const DXRect band = place.align == ToolTipAlignRight
                            ? MakeRect(rowsTop, rowsLeft - 300.0f * s, rowsTop + 42.0f * s, rowsLeft + 2.0f)
                            : MakeRect(rowsTop, rowsLeft, rowsTop + 42.0f * s, rowsLeft + 300.0f * s);
    EXPECT_GT(ChangedShare(before, after, width, band), 0.01f) << "the answer's rows are drawn";
    const uint32_t nameColour = ColourFromIndex(GradeColourIndex(3)) & 0xFFFFFFu;
    EXPECT_GT(PixelsNear(after, width, band, nameColour), 5) << "the name in its grade's colour";

    // Closing the inventory while the tooltip shows its item hides it.
    ASSERT_EQ(tooltip->open, 1);
    Press(static_cast<uint32_t>(key));
    EXPECT_EQ(inventory->open, 0);
    EXPECT_EQ(tooltip->open, 0) << "closing the inventory hides its item's tooltip";
    offSlot();
    Press(static_cast<uint32_t>(key));
    ASSERT_EQ(inventory->open, 1);

    // On and off the slot for three seconds (and three hovers at least): a
    // hover either shows the slot's own copy at once, sending nothing, or
    // sends a new request; never more than one a second.
    const uint32_t firstRequest = slot->panelTime;
    const auto start = std::chrono::steady_clock::now();
    size_t sent = 0;
    for (int32_t hovers = 0; hovers < 3 || std::chrono::steady_clock::now() - start < std::chrono::milliseconds(3000);
         ++hovers) {
        offSlot();
        EXPECT_EQ(tooltip->open, 0) << "hidden off the slot";
        const uint32_t before = slot->panelTime;
        onSlot();
        if (tooltip->open == 1) {
            EXPECT_EQ(slot->panelTime, before) << "the copy shows without a request";
        } else {
            EXPECT_NE(slot->panelTime, before) << "a hover after the second asks again";
            EXPECT_GE(slot->panelTime - before, 1000u);
            ++sent;
        }
    }
    const uint32_t span = TimerMilliseconds() - firstRequest;
    const IdRequest mark = MakeContainerStackRequest(1);
    e.socket->Send(&mark);
    // The frames hand the queued requests to the connection.
    EXPECT_TRUE(StepsUntil([&peer] { return CountFor(peer.Received(), 183, 1) == 1; }, [] { RunFrame(); }));
    EXPECT_TRUE(peer.Finish());
    const size_t requests = CountFor(peer.Received(), 181, itemId);
    EXPECT_EQ(requests, 1 + sent) << "the peer read every request the hovers sent, and no other";
    EXPECT_LE(requests, static_cast<size_t>(1 + span / 1000)) << span << " ms";
    offSlot();
}
