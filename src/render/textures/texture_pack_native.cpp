// The native twin of the texture set's device half: there is no device, so
// nothing is ever created, no set waits and every load fails after its
// read.
#include "render/textures/texture_pack.h"

bool DXTexturePack::CreateTextures(const TextureSource&)
{
    ReleaseTextures();
    return false;
}

void DXTexturePack::ReleaseTextures() { textures.clear(); }

void DXTexturePack::WaitForDevice(const TextureSource&) {}

void DXTexturePack::StopWaiting() {}

bool DXTexturePack::Waiting() const { return false; }

void CreateWaitingTextures() {}

size_t WaitingTextureCount() { return 0; }
