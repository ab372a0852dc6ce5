// The native build has no device: nothing is built or drawn.
#include "environment/sky/low_res_terrain.h"

// The season is ignored, and the width is stored as given, without the fallback to 80 that the
// Direct3D build applies to widths of zero or less.
LowResTerrain::LowResTerrain(IDirect3DDevice9* device_, int32_t, int32_t worldWidth_, float sectorSize_)
    : device(device_), worldWidth(worldWidth_), sectorSize(sectorSize_)
{
}

LowResTerrain::~LowResTerrain() = default;
void LowResTerrain::Draw(int32_t, IDirect3DBaseTexture9*, bool, const LowResSurroundings&) {}
void LowResTerrain::Release() {}
// It is constantly false, in step with Build, which creates nothing.
bool LowResTerrain::Drawable() const { return false; }
void LowResTerrain::BuildWhenWaiting() {}
void LowResTerrain::Build(int32_t) {}
void LowResTerrain::DrawPatches(DXShaderEffect*, int32_t, const std::vector<bool>*) {}
