// Natively there is no device: a billboard buffer keeps its capacity and the
// copy of its last upload.
#include "terrain/trees/billboard_buffer.h"

DXArborBillboardBuffer::DXArborBillboardBuffer(IDirect3DDevice9* device_, int32_t vertexCapacity_)
    : vertexCapacity(vertexCapacity_), device(device_)
{
}

DXArborBillboardBuffer::~DXArborBillboardBuffer() {}

bool DXArborBillboardBuffer::Create() { return false; }

void DXArborBillboardBuffer::MakeWhenWaiting() {}

bool DXArborBillboardBuffer::Upload(const TreeBillboardVertex* vertices, int32_t vertexCount)
{
    if (vertexCount > vertexCapacity)
        vertexCapacity = vertexCount;
    if (vertexCount <= 0 || vertices == nullptr)
        copy.clear();
    else
        copy.assign(vertices, vertices + vertexCount);
    count = static_cast<int32_t>(copy.size());
    return true;
}

void DXArborBillboardBuffer::OnLostDevice() {}

void DXArborBillboardBuffer::OnResetDevice() {}
