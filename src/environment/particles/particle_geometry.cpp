#include "environment/particles/particle_geometry.h"

#include "core/critical_section.h"

#include <memory>

namespace {

constexpr int32_t BucketCount = 16;

struct Registry {
    YCriticalSection lock;
    std::vector<std::unique_ptr<ParticleGeometryEntry>> buckets[BucketCount];
};

Registry& TheRegistry()
{
    static Registry registry;
    return registry;
}

} // namespace

ParticleGeometryEntry* FindParticleGeometry(const char* name, int32_t billboards)
{
    const char* key = name != nullptr ? name : "";
    Registry& registry = TheRegistry();
    YScopedLock hold(registry.lock);
    auto& bucket = registry.buckets[static_cast<unsigned char>(key[0]) & 0x0F];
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

bool AcquireParticleGeometry(ParticleGeometryEntry& entry, IDirect3DDevice9* device)
{
    YScopedLock hold(TheRegistry().lock);
    if (entry.referenceCount == 0 && !CreateParticleGeometryObjects(device, entry))
        return false;
    ++entry.referenceCount;
    return true;
}

void ReleaseParticleGeometry(ParticleGeometryEntry& entry)
{
    YScopedLock hold(TheRegistry().lock);
    if (entry.referenceCount <= 0)
        return;
    if (--entry.referenceCount == 0)
        ReleaseParticleGeometryObjects(entry);
}

std::vector<float> ParticleGeometryVertices(int32_t billboards)
{
    std::vector<float> vertices;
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
