/*
 * Hands out shared geometry entries by name and kind, and counts their users so that device
 * objects exist only while needed. A caller gets an entry from Find, pairs each successful Acquire
 * with one Release, and may keep the pointer because entries live on the heap and do not move when
 * a bucket grows.
 */
#include "environment/particles/particle_geometry.h"

ParticleGeometry& ParticleGeometry::Shared()
{
    static ParticleGeometry registry;
    return registry;
}

ParticleGeometryEntry* ParticleGeometry::Find(const char* name, int32_t billboards)
{
    const char* key = name != nullptr ? name : "";
    YScopedLock hold(m_lock);
    // Upper and lower case letters differ only in bit 0x20, which the mask drops: 'F' (0x46) and
    // 'f' (0x66) both land in bucket 6, as the case-blind comparison needs. A null or empty name
    // goes to bucket 0.
    auto& bucket = m_buckets[static_cast<unsigned char>(key[0]) & 0x0F];
    for (const std::unique_ptr<ParticleGeometryEntry>& entry : bucket) {
        if (entry->billboards == billboards && TextEqualsNoCase(entry->name.c_str(), key))
            return entry.get();
    }
    auto entry = std::make_unique<ParticleGeometryEntry>();
    entry->name = key;
    entry->billboards = billboards;
    bucket.push_back(std::move(entry));
    return bucket.back().get();
}

bool ParticleGeometry::Acquire(ParticleGeometryEntry& entry, IDirect3DDevice9* device)
{
    YScopedLock hold(m_lock);
    if (entry.referenceCount == 0 && !CreateParticleGeometryObjects(device, entry))
        return false;
    ++entry.referenceCount;
    return true;
}

void ParticleGeometry::Release(ParticleGeometryEntry& entry)
{
    YScopedLock hold(m_lock);
    // A surplus release is ignored, so the count cannot go negative and make a later Acquire skip
    // creating the objects.
    if (entry.referenceCount <= 0)
        return;
    if (--entry.referenceCount == 0)
        ReleaseParticleGeometryObjects(entry);
}

std::vector<float> ParticleGeometryVertices(int32_t billboards)
{
    std::vector<float> vertices;
    // The two triangles share a diagonal and wind the same way. Every corner repeats the slot
    // number, so a billboard buffer holds 100 x 6 x 3 = 1800 floats and a point buffer 100.
    static const float corners[6][2] = {{-0.5f, -0.5f}, {-0.5f, 0.5f}, {0.5f, -0.5f},
                                        {0.5f, -0.5f},  {-0.5f, 0.5f}, {0.5f, 0.5f}};
    for (int32_t slot = 0; slot < ParticleSlotCount; ++slot) {
        if (billboards == 0) {
            vertices.push_back(static_cast<float>(slot));
            continue;
        }
        for (const auto& corner : corners) {
            vertices.push_back(corner[0]);
            vertices.push_back(corner[1]);
            vertices.push_back(static_cast<float>(slot));
        }
    }
    return vertices;
}
