/*
 * Hands out occlusion queries by a running index and answers whether the object drawn between
 * Begin and End left any pixels. StartFrame must come first in a frame, since it rewinds the
 * index; when a query cannot answer, the object counts as visible.
 */
#include "render/scene/occlusion_query_pool.h"

#include <cstddef>

OcclusionQueryPool::OcclusionQueryPool(OcclusionQueryDevice& device, bool supported_)
    : supported(supported_), m_device(device)
{
}

// Releases through m_device, which must therefore outlive the pool.
OcclusionQueryPool::~OcclusionQueryPool() { OnLostDevice(); }

void OcclusionQueryPool::StartFrame()
{
    nextIndex = 0;
    hiddenCount = 0;
}

int32_t OcclusionQueryPool::Begin()
{
    if (!supported || !enabled)
        return -1;
    if (nextIndex == queries.size()) {
        void* query = m_device.CreateQuery();
        if (query == nullptr)
            return -1;
        queries.push_back(query);
    }
    // A failed read leaves a null entry, refilled here. On refusal the index does not advance, so
    // the next call retries the same entry.
    if (queries[nextIndex] == nullptr) {
        queries[nextIndex] = m_device.CreateQuery();
        if (queries[nextIndex] == nullptr)
            return -1;
    }
    m_device.IssueBegin(queries[nextIndex]);
    return static_cast<int32_t>(nextIndex++);
}

void OcclusionQueryPool::End(int32_t index)
{
    if (!supported || !enabled || index < 0 || static_cast<uint32_t>(index) >= nextIndex ||
        queries[static_cast<size_t>(index)] == nullptr)
        return;
    m_device.IssueEnd(queries[static_cast<size_t>(index)]);
}

bool OcclusionQueryPool::IsVisible(int32_t index)
{
    if (index < 0 || !supported || !enabled || static_cast<uint32_t>(index) >= nextIndex)
        return true;
    void*& query = queries[static_cast<size_t>(index)];
    if (query == nullptr)
        return true;
    uint32_t pixels = 0;
    OcclusionQueryDevice::Result result;
    // Spins until the device answers, so End must have been called for this query.
    while ((result = m_device.GetData(query, pixels)) == OcclusionQueryDevice::Result::NotReady) {
    }
    if (result == OcclusionQueryDevice::Result::Ready)
        return pixels != 0;
    m_device.Release(query);
    // Nulled, not erased, so that later indices keep their entries.
    query = nullptr;
    return true;
}

void OcclusionQueryPool::OnLostDevice()
{
    nextIndex = 0;
    for (void* query : queries)
        if (query != nullptr)
            m_device.Release(query);
    queries.clear();
}
