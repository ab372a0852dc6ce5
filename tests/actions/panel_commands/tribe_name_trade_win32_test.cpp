// The tribe-name window's three commands and the trade window's accept and
// cancel: what they send reaches the scripted server peer, read byte for
// byte as the layouts give them.
#include "actions/panel_commands/panel_commands_fixture.h"

#include "actions/panel_commands/social_commands.h"
#include "core/byte_writer.h"
#include "entities/player.h"
#include "support/alert_texts.h"
#include "support/writers/message_builder.h"
#include "ui/text/text_input.h"
#include "ui/windows/panel.h"

#include <string>
#include <vector>

namespace {

constexpr uint16_t TribeTradeLoginId = 6;

class PanelTribeNameTrade : public PanelCommandsTest {
protected:
    void SetUp() override
    {
        PanelCommandsTest::SetUp();
        YorvuEngine& e = Engine();
        e.player->id = 4711;
        e.player->name = "Alda";
        e.tradePartnerId = 815;
        e.tradePartnerName = "SixteenLettersXYZ";
    }
    void TearDown() override
    {
        Engine().tradePartnerId = 0;
        Engine().tradePartnerName = YTextShort();
        PanelCommandsTest::TearDown();
    }
};

// The trade message as its layout gives it: sub-code, the player's id, the
// partner's id, both names cut at 16 characters, zero to the empty item at
// 132 (its slot and link -1).
MessageBytes TradeMessage(uint32_t subCode)
{
    ByteWriter w;
    w.U32(subCode).U32(4711).U32(815);
    w.Bytes("Alda", 4).Zeros(12);
    w.Bytes("SixteenLettersXY", 16);
    w.Zeros(132 - 56);
    w.Zeros(124).I32(-1).I32(-1).Zeros(840 - 132);
    return BuildMessage(92, w);
}

// The tribe-name check: the name at 12, zero-padded to 32 characters.
MessageBytes TribeNameCheck(const std::string& name)
{
    ByteWriter w;
    w.Bytes(name.data(), name.size()).Zeros(32 - name.size());
    return BuildMessage(169, w);
}

TEST_F(PanelTribeNameTrade, TheNameCheckAndTheTradeButtonsSendTheirRequests)
{
    YorvuEngine& e = Engine();
    const std::string name32(32, 'Q');
    std::vector<MessageBytes> expected = {TribeNameCheck("Oakfolk"), TribeNameCheck(name32), TradeMessage(19),
                                          TradeMessage(16)};
    ASSERT_EQ(expected[0].size(), 44u);
    ASSERT_EQ(expected[2].size(), 972u);
    std::string mismatch;
    ScriptedServerPeer peer;
    Accepted(peer).Ignore(1);
    for (const MessageBytes& m : expected)
        peer.Expect(MessageId(m), ScriptedServerPeer::Exactly(m, &mismatch));
    Login(peer);
    e.alertList->ClearAlerts();

    // Without window 86 and input 8 the three refuse.
    Calls made;
    EXPECT_FALSE(RunRecorded(*std::make_unique<YorvuAction_TribeName>(e), made));
    EXPECT_FALSE(RunRecorded(*std::make_unique<YorvuAction_TribeNameCheck>(e), made));
    EXPECT_FALSE(RunRecorded(*std::make_unique<YorvuAction_TribeNameCheckClose>(e), made));

    AddWindow(86, {8});
    DXPanel& window = *t.ui.FindPanel(86);
    DXTextInput& input = *t.ui.FindTextInput(8);
    window.open = 0;
    input.text = "stale";
    EXPECT_TRUE(YorvuAction_TribeName(e).Run());
    EXPECT_EQ(window.open, 1);
    EXPECT_EQ(input.focused, 1);
    EXPECT_STREQ(input.text.c_str(), "");

    // An empty name is refused with an alert and sends nothing.
    EXPECT_FALSE(YorvuAction_TribeNameCheck(e).Run());
    EXPECT_EQ(AlertTexts(*e.alertList), std::vector<std::string>{"You must enter a name."});
    input.text = "Oakfolk";
    EXPECT_TRUE(YorvuAction_TribeNameCheck(e).Run());
    EXPECT_EQ(window.open, 1) << "the window stays open";
    input.text = (name32 + "Tail").c_str();
    EXPECT_TRUE(YorvuAction_TribeNameCheck(e).Run());

    window.active = 1;
    EXPECT_TRUE(YorvuAction_TribeNameCheckClose(e).Run());
    EXPECT_EQ(window.open, 0);
    EXPECT_EQ(window.active, 0);
    EXPECT_EQ(input.focused, 0);
    EXPECT_STREQ(input.text.c_str(), "");

    EXPECT_FALSE(YorvuAction_TradeAccept(e).Run()) << "always false";
    EXPECT_FALSE(YorvuAction_TradeCancel(e).Run()) << "always false";
    ASSERT_TRUE(peer.Finish()) << mismatch;
    std::vector<MessageBytes> received;
    for (const PeerMessage& m : peer.Received()) {
        if (m.Id() != 1 && m.Id() != TribeTradeLoginId)
            received.push_back(m.message);
    }
    EXPECT_EQ(expected, received);
    EXPECT_TRUE(operations.calls.empty());
}

TEST_F(PanelTribeNameTrade, WithoutAConnectionNothingIsSent)
{
    YorvuEngine& e = Engine();
    ASSERT_EQ(e.socket, nullptr);
    AddWindow(86, {8});
    t.ui.FindTextInput(8)->text = "Oakfolk";
    EXPECT_TRUE(YorvuAction_TribeNameCheck(e).Run());
    EXPECT_FALSE(YorvuAction_TradeAccept(e).Run());
    EXPECT_FALSE(YorvuAction_TradeCancel(e).Run());
}

} // namespace
