// The client's one sound object: the sound device with its listener, five
// lists of loaded sounds by kind, the playing one-shot duplicates, the four
// volume groups, the per-frame listener, 3D and reaping work, and fades.
//
// Threads. The manager belongs to the main thread, which creates it: every
// operation runs there, with two hand-overs.
//  - The world loader thread loads the world's sounds and sets the listener
//    source while the main thread's frame only runs the loading step, which
//    does not touch the manager; the loader's end is the hand-over.
//  - Server-message paths on the network threads play one-shot sounds with
//    SoundPlayGeneral: called on another thread it only posts the request
//    (name and copies of the vectors) under the post lock, and the main
//    thread's Update plays the waiting requests. At most MaxPostedSounds
//    wait; more are dropped (a one-shot sound a frame late is already
//    stale).
// Nothing restarts the device after start-up: a sound that cannot be found
// answers -1 (reported once) and leaves every list as it was.
#pragma once

#include "audio/sound.h"
#include "audio/sound_device.h"
#include "core/critical_section.h"
#include "core/math/vector3.h"
#include "world/position.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

// Kinds of sound, each with its list.
constexpr int32_t SoundKindAmbient = 1;   // looping environment and weather sounds
constexpr int32_t SoundKindInterface = 2; // interface sounds
constexpr int32_t SoundKindTheme = 3;     // music themes
constexpr int32_t SoundKindEmitter = 4;   // 3D ambient emitters around the listener
constexpr int32_t SoundKindOneShot = 5;   // sources of 3D one-shot sounds

// Volume groups of SetVolume.
constexpr int32_t SoundGroupMaster = 0;
constexpr int32_t SoundGroupMusic = 3;

class YSoundManager {
public:
    static constexpr int32_t KindCount = 5;
    static constexpr uint32_t SourceUnloadMs = 60000;
    static constexpr int32_t ThemeFadeMs = 10000;
    static constexpr float OneShotMaxDistance = 50.0f;
    static constexpr size_t MaxPostedSounds = 32;
    // Missing names remembered so that each is reported once.
    static constexpr size_t MaxMissingNames = 256;

    using SoundList = std::vector<std::unique_ptr<YSound>>;

    // Empty lists, every volume factor 1.0, no device open.
    explicit YSoundManager(std::unique_ptr<YSoundDevice> device);
    ~YSoundManager();
    YSoundManager(const YSoundManager&) = delete;
    YSoundManager& operator=(const YSoundManager&) = delete;

    // Opens the device for the window; false (no device) on failure.
    bool Init(void* window);
    // The listener; reports and answers false on failure.
    bool CreatePrimaryBuffer();
    bool HasDevice() const { return m_open; }

    // The list of a kind 1 to 5; null for another kind or without a device.
    SoundList* GetList(int32_t kind);
    // The sound at an index of a kind's list; null outside it.
    YSound* SoundAt(int32_t kind, int32_t index);
    // The index of the first sound of that name in the kind's list (its age
    // restarts), else LoadSound; -1 without a device or when it cannot be
    // loaded.
    int32_t FindSound(int32_t kind, const char* name);
    // name + ".ogg" from the "Sound" pack, decoded into a new sound at the
    // end of the kind's list: its index, or -1.
    int32_t LoadSound(const char* name, int32_t kind);
    // Decodes an open stream into a new sound of the kind: its index or -1.
    int32_t CreateSoundBuffer(const char* name, class OggStream& stream, int32_t kind);

    // Group 0 sets Master and gives every list its group volume again;
    // groups 1 and 4 set Ambient, 3 Music, 5 General (2 stores nothing) and
    // give list `group` value x Master.
    void SetVolume(int32_t group, float value);
    void ReapplyVolumes();
    // The sound's own fraction becomes Master x fraction.
    void SetSoundVolume(int32_t kind, int32_t index, float fraction);
    // 3D distances of a kind-4 sound, applied at its next 3D update.
    void SetMinDistance(int32_t index, float value);
    void SetMaxDistance(int32_t index, float value);

    // Plays a sound of a list: a sound playing and not fading out is left
    // alone; fadeMs not 0 fades it in.
    void StartSound(int32_t kind, int32_t index, bool loop, int32_t fadeMs, const YVector3* position,
                    const YVector3* velocity);
    // Stops it at once (fadeMs 0) or with a fade-out.
    void StopSound(int32_t kind, int32_t index, int32_t fadeMs);
    // Stops the sound and lets its buffer go. The record stays, nameless and
    // following its own vectors, so that the indices after it still hold
    // and nothing reads the vectors its owner followed.
    void ReleaseSound(int32_t kind, int32_t index);
    // A one-shot 3D duplicate of the kind-5 sound of that name. With attach
    // it follows the caller's vectors (main thread only); without, it keeps
    // copies (a null vector is zero). From another thread the request is
    // posted for the next Update (true when it was taken).
    bool SoundPlayGeneral(const YVector3* position, const YVector3* velocity, bool attach, const char* name);
    // Plays the theme once from its start. One theme at a time: the list of
    // themes keeps only this one (loaded on the first call).
    bool PlayTheme(const char* name);
    // Every theme of that name fades out over 10000 ms.
    void FadeOutTheme(const char* name);
    // Deletes every one-shot duplicate and kind-5 source following exactly
    // that position vector.
    void StopAttachedSounds(const YVector3* positionSource);

    // The local player's position; null before a world is entered.
    void SetListenerSource(const YPosition* source) { m_listenerSource.store(source); }
    const YPosition* ListenerSource() const { return m_listenerSource.load(); }
    // Per frame: posted one-shots, the listener, kind-4 3D, reaping of
    // finished duplicates, unloading of kind-5 sources unused for a minute.
    void Update(uint32_t elapsedMs);
    // Per frame, after Update: the fades of lists 2, 3 and 1.
    void FadeStep(uint32_t elapsedMs);

    // Deletes every sound and closes the device.
    void ReleaseDevice();
    // The shutdown path: every sound and the device released.
    void ReleaseAll();

    const SoundList& Playing() const { return m_playing; }

    // Volume factors, 0 to 1 (start-up sets them from the options).
    float masterVolume = 1.0f;
    float generalVolume = 1.0f;
    float ambientVolume = 1.0f;
    float musicVolume = 1.0f;

private:
    struct PostedSound {
        std::string name;
        YVector3 position;
        YVector3 velocity;
    };

    float GroupFactor(int32_t kind) const;
    bool IsOwnerThread() const { return std::this_thread::get_id() == m_owner; }
    bool IsKnownMissing(const char* name) const;
    void NoteMissing(const char* name);
    void PlayPostedSounds();
    void UpdateListener();

    std::unique_ptr<YSoundDevice> m_device;
    bool m_open = false;
    void* m_window = nullptr;
    bool m_hasListener = false;
    YListenerParams m_listener;
    std::atomic<const YPosition*> m_listenerSource{nullptr};
    SoundList m_lists[KindCount];
    SoundList m_playing;
    std::vector<std::string> m_missing;
    std::thread::id m_owner;
    YCriticalSection m_postLock; // guards m_posted only
    std::vector<PostedSound> m_posted;
};
