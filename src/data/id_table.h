// The id-keyed container of the game databases: 256 buckets chosen by the
// id's low byte, a linear search inside a bucket, find-or-append insertion
// and a walk over every entry.
//
// Entries keep their insertion order inside a bucket; an id occurs at most
// once; there is no removal of single entries. A payload is stored by value;
// owned heap objects are held as std::unique_ptr payloads, where a null
// payload counts as absent for the table's owner.
//
// No lock: filled on one thread, read from any thread once filled.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// A walk position: bucket and index inside it; {-1, -1} once the walk is over.
struct YIdTablePosition {
    int32_t bucket = -1;
    int32_t index = -1;

    bool AtEnd() const { return bucket < 0; }
};

template <typename Payload>
class YIdTable {
public:
    static constexpr int32_t BucketCount = 256;

    static int32_t BucketOf(int32_t id) { return static_cast<int32_t>(static_cast<uint32_t>(id) & 0xFFu); }

    // The payload stored under id, or null. Only the id's bucket is searched.
    Payload* Find(int32_t id)
    {
        Bucket& bucket = m_buckets[BucketOf(id)];
        const size_t count = bucket.ids.size();
        for (size_t i = 0; i < count; ++i) {
            if (bucket.ids[i] == id) {
                return &bucket.payloads[i];
            }
        }
        return nullptr;
    }
    const Payload* Find(int32_t id) const { return const_cast<YIdTable*>(this)->Find(id); }

    // The payload stored under id; when absent, {id, Payload{}} is appended to
    // the end of its bucket first. The reference stays valid until the next
    // insertion into the same bucket.
    Payload& FindOrInsert(int32_t id)
    {
        if (Payload* found = Find(id)) {
            return *found;
        }
        Bucket& bucket = m_buckets[BucketOf(id)];
        bucket.ids.push_back(id);
        bucket.payloads.push_back(Payload{});
        ++m_count;
        return bucket.payloads.back();
    }

    // Removes the first entry of the id's bucket with the id, the later
    // entries moving down; false when there is none.
    bool Remove(int32_t id)
    {
        Bucket& bucket = m_buckets[BucketOf(id)];
        for (size_t i = 0; i < bucket.ids.size(); ++i) {
            if (bucket.ids[i] != id)
                continue;
            bucket.ids.erase(bucket.ids.begin() + static_cast<std::ptrdiff_t>(i));
            bucket.payloads.erase(bucket.payloads.begin() + static_cast<std::ptrdiff_t>(i));
            --m_count;
            return true;
        }
        return false;
    }

    // Starts a walk: {first bucket holding an entry, 0}, or {-1, -1}.
    void First(YIdTablePosition& position) const
    {
        position.bucket = -1;
        position.index = -1;
        Advance(0, position);
    }

    // Yields the entry at position and moves past it; at the end of a bucket
    // the walk goes on with the first entry of the next bucket holding one.
    // False, with the position at {-1, -1}, when nothing is left. A position
    // at the end stays there.
    bool Next(YIdTablePosition& position, const Payload*& payload) const
    {
        const Payload* found = Step(position);
        if (found == nullptr) {
            return false;
        }
        payload = found;
        return true;
    }
    bool Next(YIdTablePosition& position, Payload*& payload)
    {
        const Payload* found = Step(position);
        if (found == nullptr) {
            return false;
        }
        payload = const_cast<Payload*>(found);
        return true;
    }

    // Empties every bucket; owned payloads are freed with their entries.
    void Clear()
    {
        for (Bucket& bucket : m_buckets) {
            bucket.ids.clear();
            bucket.payloads.clear();
        }
        m_count = 0;
    }

    // Entries in all buckets together.
    uint32_t Count() const { return m_count; }

private:
    // An entry is ids[i] with payloads[i]; the ids are kept apart so that a
    // search reads only them.
    struct Bucket {
        std::vector<int32_t> ids;
        std::vector<Payload> payloads;
    };

    // Sets position to {first bucket from `from` holding an entry, 0}, or to
    // {-1, -1} when there is none.
    void Advance(int32_t from, YIdTablePosition& position) const
    {
        for (int32_t b = from; b < BucketCount; ++b) {
            if (!m_buckets[b].ids.empty()) {
                position.bucket = b;
                position.index = 0;
                return;
            }
        }
        position.bucket = -1;
        position.index = -1;
    }

    const Payload* Step(YIdTablePosition& position) const
    {
        if (position.AtEnd() || position.bucket >= BucketCount) {
            position.bucket = -1;
            position.index = -1;
            return nullptr;
        }
        const Bucket* bucket = &m_buckets[position.bucket];
        if (position.index < 0 || static_cast<size_t>(position.index) >= bucket->ids.size()) {
            Advance(position.bucket + 1, position);
            if (position.AtEnd()) {
                return nullptr;
            }
            bucket = &m_buckets[position.bucket];
        }
        const Payload* payload = &bucket->payloads[static_cast<size_t>(position.index)];
        ++position.index;
        return payload;
    }

    Bucket m_buckets[BucketCount];
    uint32_t m_count = 0;
};
