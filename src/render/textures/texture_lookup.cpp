/*
 * Makes texture sets by name: each function allocates a set, has it load itself, and deletes it
 * when the load fails. The indexed lookup searches the caller's list first and leaves a new set
 * there, while the other two search nothing and hand over the pointer. A successful load may still
 * be waiting for the device lock, so a returned set can have no texture yet.
 */
#include "render/textures/texture_lookup.h"

#include "core/error_reporter.h"
#include "core/text.h"
#include "render/textures/texture_pack.h"

int32_t GetTextureIndexPack(IDirect3DDevice9* device, std::vector<DXTexturePack*>& list,
                            const char* name, const char* pack, const char* extension,
                            bool fullMipChain, bool reportFailure, uint32_t sizeDivisor,
                            bool allowMipLevels)
{
    // A null slot is skipped but still counts as a position. On a match the divisor and both mip
    // arguments are ignored too: the set stays as first loaded.
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] != nullptr && TextEqualsNoCase(list[i]->name, name))
            return static_cast<int32_t>(i);

    DXTexturePack* set = new DXTexturePack();
    // Both fields go in before the load, which reads them for the level count and the size and
    // does not set them itself.
    set->allowMipLevels = allowMipLevels;
    set->sizeDivisor = sizeDivisor;
    if (set->LoadFromPack(name, pack, extension, device, fullMipChain, TextureSizeOfImage,
                          TextureSizeOfImage, TexturePoolManaged)) {
        list.push_back(set);
        return static_cast<int32_t>(list.size() - 1);
    }
    if (reportFailure)
        ReportWarning(YTextLong("GetTextureIndexPack CreatePack Failed: ") + name);
    delete set;
    return -1;
}

DXTexturePack* GetTexturePack(IDirect3DDevice9* device, const char* name, const char* pack,
                              const char* extension, int32_t width, int32_t height)
{
    DXTexturePack* set = new DXTexturePack();
    if (set->LoadFromPack(name, pack, extension, device, false, width, height,
                          TexturePoolScratch))
        return set;
    ReportWarning(YTextLong("GetTexturePack Failed: ") + name);
    delete set;
    return nullptr;
}

DXTexturePack* GetTexturePackFromDirectory(IDirect3DDevice9* device, const char* name,
                                           const char* folder, const char* extension,
                                           int32_t width, int32_t height)
{
    DXTexturePack* set = new DXTexturePack();
    if (set->LoadFromFolder(name, folder, extension, device, width, height))
        return set;
    ReportWarning(YTextLong("GetTexturePackFromDirectory Failed: ") + name);
    delete set;
    return nullptr;
}
