// The state, position and quit requests: byte layouts, rates at 100 frames
// a second, and what suppresses them.
#include "player_world_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Expected messages are built by hand as zeroed byte vectors with values put in at fixed offsets,
// lowest byte first, and compared whole with what the recording socket holds. Gaps and unused
// fields are therefore checked to be zero as well. The layout tests fill the player or a record
// directly, while the timing tests run frames or hand SyncToServer the elapsed time and look at
// which messages went out. The Put helpers do not check bounds, so the vector must already have
// the message's full size.
void PutU32(std::vector<uint8_t>& m, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        m[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
}
// The float's bit pattern is copied, not its value converted: -1.0 becomes 0xBF800000 and is
// stored as 00 00 80 BF.
void PutF32(std::vector<uint8_t>& m, size_t at, float f)
{
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    PutU32(m, at, bits);
}

// A standing player on flat ground that reports to the recording socket.
class Reports : public ::testing::Test {
protected:
    // The player stands still, so no change of animation sends an early report and the timers
    // alone decide.
    void SetUp() override
    {
        w.Flat(10.0f);
        w.player.position.y = 10.0f;
        w.player.previousPosition = w.player.position;
    }
    PlayerWorld w;
};

} // namespace

TEST(PlayerRequests, StateAndPositionReportsAreByteExact)
{
    PlayerWorld w;
    YorvuPlayer& p = w.player;
    p.actionState = 12;
    p.combatMode = 1;
    p.swimming = 1;
    p.wading = 0;
    p.touchedFlag = 1;
    p.groundSurface = 150;
    p.sectorCrossed = 1;
    p.touchedIds[0] = 0x01020304;
    p.touchedIds[3] = 9;
    p.position.sector = 3281;
    p.position.x = 1.5f;
    p.position.y = 2.25f;
    p.position.z = 500.0f;
    p.position.yaw = 3.0f;
    p.headPitch = -0.125f;
    p.wantedAnimation = 1015;
    p.speed = 4.5f;
    // Both timers are set well past their intervals of 0.1 and 0.2 s, so a call with no elapsed
    // time sends both reports, the state first.
    p.positionReportTime = 1.0f;
    p.stateReportTime = 1.0f;
    ASSERT_TRUE(p.SyncToServer(0.0f));
    ASSERT_EQ(2u, w.socket.sent.size());

    std::vector<uint8_t> state(44, 0);
    state[0] = 108;
    state[4] = 44;
    state[12] = 12;
    state[13] = 1;
    state[14] = 1;
    state[16] = 1;
    PutU32(state, 20, 150);
    state[24] = 1;
    PutU32(state, 28, 0x01020304);
    PutU32(state, 40, 9);
    EXPECT_EQ(state, w.socket.sent[0]);

    std::vector<uint8_t> position(76, 0);
    position[0] = 107;
    position[4] = 76;
    PutU32(position, 12, 7);
    PutU32(position, 16, 3281);
    PutF32(position, 20, 1.5f);
    PutF32(position, 24, 2.25f);
    PutF32(position, 28, 500.0f);
    PutF32(position, 44, 3.0f);
    PutF32(position, 48, -0.125f);
    // 1015 is 0x03F7, so the low byte is 0xF7 and the high byte 3.
    position[52] = 1015 & 0xff;
    position[53] = 1015 >> 8;
    PutF32(position, 64, 4.5f);
    position[72] = 10;
    EXPECT_EQ(position, w.socket.sent[1]);
    // The crossing goes out once.
    EXPECT_EQ(0, p.sectorCrossed);
}

// The records are compared as raw memory, so the bytes between the fields count too. The text
// takes 1024 bytes from offset 16, the flag follows at 1040 and the float at 1044, which makes
// 1048 in all.
TEST(PlayerRequests, QuitAndInitialisedPositionRecords)
{
    const QuitRequest quit = MakePlayerQuitRequest("direct from timer", 1);
    std::vector<uint8_t> bytes(sizeof quit);
    std::memcpy(bytes.data(), &quit, sizeof quit);
    std::vector<uint8_t> expected(1048, 0);
    expected[0] = 2;
    PutU32(expected, 4, 1048);
    PutU32(expected, 12, 7);
    // These are the 17 characters without their terminator; the zeroed vector supplies it and the
    // rest of the text field.
    std::memcpy(&expected[16], "direct from timer", 17);
    expected[1040] = 1;
    PutF32(expected, 1044, -1.0f);
    EXPECT_EQ(expected, bytes);

    QuitRequest plain;
    // Filling with 0xAB first shows that the init function writes the fields itself and does not
    // depend on memory that was already zero.
    std::memset(static_cast<void*>(&plain), 0xAB, sizeof plain);
    InitQuitRequest(plain);
    EXPECT_EQ(0, plain.text[0]);
    EXPECT_EQ(0, plain.flag);
    EXPECT_EQ(0, plain.unused);
    EXPECT_EQ(-1.0f, plain.value);

    PositionReport report;
    std::memset(static_cast<void*>(&report), 0xAB, sizeof report);
    InitPlayerPositionMessage(report);
    std::vector<uint8_t> initial(sizeof report);
    std::memcpy(initial.data(), &report, sizeof report);
    // Apart from the id and the length, only the kind at offset 72 is set: 5 here, where a report
    // sent by SyncToServer carries 10.
    std::vector<uint8_t> zeroKind5(76, 0);
    zeroKind5[0] = 107;
    zeroKind5[4] = 76;
    zeroKind5[72] = 5;
    EXPECT_EQ(zeroKind5, initial);
}

// Exact frame numbers are compared, so a timer that slips by even one frame fails although the
// totals could still match. Every twentieth frame sends two messages, which is why the inner loop
// walks over all those added since the frame began. Anything that is not a position report is
// counted as a state report and would spoil that count.
TEST_F(Reports, HundredFramesASecondSendPositionEveryTenAndStateEveryTwenty)
{
    std::vector<int32_t> positionFrames, stateFrames;
    for (int32_t frame = 1; frame <= 100; ++frame) {
        const size_t before = w.socket.sent.size();
        w.Frame(0.01f);
        for (size_t i = before; i < w.socket.sent.size(); ++i)
            (RecordingSocket::Id(w.socket.sent[i]) == PositionReportId ? positionFrames : stateFrames)
                .push_back(frame);
    }
    ASSERT_EQ(10u, positionFrames.size());
    ASSERT_EQ(5u, stateFrames.size());
    for (size_t i = 0; i < positionFrames.size(); ++i)
        EXPECT_EQ(static_cast<int32_t>(10 * (i + 1)), positionFrames[i]);
    for (size_t i = 0; i < stateFrames.size(); ++i)
        EXPECT_EQ(static_cast<int32_t>(20 * (i + 1)), stateFrames[i]);
}

TEST_F(Reports, AnAnimationChangeSendsThePositionAtOnce)
{
    // The tenth frame sends a position report and restarts its timer, so the next would be due at
    // frame 20 and the extra one in frame 11 can only come from the change of animation.
    w.Frames(10);
    const size_t sent = w.socket.Count(PositionReportId);
    w.player.requests.forward = 1;
    w.Frame(0.01f);  // 0.01 s after the last report: walking starts
    EXPECT_EQ(sent + 1, w.socket.Count(PositionReportId));
    EXPECT_EQ(15, w.player.wantedAnimation);
    EXPECT_EQ(15, w.player.playingAnimation) << "the animation update started it";
}

// Thirty calls of 0.01 s add up to 0.3 s, past both intervals, so a report that was not held back
// would have gone out. The recording socket is checked in every case, even where the player's link
// to it was cut.
TEST_F(Reports, SuppressedWithoutSocketWhileTeleportingLoadingOrNotFinite)
{
    struct Case {
        const char* what;
        void (*apply)(PlayerWorld&);
    };
    const Case cases[] = {
        {"no socket", [](PlayerWorld& w) { w.player.links.socket = nullptr; }},
        {"teleport", [](PlayerWorld& w) { w.state.teleportHold = true; }},
        {"world load", [](PlayerWorld& w) { w.state.RequestWorldLoad(false, 3281, YVector3(1, 2, 3)); }},
        {"height", [](PlayerWorld& w) { w.player.position.y = std::numeric_limits<float>::quiet_NaN(); }},
    };
    for (const Case& c : cases) {
        PlayerWorld w;
        c.apply(w);
        for (int i = 0; i < 30; ++i)
            EXPECT_FALSE(w.player.SyncToServer(0.01f)) << c.what;
        EXPECT_TRUE(w.socket.sent.empty()) << c.what;
    }
    // The teleport hold lifts with the relocation that ends the teleport;
    // the reports then go out again.
    PlayerWorld w;
    w.state.teleportHold = true;
    EXPECT_FALSE(w.player.SyncToServer(0.5f));
    w.state.teleportHold = false;
    // 0.2 s is enough for both reports by itself, so the result does not depend on whether the
    // time under the hold was counted.
    EXPECT_TRUE(w.player.SyncToServer(0.2f));
    EXPECT_EQ(1u, w.socket.Count(StateReportId));
    EXPECT_EQ(1u, w.socket.Count(PositionReportId));
}

TEST_F(Reports, TheLogoutTimerSendsTheQuitRequest)
{
    w.player.logoutTimer = 30.0f;
    // 199 frames of 0.15 s make 29.85 s, just short of the 30 s on the timer.
    for (int i = 0; i < 199; ++i)
        w.Frame(0.15f);
    EXPECT_EQ(0u, w.socket.Count(QuitRequestId));
    w.Frame(0.15f);
    // The timer is due after 200 frames, but rounding in the repeated subtraction may leave a tiny
    // rest, so one more frame is run. The count of one also shows that the request is not sent
    // twice.
    w.Frame(0.15f);
    ASSERT_EQ(1u, w.socket.Count(QuitRequestId));
    EXPECT_EQ(1, w.services.Count("quit"));
    EXPECT_EQ(YClientState::ConnectionQuitSent, w.state.GetConnectionState());
    for (const auto& m : w.socket.sent) {
        // Position and state reports share the list, so the quit request has to be picked out by
        // its id before its bytes are read.
        if (RecordingSocket::Id(m) == QuitRequestId) {
            EXPECT_STREQ("direct from timer", reinterpret_cast<const char*>(&m[16]));
            EXPECT_EQ(1, m[1040]);
        }
    }
}
