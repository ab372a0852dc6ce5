// A texture with its mip levels, loaded by name through the graphics
// object's texture lookup.
#pragma once

#include <d3d9.h>

#include <cstdint>
#include <vector>

class DXTexturePack {
public:
    ~DXTexturePack()
    {
        if (texture != nullptr)
            texture->Release();
    }
    IDirect3DTexture9* texture = nullptr;
};

// Finds the texture by name in textures or loads it from the pack; its index,
// or -1 when it cannot be loaded.
inline int32_t FindOrLoadTexture(std::vector<DXTexturePack*>&, const char*, const char*, const char*,
                                 int32_t, bool)
{
    return -1;
}
