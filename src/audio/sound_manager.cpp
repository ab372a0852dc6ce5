#include "audio/sound_manager.h"

YSoundManager::~YSoundManager() { ReleaseAll(); }

bool YSoundManager::Init(HWND window)
{
    if (FAILED(DirectSoundCreate8(nullptr, &m_directSound, nullptr)))
        return false;
    return SUCCEEDED(m_directSound->SetCooperativeLevel(window, DSSCL_PRIORITY));
}

bool YSoundManager::CreatePrimaryBuffer()
{
    if (m_directSound == nullptr)
        return false;
    DSBUFFERDESC description = {};
    description.dwSize = sizeof description;
    description.dwFlags = DSBCAPS_PRIMARYBUFFER | DSBCAPS_CTRL3D | DSBCAPS_CTRLVOLUME;
    if (FAILED(m_directSound->CreateSoundBuffer(&description, &m_primary, nullptr)))
        return false;
    WAVEFORMATEX format = {};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = 2;
    format.nSamplesPerSec = 44100;
    format.wBitsPerSample = 16;
    format.nBlockAlign = 4;
    format.nAvgBytesPerSec = 44100 * 4;
    if (FAILED(m_primary->SetFormat(&format)))
        return false;
    return SUCCEEDED(m_primary->QueryInterface(IID_IDirectSound3DListener,
                                               reinterpret_cast<void**>(&m_listener)));
}

void YSoundManager::SetVolume(int32_t group, float level)
{
    switch (group) {
    case 0: masterVolume = level; break;
    case 1: generalVolume = level; break;
    case 2: ambientVolume = level; break;
    case 3: musicVolume = level; break;
    default: break;
    }
}

void YSoundManager::PlayTheme(const char*) {}

void YSoundManager::FadeOutTheme(const char*, uint32_t) {}

// The sound list and its 3D buffers come with the sound files (audio): no
// sound plays yet.
bool YSoundManager::SoundPlayGeneral(const YVector3*, const YVector3*, bool, const char*) { return false; }

void YSoundManager::Update(uint32_t) {}

void YSoundManager::FadeStep(uint32_t) {}

void YSoundManager::ReleaseAll()
{
    if (m_listener != nullptr) {
        m_listener->Release();
        m_listener = nullptr;
    }
    if (m_primary != nullptr) {
        m_primary->Release();
        m_primary = nullptr;
    }
    if (m_directSound != nullptr) {
        m_directSound->Release();
        m_directSound = nullptr;
    }
}
