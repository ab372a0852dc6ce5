/*
 * Opens the terrain effect in the "geometry" pool and stores it in the renderer.
 */
#include "render/renderer.h"

bool DXRenderer::LoadTerrainEffect()
{
    DXShaderEffect* opened = nullptr;
    OpenEffect(&opened, "Terrain.fx", device, "geometry", nullptr);
    StoreEffectRef(terrainEffect, opened);
    // StoreEffectRef took its own reference, so the opening one goes.
    ReleaseEffectRef(opened);
    return terrainEffect != nullptr;
}
