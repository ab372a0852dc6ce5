// The party window, the emote bar and the entity label window in the running
// client: the party window follows the scripted server peer's party
// messages in the pixels, the label window opened by the peer's message 213
// sends the typed label back as request 214, and an emote clicked on the bar
// or typed as "/wave" in the chat line starts the wave on the player's model.
#include "actions/key_commands/key_commands_fixture.h"

#include "panels/hud/social/emote_bar_rules.h"
#include "panels/hud/social/party_rows.h"

namespace social_client {

uint32_t SocialRgb(uint32_t argb) { return argb & 0xFFFFFFu; }
float SocialMid(float a, float b) { return (a + b) / 2.0f; }

// A real left click at a point of the window.
void ClickAt(ScriptedMouse& mouse, float x, float y, const std::function<void()>& frame)
{
    mouse.cursorX = static_cast<int32_t>(x);
    mouse.cursorY = static_cast<int32_t>(y);
    frame();
    frame();
    mouse.Press(MouseOffsetButton0);
    frame();
    mouse.Release(MouseOffsetButton0);
    frame();
    frame();
}

// The peer passes over every message but the one it waits for.
ScriptedServerPeer& SocialPeerLoggedIn(ScriptedServerPeer& peer, uint16_t awaited = 0)
{
    peer.Expect(6).Send(LoginReply(0)).Accept(2);
    for (uint16_t id = 1; id < 256; ++id) {
        if (id != awaited)
            peer.Ignore(id);
    }
    return peer.Timeout(HangGuardMs);
}

MessageBytes PartyChange(uint32_t id, const char* name, uint8_t leader, uint8_t add, uint8_t clear)
{
    SocialListFields change;
    change.characterId = id;
    change.name = name;
    change.leader = leader;
    change.add = add;
    change.clear = clear;
    return SocialListMessage(change);
}

} // namespace social_client

using namespace social_client;

TEST_F(KeyCommands, SocialPartyWindowFollowsThePeersPartyMessages)
{
    YorvuEngine& e = Engine();
    DXInterface& ui = *e.renderer->ui;
    const WindowsClosed closed;
    mouse->cursorX = e.renderer->window.width - 4;
    mouse->cursorY = e.renderer->window.height / 2;
    constexpr uint32_t member = 9001;
    std::atomic<int32_t> ready{0};
    ScriptedServerPeer peer;
    SocialPeerLoggedIn(peer)
        .Send(PartyChange(member, "Ada", 1, 1, 0))
        .Send(PartyMemberValuesMessage(member, 500, 250, 200, 150))
        .WaitUntil([&ready] { return ready.load() >= 1; })
        .Send(PartyMemberValuesMessage(member, 500, 500, 200, 150))
        .WaitUntil([&ready] { return ready.load() >= 2; })
        .Send(PartyChange(0, "", 0, 0, 1));
    PeerSession session(peer);
    ASSERT_TRUE(session.connected);

    DXPanel* party = ui.FindPanel(PartyWindowId);
    ASSERT_NE(party, nullptr);
    ASSERT_TRUE(StepsUntil([party] { return party->open == 1 && party->sliders[2]->value == 50; }, [] { RunFrame(); }))
        << "messages 62 and 63";
    RunFrame();
    EXPECT_STREQ(party->labels[1]->text.c_str(), "Ada");
    EXPECT_EQ(e.player->partyFlag, 0) << "Ada leads";
    DXSliderFixed& health = *party->sliders[2];
    DXSliderFixed& energy = *party->sliders[3];
    EXPECT_EQ(energy.value, 75);
    const float s = e.options.uiScale / 100.0f;
    // The underlays' lower halves, clear of the name above them.
    auto underlayPoint = [s](const DXOverlay& image) {
        return std::make_pair(SocialMid(image.drawRect.left, image.drawRect.right), image.drawRect.bottom - 6.0f * s);
    };
    int32_t width = 0;
    {
        const std::vector<uint32_t> shot = CaptureEngineFrame("social_party.png", width);
        const auto own = underlayPoint(*party->images[0]);
        const auto ada = underlayPoint(*party->images[3]);
        EXPECT_TRUE(PixelNear(PixelAt(shot, width, own.first, own.second), SocialRgb(SamplePortraitColour), 40))
            << PixelRgb(PixelAt(shot, width, own.first, own.second));
        EXPECT_TRUE(PixelNear(PixelAt(shot, width, ada.first, ada.second), SocialRgb(SamplePortraitLeaderColour), 40))
            << PixelRgb(PixelAt(shot, width, ada.first, ada.second));
        // Half the health bar: the fill where the bar drew it, the track
        // beyond its cap; three quarters of the energy bar.
        const float y = SocialMid(health.fillRect.top, health.fillRect.bottom);
        ASSERT_GT(health.fillRect.right - health.fillRect.left, 4.0f);
        ASSERT_GT(health.drawRect.right - health.capRect.right, 4.0f);
        const float fillX = SocialMid(health.fillRect.left, health.fillRect.right);
        const float trackX = SocialMid(health.capRect.right, health.drawRect.right);
        EXPECT_TRUE(PixelNear(PixelAt(shot, width, fillX, y), SocialRgb(SampleBarRed), 40))
            << PixelRgb(PixelAt(shot, width, fillX, y));
        EXPECT_TRUE(PixelNear(PixelAt(shot, width, trackX, y), SocialRgb(SampleBarTrack), 40))
            << PixelRgb(PixelAt(shot, width, trackX, y));
        const float energyY = SocialMid(energy.fillRect.top, energy.fillRect.bottom);
        const float energyX = SocialMid(energy.fillRect.left, energy.fillRect.right);
        EXPECT_TRUE(PixelNear(PixelAt(shot, width, energyX, energyY), SocialRgb(SampleBarGreen), 40))
            << PixelRgb(PixelAt(shot, width, energyX, energyY));
        EXPECT_NEAR(energy.capRect.right - energy.drawRect.left, 0.75f * (energy.drawRect.right - energy.drawRect.left),
                    1.0f);
    }

    // Full health: where the track showed, the fill now shows.
    const float trackX = SocialMid(health.capRect.right, health.drawRect.right);
    const float y = SocialMid(health.drawRect.top, health.drawRect.bottom);
    ready = 1;
    ASSERT_TRUE(StepsUntil([&health] { return health.value == 100; }, [] { RunFrame(); })) << "the second message 63";
    RunFrame();
    {
        const std::vector<uint32_t> shot = CaptureEngineFrame("social_party_full.png", width);
        const uint32_t pixel = PixelAt(shot, width, trackX, y);
        EXPECT_TRUE(PixelNear(pixel, SocialRgb(SampleBarRed), 40)) << PixelRgb(pixel);
    }

    // The party emptied: the window closes.
    const auto ada = underlayPoint(*party->images[3]);
    ready = 2;
    ASSERT_TRUE(StepsUntil([party] { return party->open == 0; }, [] { RunFrame(); })) << "message 62 clear";
    EXPECT_TRUE(peer.Finish());
    RunFrame();
    {
        const std::vector<uint32_t> shot = CaptureEngineFrame("social_party_gone.png", width);
        EXPECT_FALSE(PixelNear(PixelAt(shot, width, ada.first, ada.second), SocialRgb(SamplePortraitLeaderColour), 40));
    }
    EXPECT_TRUE(e.player->SocialList(YorvuPlayer::PartyListType)->empty());
    (void)s;
}

TEST_F(KeyCommands, SocialLabelWindowSendsTheTypedLabelAsRequest214)
{
    YorvuEngine& e = Engine();
    DXInterface& ui = *e.renderer->ui;
    constexpr uint32_t entity = 4711;
    const std::string label = "old mill 7";
    MessageBytes expected = {214, 0, 0, 0, 48, 0, 0, 0, 0, 0, 0, 0, 0x67, 0x12, 0, 0};
    expected.insert(expected.end(), label.begin(), label.end());
    expected.resize(48, 0);
    std::string mismatch;
    ScriptedServerPeer peer;
    SocialPeerLoggedIn(peer, 214).Send(EntityLabelOpenMessage(entity)).Expect(214, ScriptedServerPeer::Exactly(expected, &mismatch));
    PeerSession session(peer);
    ASSERT_TRUE(session.connected);

    DXPanel* window = ui.FindPanel(9);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(StepsUntil([window] { return window->open == 1; }, [] { RunFrame(); })) << "message 213";
    DXTextInput* input = ui.FindTextInput(35);
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(input->focused, 1);
    EXPECT_EQ(window->boundKey, static_cast<int32_t>(entity));
    mouse->cursorX = e.renderer->window.width - 4;
    mouse->cursorY = 4;
    RunFrame();
    for (char c : label) {
        const uint32_t vk = c == ' ' ? VK_SPACE : static_cast<uint32_t>(VkKeyScanA(c) & 0xFF);
        KeyDown(vk);
        KeyUp(vk);
        RunFrame();
    }
    ASSERT_STREQ(input->text.c_str(), label.c_str());
    int32_t width = 0;
    {
        const std::vector<uint32_t> shot = CaptureEngineFrame("social_label.png", width);
        const DXRect& r = window->drawRect;
        const uint32_t pixel = PixelAt(shot, width, r.left + 6.0f, r.top + 6.0f);
        EXPECT_TRUE(PixelNear(pixel, SocialRgb(SampleLabelPanelColour), 40)) << PixelRgb(pixel);
    }
    const DXButton& apply = *window->buttons[1];
    ClickAt(*mouse, SocialMid(apply.drawRect.left, apply.drawRect.right), SocialMid(apply.drawRect.top, apply.drawRect.bottom), [] { RunFrame(); });
    ASSERT_TRUE(StepsUntil([window] { return window->open == 0; }, [] { RunFrame(); })) << "Apply Label";
    EXPECT_TRUE(peer.Finish()) << mismatch;
    EXPECT_EQ(input->focused, 0);
    EXPECT_TRUE(input->text.IsEmpty());
}

namespace social_client {

// Frames until the emote playing has ended.
bool EmoteEnded()
{
    YorvuEngine& e = Engine();
    return StepsUntil([&e] { return e.player->emote == 0; }, [] { PacedFrame(); });
}

} // namespace social_client

TEST_F(KeyCommands, SocialEmotesPlayFromTheBarAndTheChatLine)
{
    YorvuEngine& e = Engine();
    DXInterface& ui = *e.renderer->ui;
    DXPanel* bar = ui.FindPanel(EmotesWindowId);
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->open, 1) << "the emote bar opens with the world";
    if (bar->builderWords[0] != EmoteHorizontal)
        e.SwitchEmoteOrientation();
    e.emotePage = 1;
    e.ScrollEmoteBar(0);
    ASSERT_TRUE(EmoteEnded());
    Settle();
    mouse->cursorX = e.renderer->window.width / 2;
    mouse->cursorY = 4;
    Frames(2);

    // Clicked: the wave's button (emote 1) on the bar's first page, drawn
    // in its art.
    int32_t width = 0;
    {
        DXButton& wave = *bar->buttons[0];
        ASSERT_EQ(wave.visible, 1);
        const float x = SocialMid(wave.drawRect.left, wave.drawRect.right);
        const float y = SocialMid(wave.drawRect.top, wave.drawRect.bottom);
        const std::vector<uint32_t> shot = CaptureEngineFrame("social_emote_bar.png", width);
        const uint32_t pixel = PixelAt(shot, width, x, y);
        EXPECT_TRUE(PixelNear(pixel, SocialRgb(SampleEmoteButtonColour), 40)) << PixelRgb(pixel);
        e.player->startedAnimation = -1;
        ClickAt(*mouse, x, y, [] { RunFrame(); });
        mouse->cursorX = e.renderer->window.width / 2;
        mouse->cursorY = 4;
    }
    ASSERT_EQ(e.player->emote, 1) << "the click started the wave";
    EXPECT_EQ(e.player->startedAnimation, 4001) << "on the player's model";
    EXPECT_GT(e.player->emoteDuration, 0.0f);
    EXPECT_FALSE(e.PlayEmote(4001)) << "one emote at a time";
    ASSERT_TRUE(EmoteEnded()) << "the wave ends after its length";

    // Typed in the chat line.
    Settle();
    DXTextInput* line = e.chatLine;
    ASSERT_NE(line, nullptr);
    ClickAt(*mouse, SocialMid(line->rect.left, line->rect.right), SocialMid(line->rect.top, line->rect.bottom),
            [] { RunFrame(); });
    ASSERT_EQ(line->focused, 1);
    for (char c : std::string("/wave")) {
        const uint32_t vk = static_cast<uint32_t>(VkKeyScanA(c) & 0xFF);
        KeyDown(vk);
        KeyUp(vk);
        RunFrame();
    }
    ASSERT_STREQ(line->text.c_str(), "/wave");
    e.player->startedAnimation = -1;
    KeyDown(VK_RETURN);
    KeyUp(VK_RETURN);
    RunFrame();
    EXPECT_EQ(e.player->emote, 1) << "the typed emote started";
    EXPECT_EQ(e.player->startedAnimation, 4001);
    ui.FocusTextInput(-1, false);
    mouse->cursorX = e.renderer->window.width / 2;
    mouse->cursorY = 4;
    EXPECT_TRUE(EmoteEnded());
}
