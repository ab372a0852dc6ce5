// Felling in the running client: the sample world entered, the game's
// socket connected to the scripted server peer, the tool belt's logging
// place clicked with the mouse.
#include "actions/key_commands/key_commands_fixture.h"

#include "actions/timed/player_action_record.h"
#include "data/game_data.h"
#include "sample_server/sample_content.h"
#include "world/sectors/sector.h"

namespace felling_client {

// The peer's script opening: the login and the second connection, every
// message but the followed ones passed over.
ScriptedServerPeer& Opening(ScriptedServerPeer& peer, std::initializer_list<uint16_t> followed)
{
    peer.Expect(6).Send(LoginReply(0)).Accept(2);
    for (uint16_t id = 1; id < 256; ++id) {
        if (std::find(followed.begin(), followed.end(), id) == followed.end())
            peer.Ignore(id);
    }
    return peer.Timeout(HangGuardMs);
}

uint32_t U32At(const MessageBytes& m, size_t at)
{
    uint32_t v = 0;
    if (m.size() >= at + 4)
        std::memcpy(&v, m.data() + at, 4);
    return v;
}

// Request 111 with its flag, action and value.
ScriptedServerPeer::Predicate Is111(uint8_t flag, uint32_t action, uint32_t value)
{
    return [=](const MessageBytes& m) {
        return m.size() == 28 && m[12] == flag && U32At(m, 16) == action && U32At(m, 20) == value;
    };
}

// The player stands at the place on the ground, facing yaw, nothing pending.
void StandAt(int32_t sector, float x, float z, float yaw)
{
    YorvuEngine& e = Engine();
    YScopedLock hold(e.engineLock);
    YorvuPlayer& p = *e.player;
    p.actionRecord.Clear();
    p.busy = 0;
    p.position.sector = sector;
    p.position.x = x;
    p.position.z = z;
    p.position.yaw = yaw;
    p.position.y = e.world->GetGroundHeight(p.position);
}

// Whether a tree of the sector stands within 0.5 of the cell.
bool TreeStandsAt(int32_t sector, int32_t cellX, int32_t cellZ)
{
    YorvuEngine& e = Engine();
    YScopedLock hold(e.engineLock);
    bool found = false;
    YPosition at;
    at.sector = sector;
    at.x = static_cast<float>(cellX);
    at.z = static_cast<float>(cellZ);
    e.world->ForEachGridSector([&](YorvuSector& s, int32_t) {
        if (s.sectorIndex == sector)
            found = s.FindTreeWithin(at, 0.5f) != -1;
        return !found;
    });
    return found;
}

float CentreX(const DXRect& r) { return (r.left + r.right) / 2.0f; }
float CentreY(const DXRect& r) { return (r.top + r.bottom) / 2.0f; }

// A right click on the piece: its use command runs on the release.
void RightClick(ScriptedMouse& mouse, const DXRect& hit, const std::function<void()>& frame)
{
    mouse.cursorX = static_cast<int32_t>(CentreX(hit));
    mouse.cursorY = static_cast<int32_t>(CentreY(hit));
    frame();
    frame();
    mouse.Press(MouseOffsetButton1);
    frame();
    mouse.Release(MouseOffsetButton1);
    frame();
}

// A right click on the tool belt's logging place, an axe on it, facing a
// grove tree: request 111 {1, 55}; the peer's 112 starts the chop countdown
// of (100 - v) / 10 + 2 chop lengths; its end clears the record and reports
// {0, 55}; nothing is cancelled.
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
    ScriptedServerPeer peer;
    Opening(peer, {111, 146})
        .Expect(111, Is111(1, 55, 0))
        .Send(BuildMessage(112, ByteWriter().U32(player.id).I32(55).I32(0).F32(0.0f)))
        .Timeout(CountdownGuardMs)
        .Expect(111, Is111(0, 55, 0));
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
    EXPECT_TRUE(peer.Finish(CountdownGuardMs));
    for (const PeerMessage& m : peer.Received())
        EXPECT_NE(m.Id(), 146) << "nothing was cancelled";
    const MessageBytes empty = ToolBeltMessage(0, 0, 0);
    DispatchToEngine(e, empty.data(), static_cast<uint32_t>(empty.size()));
    RunFrame();
}

} // namespace felling_client
