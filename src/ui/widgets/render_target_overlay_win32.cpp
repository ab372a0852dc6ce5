// The render-target overlay's surfaces on the device.
#include "ui/widgets/render_target_overlay.h"

#include "core/critical_section.h"
#include "core/process_locks.h"
#include "render/textures/texture_pack.h"

#include <d3d9.h>

namespace {

// Clears the caller's pointer too, so releasing the same member twice does nothing the second
// time.
void ReleaseSurface(IDirect3DSurface9*& surface)
{
    if (surface != nullptr)
        surface->Release();
    surface = nullptr;
}

} // namespace

DXRenderTargetOverlay::~DXRenderTargetOverlay()
{
    ReleaseSurfaces();
    // The set stays in the borrowed list; only its textures go.
    if (DXTexturePack* set = TargetSet())
        set->ReleaseTextures();
    ReleaseSurface(savedTarget);
    ReleaseSurface(savedDepth);
}

void DXRenderTargetOverlay::ReleaseSurfaces() { ReleaseSurface(depthSurface); }

void DXRenderTargetOverlay::OnLostDevice()
{
    ReleaseSurface(depthSurface);
    if (DXTexturePack* set = TargetSet())
        set->ReleaseTextures();
}

void DXRenderTargetOverlay::OnResetDevice()
{
    // A reset before InitTarget has no size or list to work with yet.
    if (initialised == 0)
        return;
    DXTexturePack* set = TargetSet();
    if (set != nullptr && set->device != nullptr) {
        YScopedLock hold(DeviceLock());
        ReleaseSurface(depthSurface);
        // On failure depthSurface stays null, and BeginRender then refuses.
        set->device->CreateDepthStencilSurface(static_cast<UINT>(width), static_cast<UINT>(height), D3DFMT_D16,
                                               D3DMULTISAMPLE_NONE, 0, FALSE, &depthSurface, nullptr);
        set->Load();
    }
    // BeginRender refuses while a target is saved, so clearing it lets rendering start again.
    ReleaseSurface(savedTarget);
    ReleaseSurface(savedDepth);
}

bool DXRenderTargetOverlay::BeginRender()
{
    DXTexturePack* set = TargetSet();
    IDirect3DBaseTexture9* base = set != nullptr ? set->GetCurrentTexture() : nullptr;
    // A saved target means a render is already open; a second begin would overwrite the surfaces
    // EndRender has to restore.
    if (base == nullptr || depthSurface == nullptr || set->device == nullptr ||
        base->GetType() != D3DRTYPE_TEXTURE || savedTarget != nullptr)
        return false;
    IDirect3DDevice9* device = set->device;
    IDirect3DSurface9* level = nullptr;
    if (FAILED(static_cast<IDirect3DTexture9*>(base)->GetSurfaceLevel(0, &level)))
        return false;
    if (FAILED(device->GetRenderTarget(0, &savedTarget))) {
        level->Release();
        return false;
    }
    // Without a depth surface on the device savedDepth stays null, and EndRender then sets none.
    device->GetDepthStencilSurface(&savedDepth);
    const bool set0 = SUCCEEDED(device->SetRenderTarget(0, level));
    // The device holds its own reference to a target it accepted, so this one goes on success and
    // failure alike.
    level->Release();
    if (!set0) {
        ReleaseSurface(savedTarget);
        ReleaseSurface(savedDepth);
        return false;
    }
    device->SetDepthStencilSurface(depthSurface);
    return true;
}

void DXRenderTargetOverlay::EndRender()
{
    DXTexturePack* set = TargetSet();
    if (savedTarget == nullptr || set == nullptr || set->device == nullptr)
        return;
    set->device->SetRenderTarget(0, savedTarget);
    set->device->SetDepthStencilSurface(savedDepth);
    // Drops the references BeginRender's Get calls added; the null savedTarget also marks the
    // render as closed.
    ReleaseSurface(savedTarget);
    ReleaseSurface(savedDepth);
}
