/*
 * Entries are spread over buckets by the low byte of their id, and each pairs a queue of snapshots
 * with the base it is moving away from. An entry must exist before snapshots for it are kept.
 * PushSnapshot stamps and appends; Playback blends from the base towards the front snapshot, and
 * once that is reached makes it the new base. The public operations take the lock, and the private
 * helpers rely on it being held.
 */
#include "world/message_queue.h"

#include "core/time/system_clock.h"

YorvuMessageQueue::YorvuMessageQueue(Interpolator* interpolator, std::function<uint32_t()> clock)
    : m_interpolator(interpolator), m_clock(clock ? std::move(clock) : std::function<uint32_t()>(TimerMilliseconds))
{
}

// The pointer leads into a bucket's vector, so it is good only under the lock and until an entry
// is added to or removed from that bucket.
YorvuMessageQueue::Entry* YorvuMessageQueue::FindEntry(uint32_t id)
{
    for (Entry& entry : m_buckets[BucketOf(id)]) {
        if (entry.id == id)
            return &entry;
    }
    return nullptr;
}

YorvuMessageQueue::Entry& YorvuMessageQueue::FindOrCreateEntry(uint32_t id)
{
    if (Entry* found = FindEntry(id))
        return *found;
    std::vector<Entry>& bucket = m_buckets[BucketOf(id)];
    bucket.emplace_back();
    Entry& entry = bucket.back();
    entry.id = id;
    entry.base.rate = DefaultRate;
    ++m_count;
    return entry;
}

void YorvuMessageQueue::AddEntity(uint32_t id)
{
    YScopedLock hold(m_lock);
    FindOrCreateEntry(id);
}

void YorvuMessageQueue::SetEntityKey(uint32_t id, int32_t key)
{
    YScopedLock hold(m_lock);
    FindOrCreateEntry(id).key = key;
}

bool YorvuMessageQueue::RemoveEntity(uint32_t id)
{
    YScopedLock hold(m_lock);
    std::vector<Entry>& bucket = m_buckets[BucketOf(id)];
    for (auto it = bucket.begin(); it != bucket.end(); ++it) {
        if (it->id == id) {
            bucket.erase(it);
            --m_count;
            return true;
        }
    }
    return false;
}

void YorvuMessageQueue::PushSnapshot(const YMovementSnapshot& snapshot, const CharacterSource& characters)
{
    YMovementSnapshot copy = snapshot;
    YScopedLock hold(m_lock);
    Entry* entry = FindEntry(copy.id);
    if (entry == nullptr)
        return;
    if (entry->queue.empty()) {
        // The first snapshot starts from where the character stands; none
        // is queued for a character that cannot move.
        CharacterPose pose;
        if (!characters.FindCharacter(copy.id, pose) || !pose.modelLoaded || pose.dead)
            return;
        entry->base = snapshot;
        entry->base.position.sector = pose.position.sector;
        entry->base.position.x = pose.position.x;
        entry->base.position.y = pose.position.y;
        entry->base.position.z = pose.position.z;
        entry->base.heading = pose.position.yaw;
        entry->base.blendValue = pose.blendedValue;
    }
    // Read under the lock, so two threads cannot append in a different order from the one in which
    // they read the clock.
    copy.stamp = m_clock();
    entry->queue.push_back(copy);
}

void YorvuMessageQueue::Playback()
{
    YScopedLock hold(m_lock);
    for (std::vector<Entry>& bucket : m_buckets) {
        for (Entry& entry : bucket) {
            if (!entry.queue.empty())
                PlaybackEntry(entry);
        }
    }
}

// The queue must not be empty, which Playback checks before the call.
void YorvuMessageQueue::PlaybackEntry(Entry& entry)
{
    const uint32_t now = m_clock();
    const YMovementSnapshot& front = entry.queue.front();

    // A rate of 0 would never advance; it counts as the default rate.
    const uint8_t rate = front.rate != 0 ? front.rate : DefaultRate;
    const float interval = 1000.0f / static_cast<float>(rate);
    // Unsigned arithmetic keeps the difference right when the timer wraps. At rate 5 the interval
    // is 200 ms: a stamp of 1000 played at 1250 with no carry gives t = 1.25, so t becomes 1 and
    // 50 ms are carried into the next snapshot's elapsed time.
    const int32_t elapsed = static_cast<int32_t>(static_cast<uint32_t>(entry.base.carry) - front.stamp + now);
    float t = static_cast<float>(elapsed) / interval;
    int32_t carry = 0;
    if (t > 1.0f) {
        carry = static_cast<int32_t>((t - 1.0f) * interval);
        t = 1.0f;
    }

    // A callback that places nothing leaves the snapshot's own position.
    YPosition out = front.position;
    out.yaw = front.heading;
    bool reached = t >= 1.0f;
    if (!reached) {
        const YVector3 d = front.position.Difference(entry.base.position);
        // A horizontal gap of 10 units or more is jumped at once instead of blended; height does
        // not count.
        reached = d.x * d.x + d.z * d.z >= 100.0f;
    }
    if (!reached) {
        // Neither the base nor the queue changes here, as the next call works out t again from the
        // stamp.
        if (m_interpolator != nullptr)
            m_interpolator->InterpolateCharacter(t, entry.base, front, out);
        return;
    }

    // Must come before the base is replaced, because the interpolator reads the previous position
    // from the entry.
    if (m_interpolator != nullptr)
        m_interpolator->ApplyCharacterSnapshot(front, out, entry);
    // Copied before the pop, which destroys the element that front refers to.
    YMovementSnapshot next = entry.queue.front();
    entry.queue.pop_front();
    next.carry = carry;
    // The next blend starts from where the entity was actually placed, which may differ from the
    // position in the snapshot.
    next.position = out;
    next.heading = out.yaw;
    entry.base = next;
}

int32_t YorvuMessageQueue::Count()
{
    YScopedLock hold(m_lock);
    return m_count;
}

bool YorvuMessageQueue::GetEntry(uint32_t id, Entry& entry)
{
    YScopedLock hold(m_lock);
    const Entry* found = FindEntry(id);
    if (found == nullptr)
        return false;
    entry = *found;
    return true;
}
