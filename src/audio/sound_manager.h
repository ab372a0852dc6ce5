// The DirectSound sound manager.
#pragma once

#include <windows.h>
#include <mmsystem.h>
#include <dsound.h>

#include <cstdint>

struct YVector3;

class YSoundManager {
public:
    YSoundManager() = default;
    ~YSoundManager();
    YSoundManager(const YSoundManager&) = delete;
    YSoundManager& operator=(const YSoundManager&) = delete;

    bool Init(HWND window);
    // The primary buffer: 44100 Hz, 16-bit stereo, with a 3D listener.
    bool CreatePrimaryBuffer();
    void SetVolume(int32_t group, float level);
    void PlayTheme(const char* name);
    // Starts a fade-out over fadeMs of every theme with that name.
    void FadeOutTheme(const char* name, uint32_t fadeMs);
    // A one-shot 3D sound of that name at a position of the player's sector
    // frame with a velocity (null: zero); attach follows the caller's live
    // vectors instead of copies. False when it was not played.
    bool SoundPlayGeneral(const YVector3* position, const YVector3* velocity, bool attach, const char* name);
    void Update(uint32_t frameMs);
    void FadeStep(uint32_t frameMs);
    // Stops and releases every sound and the DirectSound objects.
    void ReleaseAll();

    // Volume factors 0.0 to 1.0.
    float masterVolume = 1.0f;
    float generalVolume = 1.0f;
    float ambientVolume = 1.0f;
    float musicVolume = 1.0f;

private:
    IDirectSound8* m_directSound = nullptr;
    IDirectSoundBuffer* m_primary = nullptr;
    IDirectSound3DListener* m_listener = nullptr;
};
