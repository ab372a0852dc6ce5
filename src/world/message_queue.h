// The movement snapshot queue: per entity id, a first-in first-out queue of
// the server's movement snapshots, played back once a frame so that other
// characters move smoothly about one snapshot interval behind the server.
//
// Any thread: every operation takes the queue's lock for its whole run.
// Lock order: the queue's lock comes before the world's locks (sectorMoveCS,
// sectorsCS, the sector access locks); Playback calls the interpolator with
// it held, so no code may take it while holding a world or sector lock.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "core/critical_section.h"
#include "world/position.h"

// One movement snapshot as the queue keeps it (by value).
struct YMovementSnapshot {
    uint32_t id = 0;           // entity id
    YPosition position;
    float heading = 0.0f;
    float blendValue = 0.0f;   // blended linearly by the interpolator
    uint16_t stateCode = 0;    // passed on unchanged
    uint32_t word = 0;         // passed on unchanged
    uint32_t stamp = 0;        // queue time in timer milliseconds (PushSnapshot)
    int32_t carry = 0;         // base only: overshoot carried into the next interval
    float extraFloat = 0.0f;   // passed on unchanged
    uint32_t extraWord = 0;    // passed on unchanged
    uint8_t rate = 5;          // snapshots per second
};

class YorvuMessageQueue {
public:
    // Rate used when a snapshot carries none (0): that of a new entry.
    static constexpr uint8_t DefaultRate = 5;
    static constexpr int32_t BucketCount = 256;

    struct Entry {
        uint32_t id = 0;
        // The entity's key in the sector quadtrees: for characters their id,
        // which stays valid when other characters are removed. -1 until
        // SetEntityKey.
        int32_t key = -1;
        std::deque<YMovementSnapshot> queue; // not yet reached, oldest first
        YMovementSnapshot base;              // last reached (or the seed)
    };

    // Places the entities; implemented by the world. Both fill out with the
    // position at which the entity was placed, and leave it unchanged when
    // they place nothing. Called with the queue's lock held.
    class Interpolator {
    public:
        // Slot 0: the entity front.id at the fraction t (0 <= t < 1) of the
        // way from the base to front.
        virtual void InterpolateCharacter(float t, const YMovementSnapshot& base,
                                          const YMovementSnapshot& front, YPosition& out) = 0;
        // Slot 1: the entity straight to the snapshot; the entry gives the
        // key (the character id) and the base (the previous position).
        virtual void ApplyCharacterSnapshot(const YMovementSnapshot& front, YPosition& out,
                                            const Entry& entry) = 0;

    protected:
        ~Interpolator() = default;
    };

    // What PushSnapshot reads of a character to seed a base.
    struct CharacterPose {
        bool modelLoaded = false;
        bool dead = false;
        YPosition position; // sector, x, y, z and yaw are read
        float blendedValue = 0.0f;
    };

    // The character list as the queue sees it: the pose of the character
    // with this id, false when there is none. Called with the queue's lock
    // held, so an implementation may take the world's locks.
    class CharacterSource {
    public:
        virtual bool FindCharacter(uint32_t id, CharacterPose& pose) const = 0;

    protected:
        ~CharacterSource() = default;
    };

    // clock gives timer milliseconds; TimerMilliseconds when empty.
    explicit YorvuMessageQueue(Interpolator* interpolator,
                               std::function<uint32_t()> clock = std::function<uint32_t()>());
    YorvuMessageQueue(const YorvuMessageQueue&) = delete;
    YorvuMessageQueue& operator=(const YorvuMessageQueue&) = delete;

    void AddEntity(uint32_t id);
    void SetEntityKey(uint32_t id, int32_t key);
    // Removes the entry and its queued snapshots; the later entries of its
    // bucket keep their order. False when the id has none.
    bool RemoveEntity(uint32_t id);

    // Queues a copy stamped with the current time. Dropped when the id has
    // no entry. When the entry's queue is empty, the base is first seeded
    // from the character's displayed pose; the snapshot is then dropped
    // when the character is not found, has no model or is dead.
    void PushSnapshot(const YMovementSnapshot& snapshot, const CharacterSource& characters);

    // Advances every entity by at most one snapshot; main thread, once a
    // frame (work bounded by the entity count).
    void Playback();

    int32_t Count();
    // Copies of an entry for inspection; false when the id has none.
    bool GetEntry(uint32_t id, Entry& entry);

private:
    static int32_t BucketOf(uint32_t id) { return static_cast<int32_t>(id & 0xFFu); }
    Entry* FindEntry(uint32_t id);
    Entry& FindOrCreateEntry(uint32_t id);
    void PlaybackEntry(Entry& entry);

    std::vector<Entry> m_buckets[BucketCount];
    int32_t m_count = 0;
    YCriticalSection m_lock{300};
    Interpolator* m_interpolator;
    std::function<uint32_t()> m_clock;
};
