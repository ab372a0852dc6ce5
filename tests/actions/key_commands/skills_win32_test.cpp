// The skills, level-up and action windows in the running client: message 16
// fills the skills window by group (yellow headings, white skills in the
// pixels) and the crafts bars' key commands; lock selectors clicked with the
// mouse send request 69 unless the group's limit refuses them; a level-up
// granted by message 151 and spent with mouse clicks reaches the scripted
// server as request 152; the gather slots refill on the 30-second clock;
// the terraforming window shows its presets and the player's place.
#include "actions/key_commands/key_commands_fixture.h"

#include "core/math/numeric.h"
#include "panels/hud/skills/skill_requests.h"

namespace skills_test {

constexpr int32_t SkillsWindow = 24;
constexpr int32_t LevelUpWindow = 114;

float Mid(float a, float b) { return (a + b) / 2.0f; }

// The player's records that message 16 rewrites, put back at the end.
class PlayerKept {
public:
    explicit PlayerKept(YorvuPlayer& player)
        : m_player(player), m_position(player.position), m_previous(player.previousPosition), m_box(player.box),
          m_scale(player.scale), m_name(player.name), m_appearance(player.appearance), m_mode(player.mode),
          m_group(player.groupId), m_skills(std::begin(player.skills), std::end(player.skills))
    {
        std::copy(std::begin(player.stats), std::end(player.stats), std::begin(m_stats));
    }
    ~PlayerKept()
    {
        YScopedLock hold(Engine().engineLock);
        m_player.position = m_position;
        m_player.previousPosition = m_previous;
        m_player.box = m_box;
        m_player.scale = m_scale;
        m_player.name = m_name;
        m_player.appearance = m_appearance;
        m_player.mode = m_mode;
        m_player.groupId = m_group;
        std::copy(std::begin(m_stats), std::end(m_stats), std::begin(m_player.stats));
        std::copy(m_skills.begin(), m_skills.end(), std::begin(m_player.skills));
    }
    PlayerKept(const PlayerKept&) = delete;
    PlayerKept& operator=(const PlayerKept&) = delete;

private:
    YorvuPlayer& m_player;
    YPosition m_position, m_previous;
    YBoundingVolume m_box;
    float m_scale;
    YTextShort m_name;
    CharacterAppearance m_appearance;
    uint8_t m_mode;
    int32_t m_group;
    YStatRecord m_stats[YorvuPlayer::StatCount];
    std::vector<SkillRecord> m_skills;
};

struct SkillField {
    int32_t id;
    float value;
    uint8_t lock;
    int32_t recent;
    int32_t total;
};

// Message 16 for the player where it stands, with these skills: values at
// +172, lock states at +1172, recent and total uses at +1424 and +2424.
MessageBytes PlayerStateMessage(const YorvuPlayer& player, const std::vector<SkillField>& skills)
{
    ByteWriter fields;
    fields.U32(player.id).Text(player.name.c_str(), 20).Zeros(4524 - 12 - 4 - 20);
    std::vector<uint8_t> body = fields.Release();
    const auto put = [&](size_t at, const void* value, size_t n) { std::memcpy(body.data() + at - 12, value, n); };
    for (const SkillField& s : skills) {
        const size_t k = static_cast<size_t>(s.id);
        put(172 + 4 * k, &s.value, 4);
        put(1172 + k, &s.lock, 1);
        put(1424 + 4 * k, &s.recent, 4);
        put(2424 + 4 * k, &s.total, 4);
    }
    const float one = 1.0f;
    put(4464, &player.position.sector, 4);
    put(4468, &player.position.x, 24);
    put(4492, &one, 4);
    return BuildMessage(16, ByteWriter().Bytes(body.data(), body.size()));
}

// Dispatched as a connection reader does it: on its own thread, under the
// engine lock, while the main thread runs frames.
void DispatchFromReader(const MessageBytes& message, const std::function<void()>& frame)
{
    YorvuEngine& e = Engine();
    std::atomic<bool> done{false};
    std::thread reader([&] {
        YScopedLock hold(e.engineLock);
        DispatchToEngine(e, message.data(), static_cast<uint32_t>(message.size()));
        done = true;
    });
    while (!done)
        frame();
    reader.join();
}

std::string RowText(DXTextList& list, int32_t row)
{
    YScopedLock hold(list.lock);
    return row < list.rowCount ? list.rows[static_cast<size_t>(row)].columns[0].c_str() : "";
}

int32_t RowOf(DXTextList& list, int32_t key)
{
    YScopedLock hold(list.lock);
    for (int32_t r = 0; r < list.rowCount; ++r) {
        if (list.rows[static_cast<size_t>(r)].value == key)
            return r;
    }
    return -1;
}

// Pixels of the rectangle near the colour.
int32_t CountNear(const std::vector<uint32_t>& shot, int32_t width, const DXRect& r, uint32_t argb)
{
    int32_t count = 0;
    for (int32_t y = static_cast<int32_t>(r.top); y < static_cast<int32_t>(r.bottom); ++y) {
        for (int32_t x = static_cast<int32_t>(r.left); x < static_cast<int32_t>(r.right); ++x)
            count += PixelNear(PixelAt(shot, width, static_cast<float>(x), static_cast<float>(y)), argb & 0xFFFFFFu, 40)
                         ? 1
                         : 0;
    }
    return count;
}

} // namespace skills_test

TEST_F(KeyCommands, SkillsWindowListsMessage16sSkillsByGroupAndFillsTheCraftsKeys)
{
    using namespace skills_test;
    YorvuEngine& e = Engine();
    DXInterface& ui = *e.renderer->ui;
    const PlayerKept kept(*e.player);
    const WindowsClosed closed;

    // Melee (Combat) 33.5; Basketry and Wainwright (Craft, Construction);
    // Bonecraft at 0 gets no crafts-bar slot.
    DispatchFromReader(PlayerStateMessage(*e.player, {{1, 33.5f, 0, 3, 40},
                                                      {127, 12.0f, 2, 0, 0},
                                                      {147, 20.25f, 0, 0, 0},
                                                      {205, 44.0f, 0, 0, 0}}),
                       [] { RunFrame(); });
    RunFrame();
    ASSERT_FLOAT_EQ(e.player->skills[1].GetEffectiveValue(), 33.5f);

    // The crafts bars and their key commands F1, F2: the first two skills.
    const DXPanel* crafts = ui.FindPanel(21);
    ASSERT_NE(crafts, nullptr);
    EXPECT_STREQ(crafts->iconSlots[0]->name.c_str(), "Basketry");
    EXPECT_STREQ(crafts->iconSlots[1]->name.c_str(), "Wainwright");
    EXPECT_EQ(crafts->iconSlots[0]->secondAction->argument1, 4);
    EXPECT_EQ(crafts->iconSlots[0]->secondAction->argument2, 127);
    EXPECT_EQ(e.commandTable[62]->argument1, 4);
    EXPECT_EQ(e.commandTable[62]->argument2, 127);
    EXPECT_EQ(e.commandTable[63]->argument1, 5);
    EXPECT_EQ(e.commandTable[63]->argument2, 147);
    const int32_t f1 = std::max(0, e.keyBindings.FindKey(62));
    EXPECT_STREQ(crafts->iconSlots[0]->subText.text.c_str(), e.keyNames.GetName(static_cast<uint32_t>(f1)).c_str());

    // The window opened as the control bar's switch opens it.
    ASSERT_TRUE(e.TogglePanel(SkillsWindow));
    DXPanel* window = ui.FindPanel(SkillsWindow);
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->open, 1);
    Dress(SkillsWindow);
    DXTextList& list = *window->textLists[0];
    EXPECT_EQ(RowText(list, 0), "Combat...................................");
    const int32_t melee = RowOf(list, 1);
    ASSERT_GT(melee, 0);
    EXPECT_EQ(RowText(list, melee), "    Melee^33.50");
    EXPECT_EQ(RowOf(list, 205), -1) << "Lore is never listed";
    EXPECT_EQ(RowText(list, RowOf(list, 127)), "    Basketry^12.00");
    EXPECT_EQ(window->selectors[static_cast<size_t>(RowOf(list, 127))]->state & 3, 2) << "its lock state";
    EXPECT_EQ(window->selectors[0]->visible, 0) << "a heading has no selector";
    EXPECT_EQ(window->selectors[static_cast<size_t>(melee)]->visible, 1);

    // Hovering Melee's selector shows its use counts.
    const DXSelector& selector = *window->selectors[static_cast<size_t>(melee)];
    mouse->cursorX = static_cast<int32_t>(Mid(selector.hitRect.left, selector.hitRect.right));
    mouse->cursorY = static_cast<int32_t>(Mid(selector.hitRect.top, selector.hitRect.bottom));
    Frames(2);
    EXPECT_STREQ(selector.subText.text.c_str(), "recent uses: 3 total uses: 40");
    ASSERT_TRUE(CursorOverTheWorld());

    // In the pixels: the heading row in the heading colour (19, yellow),
    // Melee's row in white.
    int32_t width = 0;
    const std::vector<uint32_t> shot = CaptureEngineFrame("skills_window.png", width);
    ASSERT_FALSE(shot.empty());
    const uint32_t heading = ColourFromIndex(19);
    const auto rowRect = [&list](int32_t row) {
        DXRect r = list.displayRows[static_cast<size_t>(row)].rect;
        r.right = r.left + list.width;
        r.bottom = r.top + list.rowHeight;
        return r;
    };
    const DXRect headingRow = rowRect(0);
    const DXRect meleeRow = rowRect(melee);
    EXPECT_GT(CountNear(shot, width, headingRow, heading), 10);
    EXPECT_EQ(CountNear(shot, width, headingRow, 0xFFFFFFFFu), 0);
    EXPECT_GT(CountNear(shot, width, meleeRow, 0xFFFFFFFFu), 10);
    EXPECT_EQ(CountNear(shot, width, meleeRow, heading), 0);

    Undress(SkillsWindow);
    window->Close();
}

TEST_F(KeyCommands, SkillsLockAndLevelUpClicksReachTheServer)
{
    using namespace skills_test;
    YorvuEngine& e = Engine();
    DXInterface& ui = *e.renderer->ui;
    const PlayerKept kept(*e.player);
    const WindowsClosed closed;
    {
        YScopedLock hold(e.engineLock);
        for (SkillRecord& skill : e.player->skills)
            skill.SetValue(0.0f);
        // Two Combat skills locked: a third Combat lock is refused.
        e.player->skills[2].SetLockState(2);
        e.player->skills[4].SetLockState(3);
        e.player->skills[0].SetValue(30.0f);
        e.player->skills[1].SetValue(20.5f);
        e.player->skills[127].SetValue(9.5f);
    }
    // Level-up candidates in id order: Ranged, Melee, Basketry. Row 0
    // takes Ranged, row 1 skips it for Melee; each rises once.
    LevelUpApplyRequest apply = MakeLevelUpApplyRequest();
    apply.pointsLeft = 10 - 4 - 3;
    apply.rows[0] = {0, 31.0f};
    apply.rows[1] = {1, 21.5f};
    const SkillLockRequest decreaseOnly = MakeSkillLockRequest(1, 1);
    const auto bytes = [](const void* p, size_t n) {
        return MessageBytes(static_cast<const uint8_t*>(p), static_cast<const uint8_t*>(p) + n);
    };

    std::atomic<int32_t> ready{0};
    std::string lockMismatch, applyMismatch;
    ScriptedServerPeer peer;
    peer.Expect(6).Send(LoginReply(0)).Accept(2);
    for (uint16_t id = 1; id < 256; ++id) {
        if (id != SkillLockRequestId && id != LevelUpApplyRequestId)
            peer.Ignore(id);
    }
    peer.Timeout(HangGuardMs)
        .Expect(SkillLockRequestId, ScriptedServerPeer::Exactly(bytes(&decreaseOnly, sizeof decreaseOnly), &lockMismatch))
        .WaitUntil([&ready] { return ready.load() >= 1; })
        .Send(BuildMessage(151, ByteWriter().I32(10)))
        .Expect(LevelUpApplyRequestId, ScriptedServerPeer::Exactly(bytes(&apply, sizeof apply), &applyMismatch));
    PeerSession session(peer);
    ASSERT_TRUE(session.connected);

    // A real click: hover first, then press and release in later frames.
    const auto click = [](const DXRect& r) {
        mouse->cursorX = static_cast<int32_t>(Mid(r.left, r.right));
        mouse->cursorY = static_cast<int32_t>(Mid(r.top, r.bottom));
        Frames(2);
        mouse->Press(MouseOffsetButton0);
        RunFrame();
        mouse->Release(MouseOffsetButton0);
        Frames(2);
    };

    // Melee's selector: 0 -> 1 (decrease only) is sent; 1 -> 2 would be a
    // third lock: refused, the alert shows, nothing is sent.
    ASSERT_TRUE(e.TogglePanel(SkillsWindow));
    DXPanel& skills = *ui.FindPanel(SkillsWindow);
    DXTextList& list = *skills.textLists[0];
    const int32_t melee = RowOf(list, 1);
    ASSERT_GT(melee, 0);
    DXSelector& selector = *skills.selectors[static_cast<size_t>(melee)];
    ASSERT_EQ(selector.visible, 1);
    click(selector.hitRect);
    EXPECT_EQ(selector.state & 3, 1);
    ASSERT_TRUE(StepsUntil([&peer] {
        for (const PeerMessage& m : peer.Received())
            if (m.Id() == SkillLockRequestId)
                return true;
        return false;
    }, [] { RunFrame(); })) << "request 69";
    // The alert is read in the frame of the press: it lasts 3000 ms.
    Frames(2);
    mouse->Press(MouseOffsetButton0);
    RunFrame();
    EXPECT_EQ(selector.state & 3, 0) << "the record's state, the server not having answered";
    AlertLine alerts[AlertList::LineCount];
    const int32_t live = e.alertList->Snapshot(alerts);
    ASSERT_GT(live, 0);
    EXPECT_STREQ(alerts[live - 1].text, "You can't lock more than 2 skills in this group");
    mouse->Release(MouseOffsetButton0);
    Frames(2);
    ASSERT_TRUE(CursorOverTheWorld());
    skills.Close();

    // Message 151 opens the level-up window with 10 points.
    ready = 1;
    DXPanel* levelUp = ui.FindPanel(LevelUpWindow);
    ASSERT_NE(levelUp, nullptr);
    ASSERT_TRUE(StepsUntil([levelUp] { return levelUp->open == 1; }, [] { RunFrame(); })) << "message 151";
    EXPECT_STREQ(levelUp->labels[1]->text.c_str(), "10");
    // An arrow acts while held and again at a release over it: pressed,
    // then released away from it, it steps once.
    const auto arrow = [&](int32_t button) {
        DXButton& piece = *levelUp->buttons[static_cast<size_t>(button)];
        const auto* filter = static_cast<const YFilteredAction*>(piece.clickAction);
        while (e.frameTimer->totalMilliseconds - filter->lastRun < 250)
            RunFrame();
        mouse->cursorX = static_cast<int32_t>(Mid(piece.hitRect.left, piece.hitRect.right));
        mouse->cursorY = static_cast<int32_t>(Mid(piece.hitRect.top, piece.hitRect.bottom));
        Frames(2);
        mouse->Press(MouseOffsetButton0);
        RunFrame();
        mouse->cursorY = static_cast<int32_t>(levelUp->windowRect.bottom) + 40;
        RunFrame();
        mouse->Release(MouseOffsetButton0);
        Frames(2);
    };
    arrow(1);      // row 0: the first candidate
    arrow(4 + 1);  // row 1: past the taken Ranged to Melee
    arrow(3);      // row 0 rises: 30 -> 31 costs 4
    arrow(4 + 3);  // row 1 rises: 20.5 -> 21.5 costs 3
    EXPECT_STREQ(levelUp->labels[3]->text.c_str(), "Ranged");
    EXPECT_STREQ(levelUp->labels[4]->text.c_str(), "31.00");
    EXPECT_STREQ(levelUp->labels[5]->text.c_str(), "Melee");
    EXPECT_STREQ(levelUp->labels[6]->text.c_str(), "21.50");
    EXPECT_STREQ(levelUp->labels[1]->text.c_str(), "3");
    click(levelUp->buttons[41]->hitRect);
    EXPECT_EQ(levelUp->open, 0);
    EXPECT_TRUE(peer.Finish()) << lockMismatch << applyMismatch;
    int32_t locks = 0;
    for (const PeerMessage& m : peer.Received())
        locks += m.Id() == SkillLockRequestId ? 1 : 0;
    EXPECT_EQ(locks, 1) << "the refused lock sent nothing";
    ASSERT_TRUE(CursorOverTheWorld());
}

TEST_F(KeyCommands, SkillsGatherSlotsRefillOnTheClockAndTheActionWindowsHoldTheirPresets)
{
    using namespace skills_test;
    YorvuEngine& e = Engine();
    DXInterface& ui = *e.renderer->ui;
    DXPanel* bar = ui.FindPanel(19);
    ASSERT_NE(bar, nullptr);
    // Every refill rewrites the slots; a name the test wrote shows whether
    // one happened.
    const auto mark = [bar] {
        for (size_t k = 2; k < 7; ++k)
            bar->iconSlots[k]->name = "unrefilled";
    };
    const auto refilled = [bar] { return std::string(bar->iconSlots[2]->name.c_str()) != "unrefilled"; };
    Frames(2);
    e.gatherWatch.elapsedMs = 0;
    mark();
    Frames(3);
    EXPECT_FALSE(refilled()) << "standing still changes nothing";
    e.gatherWatch.elapsedMs = GatherSlotWatch::RefreshMs - 1;
    ASSERT_TRUE(StepsUntil(refilled, [] { RunFrame(); })) << "the 30-second refresh";
    EXPECT_EQ(e.world->gatherRefresh, 0) << "the refill took the flag";
    for (size_t k = 2; k < 7; ++k) {
        const DXButton& slot = *bar->iconSlots[k];
        if (slot.visible == 0) {
            EXPECT_EQ(slot.subText.enabled, 0) << k;
            continue;
        }
        EXPECT_EQ(std::string(slot.name.c_str()).rfind("Gather ", 0), 0u) << k;
        EXPECT_GT(slot.slotValues[0], 0) << k;
        const int32_t key = std::max(0, e.keyBindings.FindKey(57 + static_cast<int32_t>(k) - 2));
        EXPECT_STREQ(slot.subText.text.c_str(), e.keyNames.GetName(static_cast<uint32_t>(key)).c_str()) << k;
    }

    // The terraforming window: eight presets, two hidden slots, the
    // player's place in its title.
    DXPanel* terraforming = ui.FindPanel(60);
    ASSERT_NE(terraforming, nullptr);
    ASSERT_EQ(terraforming->iconSlots.size(), 10u);
    const struct {
        size_t slot;
        const char* name;
        int32_t kind, skill, parameter;
    } presets[] = {{0, "Clear Terrain", 1, 92, 1}, {2, "Plow Land", 3, 51, 15}, {5, "Raise Terrain", 1, 92, 6},
                   {9, "Level Terrain Down", 1, 92, 5}};
    for (const auto& p : presets) {
        const DXButton& slot = *terraforming->iconSlots[p.slot];
        EXPECT_STREQ(slot.name.c_str(), p.name);
        EXPECT_EQ(slot.visible, 1) << p.slot;
        EXPECT_EQ(slot.secondAction->argument1, p.kind) << p.slot;
        EXPECT_EQ(slot.secondAction->argument2, p.skill) << p.slot;
        EXPECT_EQ(slot.secondAction->parameter, p.parameter) << p.slot;
    }
    EXPECT_EQ(terraforming->iconSlots[3]->visible, 0);
    EXPECT_EQ(terraforming->iconSlots[4]->visible, 0);
    EXPECT_EQ(ui.FindPanel(59)->iconSlots[0]->secondAction->argument2, 51);
    Frames(2);
    EXPECT_EQ(std::string(terraforming->title.text.c_str()).rfind("Zone: ", 0), 0u) << terraforming->title.text.c_str();
}
