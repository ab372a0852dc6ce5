/*
 * Copies a mesh record's vertex and index bytes into managed Direct3D 9 buffers and turns its
 * element list into a vertex declaration. The record's byte pointers lead into the file's data, so
 * that data must still be there when the buffers are created; afterwards the buffers hold their
 * own copy. What a successful call returns belongs to the caller, who gives it back through the
 * release functions.
 */
#include "render/skinned/char_mesh_device.h"
#include "platform/com_release.h"

#include <d3d9.h>

#include <cstring>

// The declaration is filled with one memcpy, which needs equal sizes. The fields must also lie in
// the same order, which this check does not cover.
static_assert(sizeof(D3DVERTEXELEMENT9) == sizeof(CharMeshVertexElement), "vertex element layout");

bool CreateCharMeshBuffers(IDirect3DDevice9* device, const CharMeshFile& mesh,
                           IDirect3DVertexBuffer9*& vertexBuffer, IDirect3DIndexBuffer9*& indexBuffer,
                           const char*& failedStep)
{
    vertexBuffer = nullptr;
    indexBuffer = nullptr;
    failedStep = nullptr;
    // Both buffers go on each failure, so a failed index step also drops the filled vertex buffer
    // and the caller never holds half a mesh.
    auto fail = [&](const char* text) {
        ReleaseCom(vertexBuffer);
        ReleaseCom(indexBuffer);
        failedStep = text;
        return false;
    };
    // Without a device (the model code's own tests) the mesh keeps its
    // records and has nothing to draw, as in the native build.
    if (device == nullptr)
        return true;

    const UINT vertexBytes = static_cast<UINT>(static_cast<size_t>(mesh.vertexCount) * mesh.stride);
    if (FAILED(device->CreateVertexBuffer(vertexBytes, 0, 0, D3DPOOL_MANAGED, &vertexBuffer, nullptr)))
        return fail("Error Creating Vertex Buffer: ");
    void* at = nullptr;
    if (FAILED(vertexBuffer->Lock(0, 0, &at, 0)) || at == nullptr)
        return fail("Error Locking Vertex Buffer: ");
    if (vertexBytes > 0)
        std::memcpy(at, mesh.vertices, vertexBytes);
    vertexBuffer->Unlock();

    const UINT indexBytes = static_cast<UINT>(static_cast<size_t>(mesh.indexCount) * sizeof(uint16_t));
    if (FAILED(device->CreateIndexBuffer(indexBytes, D3DUSAGE_WRITEONLY, D3DFMT_INDEX16, D3DPOOL_MANAGED,
                                         &indexBuffer, nullptr)))
        return fail("Error Creating Index Buffer: ");
    // Cleared so that the null test below judges this lock and not the pointer left from the
    // vertex buffer.
    at = nullptr;
    if (FAILED(indexBuffer->Lock(0, 0, &at, 0)) || at == nullptr)
        return fail("Error Locking Index Buffer: ");
    if (indexBytes > 0)
        std::memcpy(at, mesh.indices, indexBytes);
    indexBuffer->Unlock();
    return true;
}

IDirect3DVertexDeclaration9* CreateCharMeshDeclaration(IDirect3DDevice9* device,
                                                       const std::vector<CharMeshVertexElement>& elements)
{
    // Direct3D finds the end of the list by its marker, not by a count, so a list that does not
    // close with one is refused.
    if (device == nullptr || elements.empty() || !IsEndElement(elements.back()))
        return nullptr;
    std::vector<D3DVERTEXELEMENT9> declaration(elements.size());
    std::memcpy(declaration.data(), elements.data(), elements.size() * sizeof(D3DVERTEXELEMENT9));
    IDirect3DVertexDeclaration9* created = nullptr;
    if (FAILED(device->CreateVertexDeclaration(declaration.data(), &created)))
        return nullptr;
    return created;
}

void ReleaseCharMeshBuffers(IDirect3DVertexBuffer9*& vertexBuffer, IDirect3DIndexBuffer9*& indexBuffer)
{
    ReleaseCom(vertexBuffer);
    ReleaseCom(indexBuffer);
}

void ReleaseCharMeshDeclaration(IDirect3DVertexDeclaration9*& declaration) { ReleaseCom(declaration); }
