// The graphics object's texture-set lookups: the device is the renderer's.
//
// Threads: no lock of their own. A list belongs to its caller, who must not
// share it between threads without a lock of its own.
#pragma once

#include <cstdint>
#include <vector>

class DXTexturePack;
struct IDirect3DDevice9;

// The index of the set named name (ignoring case; pack and extension take no
// part) in list; when absent, loads it from the pack in the managed pool at
// the image's size divided by sizeDivisor and appends it. -1 on failure,
// reported as "GetTextureIndexPack CreatePack Failed: " + name when
// reportFailure is set; nothing remembers the failure.
int32_t GetTextureIndexPack(IDirect3DDevice9* device, std::vector<DXTexturePack*>& list,
                            const char* name, const char* pack, const char* extension,
                            bool fullMipChain, bool reportFailure, uint32_t sizeDivisor,
                            bool allowMipLevels);

// A new set from a resource pack, or from the folder pack "Base\\" + folder,
// in the scratch pool with one level; the caller owns it. Null on failure,
// reported as "GetTexturePack Failed: " + name or
// "GetTexturePackFromDirectory Failed: " + name.
DXTexturePack* GetTexturePack(IDirect3DDevice9* device, const char* name, const char* pack,
                              const char* extension, int32_t width, int32_t height);
DXTexturePack* GetTexturePackFromDirectory(IDirect3DDevice9* device, const char* name,
                                           const char* folder, const char* extension,
                                           int32_t width, int32_t height);
