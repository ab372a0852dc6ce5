// The native build's skinned draws: no device, nothing drawn; the current
// mesh is still kept.
#include "render/skinned/skin_mesh.h"

void DXSkinMesh::ApplyVertexDeclaration() {}

void DXSkinMesh::Draw(const YMatrix4*, IDirect3DBaseTexture9* const*, IDirect3DBaseTexture9*, float, float,
                      const float*, bool, bool)
{
    if (effect != nullptr)
        SetCurrentSkinMesh(this);
}

void DXSkinTweenMesh::ApplyVertexDeclaration() {}

void DXSkinTweenMesh::SetTexture(const char*, IDirect3DBaseTexture9*) {}

void DXSkinTweenMesh::Draw(const YMatrix4*, IDirect3DBaseTexture9* const*, IDirect3DBaseTexture9*, float, float,
                           const float*, bool, bool)
{
    if (tweenEffect != nullptr)
        SetCurrentSkinMesh(this);
}
