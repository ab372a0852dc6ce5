// The player's state tests, creator adjusters and small operations.
#include "core/alert_list.h"
#include "player_world_fixture.h"

#include <gtest/gtest.h>

// Drives single YorvuPlayer operations by setting fields directly and reading the result back.
// Most tests use a bare player with only the links they need, while the cancel test takes a
// PlayerWorld because it inspects the socket and services. No state passes between tests.
TEST(PlayerState, BirthDayClamps)
{
    struct Case {
        int32_t day, month, expected;
    };
    for (const Case c : {Case{0, 1, 1}, Case{30, 2, 28}, Case{31, 9, 30}, Case{40, 1, 31}, Case{31, 1, 31}}) {
        YorvuPlayer p(1);
        p.birthDay = c.day;
        p.birthMonth = c.month;
        p.ClampBirthDay();
        EXPECT_EQ(c.expected, p.birthDay) << c.day << "/" << c.month;
    }
}

TEST(PlayerState, HeightWeightAndSkinAdjusters)
{
    YorvuPlayer p(1);
    p.AdjustHeight(100);
    EXPECT_EQ(200, p.appearance.values[16]);
    EXPECT_FLOAT_EQ(2.0f, p.scale);
    // A light character made taller keeps a body-mass value of 16.
    YorvuPlayer light(2);
    light.appearance.values[16] = 150;
    light.appearance.values[17] = 37;
    light.AdjustHeight(30);
    // Height 180 gives scale 1.8, and 1.8 * 1.8 * 16 = 51.84 truncates to 51. The old 37 met the
    // floor at 1.5 (37 / 2.25 = 16.4) but not at 1.8 (37 / 3.24 = 11.4).
    EXPECT_EQ(static_cast<int32_t>(1.8f * 1.8f * 16.0f), light.appearance.values[17]);
    p.AdjustMelanin(-100);
    EXPECT_FLOAT_EQ(25.0f, p.appearance.Float(20));
    p.AdjustMelanin(100);
    EXPECT_FLOAT_EQ(90.0f, p.appearance.Float(20));
    p.AdjustSkinTone(40);
    EXPECT_FLOAT_EQ(30.0f, p.appearance.Float(19));
}

TEST(PlayerState, CombatBlockedUnderCondition61ShowsItsText)
{
    AlertList alerts(800, 600);
    YorvuPlayer p(1);
    p.links.alerts = &alerts;
    EXPECT_FALSE(p.IsCombatBlocked());
    p.conditions.slots[61].active = 1;
    EXPECT_TRUE(p.IsCombatBlocked());
    AlertLine lines[AlertList::LineCount];
    // One line after both calls also shows that the earlier unblocked call posted nothing.
    ASSERT_EQ(1, alerts.Snapshot(lines));
    EXPECT_STREQ("Combat Blocked!", lines[0].text);
    EXPECT_EQ(3000, lines[0].durationMs);
}

TEST(PlayerState, CancelPendingActionSendsOnlyWhenActive)
{
    PlayerWorld w;
    w.player.actionRecord.active = 0;
    w.player.CancelPendingAction();
    EXPECT_TRUE(w.socket.sent.empty());
    w.player.actionRecord.active = 1;
    w.player.CancelPendingAction();
    ASSERT_EQ(1u, w.socket.sent.size());
    // Header only: id 146, then length 12 in the second four bytes.
    EXPECT_EQ((std::vector<uint8_t>{146, 0, 0, 0, 12, 0, 0, 0, 0, 0, 0, 0}), w.socket.sent[0]);
    EXPECT_EQ(1, w.services.Count("hand items"));
    EXPECT_EQ(0, w.player.actionRecord.active);
}

TEST(PlayerState, ResetAndMoveMode)
{
    YorvuPlayer p(1);
    p.statPoints = 3;
    p.deathMarker = std::make_unique<DeathMarker>();
    p.Reset();
    EXPECT_EQ(100, p.statPoints);
    EXPECT_EQ(p.deathMarker, nullptr);
    EXPECT_EQ(1, p.wantedAnimation);
    p.requests.forward = 1;
    p.running = 1;
    p.swimming = 1;
    p.movementState = 5;
    // Forward, running and swimming are all set, so this pins the result of the combination, 12.
    p.UpdateMoveMode();
    EXPECT_EQ(12, p.actionState);
    EXPECT_EQ(0, p.movementState);
}
