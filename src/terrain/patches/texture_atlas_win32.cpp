/*
 * Keeps the atlas in one managed Direct3D texture with a single mip level. A caller locks one
 * cell's rectangle, writes through the returned pointer row by row with the returned pitch, then
 * unlocks before locking the next cell.
 */
#include "terrain/patches/texture_atlas.h"

#include <d3d9.h>
#include <d3dx9.h>

bool YTextureAtlas::CreateTexture(int32_t& code)
{
    ReleaseTexture();
    const HRESULT result = D3DXCreateTexture(device, static_cast<UINT>(textureSize), static_cast<UINT>(textureSize),
                                             1, 0, static_cast<D3DFORMAT>(format), D3DPOOL_MANAGED, &texture);
    code = static_cast<int32_t>(result);
    if (FAILED(result) || texture == nullptr) {
        // A null pointer is what HasTexture and LockCell go by after a failure.
        texture = nullptr;
        return false;
    }
    return true;
}

void YTextureAtlas::ReleaseTexture()
{
    if (texture != nullptr)
        texture->Release();
    texture = nullptr;
}

bool YTextureAtlas::HasTexture() const
{
    return texture != nullptr;
}

uint16_t* YTextureAtlas::LockCell(const AtlasCell& cell, int32_t& pitchTexels)
{
    if (texture == nullptr)
        return nullptr;
    RECT rect = {cell.left, cell.top, cell.right, cell.bottom};
    D3DLOCKED_RECT locked = {};
    if (FAILED(texture->LockRect(0, &locked, &rect, 0)) || locked.pBits == nullptr)
        return nullptr;
    // Direct3D gives the pitch in bytes and callers step in 16-bit texels: 512 bytes become 256
    // texels.
    pitchTexels = locked.Pitch / 2;
    return static_cast<uint16_t*>(locked.pBits);
}

void YTextureAtlas::UnlockCell()
{
    if (texture != nullptr)
        texture->UnlockRect(0);
}
