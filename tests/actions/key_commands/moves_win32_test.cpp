// Movement in the running client: the bound keys walk, turn and switch
// combat mode while the scripted server peer reads the position (107) and
// state (108) reports; offline the same keys move the drawn world.
#include "actions/key_commands/key_commands_fixture.h"

namespace moves_test {

// A frame of the main loop as the fixture runs it (the window's messages,
// then the frame), and frames until a condition holds.
void PumpedFrame()
{
    // PM_REMOVE takes each message off the queue and the loop ends when none waits. A character
    // message that TranslateMessage posts is picked up by the same loop, before the frame runs.
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    YorvuEngine& e = Engine();
    // SendMessageA returns only after the window procedure has handled the message, so the
    // activation comes before this frame and not in a later one.
    if (!e.windowActive)
        SendMessageA(static_cast<HWND>(e.renderer->window.handle), WM_ACTIVATE, WA_ACTIVE, 0);
    e.Frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

// Generous for a loaded machine, short of the program's time limit.
constexpr int WaitMs = 60000;

bool Until(const std::function<bool()>& done) { return StepsUntil(done, PumpedFrame, WaitMs); }

// The fields of the reports that the movement changes.
struct PositionSeen {
    uint32_t sector = 0;
    float x = 0.0f, y = 0.0f, z = 0.0f, yaw = 0.0f;
};
struct StateSeen {
    uint8_t moveMode = 0;
    uint8_t combatMode = 0;
};

// Offsets count from the start of the whole message, header included. `out` is written only when
// both the id and the size match; otherwise it keeps its earlier values.
bool ReadPosition(const PeerMessage& m, PositionSeen& out)
{
    if (m.Id() != 107 || m.message.size() != 76)
        return false;
    const uint8_t* b = m.message.data();
    // Copied byte by byte because the buffer promises no alignment for wider types. The size check
    // above keeps the furthest read, bytes 44 to 47, inside the 76.
    std::memcpy(&out.sector, b + 16, 4);
    std::memcpy(&out.x, b + 20, 4);
    std::memcpy(&out.y, b + 24, 4);
    std::memcpy(&out.z, b + 28, 4);
    std::memcpy(&out.yaw, b + 44, 4);
    return true;
}

bool ReadState(const PeerMessage& m, StateSeen& out)
{
    if (m.Id() != 108 || m.message.size() != 44)
        return false;
    out.moveMode = m.message[12];
    out.combatMode = m.message[13];
    return true;
}

int32_t Count(const std::vector<PeerMessage>& received, uint16_t id)
{
    return static_cast<int32_t>(
        std::count_if(received.begin(), received.end(), [id](const PeerMessage& m) { return m.Id() == id; }));
}

float AngleApart(float a, float b)
{
    float d = std::fmod(std::fabs(a - b), 6.2831853f);
    return std::min(d, 6.2831853f - d);
}

TEST_F(KeyCommands, MovesKeysWalkTurnAndFightAndThePeerReadsTheReports)
{
    YorvuEngine& e = Engine();
    // Keys are looked up by command number, so the test follows the bindings in force and not
    // fixed letters.
    const uint32_t forward = static_cast<uint32_t>(e.keyBindings.FindKey(11));
    const uint32_t turnLeft = static_cast<uint32_t>(e.keyBindings.FindKey(15));
    const uint32_t combat = static_cast<uint32_t>(e.keyBindings.FindKey(25));
    ScriptedServerPeer peer;
    ReadAllUntilTheMark(peer);
    ASSERT_TRUE(SetScrambleKey(TestScrambleKey));
    PeerSession session(peer, true);
    ASSERT_TRUE(session.connected);

    // The first report after `from` that the predicate takes, read while
    // the frames run.
    size_t from = 0;
    // `from` is captured by reference: assigning it later moves the start of the search for both
    // lambdas. `seen` is overwritten by every position report read, refused ones too, so after a
    // success it holds the accepted report.
    const auto positionAfter = [&](const std::function<bool(const PositionSeen&)>& wanted, PositionSeen& seen) {
        return StepsUntil(
            [&] {
                const std::vector<PeerMessage> received = peer.Received();
                for (size_t i = from; i < received.size(); ++i) {
                    if (ReadPosition(received[i], seen) && wanted(seen))
                        return true;
                }
                return false;
            },
            PumpedFrame, WaitMs);
    };
    const auto stateAfter = [&](const std::function<bool(const StateSeen&)>& wanted) {
        return StepsUntil(
            [&] {
                const std::vector<PeerMessage> received = peer.Received();
                StateSeen seen;
                for (size_t i = from; i < received.size(); ++i) {
                    if (ReadState(received[i], seen) && wanted(seen))
                        return true;
                }
                return false;
            },
            PumpedFrame, WaitMs);
    };
    const auto any = [](const PositionSeen&) { return true; };

    // Standing: reports of a player at rest, out of combat.
    Settle();
    from = peer.Received().size();
    PositionSeen rest;
    ASSERT_TRUE(positionAfter(any, rest)) << "position reports";
    // Searches from the same start as the position wait, so a state report that arrived during
    // that wait counts too.
    ASSERT_TRUE(stateAfter([](const StateSeen& s) { return s.moveMode == 0 && s.combatMode == 0; }))
        << "a state report at rest";

    // Walking forward: the reported place moves and the state says so.
    from = peer.Received().size();
    KeyDown(forward);
    PositionSeen walked;
    // The result is kept and checked after KeyUp, so the key is released whichever way the waits
    // end.
    const bool moved = positionAfter(
        [&rest](const PositionSeen& p) {
            // A new sector counts as movement by itself; x and z are compared only within one
            // sector. Height is ignored, and an offset of 0.3 and 0.4 gives 0.5, which is not yet
            // enough.
            return p.sector != rest.sector || std::hypot(p.x - rest.x, p.z - rest.z) > 0.5f;
        },
        walked);
    const bool walking = stateAfter([](const StateSeen& s) { return s.moveMode >= 1 && s.moveMode <= 3; });
    KeyUp(forward);
    RunFrame();
    EXPECT_TRUE(moved) << "the reported place moved";
    EXPECT_TRUE(walking) << "the state report's move mode while walking";
    EXPECT_NEAR(walked.yaw, rest.yaw, 0.01f) << "walking does not turn";
    Settle();
    // Without a new start, a mode 0 report sent before the walk began could pass for standing
    // again.
    from = peer.Received().size();
    EXPECT_TRUE(stateAfter([](const StateSeen& s) { return s.moveMode == 0; })) << "standing again";

    // Turning left: the reported heading changes, the place does not.
    PositionSeen stood;
    ASSERT_TRUE(positionAfter(any, stood));
    from = peer.Received().size();
    KeyDown(turnLeft);
    PositionSeen turned;
    const bool turning =
        positionAfter([&stood](const PositionSeen& p) { return AngleApart(p.yaw, stood.yaw) > 0.1f; }, turned);
    KeyUp(turnLeft);
    RunFrame();
    EXPECT_TRUE(turning) << "the reported heading turned";
    // Place and heading come from the same report, the first one turned by more than 0.1 radians.
    EXPECT_LT(std::hypot(turned.x - stood.x, turned.z - stood.z), 0.05f) << "turning in place";
    Settle();

    // Combat mode on and off with its key.
    from = peer.Received().size();
    Press(combat);
    // The player's own mode is checked straight after the press, before waiting for the report.
    EXPECT_EQ(e.player->combatMode, 1);
    EXPECT_TRUE(stateAfter([](const StateSeen& s) { return s.combatMode == 1; })) << "combat mode reported";
    // Moved on so that a mode 0 report from before combat began cannot satisfy the last check.
    from = peer.Received().size();
    Press(combat);
    EXPECT_EQ(e.player->combatMode, 0);
    EXPECT_TRUE(stateAfter([](const StateSeen& s) { return s.combatMode == 0; })) << "combat mode off reported";

    SendMark();
    EXPECT_TRUE(Until([&peer] { return Count(peer.Received(), MarkId) == 1; }));
    EXPECT_TRUE(peer.Finish());
    Settle();
}

TEST_F(KeyCommands, MovesTheForwardKeyOfflineMovesTheDrawnWorld)
{
    YorvuEngine& e = Engine();
    ASSERT_EQ(e.socket, nullptr) << "no server";
    const uint32_t forward = static_cast<uint32_t>(e.keyBindings.FindKey(11));
    // Named so that it lives until the test ends; an unnamed temporary would be destroyed on this
    // line.
    const WindowsClosed closed;
    Frames(2);
    int32_t width = 0;
    const std::vector<uint32_t> before = CaptureEngineFrame("moves_walk_before.png", width);
    // Twenty frames without a key give the baseline: whatever changes in the picture while nobody
    // walks.
    Frames(20);
    const std::vector<uint32_t> standing = CaptureEngineFrame("moves_walk_standing.png", width);
    EXPECT_GT(Walk(forward, 25), 1.0f) << "the key walks the player";
    Frames(2);
    const std::vector<uint32_t> after = CaptureEngineFrame("moves_walk_after.png", width);
    ASSERT_EQ(before.size(), after.size());
    // Guards the division that derives the height from the pixel count.
    ASSERT_GT(width, 0);
    const int32_t height = static_cast<int32_t>(before.size()) / width;
    // The sides are given as top, left, bottom, right. At a height of 768 the band runs from row
    // 192 to about 652, over the full width.
    const DXRect view = MakeRect(static_cast<float>(height) * 0.25f, 0.0f, static_cast<float>(height) * 0.85f,
                                 static_cast<float>(width));
    const float walkedShare = ChangedShare(before, after, width, view);
    const float standingShare = ChangedShare(before, standing, width, view);
    EXPECT_GT(walkedShare, 0.1f) << "the world moved past the camera; standing " << standingShare;
    // Both limits matter: with a standing share of 0.02 the floor of 0.1 decides, with 0.05 the
    // walk must change more than 0.15.
    EXPECT_GT(walkedShare, 3.0f * standingShare) << "standing changes less: " << standingShare;
}

} // namespace moves_test
