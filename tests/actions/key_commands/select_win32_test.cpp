// Selecting with the mouse in the running client: the picker's hover one
// frame after the cursor moves, without an allocation a frame; the left
// click's selection circle with its glow under the character's feet; the
// right click's request 143 as the server reads it.
#include "actions/key_commands/key_commands_fixture.h"

#include "actions/timed/action_requests.h"
#include "environment/selection/selection.h"
#include "protocol/sector_object_messages.h"
#include "render/engine_scene_binding.h"
#include "render/scene/device_scene_services.h"

#include <cstdlib>
#include <new>

namespace {

// Heap allocations through operator new on this thread while counting is on.
thread_local bool selectCounting = false;
thread_local int64_t selectAllocations = 0;

class SelectCountedScope {
public:
    SelectCountedScope() { selectCounting = true; }
    ~SelectCountedScope() { selectCounting = false; }
    SelectCountedScope(const SelectCountedScope&) = delete;
    SelectCountedScope& operator=(const SelectCountedScope&) = delete;
};

} // namespace

void* operator new(std::size_t size)
{
    if (selectCounting)
        ++selectAllocations;
    void* p = std::malloc(size == 0 ? 1 : size);
    if (p == nullptr)
        throw std::bad_alloc();
    return p;
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

// The engine's scene frame with the picker's id pass counted.
struct SelectCountingServices : DeviceSceneServices {
    using DeviceSceneServices::DeviceSceneServices;
    void ObjectScanPick() override
    {
        const SelectCountedScope counting;
        DeviceSceneServices::ObjectScanPick();
    }
};

ScriptedServerPeer& SelectOpening(ScriptedServerPeer& peer)
{
    peer.Expect(6).Send(LoginReply(0)).Accept(2);
    for (uint16_t id = 1; id < 256; ++id)
        peer.Ignore(id);
    return peer.Timeout(HangGuardMs);
}

// A point ahead of the player (to its right when side > 0) on its level.
YPosition SelectAhead(float ahead, float side)
{
    const YPosition& p = Engine().player->position;
    YPosition at = p;
    at.x = p.x + std::sin(p.yaw) * ahead + std::cos(p.yaw) * side;
    at.z = p.z + std::cos(p.yaw) * ahead - std::sin(p.yaw) * side;
    return at;
}

// A character spawned through the dispatcher on the ground at the place,
// facing the player, once its model is loaded; null when it never loads.
YorvuCreature* SelectSpawn(uint32_t id, int32_t classId, const YPosition& at, const std::function<void()>& frame)
{
    YorvuEngine& e = Engine();
    SpawnFields fields;
    fields.id = id;
    fields.classId = classId;
    fields.kind = 2;
    fields.name = "Stag";
    fields.sector = at.sector;
    fields.x = at.x;
    fields.y = e.world->GetGroundHeight(at);
    fields.z = at.z;
    fields.yaw = e.player->position.yaw + 3.1415927f;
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
        if (creature != nullptr && creature->model != nullptr && creature->modelLoaded)
            return creature;
    }
    return nullptr;
}

// The cursor over a world point; false when it is off screen.
bool SelectCursorOver(ScriptedMouse& mouse, const YPosition& point)
{
    YorvuEngine& e = Engine();
    float x = 0.0f, y = 0.0f;
    if (!e.WorldToScreen(point, x, y))
        return false;
    mouse.cursorX = static_cast<int32_t>(x * static_cast<float>(e.renderer->window.width));
    mouse.cursorY = static_cast<int32_t>(y * static_cast<float>(e.renderer->window.height));
    return true;
}

YPosition SelectChest(const YorvuCreature& creature)
{
    YPosition chest = creature.position;
    chest.y += 1.2f;
    return chest;
}

// The pixels that differ between two pictures of the same size: how many,
// and their middle.
struct SelectDifference {
    int32_t count = 0;
    float x = 0.0f;
    float y = 0.0f;
};

SelectDifference SelectDiffer(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, int32_t width)
{
    SelectDifference d;
    double sx = 0.0, sy = 0.0;
    for (size_t i = 0; i < a.size() && i < b.size() && width > 0; ++i) {
        if (PixelNear(a[i], b[i], 8))
            continue;
        ++d.count;
        sx += static_cast<double>(i % static_cast<size_t>(width));
        sy += static_cast<double>(i / static_cast<size_t>(width));
    }
    if (d.count > 0) {
        d.x = static_cast<float>(sx / d.count);
        d.y = static_cast<float>(sy / d.count);
    }
    return d;
}

} // namespace

// The readback of frame n + 1 decodes the id pass of frame n: in the frame
// the cursor moves onto the character the hover is still empty, in the
// next it holds the character. Fifty passes and readbacks after that make
// no heap allocation.
TEST_F(KeyCommands, SelectThePickerHoversOneFrameLateAndAllocatesNothingPerFrame)
{
    YorvuEngine& e = Engine();
    const WindowsClosed closed;
    const uint32_t stagId = 6801;
    YorvuCreature* stag = SelectSpawn(stagId, 7, SelectAhead(4.0f, -1.0f), [] { RunFrame(); });
    ASSERT_NE(stag, nullptr);

    // The ground beside the character: nothing there is painted.
    YPosition ground = SelectAhead(4.0f, 2.5f);
    ground.y = e.world->GetGroundHeight(ground);
    ASSERT_TRUE(SelectCursorOver(*mouse, ground));
    Frames(3);
    ASSERT_FALSE(e.interfaceTookMouse);
    ASSERT_FALSE(e.hoverSelection->HasTarget()) << "nothing under the cursor";

    ASSERT_TRUE(SelectCursorOver(*mouse, SelectChest(*stag)));
    RunFrame();
    EXPECT_EQ(e.hoverSelection->creature, nullptr) << "the pass at the new place is read in the next frame";
    RunFrame();
    EXPECT_EQ(e.hoverSelection->creature, stag);

    // The frame's readback, then the engine's scene render with its id pass.
    const auto pickFrame = [&e] {
        SelectCountingServices services(*e.renderer, e.world, e.camera, e.sceneCull, e.player->position.sector);
        {
            YScopedLock hold(e.engineLock);
            const SelectCountedScope counting;
            e.objectScan->Run();
        }
        RenderEngineScene(e, services);
    };
    for (int i = 0; i < 5; ++i)
        pickFrame();
    selectAllocations = 0;
    for (int i = 0; i < 50; ++i) {
        pickFrame();
        ASSERT_EQ(e.objectScan->drawn, 1) << "the pass painted the character";
    }
    EXPECT_EQ(selectAllocations, 0) << "heap allocations in 50 id passes and readbacks";
    EXPECT_EQ(e.hoverSelection->creature, stag);

    YScopedLock hold(e.engineLock);
    e.world->RemoveCharacter(stagId);
}

// A left click on the character selects it; the frame's scene then draws
// the circle at its feet, and its glow around the circle.
TEST_F(KeyCommands, SelectALeftClickDrawsTheGlowingCircleUnderTheCharacter)
{
    YorvuEngine& e = Engine();
    const WindowsClosed closed;
    const uint32_t stagId = 6802;
    YorvuCreature* stag = SelectSpawn(stagId, 7, SelectAhead(3.5f, 1.8f), [] { RunFrame(); });
    ASSERT_NE(stag, nullptr);
    ASSERT_TRUE(SelectCursorOver(*mouse, SelectChest(*stag)));
    ASSERT_TRUE(StepsUntil([&e, stag] { return e.hoverSelection->creature == stag; }, [] { RunFrame(); }));
    WaitForFilter(8, 100);
    mouse->Press(MouseOffsetButton0);
    RunFrame();
    mouse->Release(MouseOffsetButton0);
    Frames(2);
    YorvuCircleSelection& circle = *e.circleSelection;
    ASSERT_EQ(circle.creature, stag);
    ASSERT_TRUE(circle.glow);

    // The circle lies on the ground under the character.
    YPosition feet = stag->position;
    feet.y = e.world->GetGroundHeight(feet);
    float fx = 0.0f, fy = 0.0f;
    ASSERT_TRUE(e.WorldToScreen(feet, fx, fy));
    int32_t width = 0;
    const std::vector<uint32_t> withGlow = CaptureEngineFrame("select_circle_glow.png", width);
    circle.glow = false;
    const std::vector<uint32_t> withoutGlow = CaptureEngineFrame("select_circle_no_glow.png", width);
    circle.glow = true;
    circle.Clear();
    const std::vector<uint32_t> unselected = CaptureEngineFrame("select_circle_none.png", width);
    ASSERT_GT(width, 0);
    const int32_t height = static_cast<int32_t>(unselected.size()) / width;
    const float x = fx * static_cast<float>(width);
    const float y = fy * static_cast<float>(height);
    const float within = static_cast<float>(width) / 16.0f;

    struct Case {
        const char* what;
        SelectDifference difference;
        int32_t least;
    };
    const Case cases[] = {
        {"the circle", SelectDiffer(withoutGlow, unselected, width), 10},
        {"its glow", SelectDiffer(withGlow, withoutGlow, width), 40},
    };
    for (const Case& c : cases) {
        EXPECT_GT(c.difference.count, c.least) << c.what;
        EXPECT_LT(std::hypot(c.difference.x - x, c.difference.y - y), within)
            << c.what << " around " << c.difference.x << "," << c.difference.y << ", the feet at " << x << "," << y;
    }

    YScopedLock hold(e.engineLock);
    e.world->RemoveCharacter(stagId);
}

// A quick right click (pressed one frame, released the next, so no
// mouse-look starts) on a character and on an object within reach selects
// each and sends request 143: id 143, length 24, the target's id, the class
// of the thing used, 0.
TEST_F(KeyCommands, SelectARightClickWithinReachSendsTheUseRequest)
{
    YorvuEngine& e = Engine();
    const uint32_t stagId = 6803;
    const int32_t stagClass = 0x04D2;
    const uint32_t crateId = 0x00011C8Bu;
    const uint32_t crateClass = 1002;
    const MessageBytes useStag = {143, 0, 0, 0, 24, 0, 0, 0, 0, 0, 0, 0, 0x93, 0x1A, 0, 0, 0xD2, 0x04, 0, 0, 0, 0, 0, 0};
    const MessageBytes useCrate = {143, 0, 0, 0, 24, 0, 0, 0, 0, 0, 0, 0, 0x8B, 0x1C, 0x01, 0, 0xEA, 0x03, 0, 0, 0, 0, 0, 0};
    ASSERT_EQ(stagId, 0x1A93u);
    std::string stagMismatch, crateMismatch;
    ScriptedServerPeer peer;
    SelectOpening(peer)
        .Expect(UseRequestId, ScriptedServerPeer::Exactly(useStag, &stagMismatch))
        .Expect(UseRequestId, ScriptedServerPeer::Exactly(useCrate, &crateMismatch));
    PeerSession session(peer);
    ASSERT_TRUE(session.connected);
    const WindowsClosed closed;

    YorvuCreature* stag = SelectSpawn(stagId, stagClass, SelectAhead(1.6f, -0.9f), [] { RunFrame(); });
    ASSERT_NE(stag, nullptr);
    const YPosition crateAt = SelectAhead(1.3f, 1.0f);
    SectorObjectFixture crate;
    crate.id = crateId;
    crate.classId = crateClass;
    crate.position = YVector3(crateAt.x, e.world->GetGroundHeight(crateAt), crateAt.z);
    const MeshBytes batch = WriteObjectBatchMessage(crateAt.sector, {crate});
    DispatchToEngine(e, batch.data(), static_cast<uint32_t>(batch.size()));
    Frames(3);
    YPosition crateMiddle = crateAt;
    crateMiddle.y = crate.position.y + 0.3f;

    struct Case {
        const char* what;
        YPosition point;
        std::function<bool()> hovered;
        std::function<bool()> selected;
    };
    const Case cases[] = {
        {"the character", SelectChest(*stag), [&e, stag] { return e.hoverSelection->creature == stag; },
         [&e, stag] { return e.circleSelection->creature == stag && e.circleSelection->object == nullptr; }},
        {"the crate", crateMiddle,
         [&e] { return e.hoverSelection->object != nullptr && e.hoverSelection->object->id == crateId; },
         [&e] {
             return e.circleSelection->object != nullptr && e.circleSelection->object->id == crateId &&
                    e.circleSelection->creature == nullptr;
         }},
    };
    size_t sent = 0;
    for (const Case& c : cases) {
        ASSERT_TRUE(SelectCursorOver(*mouse, c.point)) << c.what;
        ASSERT_TRUE(StepsUntil(c.hovered, [] { RunFrame(); })) << c.what;
        WaitForFilter(9, 100);
        mouse->Press(MouseOffsetButton1);
        RunFrame();
        mouse->Release(MouseOffsetButton1);
        RunFrame();
        EXPECT_TRUE(c.selected()) << c.what;
        ++sent;
        ASSERT_TRUE(StepsUntil(
            [&peer, sent] {
                size_t n = 0;
                for (const PeerMessage& m : peer.Received())
                    n += m.Id() == UseRequestId ? 1 : 0;
                return n >= sent;
            },
            [] { RunFrame(); }))
            << c.what;
    }
    EXPECT_TRUE(peer.Finish()) << stagMismatch << crateMismatch;
    EXPECT_TRUE(stagMismatch.empty()) << stagMismatch;
    EXPECT_TRUE(crateMismatch.empty()) << crateMismatch;

    e.circleSelection->Clear();
    const MeshBytes removal = WriteObjectRemoveMessage(crateId);
    DispatchToEngine(e, removal.data(), static_cast<uint32_t>(removal.size()));
    YScopedLock hold(e.engineLock);
    e.world->RemoveCharacter(stagId);
}
