#include "environment/sky/sky_dome.h"

#include "render/textures/texture_pack.h"

// The native build has no device: the dome keeps its time of day, turn and
// star matrix but holds no gradient and draws nothing.
bool DXSkyDome::Create(IDirect3DDevice9* device_, float radius_, bool)
{
    Release();
    device = device_;
    radius = radius_;
    return false;
}

void DXSkyDome::SetFog(const float[3], float) {}
void DXSkyDome::Draw(bool, bool) {}

void DXSkyDome::Release()
{
    for (DXTexturePack* gradient : gradients)
        delete gradient;
    gradients.clear();
    dome = nullptr;
    stars = nullptr;
    starCount = 0;
}
