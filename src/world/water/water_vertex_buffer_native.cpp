/*
 * Keeps water vertices in a heap-allocated byte vector, so callers create, fill, read and release
 * them as they would a device buffer.
 */
#include "world/water/water_vertex_buffer.h"

#include <algorithm>

// The native build has no device: the buffer is the bytes themselves.
struct IDirect3DVertexBuffer9 {
    std::vector<uint8_t> bytes;
};

int32_t CreateWaterVertexBuffer(IDirect3DDevice9*, const uint8_t* bytes, uint32_t size,
                                IDirect3DVertexBuffer9*& buffer)
{
    // The old pointer is dropped, not freed, so release any buffer it holds first.
    buffer = nullptr;
    if (bytes == nullptr || size == 0)
        return -1;
    buffer = new IDirect3DVertexBuffer9{std::vector<uint8_t>(bytes, bytes + size)};
    return 0;
}

bool FillWaterVertexBuffer(IDirect3DVertexBuffer9* buffer, const uint8_t* bytes, uint32_t size)
{
    if (buffer == nullptr || bytes == nullptr || buffer->bytes.size() < size)
        return false;
    // Filling 32 bytes of a 96-byte buffer leaves the last 64 unchanged.
    std::copy(bytes, bytes + size, buffer->bytes.begin());
    return true;
}

void ReleaseWaterVertexBuffer(IDirect3DVertexBuffer9*& buffer)
{
    delete buffer;
    buffer = nullptr;
}

bool ReadWaterVertexBuffer(IDirect3DVertexBuffer9* buffer, std::vector<uint8_t>& bytes)
{
    bytes.clear();
    if (buffer == nullptr)
        return false;
    bytes = buffer->bytes;
    return true;
}
