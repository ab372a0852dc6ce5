// The world's characters' animations and the local player's timed action
// as the server starts and stops them; the animation layer takes the stored
// values up.
#include "entities/creature.h"
#include "entities/player.h"
#include "world/world.h"

bool YorvuWorld::StopCharacterLoops(uint32_t id, bool sendRequest, int32_t value, int32_t extra)
{
    YorvuCreature* character = GetCharacterById(id);
    if (character == nullptr)
        return false;
    character->holdRequested = 0;
    character->actionAnimation = 0;
    return true;
}

bool YorvuWorld::ClearCharacterEffects(uint32_t id)
{
    YorvuCreature* character = GetCharacterById(id);
    if (character == nullptr)
        return false;
    character->effectCount = 0;
    return true;
}

bool YorvuWorld::ServerCharacterAnimation(uint32_t id, int32_t animation, int32_t loops, uint8_t hold,
                                          float timeScale, float fadeIn, float fadeOut, int32_t startFrame,
                                          int32_t actionCount, int32_t targetClass)
{
    YorvuCreature* character = GetCharacterById(id);
    if (character == nullptr)
        return false;
    character->actionCount = actionCount;
    character->actionTargetClass = targetClass;
    return PlayCharacterAnimationEx(id, animation, false, loops, hold != 0, timeScale, fadeIn, fadeOut,
                                    startFrame);
}

bool YorvuWorld::PlayCharacterAnimationEx(uint32_t id, int32_t animation, bool sendRequest, int32_t loops,
                                          bool hold, float timeScale, float fadeIn, float fadeOut,
                                          int32_t startFrame)
{
    YorvuCreature* character = GetCharacterById(id);
    if (character == nullptr)
        return false;
    character->actionAnimation = 1;
    character->playingAnimation = animation;
    character->lastPlay.animation = animation;
    character->lastPlay.loops = loops;
    character->lastPlay.hold = hold;
    character->lastPlay.timeScale = timeScale;
    character->lastPlay.fadeIn = fadeIn;
    character->lastPlay.fadeOut = fadeOut;
    character->lastPlay.startFrame = startFrame;
    return true;
}

bool YorvuWorld::StopCharacterAnimation(uint32_t id, int32_t animationKey)
{
    YorvuCreature* character = GetCharacterById(id);
    if (character == nullptr)
        return false;
    character->stoppedAnimationKey = animationKey;
    if (character->playingAnimation == animationKey % 10000)
        character->playingAnimation = 0;
    return true;
}

bool YorvuWorld::StartAction(int32_t action, int32_t useCode, int32_t id, float value)
{
    startedAction.active = true;
    startedAction.action = action;
    startedAction.useCode = useCode;
    startedAction.id = id;
    startedAction.value = value;
    return true;
}

bool YorvuWorld::InterruptAction()
{
    startedAction = StartedAction();
    return true;
}
