// The party window (63) on an interface of test windows: built closed with
// its ten rows, its rows and bars from messages 62 and 63 through the
// dispatcher, the leader's underlay, the tenth entry and beyond, the empty
// party, and a member whose maximum is 0.
#include "ui/engine_interface_fixture.h"

#include "net/dispatch/engine_dispatch.h"
#include "panels/hud/social/party_rows.h"
#include "protocol/server_messages.h"
#include "ui/widgets/label.h"
#include "ui/widgets/slider_fixed.h"

#include <string>
#include <vector>

namespace {

// Differs from the member ids used in these tests, so an owner key tells the player's bars from a
// member's.
constexpr uint32_t PlayerId = 500;

// Builds the party window for a player named "Self" with an empty party. Tests change the party
// through messages and read the rows back through RowOf.
class PartyWindow : public EngineInterfaceTest {
protected:
    void SetUp() override
    {
        EngineInterfaceTest::SetUp();
        YorvuEngine& e = Engine();
        renderer.window.Resize(1024, 768);
        e.player->id = PlayerId;
        e.player->name = "Self";
        // Empties the party before the build, so that the first member a test adds is the one that
        // opens the window.
        e.player->ClearList(YorvuPlayer::PartyListType);
        ASSERT_TRUE(e.BuildPartyPanel());
    }
    void TearDown() override
    {
        // Runs before the base teardown, while the engine and its player can still be used.
        Engine().player->ClearList(YorvuPlayer::PartyListType);
        EngineInterfaceTest::TearDown();
    }

    DXPanel& Window() { return *t.ui.FindPanel(PartyWindowId); }
    static void Receive(const MessageBytes& m) { DispatchToEngine(Engine(), m.data(), static_cast<uint32_t>(m.size())); }
    // Sends message 62 for one character. With add at 1 it joins; with add at 0 the id picks who
    // leaves and the name may be empty.
    static void Member(uint32_t id, const char* name, uint8_t leader = 0, uint8_t add = 1)
    {
        SocialListFields change;
        change.characterId = id;
        change.name = name;
        change.leader = leader;
        change.add = add;
        Receive(SocialListMessage(change));
    }
    static void ClearParty()
    {
        // The clear mark empties the whole party, so no character id is filled in.
        SocialListFields change;
        change.add = 0;
        change.clear = 1;
        Receive(SocialListMessage(change));
    }
    // Per row: the label's text when shown ("" hidden), which underlay shows
    // (0 none, 1 plain, 2 leader) and whether its two bars show.
    struct Row {
        std::string label;
        int32_t underlay;
        bool bars;
    };
    // Row r owns label r and the pairs 2r and 2r + 1 of images and sliders: row 3 has images 6
    // (plain) and 7 (leader), sliders 6 (health) and 7 (energy).
    Row RowOf(int32_t r)
    {
        DXPanel& w = Window();
        Row row;
        const DXLabel& label = *w.labels[static_cast<size_t>(r)];
        // A hidden label reads as "" even if it still holds an old name, so the tests compare what
        // a player would see.
        row.label = label.enabled != 0 ? label.text.c_str() : "";
        const bool plain = w.images[static_cast<size_t>(2 * r)]->visible != 0;
        const bool leader = w.images[static_cast<size_t>(2 * r + 1)]->visible != 0;
        // 3 means that both underlays show at once. No expected row has that value, so such a row
        // fails its comparison.
        row.underlay = plain && leader ? 3 : leader ? 2 : plain ? 1 : 0;
        const bool health = w.sliders[static_cast<size_t>(2 * r)]->visible != 0;
        const bool energy = w.sliders[static_cast<size_t>(2 * r + 1)]->visible != 0;
        row.bars = health && energy;
        // A row with one bar shown would otherwise pass as a row without bars; this reports it in
        // whichever test called.
        EXPECT_EQ(health, energy) << r;
        return row;
    }
};

} // namespace

TEST_F(PartyWindow, BuiltClosedWithTenRowsOfFourPieces)
{
    DXPanel& w = Window();
    EXPECT_EQ(w.open, 0);
    EXPECT_STREQ(w.name.c_str(), "Party");
    ASSERT_EQ(w.labels.size(), 10u);
    ASSERT_EQ(w.images.size(), 20u);
    ASSERT_EQ(w.sliders.size(), 20u);
    // The HUD layout's corner for a 1024 x 768 screen at 100 %.
    const float left = 16.0f, top = 128.0f;
    EXPECT_FLOAT_EQ(w.drawRect.left, left);
    EXPECT_FLOAT_EQ(w.drawRect.top, top);
    EXPECT_FLOAT_EQ(w.drawRect.bottom - w.drawRect.top, 322.0f);
    EXPECT_FLOAT_EQ(w.drawRect.right - w.drawRect.left, 128.0f);
    for (int32_t r = 0; r < PartyRowCount; ++r) {
        // A row is 45 high with a gap of 5 below it, so rows start 50 apart: row 9 starts at 128 +
        // 450 = 578.
        const float rowTop = top + 50.0f * static_cast<float>(r);
        const size_t i = static_cast<size_t>(r);
        // The builder's placeholder, replaced by a name when the row is filled.
        EXPECT_STREQ(w.labels[i]->text.c_str(), "Leader") << r;
        EXPECT_FLOAT_EQ(w.images[2 * i]->drawRect.top, rowTop + 2.0f) << r;
        EXPECT_FLOAT_EQ(w.images[2 * i + 1]->drawRect.left, left) << r;
        EXPECT_STREQ(w.images[2 * i]->name.c_str(), "underlay_portrait") << r;
        EXPECT_STREQ(w.images[2 * i + 1]->name.c_str(), "underlay_portrait_leader") << r;
        const DXSliderFixed& health = *w.sliders[2 * i];
        const DXSliderFixed& energy = *w.sliders[2 * i + 1];
        EXPECT_STREQ(health.name.c_str(), "slider_red_128_h") << r;
        EXPECT_STREQ(energy.name.c_str(), "slider_green_128_h") << r;
        EXPECT_FLOAT_EQ(health.drawRect.top, rowTop + 16.0f) << r;
        EXPECT_FLOAT_EQ(energy.drawRect.top, rowTop + 32.0f) << r;
        EXPECT_FLOAT_EQ(health.drawRect.left, left + 32.0f) << r;
        EXPECT_FLOAT_EQ(health.drawRect.right - health.drawRect.left, 128.0f) << r;
        EXPECT_FLOAT_EQ(health.maximum, 100.0f);
        EXPECT_EQ(health.value, 0);
        EXPECT_EQ(health.showValueText, 0);
        EXPECT_STREQ(health.subText.text.c_str(), "Health ");
        EXPECT_STREQ(energy.subText.text.c_str(), "Energy ");
    }
    // Both calls report false when there is nothing to do, and neither opens the window.
    EXPECT_FALSE(Engine().UpdatePartyBars()) << "closed";
    EXPECT_FALSE(Engine().RefreshPartyPanel()) << "an empty party";
    EXPECT_EQ(w.open, 0);
}

TEST_F(PartyWindow, MessagesOf62FillTheRowsAndMarkTheLeader)
{
    YorvuEngine& e = Engine();
    DXPanel& w = Window();
    Member(11, "Ada");
    ASSERT_EQ(w.open, 1) << "the first member opens it";
    Member(12, "Brann", 1);
    Member(13, "Cato");
    // The player takes row 0 and the members follow in the order they joined. Three members
    // therefore use four rows, and the fifth shows nothing.
    const std::vector<Row> expected = {
        {"Self", 1, true}, {"Ada", 1, true}, {"Brann", 2, true}, {"Cato", 1, true}, {"", 0, false},
    };
    for (size_t r = 0; r < expected.size(); ++r) {
        const Row row = RowOf(static_cast<int32_t>(r));
        EXPECT_EQ(row.label, expected[r].label) << r;
        EXPECT_EQ(row.underlay, expected[r].underlay) << r;
        EXPECT_EQ(row.bars, expected[r].bars) << r;
    }
    // The flag is 0 while some member carries the leader mark and 1 once nobody does.
    EXPECT_EQ(e.player->partyFlag, 0) << "Brann leads";
    EXPECT_EQ(w.sliders[0]->ownerKey, static_cast<int32_t>(PlayerId));
    // Slider 5 is the energy bar of row 2, so it belongs to Brann. The owner key is a character
    // id, not a row number.
    EXPECT_EQ(w.sliders[5]->ownerKey, 12);
    // Four rows and the three gaps between them: 180 + 15 = 195.
    EXPECT_FLOAT_EQ(w.windowRect.bottom - w.windowRect.top, 45.0f * 4 + 5.0f * 3);
    EXPECT_FLOAT_EQ(w.drawRect.bottom - w.drawRect.top, 322.0f) << "the background keeps its size";

    // Brann leaves: nobody carries the flag, the player's row leads, and
    // the fourth row is hidden again.
    Member(12, "", 0, 0);
    EXPECT_EQ(RowOf(0).underlay, 2);
    EXPECT_EQ(RowOf(2).label, "Cato");
    EXPECT_EQ(RowOf(2).underlay, 1);
    EXPECT_EQ(RowOf(3).label, "");
    EXPECT_FALSE(RowOf(3).bars);
    EXPECT_EQ(e.player->partyFlag, 1);

    // An empty party closes the window and changes nothing else.
    ClearParty();
    EXPECT_EQ(w.open, 0);
    // The rows keep their old contents behind the closed window, so a filled row is no sign that a
    // party exists.
    EXPECT_EQ(RowOf(1).label, "Ada");
    EXPECT_FALSE(e.UpdatePartyBars());
}

TEST_F(PartyWindow, TenOrMoreEntriesShowTheFirstNineAndCountAllInTheHeight)
{
    DXPanel& w = Window();
    // Eleven members and the player make twelve entries for ten rows: M0 to M8 show, M9 and M10
    // have no row.
    for (uint32_t k = 0; k < 11; ++k)
        Member(100 + k, ("M" + std::to_string(k)).c_str());
    for (int32_t r = 1; r < PartyRowCount; ++r)
        EXPECT_EQ(RowOf(r).label, "M" + std::to_string(r - 1)) << r;
    // Slider 19 is the energy bar of the last row, which belongs to M8 with id 100 + 8.
    EXPECT_EQ(w.sliders[19]->ownerKey, 108);
    EXPECT_FLOAT_EQ(w.windowRect.bottom - w.windowRect.top, PartyWindowHeight(11));
    // The argument counts members without the player, so 11 gives twelve rows: 540 + 55 = 595. The
    // height is not capped at the ten rows that exist.
    EXPECT_FLOAT_EQ(PartyWindowHeight(11), 45.0f * 12 + 5.0f * 11);
}

TEST_F(PartyWindow, BarsFollowThePlayersPercentAndTheMembersValuesEveryFrame)
{
    YorvuEngine& e = Engine();
    DXPanel& w = Window();
    Member(21, "Ada");
    Member(22, "Brann");
    Member(23, "Cato");
    // The player's own bars show the gauge percent, not a ratio.
    e.player->gaugePercents[0] = 37;
    e.player->gauges[0][0] = 500.0f;
    e.player->gauges[0][1] = 450.0f;
    e.player->gaugePercents[2] = 64;
    e.player->gauges[2][0] = 80.0f;
    e.player->gauges[2][1] = 20.0f;
    // After the id come the health maximum and current value, then the same for energy: 450 of 500
    // gives 90 and 50 of 200 gives 25.
    Receive(PartyMemberValuesMessage(21, 500, 450, 200, 50));
    Receive(PartyMemberValuesMessage(22, 0, 0, 0, 7));  // maxima of 0
    Receive(PartyMemberValuesMessage(99, 1, 1, 1, 1));  // not in the party
    ASSERT_TRUE(e.UpdatePartyBars());
    // The bar's value is a percent, while the text prints the two raw numbers. With a maximum of 0
    // the text falls back to "0%", even for Brann's energy of 7.
    const struct {
        size_t bar;
        int32_t value;
        float current;
        float maximum;
        const char* text;
    } bars[] = {
        {0, 37, 450.0f, 500.0f, "Health 450 | 500"},
        {1, 64, 20.0f, 80.0f, "Energy 20 | 80"},
        {2, 90, 450.0f, 500.0f, "Health 450 | 500"},
        {3, 25, 50.0f, 200.0f, "Energy 50 | 200"},
        {4, 0, 0.0f, 0.0f, "Health 0%"},
        {5, 0, 7.0f, 0.0f, "Energy 0%"},
        {6, 0, 0.0f, 0.0f, "Health 0%"},  // no values sent yet
    };
    for (const auto& b : bars) {
        DXSliderFixed& bar = *w.sliders[b.bar];
        EXPECT_EQ(bar.value, b.value) << b.bar;
        // The slider's own maximum stays 100 because its value is a percent; the real maximum is
        // in secondNumber.
        EXPECT_FLOAT_EQ(bar.maximum, 100.0f) << b.bar;
        EXPECT_FLOAT_EQ(bar.firstNumber, b.current) << b.bar;
        EXPECT_FLOAT_EQ(bar.secondNumber, b.maximum) << b.bar;
        EXPECT_EQ(bar.showValueText, 1) << b.bar;
        // The text is built from the numbers by this call, so it has to run before subText is
        // read.
        EXPECT_TRUE(bar.UpdateValueText());
        EXPECT_STREQ(bar.subText.text.c_str(), b.text) << b.bar;
    }

    // A bar whose owner left the party keeps its last values.
    w.sliders[2]->ownerKey = 77;
    Receive(PartyMemberValuesMessage(21, 500, 100, 200, 50));
    e.UpdatePartyBars();
    EXPECT_EQ(w.sliders[2]->value, 90);
}

TEST(PartyBarValues, AMembersPercentIsTruncatedAndAZeroMaximumShowsAnEmptyBar)
{
    // The percent is cut, not rounded (2 of 3 gives 66), and not held to 100 (600 of 500 gives
    // 120). A percent too large for int32_t ends at 2147483520, the largest float below 2^31, so
    // the conversion to an integer stays in range.
    const struct {
        uint32_t current, maximum;
        int32_t value;
    } cases[] = {
        {450, 500, 90}, {1, 3, 33}, {2, 3, 66}, {500, 500, 100}, {0, 500, 0},
        {0, 0, 0},      {7, 0, 0},  {600, 500, 120}, {4000000000u, 1, 2147483520},
    };
    for (const auto& c : cases) {
        const PartyBarValues bar = MemberBarValues(c.current, c.maximum);
        EXPECT_EQ(bar.value, c.value) << c.current << "/" << c.maximum;
        // The shown numbers stay as sent, even where a maximum of 0 forces the percent to 0.
        EXPECT_FLOAT_EQ(bar.shownCurrent, static_cast<float>(c.current));
        EXPECT_FLOAT_EQ(bar.shownMaximum, static_cast<float>(c.maximum));
    }
}
