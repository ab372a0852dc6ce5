// Starting, stopping and advancing the animation slots of a model.
#include "entities/animation/character.h"

#include "core/math/float_math.h"
#include "entities/animation/character_animation.h"

#include <algorithm>
#include <cmath>

namespace {

// The most frames one update steps a slot; far beyond any pass, it keeps the
// frame arithmetic in range whatever the time or speed handed in.
constexpr float MaxFramesPerStep = 1000000.0f;

// part / whole, 1 when whole is not above 0 (a fade of no length is done).
float FadeFraction(float part, float whole)
{
    return whole > 0.0f ? part / whole : 1.0f;
}

} // namespace

// A lastEventFrame of -1 lies before frame 0, so an event on the first frame can still fire. The
// bone blend records are not touched here; StopAnimationSlot clears those first.
void AnimationSlot::Reset()
{
    active = 0;
    started = 0;
    boneCount = 0;
    frame = 0;
    lastEventFrame = -1;
    timeAccumulator = 0.0f;
    frameDuration = AnimationFrameSeconds;
    holdRequested = 0;
    holdFrame = 0;
    stopping = 0;
    stopFrame = 0;
    animation = nullptr;
    params = AnimationPlayParams();
    boneMap.clear();
}

// Moves the slot by n whole frames, updates its fade weight, then settles what happens at the end.
// It returns AnimationStepFinished only when no hold and no loop is left, and leaves the stopping
// to UpdateAnimations.
int32_t AnimationSlot::AdvanceFrames(float n)
{
    const int32_t frameCount = animation != nullptr ? animation->frameCount : 0;
    frame += static_cast<int32_t>(n);
    // Fades count stepped frames at 30 a second, not elapsed time, so a slot slowed by
    // frameTimeScale fades more slowly as well.
    const float t = n / 30.0f;
    AnimationPlayParams& p = params;
    if (p.fadeIn != 0) {
        p.fadeTimer += t;
        // From weight 0 to 1 over 0.5 seconds, 6 frames add 0.2 to the timer and give 0.4.
        p.weight = p.startWeight + (p.fullWeight - p.startWeight) * FadeFraction(p.fadeTimer, p.fadeInTime);
        if (p.weight > 1.0f)
            p.weight = 1.0f;
        if (p.fadeTimer >= p.fadeInTime) {
            // The fade-out is armed once the fade-in is done, and only for a last pass that will
            // not hold. With 60 frames and 0.5 seconds it starts at frame 60 - 15 = 45.
            if (p.loops == 0 && p.holdLastFrame == 0 && p.holdAtEnd == 0 && p.fadeOutTime > 0.0f) {
                p.fadingOut = 1;
                p.fadeOutStartFrame = frameCount - static_cast<int32_t>(StoredF(p.fadeOutTime * 30.0f));
            }
            // The same timer serves the fade-out, so it must start again from 0.
            p.fadeTimer = 0.0f;
            p.fadeIn = 0;
        }
    } else if (p.fadingOut != 0 && frame >= p.fadeOutStartFrame) {
        p.fadeTimer += t;
        p.weight = p.fullWeight - (p.fullWeight - p.endWeight) * FadeFraction(p.fadeTimer, p.fadeOutTime);
        if (p.weight < 0.0f)
            p.weight = 0.0f;
        if (p.fadeTimer >= p.fadeOutTime)
            p.fadingOut = 0;
    }
    if (frame >= frameCount) {
        // Holding comes before looping, so a held slot stays on its last frame whatever loops
        // says.
        if (p.holdLastFrame != 0 || p.holdAtEnd != 0) {
            frame = frameCount - 1;
        } else if (p.loops == 0) {
            return AnimationStepFinished;
        } else {
            // A negative count is never lowered and loops forever. A count of 2 gives three
            // passes: 2 to 1, 1 to 0, then finished.
            if (p.loops > 0)
                --p.loops;
            // Frames past the end are dropped, so reaching 62 of 60 restarts at 0, not 2. The two
            // resets below arm the events for the new pass.
            frame = 0;
            lastEventFrame = -1;
            started = 0;
        }
    }
    return AnimationStepPlaying;
}

int32_t Character::StartAnimation(CharacterAnimation* animation, AnimationPlayParams params)
{
    if (animation == nullptr)
        return -1;
    if (params.fadeInTime == 0.0f)
        params.fadeIn = 0;
    if (params.startFrame >= animation->frameCount)
        params.startFrame = 0;

    // An animation holds at most one slot, so starting it again restarts it. Stopping first also
    // frees a slot for the search below.
    for (int32_t i = 0; i < CharacterSlotCount; ++i) {
        if (slots[i].animation == animation) {
            StopAnimationSlot(i);
            break;
        }
    }
    int32_t n = -1;
    for (int32_t i = 0; i < CharacterSlotCount; ++i) {
        if (slots[i].active == 0) {
            n = i;
            break;
        }
    }
    if (n < 0)
        return -1;

    InvalidatePose();
    AnimationSlot& slot = slots[n];
    slot.animation = animation;
    slot.params = params;
    slot.boneCount = 0;
    slot.frame = params.startFrame;
    slot.active = 1;
    slot.frameDuration = params.frameTimeScale * AnimationFrameSeconds;
    slot.params.weight = params.startWeight;
    slot.boneMap.clear();
    // Events up to and including the start frame count as past. A start at 0 leaves the -1 from
    // Reset, so an event on frame 0 still fires.
    if (params.startFrame > 0)
        slot.lastEventFrame = params.startFrame;

    // Match the skeleton's bones to the animation's by fixed id; a bone the
    // table does not know (-1) matches nothing.
    const std::vector<int32_t>& animationIds = animation->boneIdList;
    // boneMap gets one entry per skeleton bone, holding the animation's bone index or -1. Skeleton
    // ids 5, 9 against animation ids 9, 7, 5 give 2, 0.
    for (int32_t id : boneIds) {
        int32_t found = -1;
        if (id >= 0) {
            for (size_t k = 0; k < animationIds.size(); ++k) {
                if (animationIds[k] == id) {
                    found = static_cast<int32_t>(k);
                    break;
                }
            }
        }
        slot.boneMap.push_back(found);
        if (found >= 0)
            ++slot.boneCount;
    }

    const bool onTop = params.override != 0 || params.holdLastFrame != 0 || params.holdAtEnd != 0;
    // The smaller size keeps the loop inside both tables.
    const size_t mapped = std::min(slot.boneMap.size(), boneBlend.size());
    for (size_t b = 0; b < mapped; ++b) {
        if (slot.boneMap[b] < 0)
            continue;
        BoneBlendRecord& blend = boneBlend[b];
        int32_t rank = 0;
        for (int32_t k = 0; k < CharacterSlotCount; ++k) {
            BoneSlotEntry& other = blend.entries[k];
            if (k == n || other.active == 0)
                continue;
            // A slot on top takes rank 0 and pushes the others down. Otherwise it goes behind the
            // override slots and ahead of the rest: with an override at 0 and a plain slot at 1,
            // the new one gets 1 and the plain one moves to 2.
            if (onTop)
                ++other.rank;
            else if (slots[k].params.override != 0)
                ++rank;
            else
                ++other.rank;
        }
        BoneSlotEntry& entry = blend.entries[n];
        entry.active = 1;
        entry.slot = static_cast<int8_t>(n);
        entry.rank = onTop ? 0 : rank;
        entry.persistent = (params.holdLastFrame != 0 || params.loops == -1) ? 1 : 0;
        entry.weight = params.startWeight;
        ++blend.count;
        blend.any = 1;
    }
    ++activeSlotCount;
    return n;
}

// Takes the slot out of one bone's record and closes the gap in the ranks: removing rank 1 from 0,
// 1, 2 turns 2 into 1. A bone the slot does not drive is left alone, so callers may pass any valid
// bone.
void Character::RemoveSlotFromBone(int32_t slot, int32_t bone)
{
    BoneBlendRecord& blend = boneBlend[bone];
    BoneSlotEntry& removed = blend.entries[slot];
    if (removed.active == 0)
        return;
    InvalidatePose();
    for (int32_t k = 0; k < CharacterSlotCount; ++k) {
        BoneSlotEntry& other = blend.entries[k];
        if (k != slot && other.active != 0 && other.rank > removed.rank)
            --other.rank;
    }
    // Cleared only after the loop, which compares the other ranks with the old one.
    removed.active = 0;
    removed.rank = -1;
    removed.weight = 1.0f;
    --blend.count;
    --slots[slot].boneCount;
}

bool Character::StopAnimationSlot(int32_t slot)
{
    if (slot < 0 || slot >= CharacterSlotCount)
        return true;
    // The bones go before Reset, because each removal lowers the slot's boneCount and the test of
    // active below needs the old value.
    for (size_t b = 0; b < boneBlend.size(); ++b)
        RemoveSlotFromBone(slot, static_cast<int32_t>(b));
    if (slots[slot].active != 0)
        --activeSlotCount;
    slots[slot].Reset();
    return true;
}

bool Character::StopAnimation(int32_t animationId)
{
    for (int32_t i = 0; i < CharacterSlotCount; ++i) {
        const AnimationSlot& slot = slots[i];
        if (slot.active != 0 && slot.animation != nullptr && slot.animation->id == animationId)
            return StopAnimationSlot(i);
    }
    return false;
}

// The scale stretches the frame length, so 2.0 plays at half speed. Time already accumulated is
// kept, and a scale of 0 steps one frame an update.
bool Character::SetAnimationSpeed(int32_t animationId, float frameTimeScale)
{
    for (AnimationSlot& slot : slots) {
        if (slot.active != 0 && slot.animation != nullptr && slot.animation->id == animationId) {
            slot.params.frameTimeScale = frameTimeScale;
            slot.frameDuration = frameTimeScale * AnimationFrameSeconds;
            return true;
        }
    }
    return false;
}

// Collects the flags of all active slots, then advances each slot and gathers the events it has
// passed. reportA, reportB and holdEntered are only ever set to true here, so the caller clears
// them; stopReached is cleared on entry.
bool Character::UpdateAnimations(float seconds, std::vector<AnimationEvent*>* events, bool* reportA,
                                 bool* reportB, bool holdActive, bool* holdEntered, bool* stopReached,
                                 bool allowHolds, float leadTimeMs)
{
    if (stopReached != nullptr)
        *stopReached = false;

    bool anyExclusive = false;
    // A separate pass, since one exclusive slot mutes the sound events of slots handled before it
    // as well as after it.
    for (const AnimationSlot& slot : slots) {
        if (slot.active == 0 || slot.animation == nullptr)
            continue;
        if (slot.params.reportA != 0 && reportA != nullptr)
            *reportA = true;
        if (slot.params.reportB != 0 && reportB != nullptr)
            *reportB = true;
        if (slot.params.exclusiveSound != 0)
            anyExclusive = true;
    }

    for (int32_t i = 0; i < CharacterSlotCount; ++i) {
        AnimationSlot& slot = slots[i];
        if (slot.active == 0 || slot.animation == nullptr)
            continue;
        if (slot.boneCount == 0) {
            StopAnimationSlot(i);
            continue;
        }
        CharacterAnimation& animation = *slot.animation;
        if (slot.holdRequested != 0) {
            // While the hold lasts the slot is pinned to its frame and gathers no time, so it does
            // not jump ahead on release.
            if (holdActive) {
                slot.frame = slot.holdFrame;
                if (holdEntered != nullptr)
                    *holdEntered = true;
                continue;
            }
            slot.holdRequested = 0;
            slot.stopping = 1;
            // The stop point lies halfway through what is left: released at frame 20 of 60, it is
            // frame 40.
            slot.stopFrame = slot.frame + static_cast<int32_t>((animation.frameCount - slot.frame) * 0.5f);
        }

        animation.idleTime = 0;
        slot.timeAccumulator += seconds;
        if (slot.timeAccumulator < slot.frameDuration)
            continue;
        float n = 1.0f;
        if (slot.frameDuration > 0.0f) {
            // Counts the whole frames due: 0.10 seconds at 0.03 a frame gives floor(0.07 / 0.03) +
            // 1 = 3, and 0.01 stays for the next update.
            n = std::floor((slot.timeAccumulator - slot.frameDuration) / slot.frameDuration) + 1.0f;
            // Written as a negation so that a NaN is capped too, which keeps the integer cast in
            // AdvanceFrames defined.
            if (!(n <= MaxFramesPerStep))
                n = MaxFramesPerStep;
            slot.timeAccumulator -= n * slot.frameDuration;
        } else {
            // A slot of no frame length steps one frame an update.
            slot.timeAccumulator = 0.0f;
        }
        // The result is acted on only after the events, so a clip that ends in this step still
        // delivers its last ones.
        const int32_t result = slot.AdvanceFrames(n);

        // leadTimeMs is converted to frames, so the stop is announced that much before stopFrame.
        // Clearing stopping makes it a single announcement.
        if (slot.stopping != 0 &&
            slot.frame + leadTimeMs * 0.001f / AnimationFrameSeconds >= static_cast<float>(slot.stopFrame)) {
            if (stopReached != nullptr && slot.params.silent == 0)
                *stopReached = true;
            slot.stopping = 0;
        }

        if (events != nullptr) {
            const int32_t lastFrame = animation.frameCount - 1;
            for (AnimationEvent& event : animation.events) {
                // The first step of a pass clears the marks, which are kept in the animation's
                // events and not in the slot.
                if (slot.started == 0)
                    event.fired = 0;
                // Only events after the last handled frame and up to the current one pass: from 4
                // to 7 these are 5, 6 and 7.
                if (event.fired != 0 || event.frame <= slot.lastEventFrame || event.frame > slot.frame)
                    continue;
                bool append = true;
                // loops has already been counted down for this step, so an event on the last frame
                // is handed out only on the final pass.
                if (event.frame == lastFrame && slot.params.loops != 0)
                    append = false;
                if (event.type == AnimationEventSound &&
                    (slot.params.silent != 0 || (anyExclusive && slot.params.exclusiveSound == 0)))
                    append = false;
                // The pointers lead into animation.events, so they hold only while that vector is
                // neither changed nor freed.
                if (append)
                    events->push_back(&event);
                // The hold itself begins with the next update, at the holdRequested test above.
                if (event.type == AnimationEventHold && allowHolds) {
                    slot.holdRequested = 1;
                    slot.holdFrame = event.frame;
                    if (holdEntered != nullptr && holdActive)
                        *holdEntered = true;
                }
                event.fired = 1;
            }
            slot.lastEventFrame = slot.frame;
        }

        // A slot that goes on is marked started, so the next update keeps its fired marks until a
        // loop clears started again.
        if (result == AnimationStepFinished || slot.boneCount < 2)
            StopAnimationSlot(i);
        else
            slot.started = 1;
    }
    return true;
}
