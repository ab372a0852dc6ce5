// Natively an atlas texture is a block of 16-bit texels in memory.
#include "terrain/patches/texture_atlas.h"

bool YTextureAtlas::CreateTexture(int32_t& code)
{
    // The texels start at zero, and a second call swaps in a new block, so pointers from earlier
    // locks no longer hold.
    hostTexels = std::vector<uint16_t>(static_cast<size_t>(textureSize) * static_cast<size_t>(textureSize));
    code = 0;
    return true;
}

void YTextureAtlas::ReleaseTexture()
{
    hostTexels.clear();
    hostTexels.shrink_to_fit();
}

bool YTextureAtlas::HasTexture() const
{
    return !hostTexels.empty();
}

uint16_t* YTextureAtlas::LockCell(const AtlasCell& cell, int32_t& pitchTexels)
{
    if (hostTexels.empty())
        return nullptr;
    pitchTexels = textureSize;
    // Rows are textureSize texels apart: with size 256, top 64 and left 32 the offset is 64 * 256
    // + 32 = 16416.
    return hostTexels.data() + static_cast<size_t>(cell.top) * textureSize + cell.left;
}

void YTextureAtlas::UnlockCell() {}
