// The world's list of loaded animations, keyed by model set x 10000 +
// animation id: loaded from the pack "Anim" on first use, aged every frame
// and unloaded after 60 s without a user.
//
// Under the engine lock (handlers and the frame) or on the world loader
// thread before the frame uses the world; no lock of its own.
#pragma once

#include "core/text.h"
#include "entities/animation/character_animation.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <vector>

// The animation's file name for a key: the vocabulary name of its id,
// preceded by the model set in decimal when the set is not 0 (key 10001
// gives "10001_idle_1"). False when the id has no name.
bool AnimationFileName(int32_t key, YTextLong& name);

class AnimationLibrary {
public:
    // Milliseconds without use before an animation is unloaded.
    static constexpr uint32_t UnloadAfterMs = 60000;

    // List index of the key; -1 when not loaded.
    int32_t Find(int32_t key) const;
    // Index of the key, loading it when absent.
    int32_t FindOrLoad(int32_t key);
    // Appends the animation of the key and gives its index. A key without a
    // name or a loadable file gives 0 (the "missing" animation loaded first),
    // or -1 while the list is empty; "Missing Animation ID: " and the key is
    // reported the first time a key fails, and logged only after that.
    int32_t LoadByKey(int32_t key);
    // Last to first: each animation's idle time grows by elapsedMs; past
    // UnloadAfterMs it is deleted unless inUse says a model plays it, in
    // which case its idle time restarts at 0.
    void Unload(uint32_t elapsedMs, const std::function<bool(const CharacterAnimation*)>& inUse);

    CharacterAnimation* At(int32_t index) const;
    int32_t Count() const { return static_cast<int32_t>(m_animations.size()); }

    // Loads one file into an animation; the default is LoadAnimation.
    std::function<bool(CharacterAnimation&, const YTextLong& name, int32_t key)> loader;

private:
    std::vector<std::unique_ptr<CharacterAnimation>> m_animations;
    std::set<int32_t> m_reportedKeys;
};
