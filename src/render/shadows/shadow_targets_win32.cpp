/*
 * Keeps the device's current targets across the shadow passes. Both getters add a reference, so
 * each save needs one restore to give them back.
 */
#include "render/shadows/shadow_targets.h"

#include <d3d9.h>

SavedShadowTargets SaveShadowTargets(IDirect3DDevice9* device)
{
    SavedShadowTargets saved;
    if (device == nullptr)
        return saved;
    device->GetRenderTarget(0, &saved.target);
    device->GetDepthStencilSurface(&saved.depth);
    return saved;
}

void RestoreShadowTargets(IDirect3DDevice9* device, SavedShadowTargets& saved)
{
    if (device == nullptr)
        return;
    if (saved.target != nullptr)
        device->SetRenderTarget(0, saved.target);
    // Set even when null, which is how Direct3D 9 unbinds depth; render target 0 cannot be null,
    // hence its check.
    device->SetDepthStencilSurface(saved.depth);
    ReleaseShadowSurface(saved.target);
    ReleaseShadowSurface(saved.depth);
}

void ReleaseShadowSurface(IDirect3DSurface9*& surface)
{
    if (surface != nullptr)
        surface->Release();
    surface = nullptr;
}
