/*
 * Turns a sound's own volume, its group volume and its fade into one device level, and passes its
 * 3D sources on to the buffer. BeginFade only sets the state; repeated FadeStep calls then drive
 * the volume, and the setters leave the buffer alone until the fade ends.
 */
#include "audio/sound.h"

#include "core/error_reporter.h"

#include <cmath>

namespace {

float Clamp01(float value) { return value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value); }

void ApplyVolume(YSound& sound, float volume)
{
    if (sound.buffer != nullptr)
        sound.buffer->SetVolume(volume > 0.0f ? VolumeToDecibels(volume) : SoundVolumeSilent);
}

} // namespace

int32_t VolumeToDecibels(float volume)
{
    // Written as a negation so that NaN also counts as silent.
    if (!(volume > 0.0f))
        return SoundVolumeSilent;
    // For 0.5 this gives about -602.06 + 0.5 = -601.56, truncated to -601.
    const double value = 2000.0 * std::log10(static_cast<double>(volume)) + 0.5;
    if (value < -9999.0)
        return SoundVolumeSilent;
    if (value > 0.0)
        return 0;
    return static_cast<int32_t>(value);
}

void YSound::SetSources(const YVector3* position, const YVector3* velocity)
{
    // By reference only the pointers change, so later moves of the caller's vectors are seen by
    // Apply3D; those vectors must outlive their use here.
    if (references != 0) {
        if (position != nullptr)
            positionSource = position;
        if (velocity != nullptr)
            velocitySource = velocity;
        return;
    }
    if (position != nullptr)
        ownPosition = *position;
    if (velocity != nullptr)
        ownVelocity = *velocity;
    positionSource = &ownPosition;
    velocitySource = &ownVelocity;
}

void YSound::BeginFade(bool in, int32_t milliseconds)
{
    fadingIn = in ? 1 : 0;
    fadingOut = in ? 0 : 1;
    fadeMs = milliseconds;
    fadeRemaining = 1.0f;
}

bool YSound::FadeStep(uint32_t elapsedMs)
{
    if (!IsFading())
        return true;
    if (buffer == nullptr) {
        ReportWarning("Theme buffer does not exist");
        return false;
    }
    // With fadeMs 1000, a step of 250 ms takes the remainder from 1 to 0.75: level 0.25 fading in,
    // 0.75 fading out. A fadeMs of 0 or less ends the fade in one step.
    fadeRemaining -= fadeMs > 0 ? static_cast<float>(elapsedMs) / static_cast<float>(fadeMs) : 1.0f;
    const float level = Clamp01(fadingIn != 0 ? 1.0f - fadeRemaining : fadeRemaining);
    const float value = level * groupVolume * volume;
    if (fadeRemaining <= 0.0f) {
        if (fadingOut != 0)
            buffer->Stop();
        fadingIn = 0;
        fadingOut = 0;
        return true;
    }
    ApplyVolume(*this, value);
    return true;
}

void YSound::SetVolume(float fraction)
{
    volume = Clamp01(fraction);
    // During a fade the stored value is enough, as the next FadeStep multiplies it in.
    if (!IsFading())
        ApplyVolume(*this, groupVolume * volume);
}

void YSound::SetGroupVolume(float value)
{
    groupVolume = Clamp01(value);
    if (!IsFading())
        ApplyVolume(*this, groupVolume * volume);
}

bool YSound::Apply3D()
{
    if (buffer == nullptr)
        return false;
    params.minDistance = minDistance;
    params.maxDistance = maxDistance;
    params.mode = Sound3DModeNormal;
    if (positionSource != nullptr)
        params.position = *positionSource;
    if (velocitySource != nullptr)
        params.velocity = *velocitySource;
    return buffer->Set3D(params);
}

void YSound::Release()
{
    buffer.reset();
    has3D = false;
}

bool PlaySoundBuffer(YSound& sound, bool loop, float fraction)
{
    if (sound.buffer == nullptr)
        return false;
    sound.volume = fraction;
    ApplyVolume(sound, sound.groupVolume * fraction);
    return sound.buffer->Play(loop);
}
