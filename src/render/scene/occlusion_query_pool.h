// The pool of occlusion queries behind DXOcclusionQueries: queries are made
// once and reused by index frame after frame (the n-th query begun in a
// frame always uses entry n); the list grows to the most begun in one frame
// and is emptied by a device loss. Main thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The device side of the queries.
class OcclusionQueryDevice {
public:
    enum class Result { Ready, NotReady, Failed };
    virtual ~OcclusionQueryDevice() = default;
    // A new occlusion query, or null when the device refuses.
    virtual void* CreateQuery() = 0;
    virtual void IssueBegin(void* query) = 0;
    virtual void IssueEnd(void* query) = 0;
    // Asks with flush for the pixels that passed.
    virtual Result GetData(void* query, uint32_t& pixels) = 0;
    virtual void Release(void* query) = 0;
};

class OcclusionQueryPool {
public:
    // supported: the device accepted a probe query; enabled from the start.
    OcclusionQueryPool(OcclusionQueryDevice& device, bool supported);
    ~OcclusionQueryPool();
    OcclusionQueryPool(const OcclusionQueryPool&) = delete;
    OcclusionQueryPool& operator=(const OcclusionQueryPool&) = delete;

    // The frame's start: next index and hidden count 0.
    void StartFrame();
    // The index of the query begun, or -1 (unsupported, disabled, or the
    // device refused a new query).
    int32_t Begin();
    // Ends the query; ignored for -1, an index not begun this frame, or an
    // unsupported or disabled pool.
    void End(int32_t index);
    // True (draw) for -1, an unsupported or disabled pool, an index not
    // begun this frame or an entry released; else waits for the result:
    // pixels passed != 0. A failed read releases the entry and counts as
    // visible.
    bool IsVisible(int32_t index);
    // Every query released, the list emptied, next index 0.
    void OnLostDevice();

    bool supported;
    bool enabled = true;
    std::vector<void*> queries;
    uint32_t nextIndex = 0;
    // Objects found hidden this frame (the object passes count them).
    uint32_t hiddenCount = 0;

private:
    OcclusionQueryDevice& m_device;
};
