// Jumping, resting poses and fishing in the running client: real keys into
// the window, the game's socket connected to the scripted server peer,
// which reads the position (107), state (108), animation (132) and action
// (111) reports and answers the fishing cast with 112 and 113.
#include "actions/key_commands/key_commands_fixture.h"

#include "actions/timed/player_action_record.h"
#include "data/game_data.h"
#include "entities/animation/character.h"

namespace poses_test {

constexpr uint8_t SeatedMode = 40;
constexpr uint8_t LyingMode = 50;

// Generous for a loaded machine, short of the program's time limit.
constexpr int WaitMs = 60000;

uint32_t U32At(const MessageBytes& m, size_t at)
{
    uint32_t v = 0;
    if (m.size() >= at + 4)
        std::memcpy(&v, m.data() + at, 4);
    return v;
}

float F32At(const MessageBytes& m, size_t at)
{
    float v = 0.0f;
    if (m.size() >= at + 4)
        std::memcpy(&v, m.data() + at, 4);
    return v;
}

// The fields of the position report that a jump changes.
struct PositionSeen {
    uint32_t sector = 0;
    float y = 0.0f;
    uint16_t animation = 0;
};

bool ReadPosition(const PeerMessage& m, PositionSeen& out)
{
    if (m.Id() != 107 || m.message.size() != 76)
        return false;
    out.sector = U32At(m.message, 16);
    out.y = F32At(m.message, 24);
    std::memcpy(&out.animation, m.message.data() + 52, 2);
    return true;
}

// Request 111 as the Part's table spells it: id, 0, length 28, packed
// length 0, 0; flag, three zero bytes; action, value, extra.
MessageBytes ActionRequestBytes(uint8_t flag, uint32_t action, uint32_t value, uint32_t extra)
{
    MessageBytes m = ByteWriter().U16(111).U16(0).U32(28).U16(0).U16(0).Release();
    const MessageBytes body = ByteWriter().U8(flag).Zeros(3).U32(action).U32(value).U32(extra).Release();
    m.insert(m.end(), body.begin(), body.end());
    return m;
}

bool IsLanding(const PeerMessage& m)
{
    return m.Id() == 111 && m.message.size() == 28 && m.message[12] == 0 && U32At(m.message, 16) == 83;
}

// The index of the first message at or after `from` that the predicate
// takes; -1 when none.
int32_t FindFrom(const std::vector<PeerMessage>& received, size_t from, const std::function<bool(const PeerMessage&)>& wanted)
{
    for (size_t i = from; i < received.size(); ++i) {
        if (wanted(received[i]))
            return static_cast<int32_t>(i);
    }
    return -1;
}

std::function<bool(const PeerMessage&)> StateWithMode(uint8_t mode)
{
    return [mode](const PeerMessage& m) { return m.Id() == 108 && m.message.size() == 44 && m.message[12] == mode; };
}

std::function<bool(const PeerMessage&)> AnimationStarted(uint32_t player, int32_t animation)
{
    return [=](const PeerMessage& m) {
        return m.Id() == 132 && m.message.size() == 52 && U32At(m.message, 12) == player &&
               static_cast<int32_t>(U32At(m.message, 16)) == animation;
    };
}

// The fixture's frames for the tests' helpers.
class Poses : public KeyCommands {
public:
    // A frame of the main loop, noting how long the frames of a jump take.
    static void JumpFrame()
    {
        RunFrame();
        const YorvuPlayer& p = *Engine().player;
        if (p.movementState != 0)
            slowestJumpFrame = std::max(slowestJumpFrame, Engine().frameTimer->frameSeconds);
    }
    // Frames until a message that the predicate takes reached the peer
    // after `from`.
    static bool PeerReads(const ScriptedServerPeer& peer, size_t from, const std::function<bool(const PeerMessage&)>& wanted)
    {
        return StepsUntil([&] { return FindFrom(peer.Received(), from, wanted) >= 0; }, JumpFrame, WaitMs);
    }
    static void PressJumping(uint32_t vk)
    {
        KeyDown(vk);
        JumpFrame();
        KeyUp(vk);
        JumpFrame();
    }

    static inline float slowestJumpFrame = 0.0f;
};

// Space: the take-off (animation 20) and the flight (21) reach the peer in
// position reports, then the landing report 111 {0, 83, state 5, fall
// height}. Gravity takes the whole frame time while the move takes at most
// 0.15 s of it, so only frames of up to 0.2 s lift the reported place
// visibly; slower frames still send the take-off, the flight and the
// landing.
TEST_F(KeyCommands, PosesTheJumpKeyLiftsThePlayerAndThePeerReadsTheFlightAndTheLanding)
{
    YorvuEngine& e = Engine();
    const uint32_t jump = static_cast<uint32_t>(e.keyBindings.FindKey(22));
    ScriptedServerPeer peer;
    ReadAllUntilTheMark(peer);
    PeerSession session(peer, true);
    ASSERT_TRUE(session.connected);

    Settle();
    size_t from = peer.Received().size();
    PositionSeen rest;
    ASSERT_TRUE(Poses::PeerReads(peer, from, [&rest](const PeerMessage& m) { return ReadPosition(m, rest); }))
        << "a position report at rest";

    from = peer.Received().size();
    Poses::slowestJumpFrame = 0.0f;
    Poses::PressJumping(jump);
    ASSERT_TRUE(Poses::PeerReads(peer, from, IsLanding)) << "the landing report";
    const std::vector<PeerMessage> received = peer.Received();
    const int32_t landing = FindFrom(received, from, IsLanding);
    const MessageBytes& report = received[static_cast<size_t>(landing)].message;
    EXPECT_EQ(U32At(report, 20), 5u) << "landed from a jump";
    const float fall = F32At(report, 24);
    EXPECT_GE(fall, -0.01f);
    EXPECT_LT(fall, 2.0f);

    bool tookOff = false;
    float highest = rest.y;
    std::string seen;
    for (size_t i = from; i < static_cast<size_t>(landing); ++i) {
        PositionSeen p;
        if (!ReadPosition(received[i], p) || p.sector != rest.sector)
            continue;
        tookOff = tookOff || p.animation == 20;
        highest = std::max(highest, p.y);
        seen += " " + std::to_string(p.animation) + "@" + std::to_string(p.y - rest.y);
    }
    EXPECT_TRUE(tookOff) << "the take-off animation reported:" << seen;
    if (Poses::slowestJumpFrame <= 0.2f) {
        EXPECT_GT(highest, rest.y + 0.03f) << "a report in the air; slowest frame " << Poses::slowestJumpFrame
                                           << "; seen" << seen;
        EXPECT_NEAR(fall, highest - rest.y, 0.5f) << "the fall from the top";
    }
    Settle();
    EXPECT_EQ(e.player->movementState, 0) << "on the ground again";

    SendMark();
    EXPECT_TRUE(Poses::PeerReads(peer, 0, [](const PeerMessage& m) { return m.Id() == MarkId; }));
    EXPECT_TRUE(peer.Finish());
    Settle();
}

// V sits on the ground and B lies down: the stance request 132 names the
// to-animation, the state report's move mode becomes the pose's once the
// loop plays, and the same key stands the player up again (the
// from-animation, mode 0). Sitting, space stands the player up at once and
// jumps.
TEST_F(KeyCommands, PosesTheSitAndSleepKeysSettleThePlayerAndTheJumpKeyStandsItUp)
{
    YorvuEngine& e = Engine();
    YorvuPlayer& player = *e.player;
    ASSERT_NE(player.model, nullptr);
    const Character& model = *player.model;
    ScriptedServerPeer peer;
    ReadAllUntilTheMark(peer);
    PeerSession session(peer, true);
    ASSERT_TRUE(session.connected);
    const WindowsClosed closed;
    Settle();

    struct Case {
        const char* what;
        int32_t command;
        uint8_t mode;
        int32_t down, loop, up;
    };
    const Case cases[] = {{"sit", 23, SeatedMode, 3031, 3032, 3033}, {"sleep", 24, LyingMode, 3034, 3035, 3036}};
    for (const Case& c : cases) {
        const uint32_t vk = static_cast<uint32_t>(e.keyBindings.FindKey(c.command));
        WaitForFilter(c.command, 500);
        size_t from = peer.Received().size();
        Press(vk);
        EXPECT_TRUE(Poses::PeerReads(peer, from, AnimationStarted(player.id, c.down))) << c.what << " down";
        ASSERT_TRUE(Poses::PeerReads(peer, from, StateWithMode(c.mode))) << c.what << ": the pose's move mode";
        EXPECT_TRUE(model.IsAnimationPlaying(c.loop)) << c.what;

        WaitForFilter(c.command, 500);
        from = peer.Received().size();
        Press(vk);
        EXPECT_TRUE(Poses::PeerReads(peer, from, AnimationStarted(player.id, c.up))) << c.what << " up";
        ASSERT_TRUE(Poses::PeerReads(peer, from, StateWithMode(0))) << c.what << ": standing again";
        EXPECT_TRUE(StepsUntil([&] { return !model.IsSittingOrSleeping(); }, [] { RunFrame(); }, WaitMs))
            << c.what << ": the pose ends";
    }

    // Seated, the jump key ends the pose in the same frame and jumps.
    const uint32_t sit = static_cast<uint32_t>(e.keyBindings.FindKey(23));
    WaitForFilter(23, 500);
    size_t from = peer.Received().size();
    Press(sit);
    ASSERT_TRUE(Poses::PeerReads(peer, from, StateWithMode(SeatedMode))) << "seated";
    from = peer.Received().size();
    KeyDown(static_cast<uint32_t>(e.keyBindings.FindKey(22)));
    RunFrame();
    EXPECT_FALSE(model.IsSittingOrSleeping()) << "the seat ended by the jump";
    EXPECT_EQ(player.poseOverride, 1);
    EXPECT_NE(player.movementState, 0) << "jumping";
    KeyUp(static_cast<uint32_t>(e.keyBindings.FindKey(22)));
    EXPECT_TRUE(Poses::PeerReads(peer, from, IsLanding)) << "the landing report";
    EXPECT_TRUE(Poses::PeerReads(peer, from, StateWithMode(0))) << "standing after the jump";
    player.poseOverride = 0;
    Settle();

    SendMark();
    EXPECT_TRUE(Poses::PeerReads(peer, 0, [](const PeerMessage& m) { return m.Id() == MarkId; }));
    EXPECT_TRUE(peer.Finish());
    Settle();
}

// The fishing key (the tool belt's fishing place, a pole on it) at the
// lake's edge facing the water: the cast 111 {1, 52} reaches the peer; its
// 112 with 113 right behind ends the action at once (record cleared,
// cancel 146). A second cast with 112 alone runs the countdown of the
// fishing animations to the report 111 {0, 52}, byte for byte; the peer's
// 113 after it finds nothing to cancel.
TEST_F(KeyCommands, PosesFishingThroughThePeerEndsOn113OrCountsDownToTheReport)
{
    YorvuEngine& e = Engine();
    YorvuWorld& world = *e.world;
    YorvuPlayer& player = *e.player;
    const YPosition savedPosition = player.position;
    {
        YScopedLock hold(e.engineLock);
        // One unit outside the lake's shore on the start's side, facing its
        // centre.
        const float dx = static_cast<float>(SampleLakeX - (52 * 512 + 15));
        const float dz = static_cast<float>(SampleLakeZ - (5 * 512 + 342));
        const float length = std::hypot(dx, dz);
        player.actionRecord.Clear();
        player.busy = 0;
        player.position.sector = SampleStartSector;
        player.position.yaw = std::atan2(dx, dz);
        player.position.pitch = 0.0f;
        // On dry ground nearest the water, the cast's point 5 units on in
        // the lake.
        const auto above = [&](float back) {
            const float x = SampleStartX + dx - dx / length * back, z = SampleStartZ + dz - dz / length * back;
            return world.GetTerrainHeightXZ(SampleStartSector, x, z) - world.GetWaterLevel(SampleStartSector, x, z);
        };
        float back = static_cast<float>(SampleLakeRadius) - 4.0f;
        while (back < SampleLakeRadius + 8.0f && !(above(back) > 0.1f && above(back - 5.0f) < -0.1f))
            back += 0.25f;
        player.position.x = SampleStartX + dx - dx / length * back;
        player.position.z = SampleStartZ + dz - dz / length * back;
        player.position.y = world.GetGroundHeight(player.position);
        if (!player.HasItems() || player.Items().inventory.freeContainerSlots < 1)
            player.Items().inventory.freeContainerSlots = 4;
    }
    Settle();
    const MessageBytes pole = ToolBeltMessage(801, 4628, 3);
    DispatchToEngine(e, pole.data(), static_cast<uint32_t>(pole.size()));
    RunFrame();
    ASSERT_EQ(player.toolSlotItems[3], 801);

    const float countdown = GetAnimationDuration(3072) + GetAnimationDuration(3073) + GetAnimationDuration(3074);
    ASSERT_GT(countdown, 1.0f) << "the sample's fishing animations";
    // The countdown counts at most 0.15 s a frame, however long they take.
    constexpr int CountdownGuardMs = 4 * HangGuardMs;
    const MessageBytes start = BuildMessage(112, ByteWriter().U32(player.id).I32(52).I32(0).F32(0.0f));
    const MessageBytes interrupt = BuildMessage(113, ByteWriter().U32(player.id).I32(0));
    std::string castMismatch, reportMismatch;
    ScriptedServerPeer peer;
    peer.Expect(6).Send(LoginReply(0)).Accept(2);
    for (uint16_t id = 1; id < 256; ++id) {
        if (id != 111 && id != 146 && id != MarkId)
            peer.Ignore(id);
    }
    peer.Timeout(HangGuardMs)
        .Expect(111, ScriptedServerPeer::Exactly(ActionRequestBytes(1, 52, 0, 0), &castMismatch))
        .Send(start)
        .Send(interrupt)
        .Expect(146)
        .Expect(111, ScriptedServerPeer::Exactly(ActionRequestBytes(1, 52, 0, 0), &castMismatch))
        .Send(start)
        .Timeout(CountdownGuardMs)
        .Expect(111, ScriptedServerPeer::Exactly(ActionRequestBytes(0, 52, 0, 0), &reportMismatch))
        .Send(interrupt)
        .Send(ToolBeltMessage(0, 0, 3))
        .Timeout(HangGuardMs)
        .Expect(MarkId);
    PeerSession session(peer);
    ASSERT_TRUE(session.connected);
    const uint32_t fishing = static_cast<uint32_t>(e.keyBindings.FindKey(53));
    const auto casts = [&peer] {
        const std::vector<PeerMessage> received = peer.Received();
        return std::count_if(received.begin(), received.end(), [](const PeerMessage& m) {
            return m.Id() == 111 && m.message.size() == 28 && m.message[12] == 1 && U32At(m.message, 16) == 52;
        });
    };
    const auto cancels = [&peer] {
        const std::vector<PeerMessage> received = peer.Received();
        return std::count_if(received.begin(), received.end(), [](const PeerMessage& m) { return m.Id() == 146; });
    };
    // The slot's repeat filter may hold a press back: pressed until cast.
    const auto cast = [&](long count) {
        return StepsUntil([&] { return casts() >= count; }, [&] { Press(fishing); }, WaitMs);
    };

    // 112 and 113 together: the action ends, nothing is reported.
    ASSERT_TRUE(cast(1)) << castMismatch;
    ASSERT_TRUE(StepsUntil([&] { return cancels() == 1; }, [] { RunFrame(); }, WaitMs)) << "the cancel 146";
    EXPECT_EQ(player.actionRecord.active, 0) << "the record cleared by 113";
    EXPECT_EQ(player.actionRecord.stage, 0);

    // 112 alone: the countdown of the three animations, then the report.
    ASSERT_TRUE(StepsUntil([&] { return !player.IsBusyForUse(); }, [] { RunFrame(); }, WaitMs));
    ASSERT_TRUE(cast(2)) << castMismatch;
    ASSERT_TRUE(StepsUntil([&] { return player.actionRecord.stage == PlayerActionRecord::Timing; }, [] { RunFrame(); },
                           WaitMs))
        << "message 112";
    EXPECT_NEAR(player.actionRecord.duration, countdown, 1e-4f);
    ASSERT_TRUE(StepsUntil([&] { return player.actionRecord.active == 0; }, [] { RunFrame(); }, CountdownGuardMs))
        << "the countdown ends: elapsed " << player.actionRecord.elapsed << " of " << player.actionRecord.duration;
    // The 113 after it, then the tool belt emptied: both handled in order.
    ASSERT_TRUE(StepsUntil([&] { return player.toolSlotItems[3] == 0; }, [] { RunFrame(); }, WaitMs));
    SendMark();
    EXPECT_TRUE(peer.Finish(CountdownGuardMs)) << castMismatch << reportMismatch;
    EXPECT_EQ(cancels(), 1) << "nothing pending for the last 113";
    EXPECT_EQ(player.actionRecord.active, 0);

    YScopedLock hold(e.engineLock);
    player.position = savedPosition;
}

} // namespace poses_test
