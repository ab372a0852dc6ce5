// The textures a character slot draws with, from the texture-set list.
#pragma once

#include "entities/animation/character.h"

#include <cstdint>
#include <vector>

class DXTexturePack;
struct IDirect3DBaseTexture9;

// The current texture of set index in list: none for a negative index, a
// missing set, an empty set or a current index past its textures.
IDirect3DBaseTexture9* CurrentTextureOf(const std::vector<DXTexturePack*>& list, int32_t index);
// The same, writing stamp into the set found.
IDirect3DBaseTexture9* CurrentTextureOf(const std::vector<DXTexturePack*>& list, int32_t index, uint32_t stamp);

// textures[0] the slot's first set, textures[1] none; mask the mask set.
void ResolvePartTextures(const CharacterPartRecord& slot, IDirect3DBaseTexture9** textures,
                         IDirect3DBaseTexture9*& mask, const std::vector<DXTexturePack*>& textureList,
                         uint32_t stamp);
// textures[0..3] the slot's four sets, textures[4] none; mask the mask set.
void ResolveShapeTextures(const CharacterPartRecord& slot, IDirect3DBaseTexture9** textures,
                          IDirect3DBaseTexture9*& mask, const std::vector<DXTexturePack*>& textureList,
                          uint32_t stamp);
