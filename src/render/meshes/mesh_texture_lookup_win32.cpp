/*
 * Adapts GetTextureIndexPack to the lookup signature mesh sets call, raising a divisor of zero or
 * less to 1 and turning the flag into a bool.
 */
#include "render/meshes/mesh_texture_lookup.h"

#include "render/textures/texture_lookup.h"

int32_t MeshSetTextureLookup(IDirect3DDevice9* device, std::vector<DXTexturePack*>& list, const char* name,
                             const char* pack, const char* extension, int32_t sizeDivisor, int32_t flag)
{
    return GetTextureIndexPack(device, list, name, pack, extension, true, false,
                               static_cast<uint32_t>(sizeDivisor > 0 ? sizeDivisor : 1), flag != 0);
}
