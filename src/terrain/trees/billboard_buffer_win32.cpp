/*
 * Keeps a dynamic Direct3D vertex buffer in step with a CPU copy of the last upload. Upload stores
 * the copy first and then fills the buffer, growing it when needed. When creation or growth cannot
 * get the device lock, the waiting flag leaves the work to MakeWhenWaiting. A lost device drops
 * only the buffer, and the reset builds it again from the copy.
 */
#include "terrain/trees/billboard_buffer.h"

#include "core/engine.h"
#include "core/error_reporter.h"

#include <d3d9.h>

#include <cstring>

namespace {

// Dynamic and write-only.
constexpr DWORD kUsage = D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY;

bool MakeBuffer(IDirect3DDevice9* device, int32_t capacity, IDirect3DVertexBuffer9*& buffer)
{
    // The old pointer is overwritten without a release, so a caller that still holds a buffer
    // releases it first.
    buffer = nullptr;
    if (device == nullptr || capacity <= 0)
        return false;
    return SUCCEEDED(device->CreateVertexBuffer(static_cast<UINT>(capacity) * sizeof(TreeBillboardVertex), kUsage,
                                                TreeBillboardFvf, D3DPOOL_DEFAULT, &buffer, nullptr));
}

// Copies count vertices in with a discarding lock.
bool Fill(IDirect3DVertexBuffer9* buffer, const TreeBillboardVertex* vertices, int32_t count)
{
    void* locked = nullptr;
    const UINT bytes = static_cast<UINT>(count) * sizeof(TreeBillboardVertex);
    // Discarding lets the driver hand out new memory while the GPU still reads the old, so earlier
    // contents are gone and each fill writes all its vertices from the start. Six vertices lock 6
    // * 32 = 192 bytes. Direct3D takes a size of 0 as the whole buffer, so callers pass no empty
    // set.
    if (buffer == nullptr || FAILED(buffer->Lock(0, bytes, &locked, D3DLOCK_DISCARD)))
        return false;
    std::memcpy(locked, vertices, bytes);
    buffer->Unlock();
    return true;
}

} // namespace

DXArborBillboardBuffer::DXArborBillboardBuffer(IDirect3DDevice9* device_, int32_t vertexCapacity_)
    : vertexCapacity(vertexCapacity_), device(device_)
{
}

DXArborBillboardBuffer::~DXArborBillboardBuffer()
{
    if (vertexBuffer != nullptr)
        vertexBuffer->Release();
    vertexBuffer = nullptr;
}

bool DXArborBillboardBuffer::Create()
{
    YBoundedLock hold(DeviceLock(), DeviceLockWait());
    if (!hold.IsHeld()) {
        waiting = true;
        return false;
    }
    if (!MakeBuffer(device, vertexCapacity, vertexBuffer)) {
        ReportError(nullptr, "DX Arbor Billboard Buffer Create Failed");
        return false;
    }
    created = true;
    return true;
}

void DXArborBillboardBuffer::MakeWhenWaiting()
{
    if (!waiting)
        return;
    YBoundedLock hold(DeviceLock(), DeviceLockWait());
    if (!hold.IsHeld())
        return;
    // Cleared before the attempt, so a failed creation is reported once and not tried again at
    // each draw.
    waiting = false;
    if (vertexBuffer != nullptr)
        vertexBuffer->Release();
    vertexBuffer = nullptr;
    if (!MakeBuffer(device, vertexCapacity, vertexBuffer)) {
        ReportError(nullptr, "DX Arbor Billboard Buffer Create Failed");
        return;
    }
    created = true;
    if (!copy.empty() && !Fill(vertexBuffer, copy.data(), static_cast<int32_t>(copy.size())))
        ReportError(nullptr, "DX Arbor Billboard Buffer Lock Failed");
}

bool DXArborBillboardBuffer::Upload(const TreeBillboardVertex* vertices, int32_t vertexCount)
{
    // An empty upload counts as success and leaves the buffer and its capacity alone for later
    // use.
    if (vertexCount <= 0 || vertices == nullptr) {
        copy.clear();
        count = 0;
        return true;
    }
    // Copied before any device step, so the vertices survive a missed lock or a lost device and
    // can be filled in later.
    copy.assign(vertices, vertices + vertexCount);
    count = vertexCount;
    if (vertexCount > vertexCapacity) {
        // Raised before the lock is tried, because MakeWhenWaiting creates at this capacity: 600
        // vertices into room for 400 leave 600 here even when the growth has to wait.
        vertexCapacity = vertexCount;
        YBoundedLock hold(DeviceLock(), DeviceLockWait());
        if (!hold.IsHeld()) {
            // The buffer is too small for the copy: it grows before a draw.
            waiting = true;
            return false;
        }
        waiting = false;
        if (vertexBuffer != nullptr)
            vertexBuffer->Release();
        vertexBuffer = nullptr;
        if (MakeBuffer(device, vertexCapacity, vertexBuffer))
            created = true;
    }
    // A buffer that could not be made, or waits, draws nothing.
    if (vertexBuffer == nullptr)
        return false;
    if (!Fill(vertexBuffer, vertices, vertexCount)) {
        ReportError(nullptr, "DX Arbor Billboard Buffer Lock Failed");
        return false;
    }
    return true;
}

void DXArborBillboardBuffer::OnLostDevice()
{
    // Direct3D 9 refuses to reset a device while default-pool resources exist, so the buffer has
    // to go. The copy, capacity and created flag stay for OnResetDevice.
    if (vertexBuffer != nullptr)
        vertexBuffer->Release();
    vertexBuffer = nullptr;
}

void DXArborBillboardBuffer::OnResetDevice()
{
    // A buffer that was never made is not the reset's to restore; a waiting one is left to
    // MakeWhenWaiting.
    if (!created)
        return;
    if (!MakeBuffer(device, vertexCapacity, vertexBuffer))
        return;
    if (!copy.empty())
        Fill(vertexBuffer, copy.data(), static_cast<int32_t>(copy.size()));
}
