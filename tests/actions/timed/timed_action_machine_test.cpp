// The timed action machine as scripted sequences: checks, the server's
// start (112) and interrupt (113), frames of given length, moves and the
// confirm answers, with every request the client sends and the step that
// sent it, byte for byte, and the record's stage after each step.
#include "actions/timed/action_requests.h"
#include "actions/timed/player_action_record.h"
#include "actions/timed/request_spelling.h"
#include "core/alert_list.h"
#include "core/game_options.h"
#include "data/game_data.h"
#include "entities/player.h"
#include "environment/selection/selection.h"
#include "environment/selection/selection_target_drawer.h"
#include "world/world.h"
#include "world/world_test_support.h"

#include "support/recorders/recording_socket.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int32_t Centre = 3362;
constexpr uint32_t PlayerId = 5555;

// One step of a script.
enum class Op {
    Check,    // a: 52, 53, 57 the check; 204 gathering resource value
    Start,    // message 112 with action a (use code value)
    Frames,   // count frames of seconds each
    Interrupt,
    MoveX,    // the player steps seconds units sideways
    MoveY,    // ... or up
    Yes,      // confirm kind 72 answered Yes / No
    No,
    BeginUse, // a use action a begun and timed for seconds
    Select,   // the creature a (class value) selected, with the action menu on top
};

// The defaults let a step name only what it uses, in the order a, seconds, count, value: {Frames,
// 0, 0.125f, 27} is 27 frames of 0.125 s, and {Check, 204, 0.0f, 1, 5} is one gathering check of
// resource value 5.
struct Step {
    Op op;
    int32_t a = 0;
    float seconds = 0.0f;
    int32_t count = 1;
    int32_t value = 0;
};

// A request the script expects: at which step, its id, and for 111 its
// flag, action and value (143: the target id at +12 as the action, the
// class at +16 as the value).
struct Sent {
    // Zero-based index into the script, which ties a request to the step that caused it and not
    // just to its place in the sequence.
    size_t step;
    uint16_t id;
    int32_t flag = 0;
    int32_t action = 0;
    int32_t value = 0;
    bool operator==(const Sent& o) const
    {
        return step == o.step && id == o.id && flag == o.flag && action == o.action && value == o.value;
    }
};

// Lets the test framework print the requests readably when the expected and sent lists differ.
std::ostream& operator<<(std::ostream& out, const Sent& s)
{
    return out << "{step " << s.step << ", " << s.id << ", " << s.flag << ", " << s.action << ", " << s.value << "}";
}

// Copies the bytes because the field need not be aligned. There is no bounds check, so at + 4 must
// lie within the message.
int32_t I32(const std::vector<uint8_t>& m, size_t at)
{
    int32_t v;
    std::memcpy(&v, m.data() + at, 4);
    return v;
}

// The whole request as its layout spells it from the fields.
std::vector<uint8_t> Spell(const Sent& s)
{
    // An id without a layout here yields an empty record, which cannot equal a sent message, so an
    // unexpected kind of request fails the comparison in Run.
    switch (s.id) {
    case ActionRequestId:
        // The four bytes from offset 24 are not set and must be zero in the message.
        return Spelled(28)
            .Header(ActionRequestId)
            .U32(12, static_cast<uint32_t>(s.flag))
            .U32(16, static_cast<uint32_t>(s.action))
            .U32(20, static_cast<uint32_t>(s.value))
            .bytes;
    case UseRequestId:
        return Spelled(24)
            .Header(UseRequestId)
            .U32(12, static_cast<uint32_t>(s.action))
            .U32(16, static_cast<uint32_t>(s.value))
            .bytes;
    // This request has no variable field, so the 200 at offset 16 is fixed and Sent carries
    // nothing but the id.
    case GatherWaterRequestId: return Spelled(20).Header(GatherWaterRequestId).U32(16, 200).bytes;
    case ActionCancelRequestId:
    // The cancel and the completion consist of the header alone.
    case ActionDoneRequestId: return Spelled(12).Header(s.id).bytes;
    default: return {};
    }
}

// Lets the selection be constructed; nothing is drawn in these scripts.
class MachineTestDrawer final : public SelectionTargetDrawer {
public:
    void DrawCharacter(YorvuCreature&) override {}
    void DrawObject(YObject&) override {}
};

// Joins a world, one player and a recording socket, and lets scripts drive them through Run.
// Selection and options stay unlinked until a Select step, so the other scripts run with both
// null.
class TimedActionMachine : public ::testing::Test {
protected:
    void SetUp() override
    {
        PlaceGridAround(world, Centre);
        player.position.sector = Centre;
        player.position.x = 100.0f;
        player.position.z = 100.0f;
        // Fishing is refused without a free place, so the scripts start with some.
        player.Items().inventory.freeContainerSlots = 4;
        // The player and the world share one recorder, so what either sends ends up in a single
        // list in sending order.
        player.links.socket = &socket;
        world.player = &player;
        world.socket = &socket;
        world.alerts = &alerts;
        // Fishing: 1.0 + 2.0 + 0.5 s; foraging 0.25 + 0.25 + 0.5 s.
        GameData().AddAnimation(3072, 30, 0, 1.0f, "3072_action_fishing_to");
        // An action's duration is the sum of its clips, 3.5 s for fishing. Scavenging's clip is
        // left out on purpose, which gives the table its zero-length countdown.
        GameData().AddAnimation(3073, 60, 0, 2.0f, "3073_action_fishing");
        GameData().AddAnimation(3074, 15, 0, 0.5f, "3074_action_fishing_from");
        GameData().AddAnimation(3011, 8, 0, 0.25f, "3011");
        GameData().AddAnimation(3012, 8, 0, 0.25f, "3012");
        GameData().AddAnimation(3030, 15, 0, 0.5f, "3030_action_gather_up");
        // Water 2.0 everywhere in the centre sector, ground 1.0.
        for (int32_t k = 0; k < GridSlotCount; ++k) {
            // Levels are stored in tenths, so 10 is 1.0 and 20 is 2.0. Water above ground is what
            // lets the fishing check pass.
            std::fill(world.sectors[k]->groundLevels.begin(), world.sectors[k]->groundLevels.end(), int16_t(10));
            std::fill(world.sectors[k]->waterLevels.begin(), world.sectors[k]->waterLevels.end(), int16_t(20));
        }
    }
    void TearDown() override
    {
        // The animation table is reached through the global GameData(), so these entries would
        // otherwise remain for later tests.
        GameData().ClearAnimations();
        world.player = nullptr;
        world.socket = nullptr;
        world.alerts = nullptr;
        world.options = nullptr;
        world.selection = nullptr;
    }

    // The requests of the script, each checked byte for byte against its
    // layout; the record's stage after each step goes to stages.
    std::vector<Sent> Run(const std::vector<Step>& script, std::vector<int32_t>* stages = nullptr)
    {
        std::vector<Sent> sent;
        for (size_t i = 0; i < script.size(); ++i) {
            const Step& s = script[i];
            // What the recorder holds beyond this count after the step is what the step sent.
            const size_t before = socket.sent.size();
            // The whole operation is repeated, not only frames; a step with the default count runs
            // once.
            for (int32_t n = 0; n < s.count; ++n) {
                switch (s.op) {
                case Op::Check:
                    if (s.a == 52)
                        world.BeginFishing();
                    else if (s.a == 204)
                        world.BeginGathering(s.value);
                    else
                        s.a == 53 ? world.BeginForaging() : world.BeginScavenging();
                    break;
                case Op::Start: world.StartAction(s.a, s.value, static_cast<int32_t>(PlayerId), 0.0f); break;
                // The return value is ignored, since a completion shows in the request sent and in
                // the stage.
                case Op::Frames: world.AdvanceAction(s.seconds); break;
                case Op::Interrupt: world.InterruptAction(); break;
                // For moves the seconds field holds a distance.
                case Op::MoveX: player.position.x += s.seconds; break;
                case Op::MoveY: player.position.y += s.seconds; break;
                // The two answers change the record directly, Yes to the confirmed stage and No to
                // a cleared record, so no dialog is needed.
                case Op::Yes: player.actionRecord.stage = PlayerActionRecord::Confirmed; break;
                case Op::No: player.actionRecord.Clear(); break;
                case Op::BeginUse:
                    // A use action needs neither a check nor message 112 here: beginning it and
                    // starting its timer puts the record straight into stage 3.
                    player.actionRecord.Begin(PlayerActionRecord::UseKind, s.a, 0, player.position);
                    player.actionRecord.StartTimer(s.seconds);
                    break;
                case Op::Select:
                    // The target gets its id and class before it is selected, and the old
                    // selection is cleared first because an earlier script may have selected the
                    // same creature.
                    target.id = static_cast<uint32_t>(s.a);
                    target.classId = s.value;
                    options.actionMenuTop = true;
                    world.options = &options;
                    world.selection = &selection;
                    selection.Clear();
                    selection.SelectCreature(&target);
                    break;
                }
            }
            for (size_t k = before; k < socket.sent.size(); ++k) {
                const std::vector<uint8_t>& m = socket.sent[k];
                Sent out{i, RecordingSocket::Id(m)};
                // The stance animation player's reports (132) are not the
                // machine's.
                if (out.id == 132)
                    continue;
                // Only the lowest byte of the flag is read. Spell writes the flag as 32 bits, so a
                // stray value in the upper three still fails the comparison below.
                if (out.id == ActionRequestId) {
                    out.flag = m[12];
                    out.action = I32(m, 16);
                    out.value = I32(m, 20);
                } else if (out.id == UseRequestId && m.size() >= 20) {
                    out.action = I32(m, 12);
                    out.value = I32(m, 16);
                }
                // The fields come from the message itself, so this checks its length and the bytes
                // outside those fields. Whether the fields are the right ones is for the caller to
                // compare with its expected list.
                EXPECT_EQ(Spell(out), m) << "step " << i << ", request " << out.id;
                sent.push_back(out);
            }
            // Recorded once per step, after its repetitions, so a stage passed through in the
            // middle of a step is not seen.
            if (stages != nullptr)
                stages->push_back(player.actionRecord.stage);
        }
        return sent;
    }

    // Declared first and so destroyed last, after the objects it points to; TearDown clears those
    // pointers before any of them goes.
    YorvuWorld world;
    YorvuPlayer player{PlayerId};
    RecordingSocket socket;
    AlertList alerts{1024, 768};
    GameOptions options;
    MachineTestDrawer drawer;
    // Must follow drawer, which it is constructed with.
    YorvuGlowSelection selection{drawer};
    YorvuCreature target;
};

// In the stage lists 0 is no action, 1 requested, 2 confirmed and 3 timing. A 111 with flag 1 asks
// to begin a skill action and one with flag 0 reports its completion, while use actions complete
// with 147 and an interrupt sends 146.
TEST_F(TimedActionMachine, ScriptedSequences)
{
    struct Case {
        const char* what;
        std::vector<Step> script;
        std::vector<Sent> sent;
        // The record's stage after each step.
        std::vector<int32_t> stages;
    };
    // The frame counts bracket the completion. 27 frames of 0.125 s make 3.375 s and the 28th
    // makes exactly 3.5. With the 0.15 s cap, 23 frames make 3.45 s and the 24th passes 3.5.
    // Foraging lasts 1.0 s, so nine frames of 0.1 s leave it running and two more finish it even
    // if rounding delays the end by a frame.
    const Case cases[] = {
        {"fishing: cast, start, 3.5 s of 0.125 s frames, done",
         {{Op::Check, 52}, {Op::Start, 52}, {Op::Frames, 0, 0.125f, 27}, {Op::Frames, 0, 0.125f, 1}, {Op::Frames, 0, 0.125f, 3}},
         {{0, 111, 1, 52, 0}, {3, 111, 0, 52, 0}},
         {1, 3, 3, 0, 0}},
        {"frames above 0.15 s count as 0.15 s: 3.5 s need 24 frames",
         {{Op::Check, 52}, {Op::Start, 52}, {Op::Frames, 0, 1.0f, 23}, {Op::Frames, 0, 1.0f, 1}},
         {{0, 111, 1, 52, 0}, {3, 111, 0, 52, 0}},
         {1, 3, 3, 0}},
        {"a step of 0.0002 sideways before 112 cancels",
         {{Op::Check, 53}, {Op::MoveX, 0, 0.0002f}, {Op::Start, 53}, {Op::Frames, 0, 0.1f, 20}},
         {{0, 111, 1, 53, 0}, {2, 146}},
         {1, 1, 0, 0}},
        {"a jump in place does not cancel",
         {{Op::Check, 53}, {Op::MoveY, 0, 2.0f}, {Op::Start, 53}, {Op::Frames, 0, 0.1f, 9}, {Op::Frames, 0, 0.1f, 2}},
         {{0, 111, 1, 53, 0}, {4, 111, 0, 53, 0}},
         {1, 1, 3, 3, 0}},
        {"message 113 while timing: request 146, nothing completes",
         {{Op::Check, 53}, {Op::Start, 53}, {Op::Frames, 0, 0.1f, 2}, {Op::Interrupt}, {Op::Frames, 0, 0.1f, 50}},
         {{0, 111, 1, 53, 0}, {3, 146}},
         {1, 3, 3, 0, 0}},
        {"an interrupt with nothing pending sends nothing",
         {{Op::Interrupt}, {Op::Frames, 0, 0.1f, 3}},
         {},
         {0, 0}},
        {"answer No clears: the later 112 times an inactive record, no completion",
         {{Op::Check, 52}, {Op::No}, {Op::Start, 52}, {Op::Frames, 0, 0.15f, 40}},
         {{0, 111, 1, 52, 0}},
         {1, 0, 3, 3}},
        {"scavenging without its animation: zero-length countdown",
         {{Op::Check, 57}, {Op::Start, 57}, {Op::Frames, 0, 0.016f, 1}},
         {{0, 111, 1, 57, 0}, {2, 111, 0, 57, 0}},
         {1, 3, 0}},
        {"gathering an unknown resource: zero-length countdown ends next frame",
         {{Op::Check, 204, 0.0f, 1, 5}, {Op::Start, 204}, {Op::Frames, 0, 0.016f, 1}},
         {{0, 111, 1, 204, 5}, {2, 111, 0, 204, 5}},
         {1, 3, 0}},
        {"gathering water sends only 148 and begins nothing",
         {{Op::Check, 204, 0.0f, 1, 20}, {Op::Frames, 0, 0.1f, 5}},
         {{0, 148}},
         {0, 0}},
        {"use codes 1 and 200 complete with 147",
         {{Op::BeginUse, 1, 0.3f}, {Op::Frames, 0, 0.15f, 2}, {Op::BeginUse, 200, 0.0f}, {Op::Frames, 0, 0.15f, 1}},
         {{1, 147}, {3, 147}},
         {3, 0, 3, 0}},
        {"use codes 111-116 finish with 147",
         {{Op::BeginUse, 113, 0.1f}, {Op::Frames, 0, 0.15f, 1}},
         {{1, 147}},
         {3, 0}},
        {"a use code without completion sends nothing",
         {{Op::BeginUse, 7, 0.1f}, {Op::Frames, 0, 0.15f, 1}},
         {},
         {3, 0}},
        {"answered Yes: stage 2 until 112, nothing sent while confirmed",
         {{Op::Check, 52}, {Op::Yes}, {Op::Frames, 0, 0.1f, 3}, {Op::Start, 52}, {Op::Frames, 0, 0.125f, 28}},
         {{0, 111, 1, 52, 0}, {4, 111, 0, 52, 0}},
         {1, 2, 2, 3, 0}},
        {"a local interrupt while requested cancels; the later 112 times an inactive record",
         {{Op::Check, 53}, {Op::Interrupt}, {Op::Start, 53}, {Op::Frames, 0, 0.1f, 20}},
         {{0, 111, 1, 53, 0}, {1, 146}},
         {1, 0, 3, 3}},
        {"a local interrupt in stage 2 cancels",
         {{Op::Check, 57}, {Op::Yes}, {Op::Interrupt}, {Op::Frames, 0, 0.1f, 3}},
         {{0, 111, 1, 57, 0}, {2, 146}},
         {1, 2, 0, 0}},
        {"butchering (40) completes with 147 and the selected creature's refresh 143",
         {{Op::Select, 9001, 0.0f, 1, 364}, {Op::BeginUse, 40, 0.2f}, {Op::Frames, 0, 0.15f, 1}, {Op::Frames, 0, 0.15f, 1}},
         {{3, 147}, {3, 143, 0, 9001, 364}},
         {0, 3, 3, 0}},
        {"an interrupt while a use action times: 146, the frames complete nothing",
         {{Op::BeginUse, 11, 1.0f}, {Op::Frames, 0, 0.15f, 2}, {Op::Interrupt}, {Op::Frames, 0, 0.15f, 10}},
         {{2, 146}},
         {3, 3, 0, 0}},
    };
    for (const Case& c : cases) {
        // Cases share the fixture, so the record, position, recorder and links are put back by
        // hand. The height is included because the jump script raises it and nothing else lowers
        // it.
        player.actionRecord.Clear();
        player.position.x = 100.0f;
        player.position.y = 0.0f;
        socket.sent.clear();
        world.options = nullptr;
        world.selection = nullptr;
        std::vector<int32_t> stages;
        EXPECT_EQ(c.sent, Run(c.script, &stages)) << c.what;
        EXPECT_EQ(c.stages, stages) << c.what;
        // Stage and active are separate: a 112 that arrives after the record was cleared leaves
        // stage 3 with active 0, and such a record never completes.
        EXPECT_EQ(0, player.actionRecord.active) << c.what;
    }
}

// A felling's request could go out on every frame in stage 2; here it goes out at
// once and then every 0.2 s of frame time: 4 requests over 8 frames of
// 0.125 s; at 0.016 s frames the second waits 13 frames (0.208 s); long
// frames count 0.15 s, so every second one sends.
TEST_F(TimedActionMachine, ConfirmedFellingResendsAtABoundedRate)
{
    struct Case {
        float frame;
        int32_t frames;
        size_t requests;
    };
    // At 0.125 s the wait of 0.2 s takes two frames, so requests leave on frames 1, 3, 5 and 7. At
    // 0.016 s they leave on frames 1 and 14. Frames of 1.0 s count as 0.15 s, which gives frames
    // 1, 3 and 5.
    for (const Case& c : {Case{0.125f, 8, 4}, Case{0.016f, 13, 1}, Case{0.016f, 14, 2}, Case{1.0f, 5, 3}}) {
        socket.sent.clear();
        player.actionRecord.Begin(PlayerActionRecord::SkillKind, 55, 0, player.position);
        // The stage is set by hand, as the Yes step does. Unlike fishing, which sends nothing
        // while confirmed, action 55 keeps asking in this stage.
        player.actionRecord.stage = PlayerActionRecord::Confirmed;
        for (int32_t i = 0; i < c.frames; ++i)
            world.AdvanceAction(c.frame);
        ASSERT_EQ(c.requests, socket.sent.size()) << c.frame << " x " << c.frames;
        for (const auto& m : socket.sent) {
            EXPECT_EQ(111, RecordingSocket::Id(m));
            // Flag 1 marks these as requests to begin, not completions.
            EXPECT_EQ(1, m[12]);
            EXPECT_EQ(55, I32(m, 16));
        }
    }
}

// Follows a real fishing action through the world first, then checks the limits on bare records.
TEST_F(TimedActionMachine, PercentLeftRunsFrom100To0)
{
    world.BeginFishing();
    world.StartAction(52, 0, 0, 0.0f);
    EXPECT_EQ(100, player.actionRecord.percentLeft);
    // The sum of the three fishing clips, 1.0 + 2.0 + 0.5.
    EXPECT_FLOAT_EQ(3.5f, player.actionRecord.duration);
    EXPECT_EQ(1, player.busy);
    int32_t last = 100;
    // 24 frames of 0.15 s are enough for 3.5 s; the bound of 30 keeps a countdown that never ends
    // from hanging the test.
    for (int32_t i = 0; i < 30 && player.actionRecord.active != 0; ++i) {
        world.AdvanceAction(0.15f);
        // The percentage is compared only while the action runs, because the completing frame
        // closes the record.
        if (player.actionRecord.active != 0) {
            EXPECT_LE(player.actionRecord.percentLeft, last);
            EXPECT_GE(player.actionRecord.percentLeft, 0);
            last = player.actionRecord.percentLeft;
        }
    }
    EXPECT_EQ(0, player.actionRecord.active);
    PlayerActionRecord overrun;
    overrun.StartTimer(1.0f);
    // The 0.15 s frame cap belongs to the world's update: the bare record takes the full 5 s, and
    // the percentage stops at 0 instead of going negative.
    overrun.Advance(5.0f);
    EXPECT_EQ(0, overrun.percentLeft);
    PlayerActionRecord broken;
    // Comparisons with NaN are false, so a plain test for elapsed time could wait forever; such a
    // timer has to complete on its first advance.
    broken.StartTimer(std::nanf(""));
    EXPECT_TRUE(broken.Advance(0.1f));
    EXPECT_EQ(0, broken.percentLeft);
}

// Equal ground and water still count as water; ground one tenth higher is refused. A full
// inventory is refused even over water.
TEST_F(TimedActionMachine, FishingCheckRefusals)
{
    struct Case {
        int16_t ground;
        int16_t water;
        int32_t freePlaces;
        const char* alert;
    };
    const Case cases[] = {
        {10, 20, 4, nullptr},
        {20, 20, 4, nullptr},
        {21, 20, 4, "You must cast your line into water."},
        {10, 20, 0, "You don't have room to carry more."},
    };
    for (const Case& c : cases) {
        // The whole grid gets the same levels, so the result does not depend on which spot or
        // sector the check looks at.
        for (int32_t k = 0; k < GridSlotCount; ++k) {
            std::fill(world.sectors[k]->groundLevels.begin(), world.sectors[k]->groundLevels.end(), c.ground);
            std::fill(world.sectors[k]->waterLevels.begin(), world.sectors[k]->waterLevels.end(), c.water);
        }
        player.Items().inventory.freeContainerSlots = c.freePlaces;
        // The record and recorder are emptied because an accepted row leaves a pending action and
        // its request behind.
        player.actionRecord.Clear();
        alerts.ClearAlerts();
        socket.sent.clear();
        EXPECT_EQ(c.alert == nullptr, world.BeginFishing()) << c.ground;
        AlertLine lines[AlertList::LineCount];
        const int32_t live = alerts.Snapshot(lines);
        if (c.alert == nullptr) {
            EXPECT_EQ(0, live);
            EXPECT_EQ(1u, socket.sent.size());
            EXPECT_EQ(PlayerActionRecord::Requested, player.actionRecord.stage);
        } else {
            // Asserted, since the checks below read the first line.
            ASSERT_EQ(1, live);
            EXPECT_EQ(std::string(c.alert), lines[0].text);
            EXPECT_EQ(3000, lines[0].durationMs);
            // A refusal must leave no trace beyond the alert: no request goes out and no action is
            // pending.
            EXPECT_TRUE(socket.sent.empty());
            EXPECT_EQ(0, player.actionRecord.active);
        }
    }
}

TEST_F(TimedActionMachine, HideValuesAndLeavingHiding)
{
    // The player: leaving hiding asks only while hidden; a hidden value from
    // the server turns combat mode off and interrupts, -100 keeps both.
    EXPECT_FALSE(world.SendAction82Request());
    EXPECT_TRUE(socket.sent.empty());
    // Combat mode and a pending action are set up together, so that one hidden value can be seen
    // ending both.
    player.combatMode = 1;
    player.actionRecord.Begin(PlayerActionRecord::SkillKind, 53, 0, player.position);
    // True means the id was the local player's; the calls for another character and for an unknown
    // id below return false.
    EXPECT_TRUE(world.UpdateHiding(PlayerId, -100));
    EXPECT_EQ(1, player.combatMode);
    EXPECT_EQ(1, player.actionRecord.active);
    EXPECT_TRUE(world.UpdateHiding(PlayerId, 30));
    EXPECT_EQ(0, player.combatMode);
    EXPECT_EQ(0, player.actionRecord.active);
    // Drops whatever the interrupt sent, so the count below covers the leaving request alone.
    socket.sent.clear();
    EXPECT_TRUE(world.SendAction82Request());
    ASSERT_EQ(1u, socket.sent.size());
    // Id 111 at offset 0, length 28 at 4, flag 0 at 12, action 82 at 16 and value 0 at 20.
    const std::vector<uint8_t> leave = {111, 0, 0, 0, 28, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                        0,   0, 82, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(leave, socket.sent[0]);

    // Another character seen through the player's perception.
    YorvuCreature* other = new YorvuCreature();
    other->id = 77;
    other->setUp = 1;
    world.characters.push_back(other);
    struct Case {
        int32_t value;
        float perception;
        int32_t hidden;
        float opacity;
    };
    // The rows fit a shift of 0.4 per point of perception away from 50: 25 seen with 100 becomes
    // 5, and 5 seen with 0 becomes 25. Opacity drops by 0.08 per point of the result down to 0.2,
    // so 1 gives 0.92, 5 gives 0.6 and 12 would give 0.04 but stays at 0.2. Zero and -100 are
    // fully opaque.
    const Case cases[] = {
        {5, 50.0f, 5, 0.6f}, {20, 50.0f, 20, 0.2f}, {0, 50.0f, 0, 1.0f},   {-100, 50.0f, -100, 1.0f},
        {25, 100.0f, 5, 0.6f}, {5, 0.0f, 25, 0.2f}, {12, 50.0f, 12, 0.2f}, {1, 50.0f, 1, 0.92f},
    };
    // The same character takes the rows in turn, so the step from 20 to 0 also shows that opacity
    // comes back.
    for (const Case& c : cases) {
        player.stats[5].current = c.perception;
        EXPECT_FALSE(world.UpdateHiding(77, c.value));
        // busyId holds the value after the perception shift, not the one received.
        EXPECT_EQ(c.hidden, other->busyId) << c.value << "/" << c.perception;
        EXPECT_FLOAT_EQ(c.opacity, other->drawOpacity) << c.value << "/" << c.perception;
    }
    // No character has this id, so there is nothing to update.
    EXPECT_FALSE(world.UpdateHiding(78, 5));
}

TEST_F(TimedActionMachine, LandingReportCarriesStateAndFallHeight)
{
    world.SendPlayerReport83(2.5f, 6);
    world.SendPlayerReport83(std::nanf(""), 5);
    ASSERT_EQ(2u, socket.sent.size());
    // The state 6 sits at offset 20 and the height at 24 as a little-endian float: 2.5 is
    // 0x40200000, hence the final bytes 0x20 and 0x40.
    const std::vector<uint8_t> landed = {111, 0, 0, 0, 28, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                         0,   0, 83, 0, 0, 0, 6, 0, 0, 0, 0, 0, 0x20, 0x40};
    EXPECT_EQ(landed, socket.sent[0]);
    // Starts at a value other than the expected one, so the zero must come from the message: a NaN
    // height is sent as 0.
    float extra = 1.0f;
    std::memcpy(&extra, socket.sent[1].data() + 24, 4);
    EXPECT_EQ(0.0f, extra);
}

} // namespace
