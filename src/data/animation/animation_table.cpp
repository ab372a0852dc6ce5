/*
 * Stores animation entries by key and answers queries about them, with animationsCS held during
 * each access to the table. The getters copy a number out under the lock instead of handing out
 * the entry, which ClearAnimations or a later AddAnimation may destroy. An unknown key reads as 0,
 * the same as a stored 0.
 */
#include "data/game_data.h"

bool YorvuGameData::AddAnimation(int32_t key, int32_t frameCount, int32_t value, float duration, const char* name)
{
    // Filled before the lock is taken, so other threads wait only for the insertion.
    auto entry = std::make_unique<AnimationEntry>();
    entry->name = name != nullptr ? name : "";
    entry->key = key;
    entry->frameCount = frameCount;
    entry->value = value;
    entry->duration = duration;
    YScopedLock hold(animationsCS);
    // An entry already stored under key is replaced, and the unique_ptr frees it.
    animations.FindOrInsert(key) = std::move(entry);
    return true;
}

int32_t YorvuGameData::GetAnimationFrameCount(int32_t key) const
{
    YScopedLock hold(animationsCS);
    const std::unique_ptr<AnimationEntry>* entry = animations.Find(key);
    return entry != nullptr && *entry != nullptr ? (*entry)->frameCount : 0;
}

int32_t YorvuGameData::GetAnimationValue(int32_t key) const
{
    YScopedLock hold(animationsCS);
    const std::unique_ptr<AnimationEntry>* entry = animations.Find(key);
    return entry != nullptr && *entry != nullptr ? (*entry)->value : 0;
}

float YorvuGameData::GetAnimationDuration(int32_t key) const
{
    YScopedLock hold(animationsCS);
    const std::unique_ptr<AnimationEntry>* entry = animations.Find(key);
    return entry != nullptr && *entry != nullptr ? (*entry)->duration : 0.0f;
}

int32_t YorvuGameData::AnimationCount() const
{
    YScopedLock hold(animationsCS);
    return static_cast<int32_t>(animations.Count());
}

void YorvuGameData::ClearAnimations()
{
    YScopedLock hold(animationsCS);
    animations.Clear();
}

float GetAnimationDuration(int32_t key) { return GameData().GetAnimationDuration(key); }
