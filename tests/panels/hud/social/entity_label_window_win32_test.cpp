// The entity label window (9) and request 214: the request spelled byte by
// byte, message 213 through the dispatcher, the empty label's refusal, the
// 30-character limit of typing, and the request read by the scripted
// server peer.
#include "ui/engine_interface_fixture.h"

#include "core/alert_list.h"
#include "net/dispatch/engine_dispatch.h"
#include "panels/hud/social/entity_label_actions.h"
#include "panels/hud/social/entity_label_request.h"
#include "protocol/server_messages.h"
#include "ui/widgets/button.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int32_t LabelWindowId = 9;
constexpr int32_t LabelInputId = 35;

// Copies the request exactly as it lies in memory, so comparing it with the spelled bytes checks
// the field offsets, the total size and the zeros after the label at once.
MessageBytes LabelRequestBytes(const EntityLabelRequest& request)
{
    const uint8_t* at = reinterpret_cast<const uint8_t*>(&request);
    return MessageBytes(at, at + sizeof request);
}

// Request 214 as its layout gives it: header, the entity id at +12 and
// the label's bytes from +16, zero to the end of the 48 bytes.
MessageBytes SpelledLabelRequest(uint32_t entityId, const std::string& labelBytes)
{
    // The first twelve bytes: the request number 214 at +0 and the total size 48 at +4, the rest
    // zero.
    MessageBytes m = {214, 0, 0, 0, 48, 0, 0, 0, 0, 0, 0, 0};
    // The id goes in lowest byte first: 0x01020304 becomes 04 03 02 01 at +12 to +15.
    for (int shift = 0; shift < 32; shift += 8)
        m.push_back(static_cast<uint8_t>(entityId >> shift));
    m.insert(m.end(), labelBytes.begin(), labelBytes.end());
    // Pads the label with zeros. A label of 32 bytes ends exactly at 16 + 32 = 48 and gets none.
    m.resize(48, 0);
    return m;
}

// Builds the label window on a 1024 x 768 screen and offers the steps of a user and a server:
// messages in, keys typed, alerts read back.
class EntityLabelWindow : public EngineInterfaceTest {
protected:
    void SetUp() override
    {
        EngineInterfaceTest::SetUp();
        renderer.window.Resize(1024, 768);
        ASSERT_TRUE(Engine().BuildEntityLabelPanel());
        // Emptied after the build, so that Alerts() returns what the test itself caused.
        Engine().alertList->ClearAlerts();
    }

    DXPanel& Window() { return *t.ui.FindPanel(LabelWindowId); }
    DXTextInput& Input() { return *t.ui.FindTextInput(LabelInputId); }
    // Sends the bytes through the engine's dispatcher, so a test covers the message's decoding as
    // well as the window's reaction.
    static void Receive(const MessageBytes& m) { DispatchToEngine(Engine(), m.data(), static_cast<uint32_t>(m.size())); }
    void Type(const std::string& text)
    {
        // One key at a time, so the input's length limit is met character by character as in real
        // typing.
        for (char c : text)
            Input().TypeKey(std::string(1, c).c_str());
    }
    std::vector<std::string> Alerts()
    {
        AlertLine lines[AlertList::LineCount];
        // Snapshot returns how many lines are live; the entries of the array past that count are
        // not read.
        const int32_t live = Engine().alertList->Snapshot(lines);
        std::vector<std::string> texts;
        for (int32_t i = 0; i < live; ++i)
            texts.push_back(lines[i].text);
        return texts;
    }
};

} // namespace

TEST(EntityLabelRequest, TheLabelFillsAtMost32BytesAfterTheEntityId)
{
    const std::string thirty = "abcdefghijklmnopqrstuvwxyz0123";
    const std::string thirtyTwo = thirty + "45";
    const std::string longer = thirtyTwo + "6789";
    // The label field has 32 bytes and no room set aside for a terminator: a reader has to stop at
    // 32 bytes as well as at a zero. The 36 characters of the last long label lose "6789".
    const struct {
        const char* label;
        std::string bytes;
    } cases[] = {
        {"Gate", "Gate"},
        {thirty.c_str(), thirty},                   // two zero bytes after it
        {thirtyTwo.c_str(), thirtyTwo},             // no terminator
        {longer.c_str(), thirtyTwo},       // cut at 32
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LabelRequestBytes(MakeEntityLabelRequest(0x01020304u, c.label)), SpelledLabelRequest(0x01020304u, c.bytes)) << c.label;
    const MessageBytes thirtyBytes = LabelRequestBytes(MakeEntityLabelRequest(7, thirty.c_str()));
    // The label starts at +16, so its thirtieth character lies at 16 + 29 = 45.
    EXPECT_EQ(thirtyBytes[45], '3') << "the thirtieth character";
    EXPECT_EQ(thirtyBytes[46], 0);
    EXPECT_EQ(thirtyBytes[47], 0);
}

TEST_F(EntityLabelWindow, BuiltClosedAroundTheScreenCentreWithItsInputAndTwoButtons)
{
    DXPanel& w = Window();
    EXPECT_EQ(w.open, 0);
    EXPECT_STREQ(w.name.c_str(), "Entity_Label");
    // Half the screen less half the window's 256: 512 - 128 = 384 across and 384 - 128 = 256 down.
    EXPECT_FLOAT_EQ(w.drawRect.left, 512.0f - 128.0f);
    EXPECT_FLOAT_EQ(w.drawRect.top, 384.0f - 128.0f);
    EXPECT_FLOAT_EQ(w.windowRect.right - w.windowRect.left, 256.0f);
    EXPECT_EQ(w.closeButton, nullptr);
    ASSERT_EQ(w.textInputs.size(), 1u);
    // Two below the 32 bytes of the request's field, so a typed label leaves at least two zero
    // bytes behind it.
    EXPECT_EQ(Input().maximumLength, 30);
    EXPECT_EQ(Input().focused, 0);
    ASSERT_EQ(w.buttons.size(), 2u);
    EXPECT_STREQ(w.buttons[0]->mainText.text.c_str(), "Cancel");
    EXPECT_STREQ(w.buttons[1]->mainText.text.c_str(), "Apply Label");
    EXPECT_NE(dynamic_cast<YorvuAction_EntityLabelClose*>(w.buttons[0]->clickAction), nullptr);
    EXPECT_NE(dynamic_cast<YorvuAction_EntityLabel*>(w.buttons[1]->clickAction), nullptr);
}

TEST_F(EntityLabelWindow, Message213OpensItEmptyForTheEntityAndAnEmptyLabelIsRefused)
{
    YorvuEngine& e = Engine();
    Receive(EntityLabelOpenMessage(4711));
    DXPanel& w = Window();
    EXPECT_EQ(w.open, 1);
    EXPECT_EQ(w.active, 1);
    EXPECT_EQ(w.boundKey, 4711);
    EXPECT_EQ(Input().focused, 1);

    // Apply on an empty field returns false, raises the alert and leaves the window open for
    // another try.
    EXPECT_FALSE(w.buttons[1]->clickAction->Run());
    EXPECT_EQ(Alerts(), std::vector<std::string>{"You must enter a label"});
    EXPECT_EQ(w.open, 1) << "the window stays open";

    // Typing stops at 30 characters.
    Type(std::string(35, 'k'));
    EXPECT_EQ(Input().text.Length(), 30);
    // A second message for another entity empties the field and rebinds.
    Receive(EntityLabelOpenMessage(4712));
    EXPECT_EQ(w.boundKey, 4712);
    EXPECT_TRUE(Input().text.IsEmpty());

    Type("Shed");
    EXPECT_TRUE(w.buttons[0]->clickAction->Run()) << "Cancel";
    EXPECT_EQ(w.open, 0);
    EXPECT_EQ(w.active, 0);
    EXPECT_EQ(Input().focused, 0);
    EXPECT_TRUE(Input().text.IsEmpty());
    // Cancel emptied the field, so a direct send is refused like the click on Apply.
    EXPECT_FALSE(e.SendEntityLabel()) << "nothing typed";
}

TEST_F(EntityLabelWindow, ApplySendsRequest214ToTheServerAndCloses)
{
    YorvuEngine& e = Engine();
    const std::string thirty = "North gate of the old mill #30";
    ASSERT_EQ(thirty.size(), 30u);
    // Declared before the peer, which is given their addresses, so they outlive it. Both are
    // printed if the script fails.
    std::string first, second;
    // The peer expects two requests 214 in this order, each compared with its full 48 bytes.
    ScriptedServerPeer peer;
    Accepted(peer)
        .Ignore(1)
        .Expect(214, ScriptedServerPeer::Exactly(SpelledLabelRequest(4711, thirty), &first))
        .Expect(214, ScriptedServerPeer::Exactly(SpelledLabelRequest(99, "Well"), &second));
    Login(peer);

    Receive(EntityLabelOpenMessage(4711));
    // The input drops "XYZ", so the request carries the first 30 characters.
    Type(thirty + "XYZ");
    EXPECT_TRUE(Window().buttons[1]->clickAction->Run());
    EXPECT_EQ(Window().open, 0);
    EXPECT_TRUE(Input().text.IsEmpty());

    Receive(EntityLabelOpenMessage(99));
    Type("Well");
    // Sends without the button. The expected bytes hold entity 99 and zeros after "Well", so
    // neither the id nor the tail of the longer first label may be left over.
    EXPECT_TRUE(e.SendEntityLabel());
    EXPECT_TRUE(peer.Finish()) << first << second;
}
