/*
 * Carries out the character mesh device calls without touching a device: buffer creation reports
 * success with null buffers, declaration creation returns null, and the release calls only clear
 * the caller's pointers, since nothing was created here.
 */
#include "render/skinned/char_mesh_device.h"

bool CreateCharMeshBuffers(IDirect3DDevice9*, const CharMeshFile&, IDirect3DVertexBuffer9*& vertexBuffer,
                           IDirect3DIndexBuffer9*& indexBuffer, const char*& failedStep)
{
    vertexBuffer = nullptr;
    indexBuffer = nullptr;
    failedStep = nullptr;
    return true;
}

IDirect3DVertexDeclaration9* CreateCharMeshDeclaration(IDirect3DDevice9*, const std::vector<CharMeshVertexElement>&)
{
    return nullptr;
}

void ReleaseCharMeshBuffers(IDirect3DVertexBuffer9*& vertexBuffer, IDirect3DIndexBuffer9*& indexBuffer)
{
    vertexBuffer = nullptr;
    indexBuffer = nullptr;
}

void ReleaseCharMeshDeclaration(IDirect3DVertexDeclaration9*& declaration) { declaration = nullptr; }
