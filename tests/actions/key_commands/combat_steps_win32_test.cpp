// The swings, thrown objects and crafting steps in the running client: the
// sample world entered, the game's socket connected to the scripted server
// peer, the combat key and the mouse buttons pressed into the window. A
// swing at a character plays the arm's animation on screen and sends its
// attack; a thrown object flies, lands and is reported once; a crafting
// step and a construction placement reach the peer with their requests.
#include "actions/key_commands/key_commands_fixture.h"
#include "actions/key_commands/picture_steps.h"

#include "actions/timed/combat/combat_requests.h"
#include "actions/timed/crafting/crafting_requests.h"
#include "protocol/character_messages.h"

namespace {

// The peer's script opening: the login and the second connection, every
// periodic report passed over.
ScriptedServerPeer& Opening(ScriptedServerPeer& peer)
{
    peer.Expect(6).Send(LoginReply(0)).Accept(2);
    for (uint16_t id = 1; id < 256; ++id)
        peer.Ignore(id);
    return peer.Timeout(HangGuardMs);
}

size_t ReceivedCount(ScriptedServerPeer& peer, uint16_t id)
{
    size_t n = 0;
    for (const PeerMessage& m : peer.Received())
        n += m.Id() == id ? 1 : 0;
    return n;
}

uint32_t U32At(const MessageBytes& m, size_t at)
{
    uint32_t v = 0;
    std::memcpy(&v, m.data() + at, 4);
    return v;
}

// A character spawned through the dispatcher ahead of the player, facing
// it, once its model is loaded; null when it never loads.
YorvuCreature* SpawnAhead(uint32_t id, float ahead, const std::function<void()>& frame)
{
    YorvuEngine& e = Engine();
    const YPosition& p = e.player->position;
    SpawnFields fields;
    fields.id = id;
    fields.kind = 2;
    fields.name = "Sparring Dummy";
    fields.sector = p.sector;
    fields.x = p.x + std::sin(p.yaw) * ahead;
    fields.y = p.y;
    fields.z = p.z + std::cos(p.yaw) * ahead;
    fields.yaw = p.yaw + 3.1415927f;
    fields.halfX = fields.halfZ = 0.4f;
    fields.halfY = 0.9f;
    const int32_t looks[10] = {0, 0, 0, 3, 2, static_cast<int32_t>(0xFFE0B496u), 1, 1, 2, 1};
    std::copy(std::begin(looks), std::end(looks), fields.looks);
    const MessageBytes spawn = SpawnMessage(fields);
    DispatchToEngine(e, spawn.data(), static_cast<uint32_t>(spawn.size()));
    for (int i = 0; i < 300; ++i) {
        frame();
        YScopedLock hold(e.engineLock);
        YorvuCreature* creature = e.world->GetCharacterById(id);
        if (creature != nullptr && creature->model != nullptr)
            return creature;
    }
    return nullptr;
}

// The picture's rectangle around one arm of the player's figure (side -1
// or 1): beside the chest, from the elbow hanging down to the head, and
// the arm's reach ahead; above the grass behind, which sways.
DXRect ArmInPicture(float side, int32_t width, int32_t height)
{
    const YPosition& p = Engine().player->position;
    const float rightX = std::cos(p.yaw), rightZ = -std::sin(p.yaw);
    const float aheadX = std::sin(p.yaw), aheadZ = std::cos(p.yaw);
    std::vector<YPosition> points;
    for (const float out : {0.1f, 0.45f}) {
        for (const float ahead : {0.0f, 0.4f}) {
            for (const float up : {1.3f, 1.9f}) {
                YPosition at = p;
                at.x += side * out * rightX + ahead * aheadX;
                at.z += side * out * rightZ + ahead * aheadZ;
                at.y += up;
                points.push_back(at);
            }
        }
    }
    return Enclosing(points, width, height, 2.0f);
}

// The larger share of changed pixels of the two arms' rectangles.
float ArmsChanged(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, int32_t width, const DXRect arms[2])
{
    return std::max(ChangedShare(a, b, width, arms[0]), ChangedShare(a, b, width, arms[1]));
}

} // namespace

// Combat mode by its key, a left click: the left arm's swing plays (the
// player's picture changes far more than while it stands) and, at its end,
// the attack on the character ahead reaches the peer, one a swing.
TEST_F(KeyCommands, CombatStepASwingAtACharacterPlaysItsAnimationAndSendsItsAttack)
{
    YorvuEngine& e = Engine();
    const uint32_t dummyId = 6301;
    ScriptedServerPeer peer;
    // The pictures before the swing take their time on a loaded machine.
    Opening(peer).Timeout(4 * HangGuardMs).Expect(AttackRequestId, [dummyId](const MessageBytes& m) {
        return U32At(m, 12) == dummyId && U32At(m, 16) == 0;
    });
    PeerSession session(peer);
    ASSERT_TRUE(session.connected);
    const WindowsClosed closed;

    YorvuCreature* dummy = SpawnAhead(dummyId, 0.7f, [] { RunFrame(); });
    ASSERT_NE(dummy, nullptr);
    const int32_t combatKey = e.keyBindings.FindKey(25);
    ASSERT_GT(combatKey, 0);
    Press(static_cast<uint32_t>(combatKey));
    ASSERT_EQ(e.player->combatMode, 1);
    Frames(5);

    // A slow weapon in the left hand (8 s a swing, the unarmed animations):
    // a picture half way through the swing is easily caught.
    {
        YScopedLock hold(e.engineLock);
        ItemRecord& held = e.player->Items().inventory.items[YorvuPlayer::HandSlotA];
        held.itemId = 6390;
        held.classId = 1005;
        held.link = 0;
        e.player->handSwingMs[0] = 8000;
    }
    // The player's figure standing still, three times, for the idle's own
    // motion; every picture under the same sky (the game clock set back to
    // the first picture's time).
    const int64_t pictureTime = e.gameClock.realTime;
    ASSERT_TRUE(CameraAtRest([] { RunFrame(); }));
    ASSERT_TRUE(StepsUntil([&e] { return e.player->combat.swingState == 0; }, [] { RunFrame(); }));
    e.gameClock.SetTime(pictureTime);
    RunFrame();
    int32_t width = 0;
    const std::vector<uint32_t> still = CaptureEngineFrame("combat_standing.png", width);
    Frames(5);
    const std::vector<uint32_t> stillAgain = CaptureEngineFrame(nullptr, width);
    Frames(5);
    const std::vector<uint32_t> stillLast = CaptureEngineFrame(nullptr, width);
    const int32_t height = width > 0 ? static_cast<int32_t>(still.size()) / width : 0;
    const DXRect arms[2] = {ArmInPicture(-1.0f, width, height), ArmInPicture(1.0f, width, height)};
    for (const DXRect& arm : arms)
        EXPECT_LT(arm.left, arm.right) << "the player's arms in the picture";
    std::vector<uint32_t> swinging;

    // A frame that takes longer than the swing (a loaded machine, the
    // picture just saved) ends it at once: the swing is taken again until a
    // picture shows it half way.
    int32_t swings = 0;
    bool caught = false;
    for (int32_t attempt = 0; attempt < 6 && !caught; ++attempt) {
        Frames(5);
        ASSERT_TRUE(StepsUntil([&e] { return e.player->combat.swingState == 0; }, [] { RunFrame(); }));
        ASSERT_TRUE(StepsUntil(
            [&e] {
                const YCombatState& c = e.player->combat;
                return e.frameTimer->totalMilliseconds - c.lastSwingMs[0] >= c.intervalMs[0];
            },
            [] { RunFrame(); }));
        const uint32_t before = e.player->combat.lastSwingMs[0];
        e.gameClock.SetTime(pictureTime);
        mouse->Press(MouseOffsetButton0);
        RunFrame();
        mouse->Release(MouseOffsetButton0);
        {
            YScopedLock hold(e.engineLock);
            ASSERT_NE(e.player->combat.lastSwingMs[0], before) << "the click swung";
            ASSERT_EQ(e.player->combat.swingAnimation, 5005) << "the left arm's mid swing: the mouse did not move";
        }
        ++swings;
        ASSERT_TRUE(StepsUntil(
            [&e] { return e.player->combat.swingProgress >= 30.0f || e.player->combat.swingState != 1; },
            [] { RunFrame(); }));
        caught = e.player->combat.swingState == 1 && e.player->combat.swingProgress <= 80.0f;
        if (caught)
            swinging = CaptureEngineFrame("combat_swing.png", width);
    }
    EXPECT_TRUE(caught) << "a frame showed the swing half way";
    if (caught) {
        const float idle =
            std::max(ArmsChanged(still, stillAgain, width, arms), ArmsChanged(still, stillLast, width, arms));
        const float swung = ArmsChanged(still, swinging, width, arms);
        RecordProperty("idle", std::to_string(idle));
        RecordProperty("swung", std::to_string(swung));
        std::printf("swing: arms %.0f,%.0f-%.0f,%.0f and %.0f,%.0f-%.0f,%.0f idle %.4f swung %.4f\n", arms[0].left,
                    arms[0].top, arms[0].right, arms[0].bottom, arms[1].left, arms[1].top, arms[1].right,
                    arms[1].bottom, idle, swung);
        EXPECT_GT(swung, 0.05f);
        EXPECT_GT(swung, 3.0f * idle + 0.03f);
    }

    ASSERT_TRUE(StepsUntil([&e] { return e.player->combat.swingState == 0; }, [] { RunFrame(); }));
    Frames(20);
    EXPECT_TRUE(peer.Finish());
    EXPECT_EQ(ReceivedCount(peer, AttackRequestId), static_cast<size_t>(swings)) << "one attack a swing";
    Press(static_cast<uint32_t>(combatKey));
    EXPECT_EQ(e.player->combatMode, 0);
    YScopedLock hold(e.engineLock);
    e.player->Items().inventory.items[YorvuPlayer::HandSlotA].itemId = 0;
    e.player->Items().inventory.items[YorvuPlayer::HandSlotA].classId = 0;
    e.player->handSwingMs[0] = 0;
    e.world->RemoveCharacter(dummyId);
}

// The server's object update of a thrown object of the player: it flies
// away from the player, lands on the ground and, its minute over, is
// reported to the peer once, the report repeating only after the bounded
// wait.
TEST_F(KeyCommands, CombatStepAThrownObjectFliesLandsAndIsReportedOnce)
{
    YorvuEngine& e = Engine();
    const uint32_t stoneId = 88401;
    ScriptedServerPeer peer;
    Opening(peer).Expect(ThrownDoneRequestId, [stoneId](const MessageBytes& m) { return U32At(m, 12) == stoneId; });
    PeerSession session(peer);
    ASSERT_TRUE(session.connected);

    // Thrown to the player's right, away from anything the other tests
    // put ahead of it.
    YPosition launch = e.player->position;
    launch.y += 2.0f;
    launch.yaw = std::fmod(launch.yaw + 1.5707964f, 6.2831855f);
    launch.pitch = 0.0f;
    ItemFixture stone;
    stone.itemId = static_cast<int32_t>(stoneId);
    stone.classId = 1002;
    stone.flags[1] = 1;
    stone.values2[5] = 34;
    stone.values6[0] = static_cast<int32_t>(e.player->id);
    stone.name = "Stone";
    const RecordBytes item = WriteItemMessage(stone);
    ByteWriter update;
    update.Bytes(&launch, sizeof launch).F32(0.3f).Zeros(8).I32(0).I32(0).U32(0).F32(0.0f).F32(0.0f).Zeros(4);
    update.Bytes(item.data(), item.size());
    const MessageBytes message = BuildMessage(49, update);
    DispatchToEngine(e, message.data(), static_cast<uint32_t>(message.size()));

    YPosition where;
    {
        YScopedLock hold(e.engineLock);
        ASSERT_EQ(e.world->thrownObjects.size(), 1u);
        ASSERT_NE(e.world->FindServerObject(stoneId, true), nullptr);
    }
    ASSERT_TRUE(StepsUntil(
        [&e, stoneId, &launch] {
            YScopedLock hold(e.engineLock);
            YPosition now;
            e.world->GetObjectPosition(stoneId, now);
            return now.HorizontalDistance(launch) > 5.0f;
        },
        [] { RunFrame(); }))
        << "it flies";
    const YObject* flying = nullptr;
    ASSERT_TRUE(StepsUntil(
        [&e, stoneId, &flying] {
            YScopedLock hold(e.engineLock);
            flying = e.world->FindServerObject(stoneId, true);
            return flying != nullptr && flying->velocity.z == 0.0f && flying->velocity.x == 0.0f;
        },
        [] { RunFrame(); }))
        << "it lands";
    {
        YScopedLock hold(e.engineLock);
        e.world->GetObjectPosition(stoneId, where);
        EXPECT_NEAR(where.y, e.world->GetGroundHeight(where), 0.3f) << "on the ground";
        EXPECT_GT(where.HorizontalDistance(launch), 5.0f);
    }
    Frames(10);
    EXPECT_EQ(ReceivedCount(peer, ThrownDoneRequestId), 0u) << "landing is not its end";
    {
        // Its minute in flight passes.
        YScopedLock hold(e.engineLock);
        YObject* landed = e.world->FindServerObject(stoneId, true);
        ASSERT_NE(landed, nullptr);
        landed->timeValue -= 60000;
    }
    const DWORD reportedAt = GetTickCount();
    ASSERT_TRUE(StepsUntil(
        [&e] {
            YScopedLock hold(e.engineLock);
            return !e.world->thrownReports.sent.empty();
        },
        [] { RunFrame(); }));
    EXPECT_TRUE(peer.Finish());
    Frames(30);
    // Once, and again only after each full wait.
    const DWORD waited = GetTickCount() - reportedAt;
    const size_t reports = ReceivedCount(peer, ThrownDoneRequestId);
    EXPECT_GE(reports, 1u);
    EXPECT_LE(reports, 1u + waited / YThrownReports::ResendMs) << waited << " ms";

    YScopedLock hold(e.engineLock);
    e.world->RemoveWorldObject(stoneId);
}

// A crafting step started as the crafting window starts it: the craft
// animation counts down on the player and request 78 reaches the peer with
// the selection; the construction list's Place sends request 82 with the
// rounded placement ahead of the player.
TEST_F(KeyCommands, CombatStepACraftStepAndAPlacementReachThePeer)
{
    YorvuEngine& e = Engine();
    CraftSelection selection;
    selection.schemeId = 310;
    selection.secondId = 2;
    selection.tools[0] = 7001;
    selection.materials[0] = 7101;
    selection.materials[1] = 7102;
    const CraftStepRequest expected = MakeCraftStepRequest(selection);
    const MessageBytes craftBytes(reinterpret_cast<const uint8_t*>(&expected),
                                  reinterpret_cast<const uint8_t*>(&expected) + sizeof expected);
    ScriptedServerPeer peer;
    Opening(peer)
        .Expect(CraftStepRequestId, [craftBytes](const MessageBytes& m) { return m == craftBytes; })
        .Expect(ConstructRequestId, [](const MessageBytes& m) { return U32At(m, 12) == PlaceProjectCode && U32At(m, 16) == 4410; });
    PeerSession session(peer);
    ASSERT_TRUE(session.connected);

    {
        YScopedLock hold(e.engineLock);
        YorvuPlayer& p = *e.player;
        if (!p.HasItems() || p.Items().inventory.freeContainerSlots < 1)
            p.Items().inventory.freeContainerSlots = 4;
        p.crafting.craft = selection;
        p.crafting.craftCount = 1;
        ASSERT_TRUE(e.world->StartCraft());
    }
    ASSERT_TRUE(StepsUntil([&e] { return e.player->actionRecord.action == 100; }, [] { RunFrame(); }))
        << "the step began in the player's update";
    EXPECT_GT(e.player->actionRecord.duration, 0.5f) << "the craft-hands animation's length";
    ASSERT_TRUE(StepsUntil([&e] { return e.player->actionRecord.active == 0; }, [] { RunFrame(); }));

    YPosition placed;
    {
        YScopedLock hold(e.engineLock);
        YorvuPlayer& p = *e.player;
        p.crafting.scheme.id = 4410;
        p.skills[176].SetValue(50.0f);
        ASSERT_TRUE(e.world->CompleteConstruction(PlaceProjectCode));
        placed = p.crafting.placement;
    }
    EXPECT_TRUE(peer.Finish());
    const std::vector<PeerMessage> received = peer.Received();
    const auto sent = std::find_if(received.begin(), received.end(),
                                   [](const PeerMessage& m) { return m.Id() == ConstructRequestId; });
    ASSERT_NE(sent, received.end());
    ASSERT_EQ(sent->message.size(), 1656u);
    YPosition carried;
    std::memcpy(&carried, sent->message.data() + 1628, sizeof carried);
    EXPECT_EQ(std::memcmp(&carried, &placed, sizeof carried), 0);
    EXPECT_EQ(carried.x, std::floor(carried.x));
    const float quarters = carried.yaw / 1.5707964f;
    EXPECT_NEAR(quarters, std::round(quarters), 1e-4f) << "a quarter turn";
}
