// One loaded or playing sound: its device buffer, its volumes, its fade and
// its 3D sources. Owned by a list of the sound manager or by its playing
// list.
#pragma once

#include "audio/sound_device.h"
#include "core/math/vector3.h"
#include "core/text.h"

#include <cstdint>
#include <memory>

// The DirectSound volume of an amplitude factor in hundredths of a decibel:
// 2000 x log10(volume) + 0.5 truncated, then below -9999 silent (-10000),
// above 0 full (0). Volumes of 0 and below are silent.
int32_t VolumeToDecibels(float volume);

struct YSound {
    YSound() = default;
    YSound(const YSound&) = delete;
    YSound& operator=(const YSound&) = delete;

    YTextLong name; // the file name without ".ogg"
    std::unique_ptr<YSoundBuffer> buffer;
    uint32_t size = 0; // bytes of decoded audio
    // Set: the sources are the caller's vectors, which it keeps up to date;
    // clear: they point at the sound's own copies below.
    uint8_t references = 0;
    uint32_t age = 0; // milliseconds since the last lookup (kind 5)
    const YVector3* positionSource = &ownPosition;
    const YVector3* velocitySource = &ownVelocity;
    YVector3 ownPosition;
    YVector3 ownVelocity;
    bool has3D = false;
    YSound3DParams params;
    uint8_t fadingIn = 0;
    uint8_t fadingOut = 0;
    int32_t fadeMs = 0;
    float fadeRemaining = 0.0f;
    float volume = 1.0f;      // the sound's own fraction
    float groupVolume = 1.0f; // group factor x Master
    float minDistance = 2.0f;
    float maxDistance = 50.0f;

    bool IsFading() const { return fadingIn != 0 || fadingOut != 0; }
    bool IsPlaying() const { return buffer != nullptr && buffer->IsPlaying(); }

    // Points the sources at the caller's vectors (references) or copies
    // them into the sound's own; a null one leaves the old.
    void SetSources(const YVector3* position, const YVector3* velocity);
    // Starts a fade in or out over fadeMs.
    void BeginFade(bool in, int32_t milliseconds);
    // One fade step; false (with a warning) when the sound has no buffer.
    bool FadeStep(uint32_t elapsedMs);
    // Clamped to 0..1; the buffer follows unless a fade runs.
    void SetVolume(float fraction);
    void SetGroupVolume(float value);
    // Distances, mode normal and the sources' vectors into the 3D buffer;
    // false without a buffer.
    bool Apply3D();
    // Releases the buffer and its 3D interface.
    void Release();
};

// Rewinds and plays the sound once or looping at fraction of its group
// volume; false without a buffer.
bool PlaySoundBuffer(YSound& sound, bool loop, float fraction);
