// The billboard vertex buffer of one visible forest cell: dynamic, in the
// default pool, with a CPU copy of its last upload so that a device reset
// restores it. A device object: released on loss, made again and refilled
// on reset.
//
// Created by the sector forests on the loader threads and the main thread,
// filled on the main thread; every device call under the device lock. A
// creation or growth that does not have the lock in time waits: the next
// draw of the buffer makes it and fills it from the copy.
#pragma once

#include "render/device_object.h"

#include <cstdint>
#include <vector>

struct IDirect3DDevice9;
struct IDirect3DVertexBuffer9;

// 32 bytes, FVF 0x24102 (position XYZW and one set of four texture
// coordinates): instance position, corner number 0 to 3, signed half width
// (+ for corners 0 and 3), bottom (corners 0, 1) or top (2, 3), instance
// scale, instance rotation.
struct TreeBillboardVertex {
    float x, y, z;
    float corner;
    float halfWidth;
    float height;
    float scale;
    float rotation;
};
static_assert(sizeof(TreeBillboardVertex) == 32, "a billboard vertex is 32 bytes");

constexpr uint32_t TreeBillboardFvf = 0x24102;

class DXArborBillboardBuffer : public DXDeviceObject {
public:
    DXArborBillboardBuffer(IDirect3DDevice9* device, int32_t vertexCapacity);
    ~DXArborBillboardBuffer() override;

    // The vertex buffer at the capacity; false (reported as "DX Arbor
    // Billboard Buffer Create Failed") when it cannot be made, false and
    // waiting without the device lock.
    bool Create();
    // Grows the buffer when count exceeds the capacity, copies the vertices
    // in and keeps them; false (reported as "DX Arbor Billboard Buffer Lock
    // Failed") when it cannot be locked, false and waiting when it must grow
    // without the device lock.
    bool Upload(const TreeBillboardVertex* vertices, int32_t count);
    // A waiting buffer made at the capacity and filled from the copy, once
    // the device lock is had (main thread, before a draw).
    void MakeWhenWaiting();
    void OnLostDevice() override;
    void OnResetDevice() override;

    int32_t vertexCapacity;
    bool created = false;
    IDirect3DDevice9* device;
    IDirect3DVertexBuffer9* vertexBuffer = nullptr;
    std::vector<TreeBillboardVertex> copy;
    int32_t count = 0;
    bool waiting = false;
};
