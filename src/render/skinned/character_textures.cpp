/*
 * Turns the texture indices of a character record into Direct3D textures for one draw. Lookups go
 * through SetAt, so an index outside the list, such as -1, or an empty entry gives a null texture.
 * The lookup with a stamp also marks the set as used by writing that stamp into it, while the one
 * without leaves useStamp alone.
 */
#include "render/skinned/character_textures.h"

#include "render/textures/texture_pack.h"

namespace {

DXTexturePack* SetAt(const std::vector<DXTexturePack*>& list, int32_t index)
{
    return index >= 0 && static_cast<size_t>(index) < list.size() ? list[static_cast<size_t>(index)] : nullptr;
}

} // namespace

IDirect3DBaseTexture9* CurrentTextureOf(const std::vector<DXTexturePack*>& list, int32_t index)
{
    const DXTexturePack* set = SetAt(list, index);
    return set != nullptr ? set->GetCurrentTexture() : nullptr;
}

IDirect3DBaseTexture9* CurrentTextureOf(const std::vector<DXTexturePack*>& list, int32_t index, uint32_t stamp)
{
    DXTexturePack* set = SetAt(list, index);
    if (set == nullptr)
        return nullptr;
    set->useStamp = stamp;
    return set->GetCurrentTexture();
}

void ResolvePartTextures(const CharacterPartRecord& slot, IDirect3DBaseTexture9** textures,
                         IDirect3DBaseTexture9*& mask, const std::vector<DXTexturePack*>& textureList,
                         uint32_t stamp)
{
    textures[0] = CurrentTextureOf(textureList, slot.textures[0], stamp);
    // Entries 2 to 4 are not written, so the caller has to clear them beforehand.
    textures[1] = nullptr;
    mask = CurrentTextureOf(textureList, slot.mask, stamp);
}

void ResolveShapeTextures(const CharacterPartRecord& slot, IDirect3DBaseTexture9** textures,
                          IDirect3DBaseTexture9*& mask, const std::vector<DXTexturePack*>& textureList,
                          uint32_t stamp)
{
    for (int32_t i = 0; i < 4; ++i)
        textures[i] = CurrentTextureOf(textureList, slot.textures[i], stamp);
    // Writes the fifth entry, so the caller's array must hold at least five.
    textures[4] = nullptr;
    mask = CurrentTextureOf(textureList, slot.mask, stamp);
}
