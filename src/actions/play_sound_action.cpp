/*
 * Plays an interface sound by index, first looking it up so that an unknown index returns false.
 */
#include "actions/play_sound_action.h"

#include "audio/sound_manager.h"

bool YorvuAction_PlaySound::Run()
{
    if (m_sounds.SoundAt(SoundKindInterface, m_index) == nullptr)
        return false;
    m_sounds.StartSound(SoundKindInterface, m_index, false, 0, nullptr, nullptr);
    return true;
}
