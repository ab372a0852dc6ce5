// The texture-set lookup the mesh sets load their textures with: the
// graphics object's pack lookup at the size divisor of the texture quality,
// failures left to the caller (the set keeps no texture for that mesh).
#pragma once

#include <cstdint>
#include <vector>

struct IDirect3DDevice9;
class DXTexturePack;

int32_t MeshSetTextureLookup(IDirect3DDevice9* device, std::vector<DXTexturePack*>& list, const char* name,
                             const char* pack, const char* extension, int32_t sizeDivisor, int32_t flag);
