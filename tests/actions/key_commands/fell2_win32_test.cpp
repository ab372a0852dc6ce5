// Terraforming in the running client: the sample world entered, the game's
// socket connected to the scripted server peer, the terraforming window's
// button clicked with the mouse. The brushed ground keeps its heights, its
// surfaces and its look until the peer answers; its answer reshapes the
// cells and the ground drawn around the brush.
#include "actions/key_commands/felling_steps.h"

#include "actions/timed/player_action_record.h"
#include "actions/timed/use/ground_rules.h"
#include "data/game_data.h"
#include "sample_world/sample_world.h"
#include "world/terrain/terrain_change_map.h"
#include "world/terrain/terrain_editing.h"

#include <array>

namespace felling_client {

float F32At(const MessageBytes& m, size_t at)
{
    float v = 0.0f;
    if (m.size() >= at + 4)
        std::memcpy(&v, m.data() + at, 4);
    return v;
}

// Level Terrain Down from the terraforming window on the most uneven open
// spot near the start that the check takes (the sample hills lie below the
// 100 units the averaging modes count, so the lowest-cell mode is the one
// that reshapes them): the peer's 112 starts the dig; its end sends the
// 4 x 4 Groomed Dirt surfaces (42), the brush's heights at its lowest cell
// (43) and {0, 92, 5}. The ground stays as it was, in the cells and in the
// picture, until the peer's answer: a pit of pale surface under the brush,
// which the cells take and the picture shows far beyond the trees' sway.
TEST_F(KeyCommands, Fell2LevelTerrainDownReshapesTheDrawnGroundOnlyOnThePeersAnswer)
{
    YorvuEngine& e = Engine();
    YorvuPlayer& player = *e.player;
    YorvuWorld& world = *e.world;
    constexpr int32_t Mode = 5;
    constexpr uint32_t PaleSurface = 83;
    constexpr float PitDepth = 1.5f;
    DXPanel* window = e.renderer->ui->FindPanel(60);
    ASSERT_NE(window, nullptr);
    ASSERT_STREQ(window->iconSlots[9]->name.c_str(), "Level Terrain Down");
    const int32_t cell = world.cellSize;
    const auto groundAt = [&](int32_t sector, int32_t x, int32_t z) {
        return world.GetTerrainHeightXZ(sector, static_cast<float>(x * cell), static_cast<float>(z * cell));
    };
    const auto surfaceAt = [&](int32_t sector, int32_t x, int32_t z) {
        YScopedLock hold(e.engineLock);
        const int32_t slot = world.FindGridSlot(sector);
        if (slot < 0)
            return -1;
        const YorvuSector& s = *world.sectors[slot];
        return static_cast<int32_t>(s.surfaces[static_cast<size_t>(x) * static_cast<size_t>(world.cellsPerSector) +
                                               static_cast<size_t>(z)]);
    };

    // The open uneven spots near the start, away from the ponds' shores,
    // the gentlest slopes first.
    constexpr int32_t SandSurface = 80, UnderwaterSandSurface = 102;
    struct Spot {
        float x, z, range;
    };
    std::vector<Spot> spots;
    for (int32_t dz = -48; dz <= 48; dz += 4) {
        for (int32_t dx = -48; dx <= 48; dx += 4) {
            const float x = SampleStartX + 20.0f + static_cast<float>(dx) + 0.5f;
            const float z = SampleStartZ + static_cast<float>(dz) + 0.5f;
            if (x < 12.0f || x > 500.0f || z < 12.0f || z > 500.0f)
                continue;
            int32_t x0 = 0, z0 = 0;
            GetBrushOrigin(x, z, player.brushSize, x0, z0);
            const int32_t ground = surfaceAt(SampleStartSector, x0, z0);
            if (ground == SandSurface || ground == UnderwaterSandSurface)
                continue;
            float low = 1e9f, high = -1e9f;
            for (int32_t i = 0; i < player.brushSize; ++i) {
                for (int32_t j = 0; j < player.brushSize; ++j) {
                    const float h = groundAt(SampleStartSector, x0 + j, z0 + i);
                    low = std::min(low, h);
                    high = std::max(high, h);
                }
            }
            spots.push_back({x, z, high - low});
        }
    }
    // A gentle slope keeps the brush in the middle of a picture taken up the
    // slope; an uneven one is what the lowest-cell mode reshapes.
    const auto gentle = [](const Spot& s) { return std::fabs(s.range - 0.25f); };
    spots.erase(std::remove_if(spots.begin(), spots.end(), [](const Spot& s) { return s.range < 0.12f; }), spots.end());
    std::sort(spots.begin(), spots.end(), [&](const Spot& a, const Spot& b) { return gentle(a) < gentle(b); });

    // The first that the check takes, tried offline: nothing is sent.
    const WindowsClosed closed;
    window->open = 1;
    const DXRect slot = window->iconSlots[9]->hitRect;
    int32_t sector = -1, x0 = 0, z0 = 0;
    float range = 0.0f;
    YPosition spot;
    for (size_t k = 0; k < spots.size() && k < 12 && sector < 0; ++k) {
        StandAt(SampleStartSector, spots[k].x, spots[k].z, 1.5708f);
        Settle();
        ASSERT_TRUE(StepsUntil(
            [&] {
                const auto* command = static_cast<const YorvuAction_Action*>(window->iconSlots[9]->secondAction);
                return e.frameTimer->totalMilliseconds - command->lastRun >= YorvuAction_Action::RepeatMs;
            },
            [] { RunFrame(); }));
        RightClick(*mouse, slot, [] { RunFrame(); });
        YScopedLock hold(e.engineLock);
        if (player.actionRecord.active != 0 && player.actionRecord.action == 92) {
            sector = player.position.sector;
            spot = player.position;
            GetBrushOrigin(player.position.x, player.position.z, player.brushSize, x0, z0);
            range = spots[k].range;
        }
        player.actionRecord.Clear();
    }
    ASSERT_GE(sector, 0) << "a spot the terraform check takes";
    ASSERT_EQ(player.brushSize, 2);
    ASSERT_GT(range, 0.1f) << "an uneven brush";
    std::array<float, 4> heights{};
    float lowest = 1e9f;
    for (int32_t k = 0; k < 4; ++k) {
        heights[static_cast<size_t>(k)] = groundAt(sector, x0 + k % 2, z0 + k / 2);
        lowest = std::min(lowest, heights[static_cast<size_t>(k)]);
    }
    int32_t s0x = 0, s0z = 0;
    GetBrushOrigin(spot.x, spot.z, player.brushSize + 2, s0x, s0z);
    const int32_t surface = surfaceAt(sector, x0, z0);
    ASSERT_NE(surface, static_cast<int32_t>(PaleSurface));

    // The brush seen from a few steps back and aside, clear of the
    // player's own figure, from its lowest side: looking up the slope at
    // it. The crop holds the brushed cells.
    const float middleX = static_cast<float>(x0 * cell) + 0.5f * static_cast<float>(cell);
    const float middleZ = static_cast<float>(z0 * cell) + 0.5f * static_cast<float>(cell);
    YPosition view;
    view.y = 1e9f;
    for (int32_t quarter = 0; quarter < 4; ++quarter) {
        const float yaw = 1.5707964f * static_cast<float>(quarter);
        YPosition at;
        at.sector = sector;
        at.x = middleX - 5.0f * std::sin(yaw) - 2.0f * std::cos(yaw);
        at.z = middleZ - 5.0f * std::cos(yaw) + 2.0f * std::sin(yaw);
        at.yaw = yaw;
        at.y = world.GetGroundHeight(at);
        if (at.y < view.y)
            view = at;
    }
    // Every picture under the same sun (the game clock set back to the
    // first picture's time, the shadows of the hills where they were) and
    // without the window.
    const int64_t pictureTime = e.gameClock.realTime;
    const auto lookAtTheBrush = [&] {
        window->open = 0;
        StandAt(sector, view.x, view.z, view.yaw);
        Settle();
        e.gameClock.SetTime(pictureTime);
        return CameraAtRest([] { RunFrame(); });
    };
    ASSERT_TRUE(lookAtTheBrush());
    int32_t width = 0;
    const std::vector<uint32_t> untouched = CaptureEngineFrame("terraform_untouched.png", width);
    const int32_t height = width > 0 ? static_cast<int32_t>(untouched.size()) / width : 0;
    std::vector<YPosition> corners;
    for (int32_t k = 0; k < 4; ++k) {
        YPosition p;
        p.sector = sector;
        p.x = static_cast<float>((x0 + k % 2) * cell);
        p.z = static_cast<float>((z0 + k / 2) * cell);
        p.y = heights[static_cast<size_t>(k)];
        corners.push_back(p);
    }
    const DXRect around = Enclosing(corners, width, height, 3.0f);
    ASSERT_LT(around.left, around.right) << "the brush in the picture";

    // The server's answer: the brush sunk below its lowest cell, the 4 x 4
    // surfaces pale.
    ByteWriter levels;
    levels.U32(static_cast<uint32_t>(sector)).U16(4).U8(0).U8(0);
    for (int32_t k = 0; k < 4; ++k)
        levels.U32(static_cast<uint32_t>(x0 + k % 2))
            .U32(static_cast<uint32_t>(z0 + k / 2))
            .U32(LevelBits(lowest - PitDepth));
    ByteWriter surfaces;
    surfaces.U32(static_cast<uint32_t>(sector)).U16(16).U8(0).U8(0);
    for (int32_t k = 0; k < 16; ++k)
        surfaces.U32(static_cast<uint32_t>(s0x + k % 4)).U32(static_cast<uint32_t>(s0z + k / 4)).U32(PaleSurface);
    // The client's heights: every brushed cell above the lowest goes to it.
    const auto lowered = [&](const MessageBytes& m) {
        if (m.size() < 20 || U32At(m, 12) != static_cast<uint32_t>(sector) || m[18] != 0)
            return false;
        const size_t count = m[16] | (m[17] << 8);
        if (m.size() != 20 + 12 * count)
            return false;
        int32_t brushed = 0;
        for (size_t k = 0; k < count; ++k) {
            const int32_t x = static_cast<int32_t>(U32At(m, 20 + 12 * k));
            const int32_t z = static_cast<int32_t>(U32At(m, 24 + 12 * k));
            if (x < x0 || x > x0 + 1 || z < z0 || z > z0 + 1)
                continue;
            if (std::fabs(LevelFromBits(U32At(m, 28 + 12 * k)) - lowest) > 0.01f)
                return false;
            ++brushed;
        }
        return brushed >= 1;
    };
    std::atomic<bool> answer{false};
    ScriptedServerPeer peer;
    Opening(peer, {111, 42, 43, 146})
        .Expect(111, Is111(1, 92, Mode))
        .Send(BuildMessage(112, ByteWriter().U32(player.id).I32(92).I32(0).F32(0.0f)))
        .Expect(42,
                [&](const MessageBytes& m) {
                    return m.size() == 20 + 16 * 12 && U32At(m, 12) == static_cast<uint32_t>(sector) &&
                           U32At(m, 28) == static_cast<uint32_t>(GroomedDirtSurface);
                })
        .Expect(43, lowered)
        .Expect(111, [](const MessageBytes& m) { return Is111(0, 92, Mode)(m) && F32At(m, 24) == 1.0f; })
        .WaitUntil([&] { return answer.load(); })
        .Send(BuildMessage(MsgTerrainHeights, levels))
        .Send(BuildMessage(MsgTerrainSurfaces, surfaces));
    PeerSession session(peer);
    ASSERT_TRUE(session.connected);

    window->open = 1;
    StandAt(sector, spot.x, spot.z, spot.yaw);
    Settle();
    ASSERT_TRUE(StepsUntil(
        [&] {
            const auto* command = static_cast<const YorvuAction_Action*>(window->iconSlots[9]->secondAction);
            return e.frameTimer->totalMilliseconds - command->lastRun >= YorvuAction_Action::RepeatMs;
        },
        [] { RunFrame(); }));
    RightClick(*mouse, slot, [] { RunFrame(); });
    ASSERT_EQ(player.actionRecord.action, 92) << "the check passed";
    ASSERT_EQ(player.actionRecord.value, Mode);
    ASSERT_TRUE(StepsUntil([&] { return player.actionRecord.stage == PlayerActionRecord::Timing; }, [] { RunFrame(); }));
    EXPECT_NEAR(player.actionRecord.duration, GetAnimationDuration(3060), 1e-4f);
    EXPECT_EQ(player.actionState, 33);
    ASSERT_TRUE(StepsUntil([&] { return player.actionRecord.active == 0; }, [] { RunFrame(); })) << "the dig ends";
    ASSERT_TRUE(StepsUntil([&] { return player.busy == 0; }, [] { RunFrame(); }));
    ASSERT_TRUE(StepsUntil([&] { return ReceivedCount(peer, 43) > 0 && ReceivedCount(peer, 111) > 1; },
                           [] { RunFrame(); }))
        << peer.Finish(1000).message();

    // Sent, not answered: the cells and the picture as they were.
    ASSERT_TRUE(lookAtTheBrush());
    const std::vector<uint32_t> asked = CaptureEngineFrame("terraform_asked.png", width);
    Frames(5);
    const std::vector<uint32_t> askedAgain = CaptureEngineFrame(nullptr, width);
    Frames(5);
    const std::vector<uint32_t> askedLast = CaptureEngineFrame(nullptr, width);
    for (int32_t k = 0; k < 4; ++k)
        EXPECT_EQ(groundAt(sector, x0 + k % 2, z0 + k / 2), heights[static_cast<size_t>(k)]) << "unchanged until the answer";
    EXPECT_EQ(surfaceAt(sector, x0, z0), surface);
    // The grass over the ground sways.
    const float sway = std::max(ChangedShare(asked, askedAgain, width, around), ChangedShare(asked, askedLast, width, around));
    const float unanswered = ChangedShare(untouched, asked, width, around);

    answer = true;
    ASSERT_TRUE(StepsUntil(
        [&] {
            for (int32_t k = 0; k < 4; ++k) {
                YScopedLock hold(e.engineLock);
                if (std::fabs(groundAt(sector, x0 + k % 2, z0 + k / 2) - (lowest - PitDepth)) > 0.05f)
                    return false;
            }
            return surfaceAt(sector, x0, z0) == static_cast<int32_t>(PaleSurface);
        },
        [] { RunFrame(); }))
        << "the peer's heights and surfaces; " << peer.Finish(1000).message();
    ASSERT_TRUE(lookAtTheBrush());
    Frames(5);
    const std::vector<uint32_t> answered = CaptureEngineFrame("terraform_answered.png", width);
    const float reshaped = ChangedShare(asked, answered, width, around);
    RecordProperty("sway", std::to_string(sway));
    RecordProperty("unanswered", std::to_string(unanswered));
    RecordProperty("reshaped", std::to_string(reshaped));
    std::printf("terraform: brush %.0f,%.0f-%.0f,%.0f range %.3f sway %.4f unanswered %.4f reshaped %.4f\n", around.left,
                around.top, around.right, around.bottom, range, sway, unanswered, reshaped);
    EXPECT_LE(unanswered, 2.0f * sway + 0.02f) << "the picture waits for the answer";
    EXPECT_GT(reshaped, 0.5f);
    EXPECT_GT(reshaped, 3.0f * sway + 0.1f);
    EXPECT_TRUE(peer.Finish());
}

} // namespace felling_client
