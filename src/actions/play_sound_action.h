// The interface's click sound: plays an interface sound (the sound manager's
// kind 2) by its index.
#pragma once

#include "actions/action.h"

#include <cstdint>

class YSoundManager;

class YorvuAction_PlaySound : public YAction {
public:
    YorvuAction_PlaySound(YSoundManager& sounds, int32_t index) : m_sounds(sounds), m_index(index) {}

    // Plays the sound once at full volume; a sound still playing goes on
    // untouched; nothing for an index outside the list.
    bool Run() override;

    int32_t Index() const { return m_index; }

private:
    YSoundManager& m_sounds;
    int32_t m_index;
};
