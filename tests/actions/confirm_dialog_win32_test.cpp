// The confirm dialog on an interface of test windows with the engine's own
// window 10: a question or a notice with the text of its kind; each answer
// of each kind, its request read by the scripted server peer byte for byte;
// the keys Y and N, which answer questions only; the buttons' once-a-second
// filter.
#include "ui/engine_interface_fixture.h"

#include "actions/dialog_actions.h"
#include "core/time/frame_timer.h"
#include "entities/player.h"
#include "net/requests/confirm_requests.h"
#include "net/dispatch/engine_dispatch.h"
#include "support/alert_texts.h"
#include "support/writers/message_builder.h"
#include "ui/widgets/button.h"
#include "world/sectors/sector.h"
#include "world/world.h"
#include "world/world_object.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Window() looks the dialog up by this id, and ActivePanelId must report the same number once a
// question is open.
constexpr int32_t ConfirmWindowId = 10;
// Both key values index the engine's table of key edges. They are the character codes of the
// capital letters, which Win32 also uses as virtual-key codes.
constexpr uint32_t KeyY = 0x59;
constexpr uint32_t KeyN = 0x4E;
// The login request, which the peer reads before the answers.
constexpr uint16_t LoginId = 6;

// Copies the record's memory as it lies, any padding included, so a comparison covers the exact
// bytes that go out. The record must hold its content inline, because a pointer member would be
// copied as an address.
template <typename Record>
MessageBytes BytesOf(const Record& record)
{
    const uint8_t* at = reinterpret_cast<const uint8_t*>(&record);
    return MessageBytes(at, at + sizeof record);
}

// Gives each test a closed confirm window, a player and a trade partner with fixed ids and names,
// and a clock that moves only when the test moves it. All of that lives on the engine, so TearDown
// empties what the tests wrote before the base takes the engine down.
class ConfirmDialog : public EngineInterfaceTest {
protected:
    void SetUp() override
    {
        EngineInterfaceTest::SetUp();
        YorvuEngine& e = Engine();
        // A failed assertion in SetUp makes gtest skip the test body, so no test goes on to
        // dereference a window that was not built. TearDown still runs.
        ASSERT_TRUE(e.BuildConfirmPanel());
        // An engine timer that already exists is borrowed. One made here is marked in ownTimer, so
        // that TearDown deletes that one and no other.
        if (e.frameTimer == nullptr) {
            e.frameTimer = new YFrameTimer(0u);
            ownTimer = true;
        }
        // A fixed start makes the button filter's sums repeatable: the first click of the filter
        // test falls at 100000 ms and the later ones are measured from it.
        e.frameTimer->totalMilliseconds = 100000;
        // These values return in the expected requests: a trade answer is built from 4711, Alda,
        // 815 and Brann, and the Yes of kind 66 carries 4711.
        e.player->id = 4711;
        e.player->name = "Alda";
        e.player->accessLevel = 0;
        e.tradePartnerId = 815;
        e.tradePartnerName = "Brann";
        e.options.gmMode = false;
        // The tests compare the whole alert list, so anything shown during set-up has to be gone
        // before they start.
        e.alertList->ClearAlerts();
    }
    void TearDown() override
    {
        YorvuEngine& e = Engine();
        for (int32_t& edge : e.keyNames.edges)
            edge = 0;
        e.tradePartnerId = 0;
        e.tradePartnerName = YTextShort();
        // The pointer is cleared along with the delete so that the base teardown does not find a
        // dangling timer.
        if (ownTimer) {
            delete e.frameTimer;
            e.frameTimer = nullptr;
        }
        EngineInterfaceTest::TearDown();
    }

    // Searches the window list anew on every call and needs the window to be in it. The first test
    // takes the window out of the list and therefore keeps its own reference from before.
    DXPanel& Window() { return *t.ui.FindPanel(ConfirmWindowId); }
    // Button 0 is Yes, 1 is No and 2 is Ok. The cast gives null for a click action of another
    // type, so the button must be one whose action is a confirm action.
    YorvuAction_Confirm& Command(size_t button)
    {
        return *dynamic_cast<YorvuAction_Confirm*>(Window().buttons[button]->clickAction);
    }
    // The frame's key step with the key pressed in this frame.
    bool PressKey(uint32_t key)
    {
        YorvuEngine& e = Engine();
        // Clearing the whole table first leaves exactly one key pressed for this step, whatever an
        // earlier step left behind.
        for (int32_t& edge : e.keyNames.edges)
            edge = 0;
        e.keyNames.edges[key] = KeyNameTable::EdgePressed;
        const bool answered = e.UpdateOpenPanels();
        // An edge counts for a single frame. Left set, it would look like a fresh press to the
        // next UpdateOpenPanels.
        e.keyNames.edges[key] = 0;
        return answered;
    }
    std::vector<std::string> Alerts() { return AlertTexts(*Engine().alertList); }

    bool ownTimer = false;
};

// The buttons hand back what ShowConfirmDialog was given: the kind becomes argument1, the second
// number argument2 and the fourth parameter. The call with 66, 5, 0, 9 therefore leaves 66, 5 and
// 9 on Yes and No.
TEST_F(ConfirmDialog, AQuestionShowsYesAndNoANoticeOnlyOkEachWithTheTextOfItsKind)
{
    YorvuEngine& e = Engine();
    DXPanel& window = Window();
    ASSERT_EQ(window.open, 0) << "built closed";

    e.player->accessLevel = 3;
    // Kind 66 has wording of its own, so the caller's text "unused" must not reach the label.
    ASSERT_TRUE(e.ShowConfirmDialog(66, 5, 0, 9, YTextLong("unused"), false));
    EXPECT_EQ(window.open, 1);
    EXPECT_EQ(window.active, 1);
    EXPECT_EQ(window.onTopClass, 2);
    EXPECT_EQ(e.ActivePanelId(), ConfirmWindowId);
    EXPECT_STREQ(window.labels[0]->text.c_str(),
                 "Uncollected quests and trade items will be lost. Are you sure you want to abandon this tribe?");
    const uint8_t questionShown[3] = {1, 1, 0};
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(window.buttons[i]->visible, questionShown[i]) << "button " << i;
    // Yes and No carry the same three numbers, so an answer is told apart by its button and not by
    // its arguments.
    for (size_t i : {0u, 1u}) {
        EXPECT_EQ(Command(i).argument1, 66) << i;
        EXPECT_EQ(Command(i).argument2, 5) << i;
        EXPECT_EQ(Command(i).parameter, 9) << i;
    }
    EXPECT_EQ(Command(2).argument1, 0) << "Ok keeps kind 0: it only closes";

    // A second question replaces the first whole.
    window.buttons[0]->state = 2;
    // The state of 2 written to Yes just before imitates a press left over from the last question,
    // which reopening must not inherit.
    ASSERT_TRUE(e.ShowConfirmDialog(73, 128, 128, 10000, YTextLong(), false));
    EXPECT_STREQ(window.labels[0]->text.c_str(), "Do you want to dismantle this building?");
    EXPECT_EQ(window.buttons[0]->state, 0) << "the press state is reset";
    EXPECT_EQ(Command(1).argument1, 73);
    EXPECT_EQ(Command(1).argument2, 128);
    EXPECT_EQ(Command(1).parameter, 10000);

    // A notice: Ok alone, the caller's text for a kind without its own.
    ASSERT_TRUE(e.ShowConfirmDialog(19, 0, 0, 0, YTextLong("The server restarts in 5 minutes."), true));
    const uint8_t noticeShown[3] = {0, 0, 1};
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(window.buttons[i]->visible, noticeShown[i]) << "button " << i;
    EXPECT_STREQ(window.labels[0]->text.c_str(), "The server restarts in 5 minutes.");

    // Without window 10 nothing opens and nothing answers.
    t.ui.panels.erase(std::find(t.ui.panels.begin(), t.ui.panels.end(), &window));
    EXPECT_FALSE(e.ShowConfirmDialog(6, 1, 0, 2, YTextLong(), false));
    EXPECT_FALSE(e.AnswerConfirm(true, 1, 0, 0));
    // The erase took the pointer out of the list and left the window itself alone, so the
    // reference is still good and the pointer can be put back for the teardown.
    t.ui.panels.push_back(&window);
}

// Every kind that has an answer, Yes and No, against the peer: the requests
// arrive in order, byte for byte, and nothing else does.
TEST_F(ConfirmDialog, EachAnswerSendsTheRequestOfItsKind)
{
    YorvuEngine& e = Engine();
    AddWindow(47, {});
    // Kind 77 takes its value as a window id and sends that window's bound key: value 47 gives
    // 333. No window 48 is added, so the row with 48 sends nothing.
    t.ui.FindPanel(47)->boundKey = 333;
    // The result is what AnswerConfirm returns and does not tell whether something was sent: Yes
    // to kind 6 sends a discard and returns false, while Yes to kind 1 sends nothing and returns
    // true.
    const struct {
        int32_t kind;
        int32_t value;
        // Goes in as the fourth argument of ShowConfirmDialog and the last of AnswerConfirm. In
        // the rows of kind 6 and 73 it comes first in the request and value second.
        int32_t second;
        bool yes;
        bool result;
        MessageBytes sent;  // empty: nothing
    } cases[] = {
        {1, 0, 0, true, true, {}},
        {1, 0, 0, false, false, {}},
        {6, 3, 12345, true, false, BytesOf(MakeItemDiscardRequest(12345, 3))},
        {6, 3, 12345, false, false, {}},
        {11, 0, 0, true, true, BytesOf(MakeTradeAnswer(14, 4711, "Alda", 815, "Brann"))},
        {11, 0, 0, false, false, BytesOf(MakeTradeAnswer(13, 4711, "Alda", 815, "Brann"))},
        {28, 0, 61, true, true, BytesOf(MakeTribeAnswer(52, 61))},
        {50, 0, 62, false, false, BytesOf(MakeTribeAnswer(53, 62))},
        {40, 0, 63, true, true, BytesOf(MakeAllianceAnswer(41, 63))},
        {40, 0, 64, false, false, BytesOf(MakeAllianceAnswer(42, 64))},
        {62, 0, 0, true, false, BytesOf(MakeTribeAnswer(62, 0))},
        {63, 0, 0, true, false, BytesOf(MakeTribeAnswer(63, 0))},
        {64, 0, 0, true, false, BytesOf(MakeTribeAnswer(64, 0))},
        {62, 0, 0, false, false, {}},
        {66, 0, 0, true, false, BytesOf(MakeTribeAnswer(66, 4711))},
        {66, 0, 0, false, false, {}},
        {71, 0, 65, true, false, BytesOf(MakeTribeAnswer(71, 65))},
        {73, 128, 10000, true, false, BytesOf(MakeItemActionRequest(10000, 128))},
        {73, 128, 10000, false, false, {}},
        {74, 0, 66, true, false, BytesOf(MakeUnlearnSchemeRequest(66))},
        {77, 47, 0, true, true, BytesOf(MakeContainerStackRequest(333))},
        {77, 48, 0, true, false, {}},
        {0, 0, 0, true, false, {}},
        {31, 0, 0, true, false, {}},
        {72, 0, 0, true, false, {}},
    };
    // The expectations get its address, so it is declared before the peer and outlives it. Its
    // text explains a failed Finish.
    std::string mismatch;
    ScriptedServerPeer peer;
    // Messages with id 1 are no part of the answers, so the script passes over them and the filter
    // after Finish drops them as well.
    Accepted(peer).Ignore(1);
    std::vector<MessageBytes> expected;
    for (const auto& c : cases) {
        // A silent row adds no expectation. If it did send something, that message would arrive
        // ahead of the next expected one and fail the comparison.
        if (!c.sent.empty()) {
            peer.Expect(MessageId(c.sent), ScriptedServerPeer::Exactly(c.sent, &mismatch));
            expected.push_back(c.sent);
        }
    }
    // The end mark: a discard after every case.
    const MessageBytes last = BytesOf(MakeItemDiscardRequest(999, 1));
    // The last three rows send nothing, so without a final expected message a stray request of
    // theirs could arrive after the check and go unseen.
    peer.Expect(121, ScriptedServerPeer::Exactly(last, &mismatch));
    expected.push_back(last);
    Login(peer);
    e.alertList->ClearAlerts();

    // The numbers go to AnswerConfirm directly and not through the buttons, so this loop tests the
    // answers alone. The window must close in every row, whatever the result.
    for (const auto& c : cases) {
        const std::string what = "kind " + std::to_string(c.kind) + (c.yes ? " yes" : " no");
        ASSERT_TRUE(e.ShowConfirmDialog(c.kind, c.value, 0, c.second, YTextLong(), false)) << what;
        EXPECT_EQ(c.result, e.AnswerConfirm(c.yes, c.kind, c.value, c.second)) << what;
        EXPECT_EQ(Window().open, 0) << what;
        EXPECT_EQ(Window().active, 0) << what;
    }
    // Kind 6 with value 1 and second 999 makes the discard request (999, 1), which is the end mark
    // the peer waits for.
    e.AnswerConfirm(true, 6, 1, 999);
    ASSERT_TRUE(peer.Finish()) << mismatch;
    std::vector<MessageBytes> received;
    for (const PeerMessage& m : peer.Received()) {
        if (m.Id() != 1 && m.Id() != LoginId)
            received.push_back(m.message);
    }
    EXPECT_EQ(expected, received);
    // The list must hold this one text, so every other row has to stay without an alert, the other
    // No answers included.
    EXPECT_EQ(Alerts(), std::vector<std::string>{"Placement canceled"}) << "the No of a totem";
}

// A totem's Yes with an object beside the player names it, sends nothing
// and closes the window; the game-master flag adds the object's id.
TEST_F(ConfirmDialog, ATotemBesideAnObjectIsRefusedByName)
{
    YorvuEngine& e = Engine();
    ScriptedServerPeer peer;
    std::string mismatch;
    const MessageBytes last = BytesOf(MakeItemDiscardRequest(999, 1));
    Accepted(peer).Ignore(1).Expect(121, ScriptedServerPeer::Exactly(last, &mismatch));
    Login(peer);
    e.alertList->ClearAlerts();
    ASSERT_NE(e.world, nullptr);
    YorvuWorld& world = *e.world;
    // The slot, the crate and the player all name sector 3281, so a search around the player
    // reaches the crate through grid slot 4.
    world.sectors[4] = new YorvuSector(512);
    world.sectors[4]->gridSlot = 4;
    world.sectors[4]->sectorIndex = 3281;
    YObject crate;
    crate.id = 71;
    crate.kind = 3;
    crate.sector = 3281;
    crate.x = 100.0f;
    crate.y = 10.0f;
    crate.z = 100.0f;
    crate.flags[YEntity::PlacedFlag] = 1;
    crate.flags[YEntity::CollidableFlag] = 1;
    std::strcpy(crate.displayName, "Crate");
    crate.volumes[0].SetFromPoints(YVector3(-0.5f, 0.0f, -0.5f), YVector3(0.5f, 1.0f, 0.5f));
    // The table keeps the address of a local variable, so the entry has to be removed before the
    // test returns.
    world.slotObjects[4].sectorObjects.FindOrInsert(71) = &crate;
    e.player->links.world = &world;
    e.player->position.sector = 3281;
    // At scale 1 the crate's box ends at x 100.5, half a unit from its centre at 100, which leaves
    // the player 0.3 units from its side.
    e.player->position.x = 100.8f;
    e.player->position.y = 10.0f;
    e.player->position.z = 100.0f;

    for (bool gm : {false, true}) {
        e.options.gmMode = gm;
        e.alertList->ClearAlerts();
        ASSERT_TRUE(e.ShowConfirmDialog(62, 0, 0, 0, YTextLong(), false));
        // An unhindered Yes to kind 62 returns false too, so the refusal shows in the alert and in
        // the peer receiving no tribe request.
        EXPECT_FALSE(e.AnswerConfirm(true, 62, 0, 0));
        EXPECT_EQ(Window().open, 0);
        EXPECT_EQ(Alerts(), std::vector<std::string>{gm ? "Crate is in the way. ObjectID: 71" : "Crate is in the way."});
    }
    e.AnswerConfirm(true, 6, 1, 999);
    EXPECT_TRUE(peer.Finish()) << mismatch;
    for (const PeerMessage& m : peer.Received())
        EXPECT_TRUE(m.Id() == 1 || m.Id() == LoginId || m.message == last) << "id " << m.Id();
    world.slotObjects[4].sectorObjects.Remove(71);
    e.player->links.world = nullptr;
}

TEST_F(ConfirmDialog, WithoutAConnectionNothingIsSentAndTheWindowStillCloses)
{
    YorvuEngine& e = Engine();
    ASSERT_EQ(e.socket, nullptr);
    // With a connection, Yes to kind 1 sends nothing and returns true. False here therefore comes
    // from the missing connection and not from a failed send.
    for (int32_t kind : {1, 11, 28, 40, 62, 74, 77}) {
        ASSERT_TRUE(e.ShowConfirmDialog(kind, 0, 0, 0, YTextLong(), false));
        EXPECT_FALSE(e.AnswerConfirm(true, kind, 0, 0)) << kind;
        EXPECT_EQ(Window().open, 0) << kind;
        // The Yes above closed the window, so it is opened again before the No is tried.
        ASSERT_TRUE(e.ShowConfirmDialog(kind, 0, 0, 0, YTextLong(), false));
        EXPECT_FALSE(e.AnswerConfirm(false, kind, 0, 0)) << kind;
    }
    EXPECT_TRUE(Alerts().empty()) << "not even the totem's cancel";
}

// The frame's key step while window 10 is active: Y and N answer a
// question with its Yes or No, and keep the key dispatch from that frame;
// a notice (whose kind the server chose) ignores both keys and closes with
// Ok alone; keys typed into a text input answer nothing.
TEST_F(ConfirmDialog, YAndNAnswerQuestionsButNeverANotice)
{
    YorvuEngine& e = Engine();
    std::string mismatch;
    const MessageBytes accept = BytesOf(MakeTradeAnswer(14, 4711, "Alda", 815, "Brann"));
    const MessageBytes decline = BytesOf(MakeTradeAnswer(13, 4711, "Alda", 815, "Brann"));
    const MessageBytes last = BytesOf(MakeItemDiscardRequest(999, 1));
    ScriptedServerPeer peer;
    // The script allows two trade answers, one for each key that counts. The closed window, the
    // notice and the focused text input must not add a third before the end mark.
    Accepted(peer)
        .Ignore(1)
        .Expect(92, ScriptedServerPeer::Exactly(accept, &mismatch))
        .Expect(92, ScriptedServerPeer::Exactly(decline, &mismatch))
        .Expect(121, ScriptedServerPeer::Exactly(last, &mismatch));
    Login(peer);
    e.alertList->ClearAlerts();

    ASSERT_TRUE(e.ShowConfirmDialog(11, 0, 0, 0, YTextLong("Brann"), false));
    EXPECT_FALSE(PressKey(0x41)) << "another key";
    EXPECT_EQ(Window().open, 1);
    EXPECT_TRUE(PressKey(KeyY));
    EXPECT_EQ(Window().open, 0);
    EXPECT_FALSE(PressKey(KeyY)) << "a closed window takes no keys";
    ASSERT_TRUE(e.ShowConfirmDialog(11, 0, 0, 0, YTextLong("Brann"), false));
    EXPECT_TRUE(PressKey(KeyN));
    EXPECT_EQ(Window().open, 0);

    // The server's notice, through the dispatcher: kind 11 as a notice.
    const MessageBytes notice = BuildMessage(19, ByteWriter().I32(11).Text("Brann", 1024));
    // The notice carries kind 11, the same as the question above, so its being a notice is all
    // that keeps Y from accepting a trade.
    DispatchToEngine(e, notice.data(), static_cast<uint32_t>(notice.size()));
    ASSERT_EQ(Window().open, 1);
    // Kind 11 sets the caller's text, here the partner's name, into a sentence of its own.
    EXPECT_STREQ(Window().labels[0]->text.c_str(), "Brann requests a trade.\n\nDo you accept?");
    EXPECT_EQ(Window().buttons[2]->visible, 1);
    for (uint32_t key : {KeyY, KeyN}) {
        EXPECT_FALSE(PressKey(key)) << key;
        EXPECT_EQ(Window().open, 1) << key;
    }
    // Ok keeps kind 0, so it closes the window without sending the trade answer that kind 11
    // would.
    EXPECT_TRUE(Command(2).Run()) << "Ok";
    EXPECT_EQ(Window().open, 0);

    // A question while a text input holds the keys.
    AddWindow(4, {1});
    t.ui.FocusTextInput(1, false);
    ASSERT_TRUE(e.ShowConfirmDialog(11, 0, 0, 0, YTextLong("Brann"), false));
    EXPECT_FALSE(PressKey(KeyY));
    EXPECT_EQ(Window().open, 1);
    // Focus on -1 takes the keys away from the text input again.
    t.ui.FocusTextInput(-1, false);
    // The refused key left the question open. Kind 0 closes it silently, whereas kind 11 would
    // send a decline that the script does not expect.
    e.AnswerConfirm(false, 0, 0, 0);

    e.AnswerConfirm(true, 6, 1, 999);
    EXPECT_TRUE(peer.Finish()) << mismatch;
    std::vector<uint16_t> ids;
    for (const PeerMessage& m : peer.Received()) {
        if (m.Id() != 1 && m.Id() != LoginId)
            ids.push_back(m.Id());
    }
    EXPECT_EQ(ids, (std::vector<uint16_t>{92, 92, 121})) << "the notice's Ok and the refused keys sent nothing";
}

// A button answers at most once per 1000 ms of the frame timer; a refused
// click leaves its time, and the keys are not filtered.
TEST_F(ConfirmDialog, AButtonAnswersOnceASecond)
{
    YorvuEngine& e = Engine();
    // A reference to the engine's own clock, so adding to it moves the time that the filter reads.
    uint32_t& now = e.frameTimer->totalMilliseconds;
    // Kind 0 sends nothing, so this test needs no peer: the result of Run and the window tell
    // whether a click counted.
    ASSERT_TRUE(e.ShowConfirmDialog(0, 0, 0, 0, YTextLong(), false));
    EXPECT_TRUE(Command(0).Run());
    EXPECT_EQ(Window().open, 0);

    now += 500;
    ASSERT_TRUE(e.ShowConfirmDialog(0, 0, 0, 0, YTextLong(), false));
    EXPECT_FALSE(Command(0).Run()) << "500 ms after the first";
    EXPECT_EQ(Window().open, 1);
    EXPECT_TRUE(Command(1).Run()) << "No has a time of its own";
    ASSERT_TRUE(e.ShowConfirmDialog(0, 0, 0, 0, YTextLong(), false));
    EXPECT_TRUE(PressKey(KeyY)) << "the key has no filter";
    EXPECT_EQ(Window().open, 0);

    // The clock now stands at 100999. The click refused at 100500 did not count, so the time since
    // the accepted click at 100000 is 999 ms.
    now += 499;
    ASSERT_TRUE(e.ShowConfirmDialog(0, 0, 0, 0, YTextLong(), false));
    EXPECT_FALSE(Command(0).Run()) << "999 ms";
    // At 101000 the full second is over. Had the refused click been stored, just 500 ms would have
    // passed and this click would fail as well.
    now += 1;
    EXPECT_TRUE(Command(0).Run()) << "1000 ms";
    EXPECT_EQ(Window().open, 0);
}

} // namespace
