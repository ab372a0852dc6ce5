/*
 * Brackets a derived map's Render with a save and restore of the device's targets, whatever Render
 * returns.
 */
#include "render/shadows/shadow_map.h"

#include "render/shadows/shadow_targets.h"

DXShadowMap::DXShadowMap(IDirect3DDevice9* device_) : device(device_) {}

DXShadowMap::~DXShadowMap() { ReleaseShadowSurface(depthSurface); }

bool DXShadowMap::Update(const DXCamera& sceneCamera, const YMatrix4& cameraView, const YMatrix4& cameraProjection,
                         const YMatrix4& lightView, const YMatrix4& lightProjection)
{
    // Render reads this copy, so it keeps the scene's values even when the caster pass turns the
    // caller's camera to the light.
    camera = sceneCamera;
    SavedShadowTargets saved = SaveShadowTargets(device);
    const bool result = Render(cameraView, cameraProjection, lightView, lightProjection);
    RestoreShadowTargets(device, saved);
    return result;
}
