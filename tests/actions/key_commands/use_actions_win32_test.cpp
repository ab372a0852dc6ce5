// Felling and terraforming through the running client in the sample world,
// against the scripted server peer over the real socket: the action-bar
// command's check asks with request 111, the peer's message 112 starts the
// countdown, the completion reports, and the world changes only when the
// peer's answer says so (the felled tree goes, the road is drawn).
#include "actions/key_commands/key_commands_fixture.h"

#include "actions/timed/player_action_record.h"
#include "actions/timed/use/ground_rules.h"
#include "core/client_state.h"
#include "data/animation_entry.h"
#include "data/game_data.h"
#include "net/message_frame.h"
#include "sample_server/sample_content.h"
#include "world/sectors/sector.h"

#include <array>
#include <set>

namespace use_actions_client {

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

// The engine on the peer's connection for a scope: the world's requests go
// to the peer and the server's messages come from it.
class PeerConnection {
public:
    explicit PeerConnection(ScriptedServerPeer& peer) : m_engine(Engine())
    {
        m_socket = std::make_unique<YorvuSocket>(SessionHost(m_engine));
        uint8_t ticket[1024] = {};
        ok = m_socket->ConnectWithTicket("127.0.0.1", static_cast<int32_t>(peer.Port()), ticket, 40) == 0;
        m_engine.socket = m_socket.get();
        m_engine.clientState.SetEnteredWorld(true);
    }
    ~PeerConnection()
    {
        m_engine.socket = nullptr;
        m_engine.clientState.SetEnteredWorld(false);
        m_socket->pair.skipDrain = true;
        m_socket->DisconnectServer();
        WSACleanup();
    }
    PeerConnection(const PeerConnection&) = delete;
    PeerConnection& operator=(const PeerConnection&) = delete;

    bool ok = false;

private:
    YorvuEngine& m_engine;
    std::unique_ptr<YorvuSocket> m_socket;
};

// A peer that has logged the client in and passes over every message but
// those the test follows.
void StartPeerScript(ScriptedServerPeer& peer, std::initializer_list<uint16_t> followed)
{
    peer.Expect(6).Send(LoginReply(0)).Accept(2);
    for (uint16_t id = 1; id < 256; ++id) {
        if (std::find(followed.begin(), followed.end(), id) == followed.end())
            peer.Ignore(id);
    }
    peer.Timeout(HangGuardMs);
}

// The player stands at the place on the ground, facing yaw, and settles.
void StandAt(int32_t sector, float x, float z, float yaw)
{
    YorvuEngine& e = Engine();
    {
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
}

// The action-bar command of a skill slot: kind, skill id, parameter.
bool RunSkillSlot(int32_t kind, int32_t skill, int32_t parameter)
{
    YorvuEngine& e = Engine();
    YScopedLock hold(e.engineLock);
    YorvuAction_Action command(e);
    command.argument1 = kind;
    command.argument2 = skill;
    command.parameter = parameter;
    return command.Run();
}

struct GroveTree {
    int32_t sector = 0;
    TreeFields fields;
};

// A tree of the grove that stands in a sector of the loaded grid.
bool FindGridTree(GroveTree& out)
{
    YorvuWorld& world = *Engine().world;
    for (const auto& [sector, trees] : SampleGrove()) {
        if (world.FindGridSlot(sector) < 0 || trees.empty())
            continue;
        out.sector = sector;
        out.fields = trees.front();
        return true;
    }
    return false;
}

// Whether a tree of the sector stands within 0.5 of the cell.
bool TreeStandsAt(int32_t sector, int32_t cellX, int32_t cellZ)
{
    YorvuWorld& world = *Engine().world;
    bool found = false;
    YPosition at;
    at.sector = sector;
    at.x = static_cast<float>(cellX);
    at.z = static_cast<float>(cellZ);
    world.ForEachGridSector([&](YorvuSector& s, int32_t) {
        if (s.sectorIndex == sector)
            found = s.FindTreeWithin(at, 0.5f) != -1;
        return !found;
    });
    return found;
}


// The Logging slot's check faces a grove tree; the peer's 112 starts the
// chop countdown of (100 - v) / 10 + 2 chop lengths; the completion reports
// {0, 55} and the felled tree (request 38); the tree stays standing until
// the peer's message 38 takes it away, and 113 ends it with nothing pending.
TEST_F(KeyCommands, UseActionFellingAGroveTreeRunsToTheServersFall)
{
    YorvuEngine& e = Engine();
    YorvuPlayer& player = *e.player;
    static bool planted = false;
    if (!planted)
        PlantSampleGrove();
    planted = true;
    GroveTree tree;
    ASSERT_TRUE(FindGridTree(tree));
    const int32_t cellX = tree.fields.cellX, cellZ = tree.fields.cellZ;
    ASSERT_TRUE(FramesUntil([&] { return TreeStandsAt(tree.sector, cellX, cellZ); })) << "the grove is planted";
    float trunk = 0.0f;
    GameData().GetTreeTrunkRadius(tree.fields.species, trunk);
    // Just outside the trunk, south of it, facing north (+z).
    const float away = trunk * tree.fields.scale + 0.4f;
    ASSERT_LT(away, 1.0f) << "the reach of the check";
    StandAt(tree.sector, static_cast<float>(cellX), static_cast<float>(cellZ) - away, 0.0f);
    Settle();

    ASSERT_TRUE(SetScrambleKey(TestScrambleKey));
    WSADATA data;
    ASSERT_EQ(WSAStartup(MAKEWORD(2, 0), &data), 0);
    std::atomic<bool> checkedStanding{false};
    const uint32_t playerId = player.id;
    const MessageBytes removal = BuildMessage(
        38, ByteWriter().U32(static_cast<uint32_t>(tree.sector)).U32(static_cast<uint32_t>(cellX)).U32(static_cast<uint32_t>(cellZ)));
    ScriptedServerPeer peer;
    StartPeerScript(peer, {111, 38, 146, 147});
    peer.Expect(111, Is111(1, 55, 0))
        .Send(BuildMessage(112, ByteWriter().U32(playerId).I32(55).I32(0).F32(0.0f)))
        .Expect(111, Is111(0, 55, 0))
        .Expect(38, [&](const MessageBytes& m) {
            return m.size() == FelledTreeRequestSize && U32At(m, 12) == static_cast<uint32_t>(tree.sector) &&
                   static_cast<int32_t>(U32At(m, 16)) == cellX && static_cast<int32_t>(U32At(m, 20)) == cellZ;
        })
        .WaitUntil([&] { return checkedStanding.load(); })
        .Send(removal)
        .Send(BuildMessage(113, ByteWriter().U32(playerId).I32(0)));
    ASSERT_TRUE(peer.Start());
    PeerConnection connection(peer);
    ASSERT_TRUE(connection.ok);

    const float logging = player.skills[55].GetEffectiveValue();
    const int32_t chops = (100 - static_cast<int32_t>(logging)) / 10 + 1;
    ASSERT_TRUE(RunSkillSlot(1, 55, 0));
    ASSERT_EQ(player.actionRecord.value, 8) << "a tree was faced";
    ASSERT_TRUE(FramesUntil([&] { return player.actionRecord.stage == PlayerActionRecord::Timing; }))
        << "message 112";
    EXPECT_NEAR(player.actionRecord.duration, GetAnimationDuration(3003) * static_cast<float>(chops + 1), 1e-4f);
    EXPECT_GT(player.actionRecord.duration, 0.0f) << "the sample's chop animation";
    EXPECT_EQ(player.actionState, 32);
    ASSERT_TRUE(FramesUntil([&] { return player.actionRecord.active == 0; })) << "the countdown ends";
    ASSERT_TRUE(FramesUntil([&] {
        for (const PeerMessage& m : peer.Received())
            if (m.Id() == 38)
                return true;
        return false;
    }));
    EXPECT_TRUE(TreeStandsAt(tree.sector, cellX, cellZ)) << "standing until the server says it fell";
    checkedStanding = true;
    EXPECT_TRUE(FramesUntil([&] { return !TreeStandsAt(tree.sector, cellX, cellZ); })) << "the server's 38";
    EXPECT_TRUE(peer.Finish());
    Frames(2);
    for (const PeerMessage& m : peer.Received())
        EXPECT_NE(m.Id(), 146) << "nothing was cancelled";
}

// Build Road through the terraforming slot on open grass: the peer's 112
// starts the road animation; the completion sends the road surface for the
// 2 x 2 brush (message 42) and {0, 92, 0}; the drawn ground changes only
// when the peer sends the surfaces back.
TEST_F(KeyCommands, UseActionBuildingARoadChangesTheDrawnGroundAfterTheServersAnswer)
{
    YorvuEngine& e = Engine();
    YorvuPlayer& player = *e.player;
    const WindowsClosed closed;
    ASSERT_TRUE(SetScrambleKey(TestScrambleKey));
    WSADATA data;
    ASSERT_EQ(WSAStartup(MAKEWORD(2, 0), &data), 0);

    // A spot the check takes: no tree within reach, neither rock nor water
    // nor the start's square within 2 units; facing +x.
    const float spots[][2] = {{30.5f, -20.5f}, {40.5f, 30.5f}, {60.5f, -40.5f}, {80.5f, 20.5f}, {100.5f, -60.5f}};
    int32_t x0 = 0, z0 = 0, sector = 0;
    bool placed = false;
    for (const auto& spot : spots) {
        StandAt(SampleStartSector, SampleStartX + spot[0], SampleStartZ + spot[1], 1.5708f);
        Settle();
        YScopedLock hold(e.engineLock);
        int32_t s = 0;
        bool trees = false;
        e.world->ForEachGridSector([&](YorvuSector& grid, int32_t) {
            trees = grid.FindTreeWithin(player.position, 2.5f) != -1;
            return !trees;
        });
        if (!trees && player.ScanSurfaceArea(2.0f, 1, &s) && player.ScanSurfaceArea(2.5f, 2, &s) &&
            player.groundSurface != 3) {
            sector = player.position.sector;
            GetBrushOrigin(player.position.x, player.position.z, player.brushSize, x0, z0);
            placed = true;
            break;
        }
    }
    ASSERT_TRUE(placed);
    ASSERT_EQ(player.brushSize, 2);
    // The surfaces the completion sends: the sector, the four cells of the
    // 2 x 2 brush from its origin, each with surface 3, in any order.
    std::set<std::array<uint32_t, 3>> cells;
    for (int32_t i = 0; i < 2; ++i)
        for (int32_t j = 0; j < 2; ++j)
            cells.insert({static_cast<uint32_t>(x0 + j), static_cast<uint32_t>(z0 + i), 3u});
    const auto roadCells = [&](const MessageBytes& m) {
        if (m.size() != 20 + 4 * 12 || U32At(m, 12) != static_cast<uint32_t>(sector) || m[16] != 4 || m[17] != 0)
            return false;
        std::set<std::array<uint32_t, 3>> sent;
        for (size_t k = 0; k < 4; ++k)
            sent.insert({U32At(m, 20 + 12 * k), U32At(m, 24 + 12 * k), U32At(m, 28 + 12 * k)});
        return sent == cells;
    };
    ByteWriter surfaces;
    surfaces.U32(static_cast<uint32_t>(sector)).U16(4).U8(0).U8(0);
    for (const auto& cell : cells)
        surfaces.U32(cell[0]).U32(cell[1]).U32(cell[2]);
    std::atomic<bool> pictured{false};
    const uint32_t playerId = player.id;
    ScriptedServerPeer peer;
    StartPeerScript(peer, {111, 42, 146, 147});
    peer.Expect(111, Is111(1, 92, 2))
        .Send(BuildMessage(112, ByteWriter().U32(playerId).I32(92).I32(0).F32(0.0f)))
        .Expect(42, roadCells)
        .Expect(111, Is111(0, 92, 0))
        .WaitUntil([&] { return pictured.load(); })
        .Send(BuildMessage(42, surfaces))
        .Send(BuildMessage(113, ByteWriter().U32(playerId).I32(0)));
    ASSERT_TRUE(peer.Start());
    PeerConnection connection(peer);
    ASSERT_TRUE(connection.ok);

    int32_t width = 0;
    ASSERT_TRUE(RunSkillSlot(1, 92, 2)) << "the terraforming slot in mode 2";
    ASSERT_EQ(player.actionRecord.action, 92) << "the check passed";
    ASSERT_TRUE(FramesUntil([&] { return player.actionRecord.stage == PlayerActionRecord::Timing; }));
    EXPECT_NEAR(player.actionRecord.duration, GetAnimationDuration(3061), 1e-4f);
    EXPECT_EQ(player.actionState, 33);
    ASSERT_TRUE(FramesUntil([&] { return player.actionRecord.active == 0; }));
    ASSERT_TRUE(FramesUntil([&] { return player.busy == 0; }));
    Frames(30);
    // The brushed cells' middle, a little ahead of the feet the model
    // stands on: before and after the answer, twice each for the model's
    // own sway.
    YPosition middle = player.position;
    middle.x = static_cast<float>(x0) + 1.0f;
    middle.z = static_cast<float>(z0) + 1.0f;
    middle.y = e.world->GetGroundHeight(middle);
    float sx = 0.0f, sy = 0.0f;
    ASSERT_TRUE(e.WorldToScreen(middle, sx, sy));
    const std::vector<uint32_t> before = CaptureEngineFrame("use_action_road_before.png", width);
    Frames(5);
    const std::vector<uint32_t> beforeAgain = CaptureEngineFrame(nullptr, width);
    uint8_t surfaceBefore = 0;
    {
        YScopedLock hold(e.engineLock);
        surfaceBefore = e.world->sectors[e.world->FindGridSlot(sector)]->surfaces[x0 * 512 + z0];
    }
    EXPECT_NE(surfaceBefore, 3) << "no road before the answer";
    pictured = true;
    ASSERT_TRUE(FramesUntil([&] {
        YScopedLock hold(e.engineLock);
        return e.world->sectors[e.world->FindGridSlot(sector)]->surfaces[x0 * 512 + z0] == 3;
    })) << "the peer's 42";
    Frames(10);
    const std::vector<uint32_t> after = CaptureEngineFrame("use_action_road_after.png", width);
    const int32_t height = width > 0 ? static_cast<int32_t>(after.size()) / width : 0;
    const int32_t cx = static_cast<int32_t>(sx * static_cast<float>(width));
    const int32_t cy = static_cast<int32_t>(sy * static_cast<float>(height));
    DXRect around;
    around.left = static_cast<float>(cx - width / 10);
    around.right = static_cast<float>(cx + width / 10);
    around.top = static_cast<float>(cy - height / 12);
    around.bottom = static_cast<float>(cy + height / 12);
    const float sway = ChangedShare(before, beforeAgain, width, around);
    const float road = ChangedShare(before, after, width, around);
    EXPECT_GT(road, sway + 0.05f) << "sway " << sway << ", road " << road;
    EXPECT_TRUE(peer.Finish());
}

} // namespace use_actions_client
