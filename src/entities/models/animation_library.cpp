/*
 * Keeps one list of loaded clips and finds them by key in a linear search. A miss leads from
 * FindOrLoad to LoadByKey, which builds the file name, loads through the replaceable loader or
 * LoadAnimation, and appends. Unload later ages the clips and drops idle ones, so an index is good
 * only until the next Unload, when entries behind an erased one move down.
 */
#include "entities/models/animation_library.h"

#include "core/error_reporter.h"
#include "data/game_data.h"
#include "entities/animation/animation_file.h"

bool AnimationFileName(int32_t key, YTextLong& name)
{
    const int32_t set = key / 10000;
    YTextShort word;
    if (!GameData().GetAnimationName(key % 10000, word))
        return false;
    name = "";
    if (set != 0)
        name.AppendInt(set);
    name.Append(word.c_str());
    return true;
}

int32_t AnimationLibrary::Find(int32_t key) const
{
    for (size_t i = 0; i < m_animations.size(); ++i) {
        if (m_animations[i]->id == key)
            return static_cast<int32_t>(i);
    }
    return -1;
}

int32_t AnimationLibrary::FindOrLoad(int32_t key)
{
    const int32_t index = Find(key);
    return index >= 0 ? index : LoadByKey(key);
}

int32_t AnimationLibrary::LoadByKey(int32_t key)
{
    YTextLong name;
    auto animation = std::make_unique<CharacterAnimation>();
    const bool loaded = AnimationFileName(key, name) &&
                        (loader ? loader(*animation, name, key) : LoadAnimation(*animation, name, key));
    if (!loaded) {
        YTextLong text("Missing Animation ID: ");
        text.AppendInt(key);
        if (m_reportedKeys.insert(key).second)
            ReportWarning(text);
        else
            LogText(text.c_str());
        return m_animations.empty() ? -1 : 0;
    }
    // Set after loading, whatever the loader wrote, because Find goes by this id.
    animation->id = key;
    m_animations.push_back(std::move(animation));
    return static_cast<int32_t>(m_animations.size()) - 1;
}

void AnimationLibrary::Unload(uint32_t elapsedMs, const std::function<bool(const CharacterAnimation*)>& inUse)
{
    // From the end, so erasing entry i moves only entries already visited.
    for (size_t i = m_animations.size(); i-- > 0;) {
        CharacterAnimation& animation = *m_animations[i];
        animation.idleTime += static_cast<int32_t>(elapsedMs);
        // A clip at exactly 60000 ms stays. inUse is asked only past the limit, which spares the
        // search over the models for the others.
        if (animation.idleTime <= static_cast<int32_t>(UnloadAfterMs))
            continue;
        if (inUse && inUse(&animation))
            animation.idleTime = 0;
        else
            m_animations.erase(m_animations.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

CharacterAnimation* AnimationLibrary::At(int32_t index) const
{
    if (index < 0 || index >= static_cast<int32_t>(m_animations.size()))
        return nullptr;
    return m_animations[static_cast<size_t>(index)].get();
}
