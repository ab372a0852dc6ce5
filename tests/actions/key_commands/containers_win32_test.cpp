// The container windows in the running client, against the scripted server
// peer through the real socket: a container the peer opens (163) shows its
// items in an external window, an item dragged out of it with the mouse
// onto the inventory sends the move (117) the peer reads, and the windows
// change only when the peer's answer comes; a fifth open container is
// refused, and a window's close button tells the peer (162).
#include "actions/key_commands/key_commands_fixture.h"

#include "core/alert_list.h"
#include "support/alert_texts.h"

namespace {

constexpr int32_t ChestId = 8800;
constexpr int32_t AxeId = 7701;
constexpr int32_t SampleAxeClass = 1005;

float MidX(const DXRect& r) { return (r.left + r.right) / 2.0f; }
float MidY(const DXRect& r) { return (r.top + r.bottom) / 2.0f; }

ItemFixture Axe(int32_t location)
{
    ItemFixture axe;
    axe.itemId = AxeId;
    axe.classId = SampleAxeClass;
    axe.values[6] = 1;
    axe.values[7] = 1;
    axe.slot = location;
    axe.link = 20;  // made for the belt and the hands
    axe.name = "Axe";
    return axe;
}

// Message 163: a container of kind 5 and capacity 10 with the items given
// in their places.
MessageBytes ContainerOpen(int32_t id, const YPosition& at, uint8_t refreshOnly, const std::vector<ItemFixture>& items)
{
    ByteWriter w;
    w.I32(id).I32(0).I32(5).I32(10).I32(0).I32(0);
    w.I32(at.sector).F32(at.x).F32(at.y).F32(at.z).F32(0.0f).F32(0.0f).F32(0.0f);
    w.U8(0).U8(refreshOnly).U8(0).U8(0).I32(static_cast<int32_t>(items.size())).Text("Chest", 64);
    for (const ItemFixture& item : items) {
        const RecordBytes bytes = WriteItemMessage(item);
        w.Bytes(bytes.data(), bytes.size());
    }
    return BuildMessage(163, w);
}

// The peer's start of a session: the login, the second connection, every
// periodic report passed over.
void BeginSession(ScriptedServerPeer& peer)
{
    peer.Expect(6).Send(LoginReply(0)).Accept(2);
    for (uint16_t id = 1; id < 256; ++id)
        peer.Ignore(id);
    peer.Timeout(HangGuardMs);
}

} // namespace

TEST_F(KeyCommands, ContainerOpenedByThePeerShowsItsItemsAndAMouseDragMovesOneOnlyWhenThePeerAnswers)
{
    YorvuEngine& e = Engine();
    DXInterface& ui = *e.renderer->ui;
    const WindowsClosed closed(6);
    const bool savedOffline = e.options.offlineMode;
    e.options.offlineMode = false;
    const YPosition here = e.player->position;
    const int32_t playerId = static_cast<int32_t>(e.player->id);

    std::atomic<int32_t> ready{0};
    std::atomic<bool> moveRead{false};
    std::vector<uint8_t> move;
    ScriptedServerPeer peer;
    BeginSession(peer);
    peer.Send(ContainerOpen(ChestId, here, 0, {Axe(2)}))
        .Expect(117,
                [&](const MessageBytes& m) {
                    move.assign(m.begin(), m.end());
                    moveRead = true;
                    return true;
                })
        .WaitUntil([&ready] { return ready.load() >= 1; })
        .Send(BuildMessage(123, ByteWriter().U32(e.player->id).Bytes(WriteItemMessage(Axe(20)).data(), 840)))
        .Send(ContainerOpen(ChestId, here, 1, {}));
    PeerSession session(peer);
    ASSERT_TRUE(session.connected);

    // The peer's container opens the first external window with the axe.
    DXPanel* chest = ui.FindPanel(47);
    ASSERT_NE(chest, nullptr);
    ASSERT_TRUE(FramesUntil([chest] { return chest->open == 1; })) << "message 163";
    EXPECT_EQ(chest->boundKey, ChestId);
    EXPECT_STREQ(chest->title.text.c_str(), "Chest");
    ASSERT_EQ(chest->iconSlots.size(), 50u);
    DXButton& held = *chest->iconSlots[2];
    EXPECT_EQ(held.visible, 1);
    EXPECT_EQ(held.item.itemId, AxeId);
    EXPECT_EQ(chest->iconSlots[9]->disabled, 0);
    EXPECT_EQ(chest->iconSlots[10]->disabled, 1) << "capacity 10";

    // The inventory beside it, the chest at the screen's right edge.
    DXPanel* inventory = ui.FindPanel(26);
    ASSERT_NE(inventory, nullptr);
    ui.OpenPanel(26);
    const int32_t width = e.renderer->window.width;
    const int32_t height = e.renderer->window.height;
    chest->Move(static_cast<float>(width) - chest->drawRect.right - 4.0f, 40.0f - chest->drawRect.top, width, height);
    DXButton* belt = nullptr;
    for (DXButton* slot : inventory->iconSlots)
        belt = slot->slotNumbers[0] == 20 ? slot : belt;
    ASSERT_NE(belt, nullptr);
    ASSERT_FALSE(chest->windowRect.Contains(MidX(belt->hitRect), MidY(belt->hitRect))) << "the chest covers slot 20";
    ui.FocusPanel(47);
    Frames(2);

    int32_t pictureWidth = 0;
    const float s = e.options.uiScale / 100.0f;
    const std::vector<uint32_t> opened = CaptureEngineFrame("container_opened.png", pictureWidth);
    const uint32_t icon = PixelAt(opened, pictureWidth, held.hitRect.left + 12.0f * s, held.hitRect.top + 12.0f * s);
    EXPECT_TRUE(PixelNear(icon, SampleAxeIconColour & 0xFFFFFF, 24)) << PixelRgb(icon);
    const uint32_t background =
        PixelAt(opened, pictureWidth, chest->drawRect.left + 120.0f * s, chest->drawRect.top + 30.0f * s);
    EXPECT_TRUE(PixelNear(background, SampleContainerColour & 0xFFFFFF, 24)) << PixelRgb(background);

    // Pulled out with the left button held, released over belt place 20.
    mouse->cursorX = static_cast<int32_t>(MidX(held.hitRect));
    mouse->cursorY = static_cast<int32_t>(MidY(held.hitRect));
    Frames(2);
    mouse->Press(MouseOffsetButton0);
    RunFrame();
    mouse->cursorX = static_cast<int32_t>(MidX(belt->hitRect));
    mouse->cursorY = static_cast<int32_t>(MidY(belt->hitRect));
    Frames(2);
    EXPECT_EQ(ui.dragIcon->visible, 1) << "the axe is on the drag icon";
    mouse->Release(MouseOffsetButton0);
    RunFrame();
    EXPECT_EQ(ui.dragIcon->visible, 0);
    ASSERT_TRUE(FramesUntil([&moveRead] { return moveRead.load(); })) << "the peer reads request 117";
    const ItemMoveRequest expected = MakeItemMove(AxeId, 2, ChestId, playerId, 1, 0, 20, 0, playerId);
    EXPECT_EQ(move, std::vector<uint8_t>(reinterpret_cast<const uint8_t*>(&expected),
                                         reinterpret_cast<const uint8_t*>(&expected) + sizeof expected));

    // Nothing moves before the answer.
    Frames(5);
    EXPECT_EQ(held.visible, 1);
    EXPECT_EQ(held.item.itemId, AxeId);
    EXPECT_EQ(belt->visible, 0);

    ready = 1;
    ASSERT_TRUE(FramesUntil([belt, &held] { return belt->item.itemId == AxeId && held.visible == 0; }))
        << "the peer's answer: the axe in place 20, the chest refreshed empty";
    EXPECT_TRUE(peer.Finish());
    Frames(2);
    const std::vector<uint32_t> moved = CaptureEngineFrame("container_moved.png", pictureWidth);
    const uint32_t worn = PixelAt(moved, pictureWidth, belt->hitRect.left + 12.0f * s, belt->hitRect.top + 12.0f * s);
    EXPECT_TRUE(PixelNear(worn, SampleAxeIconColour & 0xFFFFFF, 24)) << PixelRgb(worn);
    EXPECT_EQ(chest->open, 1) << "the chest stays open, empty";

    chest->open = 0;
    inventory->open = 0;
    e.player->Items().inventory.items[20].Clear();
    e.ShowInventoryIcons();
    for (ItemContainer& record : e.player->Items().openContainers)
        record.Clear();
    e.options.offlineMode = savedOffline;
}

// Four containers fill the four external windows; a fifth is refused with
// the alert and nothing; the close button of one tells the peer (162) with
// its container and frees its window.
TEST_F(KeyCommands, ContainerWindowsAreFourAndTheirCloseButtonTellsThePeer)
{
    YorvuEngine& e = Engine();
    DXInterface& ui = *e.renderer->ui;
    const WindowsClosed closed(6);
    const YPosition here = e.player->position;

    std::atomic<bool> closedRead{false};
    std::vector<uint8_t> closing;
    ScriptedServerPeer peer;
    BeginSession(peer);
    for (int32_t k = 0; k < 5; ++k)
        peer.Send(ContainerOpen(ChestId + 10 + k, here, 0, {}));
    peer.Expect(162, [&](const MessageBytes& m) {
        closing.assign(m.begin(), m.end());
        closedRead = true;
        return true;
    });
    PeerSession session(peer);
    ASSERT_TRUE(session.connected);

    ASSERT_TRUE(FramesUntil([&e] {
        for (const std::string& text : AlertTexts(*e.alertList))
            if (text == "You have four containers already open.")
                return true;
        return false;
    })) << "the fifth container is refused";
    for (int32_t k = 0; k < 4; ++k) {
        DXPanel* window = ui.FindPanel(47 + k);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->open, 1) << k;
        EXPECT_EQ(window->boundKey, ChestId + 10 + k) << k;
    }

    // A real click on the second window's close button.
    DXPanel* second = ui.FindPanel(48);
    ASSERT_NE(second->closeButton, nullptr);
    ui.FocusPanel(48);
    const int32_t width = e.renderer->window.width;
    const int32_t height = e.renderer->window.height;
    second->Move(static_cast<float>(width) / 2.0f - second->drawRect.left, 60.0f - second->drawRect.top, width,
                 height);
    Frames(2);
    const DXRect button = second->closeButton->hitRect;
    mouse->cursorX = static_cast<int32_t>(MidX(button));
    mouse->cursorY = static_cast<int32_t>(MidY(button));
    Frames(2);
    mouse->Press(MouseOffsetButton0);
    RunFrame();
    mouse->Release(MouseOffsetButton0);
    Frames(2);
    EXPECT_EQ(second->open, 0);
    ASSERT_TRUE(FramesUntil([&closedRead] { return closedRead.load(); })) << "the peer reads request 162";
    EXPECT_TRUE(peer.Finish());
    const std::vector<uint8_t> expected =
        ByteWriter().U16(162).U16(0).U32(20).U16(0).U16(0).U32(ChestId + 11).U32(0).Release();
    EXPECT_EQ(closing, expected);
    for (const ItemContainer& record : e.player->Items().openContainers)
        EXPECT_NE(record.containerId, ChestId + 11) << "forgotten";

    for (int32_t k = 0; k < 4; ++k)
        ui.FindPanel(47 + k)->open = 0;
    for (ItemContainer& record : e.player->Items().openContainers)
        record.Clear();
}
