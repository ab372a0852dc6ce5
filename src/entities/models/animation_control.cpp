// Starting, re-timing and stopping animations on the local player and the
// world characters, for the client's own use and on the server's orders,
// with the requests that tell the server; loading and unloading the shared
// animations. Under the engine lock (handlers on reader threads, the frame
// on the main thread), or on the loader thread at world entry.
#include "core/files/packer.h"
#include "data/game_data.h"
#include "entities/animation/animation_file.h"
#include "entities/creature.h"
#include "entities/models/animation_requests.h"
#include "entities/models/animation_rules.h"
#include "entities/player.h"
#include "net/session_messages.h"
#include "net/socket.h"
#include "world/world.h"

#include <algorithm>

namespace {

Character* ModelOf(YorvuCreature* creature) { return creature != nullptr ? creature->model.get() : nullptr; }

// Lets the creature's held loops and its model's slots run out.
void ReleaseHolds(YorvuCreature& creature)
{
    if (Character* model = ModelOf(&creature))
        model->ReleaseSlotHolds();
    creature.holdRequested = 0;
}

// Joins set and animation into the library key: set 16 with animation 11 gives 160011. The ids
// named by UsesAlternateAnimationSet take the other set, so 5003 on a model with alternate set 20
// gives 205003.
int32_t KeyOf(const Character& model, int32_t animation)
{
    const int32_t set = UsesAlternateAnimationSet(animation) ? model.alternateAnimationSet : model.animationSet;
    return set * 10000 + animation;
}

} // namespace

bool YorvuWorld::SendRequest(const void* record)
{
    if (socket == nullptr || record == nullptr)
        return false;
    socket->Send(record);
    return true;
}

bool YorvuWorld::HasRequestSocket() const { return socket != nullptr; }

// Translates a rider's id for its mount, turns it into a library key, fills the play parameters
// and starts the clip. False when there is no model or no clip; startedAnimation and
// startedAnimationKey change only once a clip is in hand.
bool YorvuWorld::StartCharacterAnimation(YorvuCreature* creature, int32_t animation, int32_t loops, bool hold,
                                         float timeScale, float fadeIn, float fadeOut, int32_t startFrame)
{
    Character* model = ModelOf(creature);
    if (model == nullptr)
        return false;
    // Emotes skip the rider translation and leave the mount alone. The mount's own result is
    // ignored, so a mount without a model does not keep the rider from playing.
    if (creature->mountId != 0 && !IsEmoteAnimation(animation)) {
        const RiderAnimations ride = GetRiderAnimations(animation, creature->mountKind);
        YorvuCreature* mount = ride.mount != 0 ? GetCharacterById(creature->mountId) : nullptr;
        // The mount starts its part without the rider rules of its own (a
        // mount that names a mount must not lead back here).
        if (mount != nullptr && mount != creature) {
            const uint32_t mountsMount = mount->mountId;
            mount->mountId = 0;
            StartCharacterAnimation(mount, ride.mount, loops, hold, timeScale, fadeIn, fadeOut, 0);
            mount->mountId = mountsMount;
        }
        animation = ride.rider;
    }
    // Animations 2 to 5 are stopped by the key noted at their start, because the id alone does not
    // tell which set they came from.
    if (creature->startedAnimation >= 2 && creature->startedAnimation <= 5)
        model->StopAnimation(creature->startedAnimationKey);

    int32_t key = KeyOf(*model, animation);
    // A ridden creature plays animation 5 in place of 1, for example key 160005 for 160001, while
    // startedAnimation below still records 1.
    if (creature->riderId != 0 && animation == 1)
        key += 4;

    AnimationPlayParams params;
    params.override = IsEmoteAnimationBlocking(animation, loops) ? 1 : 0;
    params.holdLastFrame = 0;
    params.exclusiveSound = GetAnimationExclusiveSound(animation) ? 1 : 0;
    params.holdAtEnd = hold ? 1 : 0;
    params.loops = loops;
    params.frameTimeScale = timeScale;
    params.startFrame = startFrame;
    params.fadeInTime = fadeIn;
    params.fadeOutTime = fadeOut;
    params.silent = 0;
    bool reportA = false, reportB = false;
    GetAnimationReportFlags(animation, reportA, reportB);
    params.reportA = reportA ? 1 : 0;
    params.reportB = reportB ? 1 : 0;
    if (fadeIn <= 0.0f) {
        params.fadeIn = 0;
        params.weight = 1.0f;
        params.startWeight = 1.0f;
    }
    if (fadeOut <= 0.0f)
        params.fadingOut = 0;

    CharacterAnimation* clip = animationLibrary.At(FindOrLoadAnimation(key));
    if (clip == nullptr)
        return false;
    clip->idleTime = 0;
    creature->startedAnimation = animation;
    // Taken from the clip and not from key, since a key that failed to load can come back as the
    // clip at index 0, and a later stop must name the clip that really plays.
    creature->startedAnimationKey = clip->id;
    model->StartAnimation(clip, params);
    return true;
}

// Common path for the client's own plays and the server's orders. The local player is taken as is;
// for others the id is shifted for water first. False only for an unknown character: the outcome
// of the start is not passed on, so lastPlay and the request are written even when no clip plays.
bool YorvuWorld::PlayCharacterAnimationEx(uint32_t id, int32_t animation, bool sendRequest, int32_t loops,
                                          bool hold, float timeScale, float fadeIn, float fadeOut,
                                          int32_t startFrame)
{
    YorvuCreature* character = nullptr;
    if (player != nullptr && player->id == id) {
        character = player;
    } else {
        character = GetCharacterById(id);
        if (character == nullptr)
            return false;
        character->actionAnimation = 1;
        // Shifted before lastPlay and the request are filled, so both carry the shifted id: a
        // swimming character of another class than 50000 asked for 5401 gets 5601.
        animation = WaterShiftedAnimation(animation, character->creatureClass, character->swimming != 0);
        // For this class the animation decides the swimming state, and the height follows it: tool
        // animation ids put the character at the water level, others on the ground. A death
        // animation changes neither, so the body stays at the height where it was.
        if (character->creatureClass == 50000) {
            if (IsToolAnimationId(animation)) {
                character->swimming = 1;
                character->position.y = GetWaterLevel(character->position.sector, character->position.x,
                                                      character->position.z);
            } else if (!IsDeathAnimation(animation)) {
                character->swimming = 0;
                character->position.y = GetHeightLocked(character->position);
            }
        }
    }
    const int32_t actionCount = character->actionCount;
    // Holds the id after the water shift but before StartCharacterAnimation swaps in a rider
    // variant.
    character->lastPlay.animation = animation;
    character->lastPlay.loops = loops;
    character->lastPlay.hold = hold;
    character->lastPlay.timeScale = timeScale;
    character->lastPlay.fadeIn = fadeIn;
    character->lastPlay.fadeOut = fadeOut;
    character->lastPlay.startFrame = startFrame;
    StartCharacterAnimation(character, animation, loops, hold, timeScale, fadeIn, fadeOut, startFrame);

    if (sendRequest && HasRequestSocket()) {
        AnimationStartedRequest request{};
        request.header = MakeMessageHeader(AnimationStartedRequestId, sizeof request);
        request.characterId = id;
        request.animation = animation;
        request.loops = loops;
        request.hold = hold ? 1 : 0;
        request.timeScale = timeScale;
        request.fadeIn = fadeIn;
        request.fadeOut = fadeOut;
        request.actionCount = actionCount;
        request.actionTargetClass = player != nullptr ? player->actionTargetClass : 0;
        request.startFrame = 0;
        SendRequest(&request);
    }
    return true;
}

bool YorvuWorld::PlayCharacterAnimation(uint32_t id, int32_t animation, int32_t loops)
{
    return PlayCharacterAnimationEx(id, animation, true, loops, false, 1.0f, 0.1f, 0.1f, 0);
}

bool YorvuWorld::PlayStanceAnimation(uint32_t id, int32_t animation)
{
    return PlayCharacterAnimationEx(id, animation, true, 0, false, 1.0f, 0.1f, 0.0f, 0);
}

// Stores the server's action count and then plays without a request, so that the order is not
// echoed back. For the local player targetClass is not used and the player's own actionTargetClass
// stands.
bool YorvuWorld::ServerCharacterAnimation(uint32_t id, int32_t animation, int32_t loops, uint8_t hold,
                                          float timeScale, float fadeIn, float fadeOut, int32_t startFrame,
                                          int32_t actionCount, int32_t targetClass)
{
    if (player != nullptr && player->id == id) {
        player->actionCount = actionCount;
    } else {
        YorvuCreature* character = GetCharacterById(id);
        if (character == nullptr)
            return false;
        character->actionCount = actionCount;
        character->actionTargetClass = targetClass;
    }
    return PlayCharacterAnimationEx(id, animation, false, loops, hold != 0, timeScale, fadeIn, fadeOut,
                                    startFrame);
}

bool YorvuWorld::SetCharacterAnimationSpeed(uint32_t id, int32_t animation, float timeScale)
{
    YorvuCreature* character = player != nullptr && player->id == id ? player : GetCharacterById(id);
    Character* model = ModelOf(character);
    if (model == nullptr)
        return false;
    // The set here follows the gender value alone: animation 11 becomes key 10011 for gender 1 and
    // stays 11 for others.
    const int32_t key = character->appearance.values[AppearanceGender] == 1 ? animation + 10000 : animation;
    return model->SetAnimationSpeed(key, timeScale);
}

// Takes a full library key, unlike the play methods, which take a bare id. An unknown character
// gives false; one without a model still has its fields updated and gives true.
bool YorvuWorld::StopCharacterAnimation(uint32_t id, int32_t animationKey)
{
    YorvuCreature* character = player != nullptr && player->id == id ? player : GetCharacterById(id);
    if (character == nullptr)
        return false;
    character->stoppedAnimationKey = animationKey;
    // playingAnimation holds the id without the set, so key 160011 is compared as 11.
    if (character->playingAnimation == animationKey % 10000)
        character->playingAnimation = 0;
    if (Character* model = ModelOf(character))
        model->StopAnimation(animationKey);
    return true;
}

// For the local player the model is left alone here and the stop is noted in pendingLoopStop; for
// another character the holds are released at once. The request goes out in both cases when asked
// for.
bool YorvuWorld::StopCharacterLoops(uint32_t id, bool sendRequest, int32_t value, int32_t extra)
{
    YorvuCreature* character = nullptr;
    if (player != nullptr && player->id == id) {
        character = player;
        // Tested before the two fields are cleared below, or a running loop would look idle. A
        // stop already pending is kept, so the first value wins until it is reset to 0.
        if (player->pendingLoopStop == 0 && (player->actionAnimation != 0 || player->attack.loop != 0))
            player->pendingLoopStop = value;
        player->attack.loop = 0;
        player->actionAnimation = 0;
    } else {
        character = GetCharacterById(id);
        if (character == nullptr)
            return false;
        ReleaseHolds(*character);
        character->actionAnimation = 0;
    }
    if (sendRequest && HasRequestSocket()) {
        LoopsEndedRequest request{};
        request.header = MakeMessageHeader(LoopsEndedRequestId, sizeof request);
        request.characterId = id;
        request.sector = character->position.sector;
        request.value = 0;
        request.flag = static_cast<uint8_t>(extra);
        SendRequest(&request);
    }
    return true;
}

bool YorvuWorld::ServerReleaseLoops(uint32_t id)
{
    if (player != nullptr && player->id == id)
        return true;
    YorvuCreature* character = GetCharacterById(id);
    if (character == nullptr)
        return false;
    ReleaseHolds(*character);
    return true;
}

bool YorvuWorld::SendReleaseLoops()
{
    if (player == nullptr || !HasRequestSocket())
        return false;
    LoopsReleasedRequest request{};
    request.header = MakeMessageHeader(LoopsReleasedRequestId, sizeof request);
    request.playerId = player->id;
    request.sector = player->position.sector;
    return SendRequest(&request);
}

// Loads ids 0 to 5 for sets 0 and 1. On an empty library the first one loaded takes index 0, the
// index LoadByKey gives for keys that fail later, so id 0 has to come first.
bool YorvuWorld::LoadIdleAnimations()
{
    for (int32_t id = 0; id <= 5; ++id) {
        const CharacterAnimation* animation = animationLibrary.At(FindOrLoadAnimation(id));
        // Loading may grow the library's list, but the pointer above stays valid because the list
        // holds each clip through its own unique_ptr.
        FindOrLoadAnimation(10000 + id);
        // A key that fell back to the missing animation enters nothing.
        if (animation != nullptr && animation->id == id) {
            GameData().AddAnimation(id, animation->frameCount, 0, AnimationSeconds(animation->frameCount),
                                    animation->name.c_str());
        }
    }
    return true;
}

// Reads the file into a temporary clip, so the library gains no entry. A loader that was set goes
// before the pack. On failure both outputs are left as the caller had them.
bool YorvuWorld::GetAnimationInfo(int32_t key, int32_t& frameCount, int32_t& stopFrame, const YTextLong& fileName,
                                  YPacker* pack)
{
    CharacterAnimation animation;
    bool loaded = false;
    if (animationLibrary.loader)
        loaded = animationLibrary.loader(animation, fileName, key);
    else if (pack != nullptr)
        loaded = LoadAnimation(animation, *pack, fileName, key);
    else
        loaded = LoadAnimation(animation, fileName, key);
    if (!loaded)
        return false;
    frameCount = animation.frameCount;
    stopFrame = 0;
    for (const AnimationEvent& event : animation.events) {
        if (event.type == AnimationEventHold) {
            stopFrame = event.frame;
            break;
        }
    }
    return true;
}

void YorvuWorld::LoadAnimationTable()
{
    std::unique_ptr<YPacker> pack(OpenPack("Anim"));
    // Sets run 0, 16, 20 and on to 92, which is 21 sets of 6000 ids. Ids 0 to 5 of set 0 are
    // skipped because LoadIdleAnimations enters those, which leaves 125994 keys.
    for (int32_t set = 0; set < 96; set = set == 0 ? 16 : set + 4) {
        for (int32_t id = set == 0 ? 6 : 0; id < 6000; ++id) {
            const int32_t key = set * 10000 + id;
            YTextLong name;
            int32_t frameCount = 0;
            int32_t stopFrame = 0;
            if (!AnimationFileName(key, name) || !GetAnimationInfo(key, frameCount, stopFrame, name, pack.get()))
                continue;
            GameData().AddAnimation(key, frameCount, stopFrame, AnimationSeconds(frameCount), name.c_str());
        }
    }
}

// Unload deletes a clip on a false answer, so a playing model overlooked here would keep a slot
// pointing at freed memory. That is why the models from characterServices are searched too.
bool YorvuWorld::IsAnimationInUse(const CharacterAnimation* animation, int32_t characterCount)
{
    const auto plays = [animation](const Character* model) {
        if (model == nullptr)
            return false;
        for (const AnimationSlot& slot : model->slots) {
            // An inactive slot does not count even if it still points at the clip.
            if (slot.active != 0 && slot.animation == animation)
                return true;
        }
        return false;
    };
    if (plays(ModelOf(player)))
        return true;
    const size_t count = std::min(characters.size(), static_cast<size_t>(std::max(characterCount, 0)));
    for (size_t i = 0; i < count; ++i) {
        if (characters[i] != nullptr && plays(characters[i]->model.get()))
            return true;
    }
    if (characterServices != nullptr) {
        std::vector<const Character*> models;
        characterServices->CollectOtherModels(models);
        for (const Character* model : models) {
            if (plays(model))
                return true;
        }
    }
    return false;
}

void YorvuWorld::UnloadIdleAnimations(uint32_t elapsedMs)
{
    const int32_t count = static_cast<int32_t>(characters.size());
    animationLibrary.Unload(elapsedMs,
                            [this, count](const CharacterAnimation* animation) { return IsAnimationInUse(animation, count); });
}
