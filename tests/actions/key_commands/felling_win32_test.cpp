// Felling in the running client: the sample world entered, the game's
// socket connected to the scripted server peer, the tool belt's logging
// place clicked with the mouse. The felled tree stands, drawn, until the
// peer's message 38 takes it out of the forest and the picture.
#include "actions/key_commands/felling_steps.h"

#include "actions/timed/player_action_record.h"
#include "data/game_data.h"
#include "sample_server/sample_content.h"
#include "world/sectors/sector.h"

namespace felling_client {

// A right click on the tool belt's logging place, an axe on it, facing a
// grove tree: request 111 {1, 55}; the peer's 112 starts the chop countdown
// of (100 - v) / 10 + 2 chop lengths; its end clears the record and reports
// {0, 55} and the felled tree (request 38); nothing is cancelled. The tree
// stands, and is drawn, until the peer's message 38: then it leaves the
// forest and the picture where its trunk stood changes far more than the
// wind's sway between two frames before.
TEST_F(KeyCommands, FellingAGroveTreeByTheLoggingPlaceRunsItsCountdownToTheReport)
{
    YorvuEngine& e = Engine();
    YorvuPlayer& player = *e.player;
    PlantSampleGrove();
    // The slimmest trunk of the grove in the loaded grid.
    int32_t sector = -1;
    TreeFields tree;
    float away = 1e9f;
    for (const auto& [s, trees] : SampleGrove()) {
        if (e.world->FindGridSlot(s) < 0)
            continue;
        for (const TreeFields& t : trees) {
            float trunk = 0.0f;
            if (GameData().GetTreeTrunkRadius(t.species, trunk) && trunk * t.scale + 0.3f < away) {
                away = trunk * t.scale + 0.3f;
                sector = s;
                tree = t;
            }
        }
    }
    ASSERT_GE(sector, 0) << "a grove tree in the loaded grid";
    // Just outside the trunk, south of it, facing north (+z).
    ASSERT_LT(away, 1.0f) << "within the check's reach";
    const int32_t cellX = tree.cellX, cellZ = tree.cellZ;
    ASSERT_TRUE(StepsUntil([&] { return TreeStandsAt(sector, cellX, cellZ); }, [] { RunFrame(); })) << "planted";
    StandAt(sector, static_cast<float>(cellX), static_cast<float>(cellZ) - away, 0.0f);
    Settle();
    const MessageBytes axe = ToolBeltMessage(701, 1005, 0);
    DispatchToEngine(e, axe.data(), static_cast<uint32_t>(axe.size()));
    RunFrame();

    // The crown before the camera makes each frame slow under a software
    // device, and the countdown counts at most 0.15 s a frame: 72 frames
    // for the sample's felling, however long they take.
    constexpr int CountdownGuardMs = 4 * HangGuardMs;
    std::atomic<bool> pictured{false};
    ScriptedServerPeer peer;
    Opening(peer, {111, 38, 146})
        .Expect(111, Is111(1, 55, 0))
        .Send(BuildMessage(112, ByteWriter().U32(player.id).I32(55).I32(0).F32(0.0f)))
        .Timeout(CountdownGuardMs)
        .Expect(111, Is111(0, 55, 0))
        .Expect(38,
                [&](const MessageBytes& m) {
                    return m.size() == FelledTreeRequestSize && U32At(m, 12) == static_cast<uint32_t>(sector) &&
                           static_cast<int32_t>(U32At(m, 16)) == cellX && static_cast<int32_t>(U32At(m, 20)) == cellZ;
                })
        .WaitUntil([&] { return pictured.load(); })
        .Send(BuildMessage(38, ByteWriter()
                                   .U32(static_cast<uint32_t>(sector))
                                   .U32(static_cast<uint32_t>(cellX))
                                   .U32(static_cast<uint32_t>(cellZ))));
    PeerSession session(peer);
    ASSERT_TRUE(session.connected);
    const WindowsClosed closed;
    Frames(2);

    const int32_t chops = (100 - static_cast<int32_t>(player.skills[55].GetEffectiveValue())) / 10 + 1;
    DXPanel* belt = e.renderer->ui->FindPanel(ShownBarWindow(e.options, 15));
    ASSERT_NE(belt, nullptr);
    belt->open = 1;
    ASSERT_STREQ(belt->iconSlots[0]->name.c_str(), "Logging - Axe");
    RightClick(*mouse, belt->iconSlots[0]->hitRect, [] { RunFrame(); });
    belt->open = 0;
    ASSERT_EQ(player.actionRecord.value, 8) << "a tree was faced";
    ASSERT_TRUE(StepsUntil([&] { return player.actionRecord.stage == PlayerActionRecord::Timing; }, [] { RunFrame(); }))
        << "message 112";
    EXPECT_NEAR(player.actionRecord.duration, GetAnimationDuration(3003) * static_cast<float>(chops + 1), 1e-4f);
    EXPECT_GT(player.actionRecord.duration, 0.0f) << "the sample's chop animation";
    EXPECT_EQ(player.actionState, 32);
    float lastStep = 0.0f;
    ASSERT_TRUE(StepsUntil([&] { return player.actionRecord.active == 0; },
                           [&] {
                               RunFrame();
                               lastStep = e.frameTimer->frameSeconds;
                           },
                           CountdownGuardMs))
        << "the countdown ends: elapsed " << player.actionRecord.elapsed << " of " << player.actionRecord.duration
        << "; busy " << static_cast<int>(player.busy) << " use " << player.actionElapsed << " of " << player.actionDuration
        << "; ready " << e.clientState.IsWorldReady() << " loading " << e.clientState.IsLoading() << " load "
        << e.clientState.GetWorldLoadRequest() << " connection " << e.clientState.GetConnectionState() << " mode "
        << e.clientState.GetScreenMode() << " moving " << player.movementState << " held " << player.HasCondition(62)
        << " unconscious " << static_cast<int>(player.unconscious) << " combat " << static_cast<int>(player.combatMode)
        << " frame " << lastStep << " state " << player.actionState << " stage " << player.actionRecord.stage
        << " free " << static_cast<int>(e.options.freeCamera);
    ASSERT_TRUE(StepsUntil([&] { return ReceivedCount(peer, 38) > 0; }, [] { RunFrame(); })) << "request 38";
    EXPECT_TRUE(TreeStandsAt(sector, cellX, cellZ)) << "standing until the server's word";

    // The trunk seen from a few steps back and aside, clear of the player's
    // own figure; two pictures before the server's word for the sway, all
    // under the same noon sky (the dark trunk fades into a night's).
    const int64_t pictureTime = GameNoonOf(e.gameClock.realTime);
    StandAt(sector, static_cast<float>(cellX) - 2.0f, static_cast<float>(cellZ) - 6.0f, 0.0f);
    Settle();
    e.gameClock.SetTime(pictureTime);
    ASSERT_TRUE(CameraAtRest([] { RunFrame(); }));
    int32_t width = 0;
    const std::vector<uint32_t> before = CaptureEngineFrame("felling_standing.png", width);
    Frames(5);
    const std::vector<uint32_t> beforeAgain = CaptureEngineFrame(nullptr, width);
    const int32_t height = width > 0 ? static_cast<int32_t>(before.size()) / width : 0;
    YPosition base;
    base.sector = sector;
    base.x = static_cast<float>(cellX);
    base.z = static_cast<float>(cellZ);
    base.y = e.world->GetGroundHeight(base) + 0.3f;
    // The trunk's own width: around it the wind moves the grass and the
    // clouds drift, the more the longer a busy machine's frames take.
    const float radius = away - 0.3f;
    std::vector<YPosition> trunk(4, base);
    trunk[0].x -= radius;
    trunk[1].x += radius;
    trunk[2].x -= radius;
    trunk[2].y += 2.0f;
    trunk[3].x += radius;
    trunk[3].y += 2.0f;
    const DXRect around = Enclosing(trunk, width, height, 4.0f);
    ASSERT_LT(around.left, around.right) << "the trunk in the picture";
    EXPECT_TRUE(TreeStandsAt(sector, cellX, cellZ));

    pictured = true;
    ASSERT_TRUE(StepsUntil([&] { return !TreeStandsAt(sector, cellX, cellZ); }, [] { RunFrame(); }))
        << "the peer's 38 takes the tree";
    e.gameClock.SetTime(pictureTime);
    Frames(5);
    const std::vector<uint32_t> after = CaptureEngineFrame("felling_fallen.png", width);
    const float sway = ChangedShare(before, beforeAgain, width, around);
    const float fallen = ChangedShare(before, after, width, around);
    RecordProperty("sway", std::to_string(sway));
    RecordProperty("fallen", std::to_string(fallen));
    std::printf("felling: trunk %.0f,%.0f-%.0f,%.0f sway %.4f fallen %.4f\n", around.left, around.top, around.right,
                around.bottom, sway, fallen);
    EXPECT_GT(fallen, 0.2f);
    EXPECT_GT(fallen, 3.0f * sway + 0.05f);

    EXPECT_TRUE(peer.Finish(CountdownGuardMs));
    for (const PeerMessage& m : peer.Received())
        EXPECT_NE(m.Id(), 146) << "nothing was cancelled";
    const MessageBytes empty = ToolBeltMessage(0, 0, 0);
    DispatchToEngine(e, empty.data(), static_cast<uint32_t>(empty.size()));
    RunFrame();
}

} // namespace felling_client
