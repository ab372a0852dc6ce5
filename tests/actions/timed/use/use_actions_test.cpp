// The use-action starters, felling, plowing and terraforming on the world:
// message 112 through StartAction, frames through AdvanceAction, the checks
// of the slot commands, with every request spelled byte by byte and every
// refusal text as the player reads it.
#include "actions/timed/action_requests.h"
#include "actions/timed/player_action_record.h"
#include "actions/timed/use/use_action_services.h"
#include "core/alert_list.h"
#include "core/byte_writer.h"
#include "core/game_options.h"
#include "data/animation/animation_entry.h"
#include "data/game_data.h"
#include "entities/player.h"
#include "environment/selection/selection.h"
#include "sample_world/sample_world.h"
#include "world/world.h"
#include "world/world_constants.h"
#include "world/world_object.h"
#include "world/world_test_support.h"

#include "support/recorders/recording_socket.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <cstring>
#include <string>
#include <vector>

namespace use_actions_test {

// The index of the middle sector. SetUp numbers the grid around it, and the felling test expects
// it back as the record's target and in the fell hook's call.
constexpr int32_t Centre = 3362;
constexpr uint32_t PlayerId = 5555;

using Bytes = std::vector<uint8_t>;

// Request 111 laid out field by field: header, flag, 3 zero bytes, action,
// value, extra.
Bytes Request111(uint8_t flag, uint32_t action, uint32_t value, uint32_t extra = 0)
{
    // The length field counts the whole message: 12 bytes of header, then 1 + 3 bytes for the flag
    // and its padding and 3 * 4 for the numbers, 28 in all.
    return ByteWriter().U16(111).U16(0).U32(28).U16(0).U16(0).U8(flag).Zeros(3).U32(action).U32(value).U32(extra).Release();
}
// A message with no body, so its length is that of the header alone: 2 + 2 + 4 + 2 + 2 = 12.
Bytes Header(uint16_t id) { return ByteWriter().U16(id).U16(0).U32(12).U16(0).U16(0).Release(); }

class TestSelection : public YorvuSelection {};

// Stands in for the user interface by noting which id each window was asked to open for. Reset
// leaves both lists alone, so they gather ids over a whole test.
struct OpenedWindows : YUseActionServices {
    void OpenPetFeedPanel(uint32_t id) override { feed.push_back(id); }
    void OpenCreatureRenamePanel(uint32_t id) override { rename.push_back(id); }
    std::vector<uint32_t> feed, rename;
};

// Global because the console hook is a free function with no way to reach the fixture. SetUp and
// Reset empty it, or lines of one case would show up in the next.
std::vector<std::string> chatLines;
void KeepChatLine(const YTextLong& text) { chatLines.push_back(text.c_str()); }

// A tree stands at (TreeX, TreeZ) of the centre sector for the pick hook;
// the fell hook reports what it was asked.
constexpr float TreeX = 100.3f;
// The player starts at z 100.3 with the same x, so the trunk's centre is 1.2 ahead and its near
// edge, at radius 0.3, is 0.9 ahead.
constexpr float TreeZ = 101.5f;
// The defaults mean that the hook was not called: a test that expects no felled tree looks for
// instance -1.
struct FellCall {
    int32_t sector = -1;
    const DXArbor* model = nullptr;
    int32_t instance = -1;
};
FellCall lastFell;
// A made-up address that serves as an identity. The tests pass it around and compare it but must
// not dereference it.
const DXArbor* const TreeModel = reinterpret_cast<const DXArbor*>(0x1000);

// Samples the segment from its start and answers with the first point inside the trunk's circle,
// so hit lies on the near side of the trunk, not at its centre. On a miss the output arguments
// stay as they were.
bool PickFixedTree(YorvuSector& sector, const YSegment& segment, YVector3& hit, YVector3& second, DXArbor*& model,
                   int32_t& instance)
{
    // Slot 4 is the middle of the 3 x 3 grid. Without this test the same tree would be found in
    // whichever sector the hook is asked about.
    if (sector.gridSlot != 4)
        return false;
    // The trunk's circle of radius 0.3 against the flat segment.
    const float dx = segment.end.x - segment.start.x, dz = segment.end.z - segment.start.z;
    // Takes 101 points, both ends included. On a segment of length 1 they lie 0.01 apart, far less
    // than the trunk's width of 0.6.
    for (int32_t i = 0; i <= 100; ++i) {
        const float t = static_cast<float>(i) / 100.0f;
        const float x = segment.start.x + dx * t, z = segment.start.z + dz * t;
        // Compares squares, which saves the root: 0.3 * 0.3 = 0.09.
        if ((x - TreeX) * (x - TreeX) + (z - TreeZ) * (z - TreeZ) <= 0.09f) {
            hit = second = YVector3(x, 0.0f, z);
            model = const_cast<DXArbor*>(TreeModel);
            instance = 77;
            return true;
        }
    }
    return false;
}

// Keeps the arguments of the latest call, then returns false and leaves the felled tree unfilled,
// so the tests judge what was asked and not what falls.
bool RecordFell(YorvuSector& sector, const DXArbor* model, int32_t instance, YFelledTree&)
{
    lastFell = {sector.sectorIndex, model, instance};
    return false;
}

class UseActions : public ::testing::Test {
protected:
    // Connects the world to the fixture's own player, socket, alerts, options and windows, then
    // loads the animations and lays flat ground. Tests that need other ground or a missing
    // animation change it afterwards.
    void SetUp() override
    {
        PlaceGridAround(world, Centre);
        // Slots run by x first, then by z: k = 4 gives Centre itself, k = 0 gives Centre - 1 -
        // WorldWidth and k = 8 gives Centre + 1 + WorldWidth.
        for (int32_t k = 0; k < GridSlotCount; ++k)
            world.sectors[k]->sectorIndex = Centre + (k % 3 - 1) + (k / 3 - 1) * WorldWidth;
        player.position.sector = Centre;
        // At 100.3 in both directions a brush of two cells covers 100 and 101, the cells the
        // terraforming tests set and read.
        player.position.x = 100.3f;
        player.position.z = 100.3f;
        player.links.socket = &socket;
        player.links.world = &world;
        world.player = &player;
        world.socket = &socket;
        world.alerts = &alerts;
        world.options = &options;
        world.selection = &selection;
        world.useActionServices = &windows;
        world.consoleLine = KeepChatLine;
        world.treeQueries.pick = PickFixedTree;
        world.treeQueries.fell = RecordFell;
        chatLines.clear();
        lastFell = FellCall();
        // The starters take their countdowns from these lengths, so the table must be filled
        // before an action starts. It is shared by the whole process, which is why TearDown
        // empties it again.
        for (const SampleActionAnimation& a : SampleActionAnimations())
            GameData().AddAnimation(a.id, a.frames, 0, AnimationSeconds(a.frames), a.name);
        Ground(1100);
        Surfaces(1);
    }
    // The world is the first member and so is destroyed last, after the objects it points to.
    // Clearing the pointers here keeps it from holding dangling ones while it goes away.
    void TearDown() override
    {
        GameData().ClearAnimations();
        world.player = nullptr;
        world.socket = nullptr;
        world.alerts = nullptr;
        world.options = nullptr;
        world.selection = nullptr;
        world.useActionServices = nullptr;
        world.consoleLine = nullptr;
    }

    // Heights are whole tenths, so 1100 means 110.0. Each slot is filled, because a single sector
    // at another height would put a step at its border.
    void Ground(int16_t tenths)
    {
        for (int32_t k = 0; k < GridSlotCount; ++k)
            std::fill(world.sectors[k]->groundLevels.begin(), world.sectors[k]->groundLevels.end(), tenths);
    }
    void Surfaces(uint8_t surface)
    {
        for (int32_t k = 0; k < GridSlotCount; ++k)
            std::fill(world.sectors[k]->surfaces.begin(), world.sectors[k]->surfaces.end(), surface);
    }
    // Cells are stored x by x with 512 for each x, so Cell(100, 100) is element 100 * 512 + 100 =
    // 51300 of the centre sector. Both arguments must lie in 0..511.
    int16_t& Cell(int32_t x, int32_t z) { return world.sectors[4]->groundLevels[x * 512 + z]; }

    // Also checks that each live line is set to show for 3000 ms, so a call made for the texts
    // tests the duration as well.
    std::vector<std::string> Alerts()
    {
        AlertLine lines[AlertList::LineCount];
        const int32_t live = alerts.Snapshot(lines);
        std::vector<std::string> texts;
        for (int32_t i = 0; i < live; ++i) {
            texts.push_back(lines[i].text);
            EXPECT_EQ(3000, lines[i].durationMs) << lines[i].text;
        }
        return texts;
    }
    // What went out (animation reports 132 left out).
    std::vector<Bytes> Sent()
    {
        // Builds a copy and leaves the socket's list alone. A test that wants only the later
        // messages has to clear socket.sent itself.
        std::vector<Bytes> out;
        for (const Bytes& m : socket.sent)
            if (RecordingSocket::Id(m) != 132)
                out.push_back(m);
        return out;
    }
    // Clears the pending action and what was sent or shown, between the cases of a table.
    // Position, skills, options, ground, selection and lastFell keep their values, so a case that
    // depends on them must set them.
    void Reset()
    {
        InterruptQuietly();
        socket.sent.clear();
        alerts.ClearAlerts();
        chatLines.clear();
    }
    // Writes the fields directly because a real interrupt of a pending record sends message 146,
    // which would then count among the next case's messages.
    void InterruptQuietly()
    {
        player.actionRecord.Clear();
        player.busy = 0;
        player.actionState = 0;
    }
    // Frames of 0.125 s (exact in binary) until the record clears (at most
    // a minute).
    int32_t RunOut()
    {
        int32_t frames = 0;
        // The limit is 480 * 0.125 = 60 s, so a record that fails to complete ends in a failed
        // check rather than an endless loop. With no active record no frame runs and the result is
        // 0.
        while (player.actionRecord.active != 0 && frames < 480) {
            world.AdvanceAction(0.125f);
            ++frames;
        }
        return frames;
    }

    YorvuWorld world;
    YorvuPlayer player{PlayerId};
    RecordingSocket socket;
    AlertList alerts{1024, 768};
    GameOptions options;
    TestSelection selection;
    OpenedWindows windows;
};

// Reads the table that SetUp fills, so it may be called only inside a test body. Expected
// durations are built from it and follow the sample data when the frame counts change.
float L(int32_t id) { return GetAnimationDuration(id); }

// Each row starts one use code, compares what goes out at once, runs the countdown down and
// compares what the completion sends.
TEST_F(UseActions, Message112StartsEachKindOfUseAndItsCompletionSendsItsRequests)
{
    YorvuCreature boar;
    // This id and the class below come back in message 143, the request the butchering rows expect
    // after 147.
    boar.id = 6201;
    boar.classId = 50010;
    struct Case {
        const char* what;
        int32_t code;
        float value;
        // What StartAction returns. It is separate from timing because a code can be accepted
        // without a countdown: opening sends 147 at once, and the disabled grooming is accepted
        // but sends nothing.
        bool started;
        bool timing;
        float duration;
        int32_t posture;
        std::vector<Bytes> atStart;
        std::vector<Bytes> atEnd;
    };
    const Bytes done = Header(147);
    // Twelve bytes of header and three numbers of four bytes make the length 24.
    const Bytes refresh = ByteWriter().U16(143).U16(0).U32(24).U16(0).U16(0).U32(6201).U32(50010).U32(0).Release();
    // Durations are sums of animation lengths. Flat bones take 3018 twice, then 3017 and 3030
    // once; chopping takes four lengths of 3071 and one more second.
    const Case cases[] = {
        {"pick up", 1, 0.0f, true, true, L(3001), 30, {}, {done}},
        {"open: 147 at once, the player stays free", 6, 0.0f, true, false, 0.0f, 0, {done}, {}},
        {"lock: 147 at once", 8, 0.0f, true, false, 0.0f, 0, {done}, {}},
        {"label: 147 alone", 9, 0.0f, true, false, 0.0f, 0, {done}, {}},
        {"eat for 10 s", 11, 10.0f, true, true, 10.0f, 40, {}, {done}},
        {"flat bones complete as 42: 147, then 143 for the creature", 43, 0.0f, true, true,
         2 * L(3018) + L(3017) + L(3030), 32, {}, {done, refresh}},
        {"gut", 48, 0.0f, true, true, 2 * L(3018) + L(3017) + L(3030), 32, {}, {done, refresh}},
        {"dissect", 51, 0.0f, true, true, L(3006), 31, {}, {done}},
        {"chop small with logging 35", 80, 0.0f, true, true, 4 * L(3071) + 1.0f, 32, {}, {done}},
        {"clear weeds", 113, 0.0f, true, true, L(3012) + L(3011) + L(3030), 31, {}, {done}},
        {"use for 0.1 s", 190, 0.0f, true, true, 0.1f, 31, {}, {done}},
        {"drink from the river", 200, 0.0f, true, true, 2 * L(3065) + L(3064) + L(3066), 31, {}, {done}},
        {"groom is disabled", 58, 0.0f, true, false, 0.0f, 0, {}, {}},
        {"feeding a pet starts only from its window", 57, 0.0f, false, false, 0.0f, 0, {}, {}},
        {"a construction code is not a use starter's", 127, 0.0f, false, false, 0.0f, 0, {}, {}},
    };
    // Logging decides the number of swings for code 80: (100 - 35) / 20 gives 3 in whole numbers,
    // plus 1 makes the 4 of its row.
    player.skills[55].value = 35.0f;
    // The butchering rows need a selected creature, as message 143 carries its id and class. The
    // boar is local to this test, so the selection must let go of it before the end.
    selection.creature = &boar;
    for (const Case& c : cases) {
        Reset();
        // For these codes the first argument is -1 and the second names the use. Felling,
        // terraforming and plowing instead pass their action number, 55, 92 or 51, as the first.
        EXPECT_EQ(c.started, world.StartAction(-1, c.code, 0, c.value)) << c.what;
        EXPECT_EQ(c.atStart, Sent()) << c.what;
        EXPECT_EQ(c.timing ? 1 : 0, player.actionRecord.active) << c.what;
        EXPECT_EQ(c.timing ? 1 : 0, player.busy) << c.what;
        if (c.timing) {
            EXPECT_EQ(PlayerActionRecord::UseKind, player.actionRecord.kind) << c.what;
            EXPECT_EQ(PlayerActionRecord::Timing, player.actionRecord.stage) << c.what;
            EXPECT_NEAR(c.duration, player.actionRecord.duration, 1e-5f) << c.what;
            EXPECT_NEAR(c.duration, player.actionDuration, 1e-5f) << c.what;
            EXPECT_EQ(c.posture, player.actionState) << c.what;
        }
        // Drops what the start sent, so that atEnd is compared with the completion's messages
        // alone.
        socket.sent.clear();
        RunOut();
        EXPECT_EQ(c.atEnd, Sent()) << c.what;
        EXPECT_EQ(0, player.actionRecord.active) << c.what;
    }
    // The lambda runs the whole case in place and hands back the alerts. Code 59 has to tell the
    // player why nothing happens.
    EXPECT_EQ(std::vector<std::string>{"This action is currently disabled."}, [&] {
        Reset();
        world.StartAction(-1, 59, 0, 0.0f);
        return Alerts();
    }());

    // With the action menu at the side the butchering sends 147 alone.
    options.actionMenuTop = false;
    Reset();
    // The boar is still selected here, so the missing 143 comes from the menu option and not from
    // an empty selection.
    world.StartAction(-1, 40, 0, 0.0f);
    RunOut();
    EXPECT_EQ(std::vector<Bytes>{done}, Sent());
    selection.creature = nullptr;

    // Feeding and renaming open their windows.
    selection.creature = &boar;
    // The two windows get their ids from different places: feeding takes the selected creature,
    // 6201, while renaming takes the third argument, 4242.
    EXPECT_TRUE(world.StartAction(-1, 56, 0, 0.0f));
    EXPECT_TRUE(world.StartAction(-1, 64, 4242, 0.0f));
    EXPECT_EQ(std::vector<uint32_t>{6201}, windows.feed);
    EXPECT_EQ(std::vector<uint32_t>{4242}, windows.rename);
    selection.creature = nullptr;
}

// Eating divides its time by the animation's length: without the animation
// (length 0) it still plays once and keeps the player busy for its time.
TEST_F(UseActions, EatingWithoutItsAnimationPlaysOnceForItsTime)
{
    GameData().ClearAnimations();
    EXPECT_TRUE(world.StartAction(-1, 11, 0, 6.0f));
    EXPECT_FLOAT_EQ(6.0f, player.actionRecord.duration);
    EXPECT_EQ(1, player.busy);
    // 6.0 / 0.125 is exactly 48, and since the step is exact in binary the count has no rounding
    // to allow for.
    EXPECT_EQ(48, RunOut());
    EXPECT_EQ(std::vector<Bytes>{Header(147)}, Sent());
}

TEST_F(UseActions, CropAndTreeChecksRefuseWithTheirTexts)
{
    struct Case {
        const char* what;
        int32_t code;
        uint32_t ground;
        bool started;
        // Null means that no alert may appear. The comparison turns it into an empty list, so an
        // unexpected text on a successful start fails too.
        const char* alert;
        std::vector<Bytes> sent;
    };
    const Case cases[] = {
        {"planting crops needs plowed land", 111, 1, false, "You may only plant crops on plowed land.", {}},
        {"planting crops on plowed land", 111, 4, true, nullptr, {}},
        {"watering needs no plowed land", 112, 1, true, nullptr, {}},
        {"a tree on rock: the begun record's interrupt sends 146", 110, 60, false,
         "You can't plant trees on this surface.", {Header(146)}},
        {"a tree on grass", 110, 20, true, nullptr, {}},
        {"a tree on forest ground", 110, 43, true, nullptr, {}},
    };
    for (const Case& c : cases) {
        Reset();
        player.groundSurface = c.ground;
        EXPECT_EQ(c.started, world.StartAction(-1, c.code, 0, 1.0f)) << c.what;
        EXPECT_EQ(c.alert == nullptr ? std::vector<std::string>{} : std::vector<std::string>{c.alert}, Alerts())
            << c.what;
        EXPECT_EQ(c.sent, Sent()) << c.what;
        // A refusal must leave neither a record nor the busy flag behind, even for the tree on
        // rock, whose record had already begun.
        EXPECT_EQ(c.started ? 1 : 0, player.actionRecord.active) << c.what;
        EXPECT_EQ(c.started ? 1 : 0, player.busy) << c.what;
    }
}

// Felling takes two steps. BeginFelling looks for the tree, fills the record and asks with flag 1;
// message 112 then starts the countdown, whose end sends flag 0 and calls the fell hook.
TEST_F(UseActions, FellingFacesATreeAndReportsItWhenTheCountdownEnds)
{
    // Facing away: refused, nothing sent.
    player.position.yaw = 3.14159f;
    EXPECT_FALSE(world.BeginFelling());
    EXPECT_EQ(std::vector<std::string>{"You need to be facing a nearby tree to cut it down."}, Alerts());
    EXPECT_TRUE(Sent().empty());
    // Facing it 1.2 units away: beyond the reach of 1.0.
    Reset();
    player.position.yaw = 0.0f;
    // This puts the player at z 100.05. The trunk's near edge is at 101.5 - 0.3 = 101.2, so 1.15
    // away and out of reach, although the player faces it.
    player.position.z = TreeZ - 1.45f;
    EXPECT_FALSE(world.BeginFelling());
    EXPECT_EQ(std::vector<std::string>{"You need to be facing a nearby tree to cut it down."}, Alerts());

    Reset();
    player.position.z = 100.3f;
    player.skills[55].value = 35.0f;
    ASSERT_TRUE(world.BeginFelling());
    EXPECT_EQ(std::vector<Bytes>{Request111(1, 55, 0)}, Sent());
    // The record holds 8 while the request carries 0, so the one can't be read off the other.
    EXPECT_EQ(8, player.actionRecord.value);
    EXPECT_EQ(Centre, player.actionRecord.target);
    EXPECT_EQ(77, player.actionRecord.treeInstanceId);

    socket.sent.clear();
    ASSERT_TRUE(world.StartAction(55, 0, 0, 0.0f));
    // Logging 35: (100 - 35) / 10 + 1 = 7 chops, 8 lengths.
    EXPECT_NEAR(8 * L(3003), player.actionRecord.duration, 1e-5f);
    EXPECT_EQ(32, player.actionState);
    const int32_t frames = RunOut();
    // The last frame counts in full even when only part of it is needed: a countdown of 1.3 s
    // would take 1.3 / 0.125 = 10.4, so 11 frames.
    EXPECT_EQ(static_cast<int32_t>(std::ceil(8 * L(3003) / 0.125f)), frames);
    EXPECT_EQ(std::vector<Bytes>{Request111(0, 55, 0)}, Sent());
    EXPECT_EQ(Centre, lastFell.sector);
    EXPECT_EQ(TreeModel, lastFell.model);
    EXPECT_EQ(77, lastFell.instance);

    // A felling cleared before message 112: no countdown, no tree.
    Reset();
    // Reset does not touch lastFell, so the call recorded above would otherwise still be there and
    // hide whether the hook ran again.
    lastFell = FellCall();
    world.StartAction(55, 0, 0, 0.0f);
    EXPECT_FLOAT_EQ(0.0f, player.actionDuration);
    EXPECT_EQ(-1, lastFell.instance);
}

// The ground column is the surface the player stands on, and the surface column fills the cells.
// An empty alert list marks the modes that must pass and send their request.
TEST_F(UseActions, TerraformChecksRefuseWithTheirTexts)
{
    struct Case {
        const char* what;
        int32_t mode;
        uint32_t ground;
        uint8_t surface;
        int16_t brushTenths; // the 2 x 2 cells under the brush; the rest 1100
        std::vector<std::string> alerts;
    };
    // The limit is measured against the ground around the brush: 1140 is 4.0 above 1100 and stops
    // raising, 1060 is 4.0 below and stops lowering, and 1120 is only 2.0 above and passes.
    // Levelling at 1140 passes because the limit binds raising and lowering alone.
    const Case cases[] = {
        {"not on terrain", 3, 150, 1, 1100, {"You must be standing on the ground!"}},
        {"rock", 3, 60, 60, 1100, {"You can't change this terrain.", "Granite is blocking."}},
        {"a road under water", 2, 100, 100, 1100, {"You can't change this surface.", "Underwater Rock is blocking."}},
        {"clearing cleared ground", 1, 2, 2, 1100, {"This surface is already clear."}},
        {"raising at the limit", 6, 1, 1, 1140, {"You are unable to further raise this terrain."}},
        {"lowering at the limit", 7, 1, 1, 1060, {"You are unable to further lower this terrain."}},
        {"raising below the limit", 6, 1, 1, 1120, {}},
        {"levelling", 3, 1, 1, 1140, {}},
    };
    for (const Case& c : cases) {
        Reset();
        player.groundSurface = c.ground;
        Surfaces(c.surface);
        // Must come before the brush cells are set, since it overwrites the whole grid.
        Ground(1100);
        for (int32_t x : {100, 101})
            for (int32_t z : {100, 101})
                Cell(x, z) = c.brushTenths;
        const bool sent = world.BeginTerraforming(c.mode);
        EXPECT_EQ(c.alerts.empty(), sent) << c.what;
        EXPECT_EQ(c.alerts, Alerts()) << c.what;
        if (c.alerts.empty()) {
            EXPECT_EQ(std::vector<Bytes>{Request111(1, 92, static_cast<uint32_t>(c.mode))}, Sent()) << c.what;
            EXPECT_EQ(92, player.actionRecord.action) << c.what;
            EXPECT_EQ(c.mode, player.actionRecord.value) << c.what;
        } else {
            // These checks refuse before a record begins, so unlike the tree on rock there is
            // nothing to cancel and no 146.
            EXPECT_TRUE(Sent().empty()) << c.what;
            EXPECT_EQ(0, player.actionRecord.active) << c.what;
        }
    }
}

// Offline the terraform brush applies at once: a Level Terrain Up on uneven
// ground raises the patch under the record's position (even after the
// player turned and the checks' spot moved) and reports the unevenness; on
// flat ground nothing changes and nothing is reported, while a plow
// completion there still reports.
TEST_F(UseActions, TerraformAndPlowCompletionsReshapeAndReport)
{
    // One cell 3.0 above its three neighbours makes the patch uneven. Levelling up takes the
    // highest cell as its goal, so all four must end at 1130.
    Cell(100, 100) = 1130;
    ASSERT_TRUE(world.BeginTerraforming(4));
    ASSERT_TRUE(world.StartAction(92, 0, 0, 0.0f));
    EXPECT_NEAR(L(3060), player.actionRecord.duration, 1e-5f);
    EXPECT_EQ(33, player.actionState);
    // Were the completion to use the live position, it would work around cell 300 and leave the
    // cells at 100 and 101 uneven.
    player.position.yaw = 2.0f;
    player.position.x = 300.0f;
    socket.sent.clear();
    RunOut();
    uint32_t one;
    const float unit = 1.0f;
    // The request's extra field carries a float by its bits, so 1.0 has to be copied bit by bit; a
    // cast would put the whole number 1 there.
    std::memcpy(&one, &unit, 4);
    EXPECT_EQ(std::vector<Bytes>{Request111(0, 92, 4, one)}, Sent());
    for (int32_t x : {100, 101})
        for (int32_t z : {100, 101})
            EXPECT_EQ(1130, Cell(x, z)) << x << "," << z;
    // Cells 102 and 99 lie just outside the two-cell brush and show that it stops at its edges.
    EXPECT_EQ(1100, Cell(102, 101));
    EXPECT_EQ(1100, Cell(99, 100));

    // Flat now: Level Terrain changes nothing and reports nothing.
    Reset();
    // Reset does not move the player back, and the brush follows the position held when the action
    // begins.
    player.position.x = 100.3f;
    Ground(1100);
    ASSERT_TRUE(world.BeginTerraforming(3));
    world.StartAction(92, 0, 0, 0.0f);
    socket.sent.clear();
    RunOut();
    EXPECT_TRUE(Sent().empty());

    // The plow check asks as terraforming mode 15; the record holds 51, as
    // message 112 and the completion name it.
    Reset();
    ASSERT_TRUE(world.BeginPlowing());
    EXPECT_EQ(std::vector<Bytes>{Request111(1, 92, 15)}, Sent());
    EXPECT_EQ(51, player.actionRecord.action);
    EXPECT_EQ(15, player.actionRecord.value);
    socket.sent.clear();
    world.StartAction(51, 0, 0, 0.0f);
    EXPECT_NEAR(L(3060), player.actionRecord.duration, 1e-5f);
    RunOut();
    // The completion names 51 with value 0, not the 92 and 15 that the check sent.
    EXPECT_EQ(std::vector<Bytes>{Request111(0, 51, 0)}, Sent());
}

// The order of the checks shows in the pending gathering: the water check comes before the
// interrupt and leaves it running, while the surface checks come after it and find it cancelled.
TEST_F(UseActions, PlowChecksRefuseAndInterruptWhatWasPending)
{
    struct Case {
        const char* what;
        uint8_t wading;
        uint8_t surface;
        std::vector<std::string> alerts;
        bool interrupts;
        // Only the under-water surface's " is blocking." goes to the chat.
        std::vector<std::string> chat;
    };
    const Case cases[] = {
        {"in water", 1, 1, {"You can't plow in water."}, false, {}},
        {"already plowed", 0, 4, {"This surface has already been plowed."}, true, {}},
        {"rock", 0, 64, {"You can't change this terrain.", "Limestone is blocking."}, true, {}},
        {"under water", 0, 102, {"You can't plow this surface.", "Underwater Sand is blocking."}, true,
         {"Underwater Sand is blocking."}},
    };
    for (const Case& c : cases) {
        Reset();
        player.wading = c.wading;
        Surfaces(c.surface);
        // A gathering pending: the interrupt cancels it with 146.
        player.actionRecord.Begin(PlayerActionRecord::SkillKind, 204, 0, player.position);
        EXPECT_FALSE(world.BeginPlowing()) << c.what;
        EXPECT_EQ(c.alerts, Alerts()) << c.what;
        EXPECT_EQ(c.interrupts ? std::vector<Bytes>{Header(146)} : std::vector<Bytes>{}, Sent()) << c.what;
        EXPECT_EQ(c.interrupts ? 0 : 1, player.actionRecord.active) << c.what;
        EXPECT_EQ(c.chat, chatLines) << c.what;
    }
    player.wading = 0;
}


// A placed crate of the centre sector at (x, z), its world box from y.
YObject& AddCrate(YorvuWorld& world, std::vector<std::unique_ptr<YObject>>& objects, uint32_t id, const char* name,
                  float x, float y, float z)
{
    // Each object is allocated on its own because the world keeps plain pointers and the caller a
    // reference. Both stay valid when the vector grows for the next crate.
    objects.push_back(std::make_unique<YObject>());
    YObject& o = *objects.back();
    o.id = id;
    o.kind = 3;
    o.sector = Centre;
    o.x = x;
    o.y = y;
    o.z = z;
    o.flags[YEntity::PlacedFlag] = 1;
    o.flags[YEntity::CollidableFlag] = 1;
    std::strcpy(o.displayName, name);
    // The first box is relative to the object and the second is the same box moved to its place: a
    // crate at x 100.3 and z 100.6 spans 99.8 to 100.8 and 100.1 to 101.1.
    o.volumes[0].SetFromPoints(YVector3(-0.5f, 0.0f, -0.5f), YVector3(0.5f, 1.0f, 0.5f));
    o.volumes[1].SetFromPoints(YVector3(x - 0.5f, y, z - 0.5f), YVector3(x + 0.5f, y + 1.0f, z + 0.5f));
    world.slotObjects[4].itemObjects.FindOrInsert(static_cast<int32_t>(id)) = &o;
    return o;
}


// Something in the way is named on the alert list and as a chat line; its
// id follows only with the game-master flag, except for tree planting.
TEST_F(UseActions, WhatStandsInTheWayIsNamedOnTheAlertsAndInTheChat)
{
    std::vector<std::unique_ptr<YObject>> objects;
    // The player at (100.3, 100.3) stands inside this crate's outline, so planting, plowing and
    // terraforming on the spot all run into it.
    YObject& crate = AddCrate(world, objects, 72, "Crate", 100.3f, 0.0f, 100.6f);
    struct Case {
        const char* what;
        bool gameMaster;
        std::function<bool()> run;
        const char* text;
    };
    player.groundSurface = 4;
    const Case cases[] = {
        {"planting crops", false, [&] { return world.StartAction(-1, 111, 0, 0.0f); }, "Crate is in the way."},
        {"planting crops, game master", true, [&] { return world.StartAction(-1, 111, 0, 0.0f); },
         "Crate is in the way. ObjectID: 72"},
        {"plowing", false, [&] { return world.BeginPlowing(); }, "Crate is in the way."},
        {"terraforming, game master", true, [&] { return world.BeginTerraforming(3); },
         "Crate is in the way. ObjectID: 72"},
    };
    for (const Case& c : cases) {
        Reset();
        player.groundSurface = 4;
        Surfaces(1);
        options.gmMode = c.gameMaster;
        EXPECT_FALSE(c.run()) << c.what;
        EXPECT_EQ(std::vector<std::string>{c.text}, Alerts()) << c.what;
        EXPECT_EQ(std::vector<std::string>{c.text}, chatLines) << c.what;
    }
    options.gmMode = false;
    Reset();
    // Trees may grow on surface 20, so the refusal below can come only from the crate.
    player.groundSurface = 20;
    EXPECT_FALSE(world.StartAction(-1, 110, 0, 0.0f));
    EXPECT_EQ(std::vector<std::string>{"Crate is in the way. ObjectID: 72"}, Alerts());
    EXPECT_EQ(std::vector<Bytes>{Header(146)}, Sent());

    // Dismantling the crate: refused while another rests on it.
    Reset();
    selection.object = &crate;
    EXPECT_TRUE(world.CanDismantleSelected());
    // Its base at 1.1 is 0.1 above the crate's top at 1.0, and the outlines overlap. That small
    // gap still counts as resting on the crate.
    AddCrate(world, objects, 73, "Barrel", 100.5f, 1.1f, 100.6f);
    EXPECT_FALSE(world.CanDismantleSelected());
    EXPECT_EQ(std::vector<std::string>{"You must remove Barrel first."}, Alerts());
    EXPECT_EQ(std::vector<std::string>{"You must remove Barrel first."}, chatLines);
    selection.object = nullptr;
    EXPECT_TRUE(world.CanDismantleSelected()) << "nothing selected";
    // The objects belong to this test's vector, while the world lives on until after TearDown.
    // Their entries must go first or the world would keep pointers to freed objects.
    for (uint32_t id : {72u, 73u})
        world.slotObjects[4].itemObjects.Remove(static_cast<int32_t>(id));
}

} // namespace use_actions_test
