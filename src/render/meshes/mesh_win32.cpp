// The meshes' device edge: managed-pool buffers, the object vertex
// declaration and the draw steps.
#include "render/meshes/mesh.h"

#include "core/error_reporter.h"
#include "render/effects/effect_registry.h"
#include "render/meshes/object_mesh_record.h"

#include <d3d9.h>
#include <d3dx9.h>

#include <cstring>

namespace {

// Offsets 0, 12 and 24 follow YMeshVertex as the record reader fills it: position, normal, then
// two texture coordinates, 32 bytes in all. A change to that struct must be matched here and in
// the vertex format given to CreateVertexBuffer.
const D3DVERTEXELEMENT9 ObjectMeshElements[] = {
    {0, 0, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0},
    {0, 12, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_NORMAL, 0},
    {0, 24, D3DDECLTYPE_FLOAT2, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 0},
    D3DDECL_END()};

// Nulls the pointer after the release, so a second call does nothing and later null tests see that
// the resource is gone.
template <typename T>
void ReleaseOf(T*& resource)
{
    if (resource != nullptr) {
        resource->Release();
        resource = nullptr;
    }
}

// Returns false so that a failing step can report and leave in one statement.
bool Failed(const char* text, const char* fileName)
{
    ReportError(nullptr, YTextLong(text) + fileName);
    return false;
}

} // namespace

DXObjectMesh::DXObjectMesh(IDirect3DDevice9* device_) : DXMesh(device_)
{
    if (device != nullptr)
        OpenEffect(&effect, "Textured.fx", device, "geometry", nullptr);
    if (device != nullptr)
        device->CreateVertexDeclaration(ObjectMeshElements, &vertexDeclaration);
}

DXObjectMesh::~DXObjectMesh() = default;

// Uploads the record's arrays as they are, replacing buffers from an earlier call. After a
// failure, a buffer already made stays in its member until the next call or
// ReleaseDeviceResources.
bool DXMesh::CreateBuffers(const ObjectMeshRecord& record, const char* fileName)
{
    if (device == nullptr)
        return Failed("Error Creating Vertex Buffer For Mesh: ", fileName);
    // With the reader's limit of 65536 vertices this is at most 2097152 bytes, well inside a UINT.
    const UINT vertexBytes = static_cast<UINT>(record.vertices.size() * MeshVertexSize);
    ReleaseOf(vertexBuffer);
    ReleaseOf(indexBuffer);
    // Direct3D refuses empty buffers; a mesh without vertices or faces keeps
    // none and draws nothing.
    if (vertexBytes != 0) {
        // Direct3D keeps a system-memory copy of managed buffers, so they survive a device reset
        // without being filled again.
        if (FAILED(device->CreateVertexBuffer(vertexBytes, D3DUSAGE_WRITEONLY, D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1,
                                              D3DPOOL_MANAGED, &vertexBuffer, nullptr)))
            return Failed("Error Creating Vertex Buffer For Mesh: ", fileName);
        void* data = nullptr;
        if (FAILED(vertexBuffer->Lock(0, 0, &data, 0)))
            return Failed("Error Filling Vertex Buffer For Mesh: ", fileName);
        std::memcpy(data, record.vertices.data(), vertexBytes);
        vertexBuffer->Unlock();
    }
    // Three 16-bit indices per face: 10 faces take 60 bytes.
    const UINT indexBytes = static_cast<UINT>(record.indices.size() * sizeof(uint16_t));
    if (indexBytes != 0) {
        if (FAILED(device->CreateIndexBuffer(indexBytes, D3DUSAGE_WRITEONLY, D3DFMT_INDEX16, D3DPOOL_MANAGED,
                                             &indexBuffer, nullptr)))
            return Failed("Error Creating Face Buffer For Mesh: ", fileName);
        void* data = nullptr;
        if (FAILED(indexBuffer->Lock(0, 0, &data, 0)))
            return Failed("Error Filling Face Buffer For Mesh: ", fileName);
        std::memcpy(data, record.indices.data(), indexBytes);
        indexBuffer->Unlock();
    }
    return true;
}

void DXMesh::ReleaseDeviceResources()
{
    ReleaseOf(vertexBuffer);
    ReleaseOf(indexBuffer);
    ReleaseOf(vertexDeclaration);
    // The effect came from OpenEffect, so its reference is given back through the registry rather
    // than by a direct Release.
    if (effect != nullptr) {
        ReleaseEffectRef(effect);
        effect = nullptr;
    }
}

void DXMesh::SetNamedTexture(int32_t nameIndex, IDirect3DBaseTexture9* texture)
{
    // The index is checked before it picks a handle; a bad index or a missing effect makes the
    // call do nothing.
    if (effect == nullptr || effect->effect == nullptr || nameIndex < 0 || nameIndex >= EffectNameCount)
        return;
    effect->effect->SetTexture(effect->handles[nameIndex], texture);
}

void DXMesh::SetTexture(const char* handle, IDirect3DBaseTexture9* texture)
{
    if (effect == nullptr || effect->effect == nullptr)
        return;
    effect->effect->SetTexture(handle, texture);
}

namespace {

// Makes the mesh's buffers current on the device. False, with the device untouched, when either is
// missing, as for a mesh without vertices or faces.
bool Bind(DXMesh& mesh)
{
    if (mesh.vertexBuffer == nullptr || mesh.indexBuffer == nullptr)
        return false;
    mesh.device->SetStreamSource(0, mesh.vertexBuffer, 0, mesh.vertexStride);
    mesh.device->SetIndices(mesh.indexBuffer);
    return true;
}

// Draws whatever buffers are bound, so Bind must have run for this mesh first. The count is in
// triangles: a faceCount of 10 reads 30 indices.
void DrawList(DXMesh& mesh)
{
    mesh.device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, mesh.vertexCount, 0, mesh.faceCount);
}

} // namespace

// Draws the mesh on its own through every pass of the technique, with no Begin or End step needed
// around it. Unlike Draw, it returns false for a mesh without buffers.
bool DXMesh::Render()
{
    if (!CheckEffect("Render"))
        return false;
    device->SetVertexDeclaration(vertexDeclaration);
    if (!Bind(*this))
        return false;
    // Set before Begin, so BeginPass picks the values up and no CommitChanges is needed.
    effect->SetMatrices(device);
    UINT passes = 0;
    // With this flag the effect does not restore device state at End, so states its passes set
    // stay in force for later draws.
    effect->effect->Begin(&passes, D3DXFX_DONOTSAVESTATE);
    for (UINT pass = 0; pass < passes; ++pass) {
        effect->effect->BeginPass(pass);
        DrawList(*this);
        effect->effect->EndPass();
    }
    effect->effect->End();
    return true;
}

// Opens the effect and its first pass and leaves both open, so several draws can share them. A
// true result must be matched by EndDraw or EndDrawDepth before the effect can begin again.
bool DXMesh::BeginPassZero(const char* step)
{
    if (!CheckEffect(step))
        return false;
    // The result is ignored on purpose of pairing: the pass opens even without buffers, and Draw
    // and DrawDepth test for them again.
    Bind(*this);
    UINT passes = 0;
    effect->effect->Begin(&passes, D3DXFX_DONOTSAVESTATE);
    effect->effect->BeginPass(0);
    return true;
}

bool DXMesh::BeginDraw()
{
    return BeginPassZero("BeginDraw");
}

bool DXMesh::BeginDrawDepth()
{
    return BeginPassZero("BeginDrawDepth");
}

// Belongs between BeginDraw and EndDraw. A mesh without buffers still returns true, having only
// updated the effect's parameters.
bool DXMesh::Draw()
{
    if (!CheckEffect("Draw"))
        return false;
    effect->SetTransformParameters(device);
    effect->SetLightParameters(device);
    effect->SetMaterialParameters(device);
    // Parameters changed inside an open pass do not reach the device until they are committed, so
    // this must come before the draw call.
    effect->effect->CommitChanges();
    if (vertexBuffer != nullptr && indexBuffer != nullptr)
        DrawList(*this);
    return true;
}

// The depth counterpart of Draw sets transforms only, leaving light and material parameters as
// they were.
bool DXMesh::DrawDepth()
{
    if (!CheckEffect("Draw"))
        return false;
    effect->SetTransformParameters(device);
    effect->effect->CommitChanges();
    if (vertexBuffer != nullptr && indexBuffer != nullptr)
        DrawList(*this);
    return true;
}

// Closes in reverse order of opening, the pass before the effect, as D3DX requires.
bool DXMesh::EndDraw()
{
    if (!CheckEffect("EndDraw"))
        return false;
    effect->effect->EndPass();
    effect->effect->End();
    return true;
}

bool DXMesh::EndDrawDepth()
{
    if (!CheckEffect("EndDrawDepth"))
        return false;
    effect->effect->EndPass();
    effect->effect->End();
    return true;
}
