/*
 * Drives a six-bone model through UpdateAnimations with synthetic clips and checks the playback
 * state it leaves behind: slots, per-bone blend entries, frames, fades, events and holds. A test
 * builds a model and clips, adds events if it needs them, starts the clips, then steps time and
 * reads the model's fields directly. Nearly all expected numbers rest on a default frame of
 * AnimationFrameSeconds, a thirtieth of a second. No pose is computed here, so the clips'
 * rotations do not matter.
 */
#include "entities/animation/animation_test_files.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The angle callback for TurningClip. It returns zero for every frame and bone, since these tests
// look at slots and blend records and not at rotations.
float Still(int32_t, int32_t) { return 0.0f; }

// The clip covers all six bones of the small skeleton, so a started clip gets an entry in every
// bone's blend record. The caller owns it and hands StartAnimation only the raw pointer.
std::unique_ptr<CharacterAnimation> Clip(int32_t id, int32_t frames = 30)
{
    return TurningClip(id, frames, SmallSkeletonIds(), Still);
}

// One update of exactly one frame at the default speed.
bool Step(Character& model, std::vector<AnimationEvent*>* events = nullptr, bool holdActive = false,
          bool* holdEntered = nullptr, bool* stopReached = nullptr, float leadTimeMs = 0.0f,
          bool allowHolds = true)
{
    // Receive the two report outputs and are dropped; a test that wants them calls
    // UpdateAnimations itself.
    bool a = false;
    bool b = false;
    // UpdateAnimations takes allowHolds before leadTimeMs, while Step takes them the other way
    // round, so take care when adding arguments.
    return model.UpdateAnimations(AnimationFrameSeconds, events, &a, &b, holdActive, holdEntered,
                                  stopReached, allowHolds, leadTimeMs);
}

// Copies the texts in the order the events were handed out, so a test checks content and firing
// order in one comparison.
std::vector<std::string> Texts(const std::vector<AnimationEvent*>& events)
{
    std::vector<std::string> texts;
    for (const AnimationEvent* e : events)
        texts.push_back(e->text.c_str());
    return texts;
}

// Callers add events in rising frame order and before the clip is started.
void AddEvent(CharacterAnimation& animation, int32_t type, const char* text, int32_t frame)
{
    AnimationEvent e;
    e.type = type;
    e.text = text;
    e.frame = frame;
    animation.events.push_back(e);
}

} // namespace

TEST(AnimationPlayback, SlotsAreTakenFreedAndReused)
{
    auto model = SmallModel();
    auto a = Clip(1), b = Clip(2), c = Clip(3);
    EXPECT_EQ(model->StartAnimation(a.get(), FullWeight()), 0);
    EXPECT_EQ(model->StartAnimation(b.get(), FullWeight()), 1);
    EXPECT_EQ(model->StartAnimation(c.get(), FullWeight()), 2);
    EXPECT_TRUE(model->StopAnimationSlot(1));
    EXPECT_EQ(model->activeSlotCount, 2);
    // The clips cover every bone, so bone 3 stands for all: freeing a slot must also take its
    // entry off the bones, leaving two of three.
    EXPECT_EQ(model->boneBlend[3].count, 2);

    // Starting what already plays stops it first and takes the first free
    // slot: for c the freed slot 1, for a its own slot again.
    EXPECT_EQ(model->StartAnimation(c.get(), FullWeight()), 1);
    EXPECT_EQ(model->slots[2].active, 0);
    EXPECT_EQ(model->StartAnimation(a.get(), FullWeight()), 0);
    // Restarting must not count a clip twice: a is in slot 0, c in slot 1, and slot 2 is free
    // again.
    EXPECT_EQ(model->activeSlotCount, 2);

    // Ten busy slots refuse an eleventh, even one that would end this frame.
    std::vector<std::unique_ptr<CharacterAnimation>> more;
    // Ids 10 to 17 fill slots 2 to 9. With one frame and no loops, each would end at the next
    // update, yet still counts as busy until then.
    for (int32_t i = 0; i < 8; ++i) {
        more.push_back(Clip(10 + i, 1));
        EXPECT_EQ(model->StartAnimation(more.back().get(), FullWeight(0)), 2 + i);
    }
    auto extra = Clip(99);
    EXPECT_EQ(model->StartAnimation(extra.get(), FullWeight()), -1);
    EXPECT_EQ(model->activeSlotCount, 10);
    EXPECT_EQ(model->boneBlend[0].count, 10);

    // The argument is an animation id, not a slot number: id 12 sits in slot 4. The second call
    // finds nothing playing under that id and returns false.
    EXPECT_TRUE(model->StopAnimation(12));
    EXPECT_FALSE(model->StopAnimation(12));
    EXPECT_TRUE(model->SetAnimationSpeed(3, 2.0f));
    // Id 3 is c, now in slot 1. The speed value multiplies the frame's duration, so 2.0 plays at
    // half the pace.
    EXPECT_FLOAT_EQ(model->slots[1].frameDuration, 2.0f * AnimationFrameSeconds);
    EXPECT_FALSE(model->SetAnimationSpeed(77, 2.0f));
}

TEST(AnimationPlayback, StartValuesAndBoneMap)
{
    auto model = SmallModel();
    // Lists the head (id 90) before the root (id 0), so the clip's bone order differs from the
    // skeleton's and a mix-up of the two indices would show.
    auto clip = TurningClip(5, 30, {90, 0}, Still);
    const struct {
        const char* label;
        int32_t startFrame;
        float fadeInTime;
        float frameTimeScale;
        int32_t frame;
        int32_t lastEventFrame;
        uint8_t fadeIn;
    } cases[] = {
        {"defaults", 0, 0.25f, 1.0f, 0, -1, 1},
        {"start frame 5", 5, 0.25f, 1.0f, 5, 5, 1},
        {"start frame at the end", 30, 0.25f, 1.0f, 0, -1, 1},
        {"no fade-in time", 0, 0.0f, 2.0f, 0, -1, 0},
    };
    // The model is reused: starting the same clip again stops it first, so each case lands in slot
    // 0 with fresh values.
    for (const auto& c : cases) {
        AnimationPlayParams params;
        params.startFrame = c.startFrame;
        params.fadeInTime = c.fadeInTime;
        params.frameTimeScale = c.frameTimeScale;
        params.startWeight = 0.125f;
        ASSERT_EQ(model->StartAnimation(clip.get(), params), 0) << c.label;
        const AnimationSlot& slot = model->slots[0];
        EXPECT_EQ(slot.frame, c.frame) << c.label;
        // With -1 no event has been passed yet, so one on frame 0 can still fire. Starting at
        // frame 5 records 5, which counts events up to and including that frame as passed. Frame
        // 30 of a 30-frame clip is out of range and falls back to 0.
        EXPECT_EQ(slot.lastEventFrame, c.lastEventFrame) << c.label;
        EXPECT_EQ(slot.params.fadeIn, c.fadeIn) << c.label;
        EXPECT_FLOAT_EQ(slot.frameDuration, c.frameTimeScale * AnimationFrameSeconds) << c.label;
        EXPECT_FLOAT_EQ(slot.params.weight, 0.125f) << c.label;
        // Indexed by skeleton bone, giving the clip's bone or -1 for none. Id 0 is skeleton bone 0
        // and second in the clip, hence 1; id 90 is skeleton bone 4 and first in the clip, hence
        // 0.
        EXPECT_EQ(slot.boneMap, (std::vector<int32_t>{1, -1, -1, -1, 0, -1})) << c.label;
        EXPECT_EQ(slot.boneCount, 2) << c.label;
        EXPECT_EQ(model->boneBlend[4].entries[0].active, 1) << c.label;
        EXPECT_EQ(model->boneBlend[1].entries[0].active, 0) << c.label;
    }
}

TEST(AnimationPlayback, RanksAndPersistenceOnStart)
{
    enum Kind { Default, PlayOnce, Override, HoldLast, HoldEnd };
    // Rank 0 is the top. Ranks and persistent flags are listed by slot, which equals start order
    // here. For Override, Default, Default the ranks go {0}, then {0, 1}; the third start enters
    // just below the override at 1 and pushes the earlier default to 2.
    const struct {
        const char* label;
        std::vector<Kind> starts;
        std::vector<int32_t> ranks;
        std::vector<uint8_t> persistent;
    } cases[] = {
        {"the later default goes on top", {Default, Default}, {1, 0}, {1, 1}},
        {"an override stays above later defaults", {Override, Default}, {0, 1}, {1, 1}},
        {"of two overrides the later is on top", {Override, Override}, {1, 0}, {1, 1}},
        {"a held last frame goes on top", {Default, HoldLast}, {1, 0}, {1, 1}},
        {"hold at end goes on top, not persistent", {Default, HoldEnd}, {1, 0}, {1, 0}},
        {"playing once is not persistent", {Default, PlayOnce}, {1, 0}, {1, 0}},
        {"defaults go below the overrides", {Override, Default, Default}, {0, 2, 1}, {1, 1, 1}},
    };
    for (const auto& c : cases) {
        auto model = SmallModel();
        std::vector<std::unique_ptr<CharacterAnimation>> clips;
        for (size_t i = 0; i < c.starts.size(); ++i) {
            AnimationPlayParams params;
            params.override = c.starts[i] == Override;
            params.holdLastFrame = c.starts[i] == HoldLast;
            params.holdAtEnd = c.starts[i] == HoldEnd;
            // A start that plays once or holds at its end gets a single pass; the others, the held
            // last frame included, loop without end.
            params.loops = (c.starts[i] == PlayOnce || c.starts[i] == HoldEnd) ? 0 : -1;
            // Each clip needs its own id and object, so that no start replaces an earlier one and
            // start i lands in slot i.
            clips.push_back(Clip(static_cast<int32_t>(i) + 1));
            ASSERT_EQ(model->StartAnimation(clips.back().get(), params), static_cast<int32_t>(i));
        }
        for (int32_t bone = 0; bone < 6; ++bone) {
            const BoneBlendRecord& blend = model->boneBlend[bone];
            EXPECT_EQ(blend.count, static_cast<int32_t>(c.starts.size())) << c.label;
            EXPECT_EQ(blend.any, 1) << c.label;
            for (size_t s = 0; s < c.starts.size(); ++s) {
                EXPECT_EQ(blend.entries[s].rank, c.ranks[s]) << c.label << " slot " << s;
                EXPECT_EQ(blend.entries[s].persistent, c.persistent[s]) << c.label << " slot " << s;
            }
        }
    }

    // Taking a slot off closes the gap in the ranks above it.
    auto model = SmallModel();
    auto a = Clip(1), b = Clip(2), c = Clip(3);
    model->StartAnimation(a.get(), AnimationPlayParams());
    model->StartAnimation(b.get(), AnimationPlayParams());
    model->StartAnimation(c.get(), AnimationPlayParams());
    model->StopAnimationSlot(1);
    const BoneBlendRecord& blend = model->boneBlend[2];
    EXPECT_EQ(blend.count, 2);
    // Before the stop the ranks were 2, 1, 0. Removing b moves a from 2 to 1, while c stays on top
    // at 0; b's entry is reset to rank -1, inactive, weight 1.
    EXPECT_EQ(blend.entries[0].rank, 1);
    EXPECT_EQ(blend.entries[1].rank, -1);
    EXPECT_EQ(blend.entries[1].active, 0);
    EXPECT_FLOAT_EQ(blend.entries[1].weight, 1.0f);
    EXPECT_EQ(blend.entries[2].rank, 0);
}

TEST(AnimationPlayback, FrameSteppingPassesAndEnds)
{
    // 0.05 s at the default speed: one frame, about 0.0167 s kept.
    {
        auto model = SmallModel();
        auto clip = Clip(1);
        model->StartAnimation(clip.get(), FullWeight());
        model->UpdateAnimations(0.05f, nullptr, nullptr, nullptr, false, nullptr, nullptr, true, 0);
        EXPECT_EQ(model->slots[0].frame, 1);
        EXPECT_NEAR(model->slots[0].timeAccumulator, 0.0166667f, 1e-5f);
    }
    // At frameTimeScale 2 a 30-frame pass lasts two seconds.
    {
        auto model = SmallModel();
        auto clip = Clip(1);
        AnimationPlayParams params = FullWeight(0);
        params.frameTimeScale = 2.0f;
        model->StartAnimation(clip.get(), params);
        // Updates of 0.09 s: 1.98 s is frame 29, 2.07 s past the end.
        for (int i = 0; i < 22; ++i)
            model->UpdateAnimations(0.09f, nullptr, nullptr, nullptr, false, nullptr, nullptr, true, 0);
        // A frame lasts 2/30 s here: 22 updates make 1.98 s, or 29.7 frames, and the 23rd makes
        // 2.07 s, or 31.05, past the 30 frames of the only pass.
        EXPECT_EQ(model->slots[0].active, 1);
        EXPECT_EQ(model->slots[0].frame, 29);
        model->UpdateAnimations(0.09f, nullptr, nullptr, nullptr, false, nullptr, nullptr, true, 0);
        EXPECT_EQ(model->slots[0].active, 0);
        EXPECT_EQ(model->activeSlotCount, 0);
    }
    // Loops 2: three passes of three frames, then the slot is free.
    {
        auto model = SmallModel();
        auto clip = Clip(1, 3);
        model->StartAnimation(clip.get(), FullWeight(2));
        std::vector<int32_t> frames;
        for (int i = 0; i < 9; ++i) {
            Step(*model);
            // Records -1 once the slot is free, so the end of playback shows in the list as well.
            frames.push_back(model->slots[0].active != 0 ? model->slots[0].frame : -1);
        }
        // Frames are read after each step, so the initial 0 is missing. The ninth step ends the
        // third pass and frees the slot instead of wrapping to 0.
        EXPECT_EQ(frames, (std::vector<int32_t>{1, 2, 0, 1, 2, 0, 1, 2, -1}));
    }
    // Holding the last frame, and holding at the end: the slot stays there.
    for (bool holdLast : {true, false}) {
        auto model = SmallModel();
        auto clip = Clip(1, 3);
        AnimationPlayParams params = FullWeight(0);
        params.holdLastFrame = holdLast;
        params.holdAtEnd = !holdLast;
        model->StartAnimation(clip.get(), params);
        for (int i = 0; i < 6; ++i)
            Step(*model);
        // Six steps are twice the clip's length; with loops at 0 and no hold the slot would have
        // been freed at the third.
        EXPECT_EQ(model->slots[0].active, 1);
        EXPECT_EQ(model->slots[0].frame, 2);
    }
    // A slot of no frame length steps one frame an update, never a number
    // of frames out of range.
    {
        auto model = SmallModel();
        auto clip = Clip(1, 5);
        model->StartAnimation(clip.get(), FullWeight());
        // Sets the frame duration to zero, so the elapsed time cannot be turned into a frame count
        // by dividing.
        model->SetAnimationSpeed(1, 0.0f);
        model->UpdateAnimations(0.5f, nullptr, nullptr, nullptr, false, nullptr, nullptr, true, 0);
        EXPECT_EQ(model->slots[0].frame, 1);
        model->UpdateAnimations(1e30f, nullptr, nullptr, nullptr, false, nullptr, nullptr, true, 0);
        EXPECT_EQ(model->slots[0].frame, 2);
    }
    // A slot that matches one bone, or none, stops at its next update.
    for (const std::vector<int32_t>& ids : {std::vector<int32_t>{90}, std::vector<int32_t>{120}}) {
        auto model = SmallModel();
        auto clip = TurningClip(1, 30, ids, Still);
        model->StartAnimation(clip.get(), FullWeight());
        Step(*model);
        EXPECT_EQ(model->slots[0].active, 0);
        // Bone 4 is the head, the one bone that id 90 matches, so its entry must go along with the
        // slot. Id 120 is not in the small skeleton at all.
        EXPECT_EQ(model->boneBlend[4].count, 0);
    }
}

// A single pass that fades out starts fading its fade-out time before its
// end, in whole frames: 0.7 s is 21 frames, though 0.7 as a float is a
// little below it.
TEST(AnimationPlayback, FadeOutStartsItsTimeBeforeTheEnd)
{
    // The start frame is 30 less the fade's whole frames: 30 - 21 = 9, 30 - 15 = 15 and 30 - 3 =
    // 27.
    const struct {
        float fadeOutTime;
        int32_t startFrame;
    } cases[] = {{0.7f, 9}, {0.5f, 15}, {0.1f, 27}};
    for (const auto& c : cases) {
        auto model = SmallModel();
        auto clip = Clip(1);
        AnimationPlayParams params = FullWeight(0);
        params.fadeIn = 1;
        // Shorter than one frame, so the fade-in is over after the first step and cannot be
        // mistaken for the fade-out.
        params.fadeInTime = 0.01f;
        params.fadeOutTime = c.fadeOutTime;
        model->StartAnimation(clip.get(), params);
        const AnimationSlot& slot = model->slots[0];
        Step(*model);
        // Set by the first update, well before the fade begins: the flag says that a fade-out is
        // scheduled, and the weight stays at 1 until fadeOutStartFrame.
        EXPECT_EQ(slot.params.fadingOut, 1) << c.fadeOutTime;
        EXPECT_EQ(slot.params.fadeOutStartFrame, c.startFrame) << c.fadeOutTime;
        while (slot.frame < c.startFrame - 1)
            Step(*model);
        EXPECT_EQ(slot.params.weight, 1.0f) << c.fadeOutTime << " at frame " << slot.frame;
        Step(*model);
        // The weight must already drop on the start frame itself. Cutting 0.7 s down to 20 frames
        // would start the fade at 10 and leave the weight at 1 on frame 9.
        EXPECT_LT(slot.params.weight, 1.0f) << c.fadeOutTime << " at frame " << slot.frame;
    }
}

TEST(AnimationPlayback, EventsFireOncePerPass)
{
    // In the looping case the tenth update wraps from frame 9 to 0, which fires the second
    // "start". Starting at frame 5 skips "mid", which lies on that very frame, and five updates
    // run the clip to its end.
    const struct {
        const char* label;
        int32_t loops;
        int32_t startFrame;
        uint8_t silent;
        int updates;
        std::vector<std::string> fired;
    } cases[] = {
        {"looping never fires the last frame", -1, 0, 0, 10, {"start", "sound", "mid", "start"}},
        {"once fires every frame", 0, 0, 0, 10, {"start", "sound", "mid", "last"}},
        {"a start frame passes its events", 0, 5, 0, 5, {"last"}},
        {"silent drops sounds", 0, 0, 1, 10, {"start", "mid", "last"}},
    };
    for (const auto& c : cases) {
        auto model = SmallModel();
        auto clip = Clip(1, 10);
        AddEvent(*clip, 1, "start", 0);
        AddEvent(*clip, AnimationEventSound, "sound", 3);
        AddEvent(*clip, 2, "mid", 5);
        AddEvent(*clip, 1, "last", 9);
        AnimationPlayParams params = FullWeight(c.loops);
        params.startFrame = c.startFrame;
        params.silent = c.silent;
        model->StartAnimation(clip.get(), params);
        std::vector<AnimationEvent*> events;
        for (int i = 0; i < c.updates; ++i)
            Step(*model, &events);
        EXPECT_EQ(Texts(events), c.fired) << c.label;
        EXPECT_EQ(model->slots[0].active, c.loops == 0 ? 0 : 1) << c.label;
    }

    // An update that steps several frames fires every frame passed.
    auto model = SmallModel();
    auto clip = Clip(1, 10);
    AddEvent(*clip, 1, "start", 0);
    AddEvent(*clip, AnimationEventSound, "sound", 3);
    AddEvent(*clip, 2, "mid", 5);
    AddEvent(*clip, 2, "later", 6);
    model->StartAnimation(clip.get(), FullWeight());
    std::vector<AnimationEvent*> events;
    model->UpdateAnimations(0.19f, &events, nullptr, nullptr, false, nullptr, nullptr, true, 0);
    // 0.19 s is 5.7 frames, so frames 0 to 5 are passed in one go and "later" on frame 6 must
    // wait.
    EXPECT_EQ(model->slots[0].frame, 5);
    EXPECT_EQ(Texts(events), (std::vector<std::string>{"start", "sound", "mid"}));
}

TEST(AnimationPlayback, ExclusiveSoundsComeOnlyFromTheirSlots)
{
    auto model = SmallModel();
    auto loud = Clip(1, 10), quiet = Clip(2, 10);
    AddEvent(*loud, AnimationEventSound, "swing", 1);
    AddEvent(*quiet, AnimationEventSound, "step", 1);
    AddEvent(*quiet, 2, "dust", 1);
    AnimationPlayParams exclusive = FullWeight();
    exclusive.exclusiveSound = 1;
    exclusive.override = 1;
    model->StartAnimation(quiet.get(), FullWeight());
    model->StartAnimation(loud.get(), exclusive);
    std::vector<AnimationEvent*> events;
    Step(*model, &events);
    // While the exclusive slot plays, the other slot loses its sound "step" but keeps "dust",
    // which is not a sound event. The events come in slot order, not by rank.
    EXPECT_EQ(Texts(events), (std::vector<std::string>{"dust", "swing"}));

    // Reports: set while a slot with the flag plays.
    auto reporting = Clip(3, 10);
    AnimationPlayParams params = FullWeight();
    params.reportB = 1;
    model->StartAnimation(reporting.get(), params);
    bool a = false;
    bool b = false;
    // Less than one frame passes, so the report does not depend on the slot stepping.
    model->UpdateAnimations(0.01f, nullptr, &a, &b, false, nullptr, nullptr, true, 0);
    EXPECT_FALSE(a);
    EXPECT_TRUE(b);
}

TEST(AnimationPlayback, HoldPointsFreezeUntilReleased)
{
    auto model = SmallModel();
    auto clip = Clip(1, 20);
    AddEvent(*clip, AnimationEventHold, "hold", 4);
    model->StartAnimation(clip.get(), FullWeight());
    std::vector<AnimationEvent*> events;
    bool entered = false;
    // Four one-frame steps reach the hold event on frame 4, and holdActive being true turns it
    // into a hold.
    for (int i = 0; i < 4; ++i)
        Step(*model, &events, true, &entered);
    EXPECT_EQ(model->slots[0].frame, 4);
    EXPECT_EQ(model->slots[0].holdRequested, 1);
    EXPECT_TRUE(entered);
    EXPECT_EQ(Texts(events), std::vector<std::string>{"hold"});

    // Held: the frame stays whatever the time.
    entered = false;
    // One second would be 30 frames. The entered flag is set again on this update, so it reports
    // being held and not just the moment of entering.
    model->UpdateAnimations(1.0f, &events, nullptr, nullptr, true, &entered, nullptr, true, 0);
    EXPECT_EQ(model->slots[0].frame, 4);
    EXPECT_TRUE(entered);

    // Released: runs on towards frame 4 + (20 - 4) / 2 = 12; with 150 ms of
    // lead (4.5 frames) the stop is reported at frame 8.
    std::vector<int32_t> reportedAt;
    for (int i = 0; i < 10; ++i) {
        bool stop = false;
        Step(*model, &events, false, nullptr, &stop, 150.0f);
        if (stop)
            reportedAt.push_back(model->slots[0].frame);
    }
    EXPECT_EQ(model->slots[0].stopFrame, 12);
    // The lead puts the report at 12 - 4.5 = 7.5, so frame 8 is the first whole frame to reach it.
    // The single entry also checks that later updates do not report the stop again.
    EXPECT_EQ(reportedAt, std::vector<int32_t>{8});
    // Ten steps from frame 4 go past the stop frame, after which the stopping state is cleared.
    EXPECT_EQ(model->slots[0].stopping, 0);

    // Without allowHolds the event is handed on but holds nothing.
    auto other = SmallModel();
    // The same clip plays on a second model: hold and frame state belong to the model's slot, so
    // the first model's run has no effect here.
    other->StartAnimation(clip.get(), FullWeight());
    std::vector<AnimationEvent*> more;
    for (int i = 0; i < 6; ++i)
        Step(*other, &more, true, nullptr, nullptr, 0, false);
    EXPECT_EQ(Texts(more), std::vector<std::string>{"hold"});
    EXPECT_EQ(other->slots[0].frame, 6);
}

TEST(AnimationPlayback, BaseIdQueries)
{
    // Ids are judged by their remainder after 10000, so 13032 counts as 3032 and 23035 as 3035.
    // The table also covers neighbours such as 3037, where all three answers are false.
    const struct {
        int32_t id;
        bool sitting;
        bool sleeping;
        bool settled;
    } cases[] = {
        {3031, true, false, false}, {13032, true, false, true},  {3034, true, true, false},
        {23035, true, true, true},  {3036, true, true, false},   {3075, true, false, false},
        {3076, true, false, true},  {3077, true, false, false},  {3037, false, false, false},
        {1, false, false, false},
    };
    for (const auto& c : cases) {
        auto model = SmallModel();
        auto clip = Clip(c.id);
        model->StartAnimation(clip.get(), FullWeight());
        EXPECT_EQ(model->IsSittingOrSleeping(), c.sitting) << c.id;
        EXPECT_EQ(model->IsSleeping(), c.sleeping) << c.id;
        EXPECT_EQ(model->IsSettled(), c.settled) << c.id;
        EXPECT_TRUE(model->IsAnimationPlaying(c.id % 10000)) << c.id;
    }
    // The base id matches every animation set; stopping wants the exact id.
    auto model = SmallModel();
    auto sit = Clip(13032);
    model->StartAnimation(sit.get(), FullWeight());
    EXPECT_TRUE(model->IsAnimationPlaying(3032));
    EXPECT_FALSE(model->StopAnimation(3032));
    // Succeeds only because the refused stop by base id left the animation playing.
    EXPECT_TRUE(model->StopAnimation(13032));
    EXPECT_FALSE(model->IsAnimationPlaying(3032));
}
