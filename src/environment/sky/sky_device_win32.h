// Device helpers the sky's objects share: buffers filled once, releases,
// texture sets from a pack, and the passes of an effect's technique.
#pragma once

#include "render/effects/effect_values_win32.h"
#include "render/textures/texture_pack.h"

#include <d3d9.h>
#include <d3dx9.h>

#include <cstring>

template <typename T>
void ReleaseDeviceObject(T*& object)
{
    if (object != nullptr)
        object->Release();
    object = nullptr;
}

// A managed vertex buffer holding the bytes; null when it cannot be made.
inline IDirect3DVertexBuffer9* FilledVertexBuffer(IDirect3DDevice9* device, const void* bytes, UINT size, DWORD usage,
                                                  DWORD fvf)
{
    IDirect3DVertexBuffer9* buffer = nullptr;
    if (device == nullptr || FAILED(device->CreateVertexBuffer(size, usage, fvf, D3DPOOL_MANAGED, &buffer, nullptr)))
        return nullptr;
    void* locked = nullptr;
    if (FAILED(buffer->Lock(0, size, &locked, 0))) {
        buffer->Release();
        return nullptr;
    }
    std::memcpy(locked, bytes, size);
    buffer->Unlock();
    return buffer;
}

// A set of one managed texture from a pack; null when it does not load. A
// set that waits for the device lock is kept: its texture comes later.
inline DXTexturePack* LoadPackTexture(IDirect3DDevice9* device, const char* name, const char* extension,
                                      const char* pack)
{
    DXTexturePack* set = new DXTexturePack;
    if (!set->LoadFromPack(name, pack, extension, device, false, TextureSizeOfImage, TextureSizeOfImage,
                           TexturePoolManaged) ||
        (set->GetCurrentTexture() == nullptr && !set->Waiting())) {
        delete set;
        return nullptr;
    }
    return set;
}

// The width of a 2D texture's top level; 0 for none.
inline int32_t TextureWidth(IDirect3DBaseTexture9* base)
{
    D3DSURFACE_DESC desc = {};
    if (base == nullptr || base->GetType() != D3DRTYPE_TEXTURE ||
        FAILED(static_cast<IDirect3DTexture9*>(base)->GetLevelDesc(0, &desc)))
        return 0;
    return static_cast<int32_t>(desc.Width);
}

inline IDirect3DBaseTexture9* TextureOf(const DXTexturePack* set)
{
    return set != nullptr ? set->GetCurrentTexture() : nullptr;
}

// Every pass of the effect's current technique; Begin takes the flags.
template <typename Draw>
void DrawAllPasses(ID3DXEffect* effect, DWORD flags, Draw draw)
{
    UINT passes = 0;
    if (effect == nullptr || FAILED(effect->Begin(&passes, flags)))
        return;
    for (UINT pass = 0; pass < passes; ++pass) {
        if (FAILED(effect->BeginPass(pass)))
            continue;
        draw(pass);
        effect->EndPass();
    }
    effect->End();
}

inline void SetFxMatrix(DXShaderEffect* record, int32_t name, const float* m)
{
    if (Fx(record) != nullptr && record->handles[name] != nullptr)
        record->effect->SetMatrix(record->handles[name], reinterpret_cast<const D3DXMATRIX*>(m));
}
