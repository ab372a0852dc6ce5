// The character select screen (window 131) on an interface of test windows
// with the engine's own windows 10, 12 and 131: the list the server's
// messages fill, the three ways the screen shows it, the switch, Enter and
// Delete with their refusals, request 28 read by the scripted server peer;
// the player dialog of message 138 through the dispatcher.
#include "ui/engine_interface_fixture.h"

#include "actions/character_actions.h"
#include "actions/dialog_actions.h"
#include "core/byte_writer.h"
#include "net/dispatch/engine_dispatch.h"
#include "support/writers/message_builder.h"
#include "ui/widgets/button.h"
#include "ui/widgets/switch.h"
#include "world/world_messages.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int32_t SelectWindowId = 131;
constexpr int32_t PlayerDialogId = 12;

// 15 or 59: +12 id, +16 name (16 bytes), +100 height, +104 weight, +108
// the eight stats, +144 the extra value; 188 bytes.
MessageBytes Character(uint16_t id, uint32_t characterId, const char* name)
{
    ByteWriter w;
    w.U32(characterId).Bytes(name, std::min<size_t>(std::strlen(name), 16));
    w.Zeros(16 - std::min<size_t>(std::strlen(name), 16));
    w.Zeros(100 - 32).I32(181).I32(77);
    for (int32_t i = 0; i < 8; ++i)
        w.I32(40 + i);
    w.Zeros(4).I32(-9).Zeros(40);
    return BuildMessage(id, w);
}

class CharSelectScreen : public EngineInterfaceTest {
protected:
    void SetUp() override
    {
        EngineInterfaceTest::SetUp();
        YorvuEngine& e = Engine();
        renderer.window.Resize(1024, 768);
        ASSERT_TRUE(e.BuildConfirmPanel());
        ASSERT_TRUE(e.BuildPlayerDialogPanel());
        ASSERT_TRUE(e.BuildCharSelectPanel());
        e.alertList->ClearAlerts();
        e.selectedSlot = -1;
        e.player->id = 0;
    }
    void TearDown() override
    {
        YorvuEngine& e = Engine();
        for (YorvuPlayer*& slot : e.selectSlots) {
            delete slot;
            slot = nullptr;
        }
        e.selectedSlot = -1;
        e.clientState.characterScreen = false;
        e.player->logoutTimer = 0.0f;
        EngineInterfaceTest::TearDown();
    }

    DXPanel& Window() { return *t.ui.FindPanel(SelectWindowId); }
    DXSwitch& Switch() { return *Window().switches[0]; }
    DXButton& Button(size_t i) { return *Window().buttons[i]; }
    void Receive(const MessageBytes& message)
    {
        ASSERT_TRUE(Engine().AddSelectCharacter(message.data(), static_cast<uint32_t>(message.size())));
    }
    std::vector<std::string> Alerts()
    {
        AlertLine lines[AlertList::LineCount];
        const int32_t live = Engine().alertList->Snapshot(lines);
        std::vector<std::string> texts;
        for (int32_t i = 0; i < live; ++i)
            texts.push_back(lines[i].text);
        return texts;
    }
};

TEST_F(CharSelectScreen, BuiltClosedAlongTheBottomWithItsFourPieces)
{
    DXPanel& window = Window();
    EXPECT_EQ(window.open, 0);
    EXPECT_FLOAT_EQ(window.drawRect.top, 768.0f - 256.0f);
    EXPECT_FLOAT_EQ(window.drawRect.right, 1024.0f);
    ASSERT_EQ(window.switches.size(), 1u);
    ASSERT_EQ(window.buttons.size(), 3u);
    EXPECT_STREQ(Switch().mainText.text.c_str(), "New Player");
    EXPECT_NE(dynamic_cast<YorvuAction_CharSelect*>(Switch().toggleAction), nullptr);
    const struct {
        const char* caption;
        float top, left;
        uint8_t disabled;
    } buttons[] = {
        {"Enter Yorvu", 512 + 112, 512 - 64, 1},
        {"Logout", 512 + 208, 512 - 64, 0},
        {"Delete Player", 512 + 208, 16, 1},
    };
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_STREQ(Button(i).mainText.text.c_str(), buttons[i].caption);
        EXPECT_FLOAT_EQ(Button(i).drawRect.top, buttons[i].top) << buttons[i].caption;
        EXPECT_FLOAT_EQ(Button(i).drawRect.left, buttons[i].left) << buttons[i].caption;
        EXPECT_FLOAT_EQ(Button(i).drawRect.right - Button(i).drawRect.left, 128.0f) << buttons[i].caption;
        EXPECT_EQ(Button(i).disabled, buttons[i].disabled) << buttons[i].caption;
    }
}

// Ids 15 and 59 fill the first free entries (name from its 16-byte field,
// stats, height, the extra value); an eleventh is dropped.
TEST_F(CharSelectScreen, CharacterMessagesFillTheListUpToTen)
{
    YorvuEngine& e = Engine();
    Receive(Character(15, 21, "SixteenLettersXY"));
    Receive(Character(59, 22, "Brann"));
    ASSERT_NE(e.selectSlots[0], nullptr);
    const YorvuPlayer& first = *e.selectSlots[0];
    EXPECT_EQ(first.id, 21u);
    EXPECT_STREQ(first.name.c_str(), "SixteenLettersXY");
    EXPECT_EQ(first.appearance.values[AppearanceHeight], 181);
    EXPECT_EQ(first.appearance.values[AppearanceWeight], 77);
    EXPECT_EQ(first.appearance.values[13], 1) << "a value the message lacks keeps its default";
    for (int32_t i = 0; i < YorvuPlayer::StatCount; ++i)
        EXPECT_FLOAT_EQ(first.stats[i].current, static_cast<float>(40 + i)) << i;
    EXPECT_EQ(first.entryValues[0], -9);
    EXPECT_STREQ(e.selectSlots[1]->name.c_str(), "Brann");
    for (uint32_t id = 23; id < 31; ++id)
        Receive(Character(15, id, "More"));
    const MessageBytes eleventh = Character(15, 99, "Eleventh");
    EXPECT_FALSE(e.AddSelectCharacter(eleventh.data(), static_cast<uint32_t>(eleventh.size())));
    const MessageBytes shortOne = Character(15, 98, "Short");
    EXPECT_FALSE(e.AddSelectCharacter(shortOne.data(), 139)) << "shorter than its fields";
}

// Reply 9 on an empty account: "New Player", enabled; Enter disabled,
// Delete hidden; the switch starts the creator, which closes the window.
TEST_F(CharSelectScreen, AnEmptyAccountOffersTheCreator)
{
    YorvuEngine& e = Engine();
    ASSERT_TRUE(e.ServerCharacterListComplete());
    EXPECT_EQ(Window().open, 1);
    EXPECT_EQ(e.selectedSlot, -1);
    EXPECT_STREQ(Switch().mainText.text.c_str(), "New Player");
    EXPECT_EQ(Switch().disabled, 0);
    EXPECT_FALSE(Switch().IsOn());
    EXPECT_EQ(Button(0).disabled, 1);
    EXPECT_EQ(Button(2).visible, 0);
    EXPECT_EQ(Button(2).disabled, 1);

    EXPECT_FALSE(Switch().toggleAction->Run());
    EXPECT_EQ(e.selectedSlot, 0);
    EXPECT_EQ(Window().open, 0) << "the creator took the screen";
}

// Reply 9 with characters: entry 0 on the switch, on and disabled, Enter
// and Delete enabled; choosing it again shows it again.
TEST_F(CharSelectScreen, AListedCharacterIsShownSelected)
{
    YorvuEngine& e = Engine();
    Receive(Character(15, 21, "Alda"));
    Receive(Character(15, 22, "Brann"));
    ASSERT_TRUE(e.ServerCharacterListComplete());
    EXPECT_EQ(e.selectedSlot, 0);
    EXPECT_STREQ(Switch().mainText.text.c_str(), "Alda");
    EXPECT_TRUE(Switch().IsOn());
    EXPECT_EQ(Switch().disabled, 1);
    EXPECT_EQ(Button(0).disabled, 0);
    EXPECT_EQ(Button(2).visible, 1);
    EXPECT_EQ(Button(2).disabled, 0);

    // Mode 0 with a flag: the list without a selection.
    ASSERT_TRUE(e.ShowCharacterSlot(0, -1));
    EXPECT_FALSE(Switch().IsOn());
    EXPECT_EQ(Switch().disabled, 0);
    EXPECT_EQ(Button(0).disabled, 1);
    // Mode 2: the creation sent.
    ASSERT_TRUE(e.ShowCharacterSlot(2, 0));
    EXPECT_STREQ(Switch().mainText.text.c_str(), "Creating Player");
    EXPECT_TRUE(Switch().IsOn());
    EXPECT_EQ(Switch().disabled, 1);

    YorvuAction_CharSelect choose(e, 0);
    EXPECT_FALSE(choose.Run());
    EXPECT_STREQ(Switch().mainText.text.c_str(), "Alda");
    EXPECT_TRUE(Switch().IsOn());
    EXPECT_EQ(Button(0).disabled, 0);
}

// Replies 10 and 11: their alert, then the creator from its defaults.
TEST_F(CharSelectScreen, RefusedCreationsReturnToTheCreator)
{
    YorvuEngine& e = Engine();
    for (uint16_t reply : {10, 11}) {
        ASSERT_TRUE(e.ShowCharacterSlot(0, -1));
        e.alertList->ClearAlerts();
        if (reply == 10)
            e.ServerCharacterInvalid();
        else
            e.ServerSelectServerFull();
        EXPECT_EQ(Alerts(), std::vector<std::string>{reply == 10 ? "Invalid character parameters entered."
                                                                 : "Server is full. Please try another Server."});
        EXPECT_EQ(Window().open, 0) << reply;
    }
}

// Enter and Delete refuse without a selection; Enter refuses an empty
// entry; Delete asks kind 1 even for an empty one. Nothing reaches the
// server but Enter with a character: request 28 with its id.
TEST_F(CharSelectScreen, EnterAndDeleteRefuseWithoutACharacterAndEnterSendsRequest28)
{
    YorvuEngine& e = Engine();
    std::string mismatch;
    const YPlayerRequest enter = MakePlayerRequest(EnterWorldRequestId, 21);
    const uint8_t* at = reinterpret_cast<const uint8_t*>(&enter);
    const MessageBytes expected = {28, 0, 0, 0, 16, 0, 0, 0, 0, 0, 0, 0, 21, 0, 0, 0};
    ASSERT_EQ(MessageBytes(at, at + sizeof enter), expected);
    ScriptedServerPeer peer;
    Accepted(peer).Ignore(1).Expect(28, ScriptedServerPeer::Exactly(expected, &mismatch));
    Login(peer);
    e.alertList->ClearAlerts();
    e.clientState.characterScreen = true;

    YorvuAction_CharEnter enterAction(e);
    YorvuAction_CharDelete deleteAction(e);
    EXPECT_FALSE(enterAction.Run());
    EXPECT_FALSE(deleteAction.Run());
    EXPECT_EQ(Alerts(), (std::vector<std::string>{"Please Select a Character", "Please Select a Character"}));
    EXPECT_EQ(t.ui.FindPanel(10)->open, 0);

    e.alertList->ClearAlerts();
    e.selectedSlot = 0;
    EXPECT_FALSE(enterAction.Run());
    EXPECT_EQ(Alerts(), std::vector<std::string>{"Please Create this Character"});
    EXPECT_TRUE(deleteAction.Run());
    EXPECT_EQ(t.ui.FindPanel(10)->open, 1);
    EXPECT_STREQ(t.ui.FindPanel(10)->labels[0]->text.c_str(), "Do you want to permanently delete this character?");
    e.AnswerConfirm(false, 1, 0, 0);

    Receive(Character(15, 21, "Alda"));
    ASSERT_TRUE(e.ServerCharacterListComplete());
    EXPECT_TRUE(enterAction.Run());
    EXPECT_EQ(e.player->id, 21u);
    EXPECT_FALSE(e.clientState.characterScreen);
    EXPECT_EQ(Window().open, 0);
    EXPECT_EQ(e.selectedSlot, -1) << "the interface reset";
    EXPECT_TRUE(peer.Finish()) << mismatch;
}

// Message 138 through the dispatcher: its kind picks the buttons, value 2
// the logoff countdown; kind 0 closes the dialog and leaves its pieces.
TEST_F(CharSelectScreen, ThePlayerDialogShowsTheButtonsOfItsKind)
{
    YorvuEngine& e = Engine();
    DXPanel& dialog = *t.ui.FindPanel(PlayerDialogId);
    auto receive = [&](uint32_t kind, int32_t value) {
        const MessageBytes m = BuildMessage(138, ByteWriter().U32(kind).I32(value));
        DispatchToEngine(e, m.data(), static_cast<uint32_t>(m.size()));
    };
    const struct {
        uint32_t kind;
        uint8_t shown[4];  // Ok, Yes, No, the wide Ok
    } cases[] = {
        {1, {1, 0, 0, 0}}, {2, {0, 1, 1, 0}}, {3, {0, 0, 0, 0}}, {4, {1, 0, 0, 0}},
        {5, {1, 0, 0, 0}}, {6, {0, 0, 0, 1}}, {7, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        receive(c.kind, 1);
        EXPECT_EQ(dialog.open, 1) << c.kind;
        for (size_t i = 0; i < 4; ++i)
            EXPECT_EQ(dialog.buttons[i]->visible, c.shown[i]) << "kind " << c.kind << " button " << i;
    }
    EXPECT_EQ(dialog.buttons[3]->clickAction->argument1, 1) << "kind 6 hands its value to the wide Ok";

    receive(6, 2);
    EXPECT_STREQ(dialog.labels[0]->text.c_str(), "You will be Logged off automatically\n in 30.00 seconds.");
    EXPECT_STREQ(dialog.buttons[3]->mainText.text.c_str(), "Log off now");
    EXPECT_FLOAT_EQ(e.player->logoutTimer, 30.0f);
    EXPECT_EQ(dialog.buttons[3]->clickAction->argument1, 2);

    receive(0, 0);
    EXPECT_EQ(dialog.open, 0);
    EXPECT_EQ(dialog.buttons[3]->visible, 1) << "kind 0 leaves the pieces as they were";
}

} // namespace
