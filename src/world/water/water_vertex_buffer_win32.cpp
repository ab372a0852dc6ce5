/*
 * Moves water vertices in and out of a Direct3D 9 vertex buffer by locking it, copying and
 * unlocking. Creation passes the caller one reference, which release gives back. Fill and read ask
 * the buffer for its size, since the pointer alone does not carry it.
 */
#include "world/water/water_vertex_buffer.h"

#include <d3d9.h>

#include <cstring>

int32_t CreateWaterVertexBuffer(IDirect3DDevice9* device, const uint8_t* bytes, uint32_t size,
                                IDirect3DVertexBuffer9*& buffer)
{
    buffer = nullptr;
    if (device == nullptr || bytes == nullptr || size == 0)
        return D3DERR_INVALIDCALL;
    IDirect3DVertexBuffer9* created = nullptr;
    HRESULT hr = device->CreateVertexBuffer(size, 0, 0, D3DPOOL_MANAGED, &created, nullptr);
    if (FAILED(hr))
        return hr;
    void* at = nullptr;
    // Offset 0 with size 0 locks the whole buffer.
    hr = created->Lock(0, 0, &at, 0);
    if (FAILED(hr)) {
        // The caller never receives this buffer, so its only reference is dropped here.
        created->Release();
        return hr;
    }
    std::memcpy(at, bytes, size);
    hr = created->Unlock();
    buffer = created;
    return hr;
}

bool FillWaterVertexBuffer(IDirect3DVertexBuffer9* buffer, const uint8_t* bytes, uint32_t size)
{
    if (buffer == nullptr || bytes == nullptr)
        return false;
    D3DVERTEXBUFFER_DESC desc;
    if (FAILED(buffer->GetDesc(&desc)) || desc.Size < size)
        return false;
    void* at = nullptr;
    if (FAILED(buffer->Lock(0, size, &at, 0)))
        return false;
    std::memcpy(at, bytes, size);
    return SUCCEEDED(buffer->Unlock());
}

void ReleaseWaterVertexBuffer(IDirect3DVertexBuffer9*& buffer)
{
    if (buffer != nullptr)
        buffer->Release();
    buffer = nullptr;
}

bool ReadWaterVertexBuffer(IDirect3DVertexBuffer9* buffer, std::vector<uint8_t>& bytes)
{
    bytes.clear();
    if (buffer == nullptr)
        return false;
    D3DVERTEXBUFFER_DESC desc;
    if (FAILED(buffer->GetDesc(&desc)))
        return false;
    void* at = nullptr;
    // Read-only, so the managed buffer is not marked changed and uploaded again.
    if (FAILED(buffer->Lock(0, 0, &at, D3DLOCK_READONLY)))
        return false;
    const uint8_t* from = static_cast<const uint8_t*>(at);
    // Copied before Unlock, after which the pointer is no longer valid.
    bytes.assign(from, from + desc.Size);
    buffer->Unlock();
    return true;
}
