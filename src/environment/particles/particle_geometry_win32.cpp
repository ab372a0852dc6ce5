/*
 * Creates and releases the Direct3D 9 vertex buffer and declaration behind a geometry entry. The
 * entry is written only once both objects exist, so a failure at any step leaves it unchanged and
 * whatever was already made is released here.
 */
#include "environment/particles/particle_geometry.h"

#include <d3d9.h>

#include <cstring>

bool CreateParticleGeometryObjects(IDirect3DDevice9* device, ParticleGeometryEntry& entry)
{
    if (device == nullptr)
        return false;
    const std::vector<float> vertices = ParticleGeometryVertices(entry.billboards);
    // 1800 floats make 7200 bytes for billboards, and 100 floats make 400 bytes for point sprites.
    const UINT bytes = static_cast<UINT>(vertices.size() * sizeof(float));
    IDirect3DVertexBuffer9* buffer = nullptr;
    // Direct3D restores managed buffers itself after a device reset, so the contents are written
    // just once, below.
    if (FAILED(device->CreateVertexBuffer(bytes, D3DUSAGE_WRITEONLY | D3DUSAGE_POINTS, 0, D3DPOOL_MANAGED, &buffer,
                                          nullptr)))
        return false;
    void* data = nullptr;
    if (FAILED(buffer->Lock(0, bytes, &data, 0))) {
        buffer->Release();
        return false;
    }
    std::memcpy(data, vertices.data(), bytes);
    buffer->Unlock();
    // One element at offset 0 carries the whole vertex: three floats for a billboard corner with
    // its slot, or the slot alone for a point sprite.
    const D3DVERTEXELEMENT9 elements[] = {
        {0, 0, static_cast<BYTE>(entry.billboards != 0 ? D3DDECLTYPE_FLOAT3 : D3DDECLTYPE_FLOAT1),
         D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0},
        D3DDECL_END(),
    };
    IDirect3DVertexDeclaration9* declaration = nullptr;
    if (FAILED(device->CreateVertexDeclaration(elements, &declaration))) {
        buffer->Release();
        return false;
    }
    entry.vertexBuffer = buffer;
    entry.declaration = declaration;
    return true;
}

void ReleaseParticleGeometryObjects(ParticleGeometryEntry& entry)
{
    if (entry.vertexBuffer != nullptr)
        entry.vertexBuffer->Release();
    if (entry.declaration != nullptr)
        entry.declaration->Release();
    // Cleared so that a second call finds nothing to release.
    entry.vertexBuffer = nullptr;
    entry.declaration = nullptr;
}
