/*
 * Measures how much of the sun's disc is visible and draws the glare to match. GetSharedHalo hands
 * out one counted instance; its constructor makes the lasting parts, and OnResetDevice makes the
 * render targets, which OnLostDevice frees. Draw goes through the mask, the copy and the sum in
 * that order, each reading the target written before it, then returns to the scene's target for
 * the glare itself.
 */
#include "environment/sky/celestial_halo.h"

#include "core/critical_section.h"
#include "core/engine.h"
#include "environment/sky/celestial_body.h"
#include "environment/sky/clouds.h"
#include "environment/sky/sky_device_win32.h"
#include "render/effects/effect_registry.h"

#include <algorithm>
#include <vector>

namespace {

// The halo exists exactly while the count is above zero.
CelestialHalo* g_halo = nullptr;
int32_t g_users = 0;

// Must match the vertex layout of the body's quad, which Draw streams with this size as stride.
struct HaloVertex {
    float x, y, z, u, v;
};

} // namespace

// Device and size matter only to the call that makes the halo: after a first call with 256, a
// later one with 512 still gets the 256 halo. Giving back a share when there are no users does
// nothing.
CelestialHalo* GetSharedHalo(IDirect3DDevice9* device, int32_t size)
{
    if (device == nullptr) {
        if (g_users > 0 && --g_users == 0) {
            delete g_halo;
            g_halo = nullptr;
        }
        return nullptr;
    }
    ++g_users;
    if (g_halo == nullptr)
        g_halo = new CelestialHalo(device, size);
    return g_halo;
}

int32_t SharedHaloUsers() { return g_users; }

CelestialHalo::CelestialHalo(IDirect3DDevice9* device_, int32_t size_) : device(device_), size(size_)
{
    haloTexture = LoadPackTexture(device, "halo", ".tga", "Texture");
    std::vector<float> points;
    // A 16 x 16 grid with u running fastest: i = 2, j = 3 gives (0.1875, 0.125). The last row and
    // column lie at 0.9375, so no sample falls on the far edge.
    for (int32_t i = 0; i < 16; ++i) {
        for (int32_t j = 0; j < 16; ++j) {
            points.push_back(static_cast<float>(j) / 16.0f);
            points.push_back(static_cast<float>(i) / 16.0f);
        }
    }
    grid = FilledVertexBuffer(device, points.data(), static_cast<UINT>(points.size() * sizeof(float)),
                              D3DUSAGE_WRITEONLY, D3DFVF_TEX1);
    OpenEffect(&effect, "Sun.fx", device, nullptr, nullptr);
    YBoundedLock hold(DeviceLock(), DeviceLockWait());
    if (hold.IsHeld())
        OnResetDevice();
    else
        targetsWaiting = true;
}

CelestialHalo::~CelestialHalo()
{
    OnLostDevice();
    ReleaseDeviceObject(grid);
    delete haloTexture;
    if (effect != nullptr)
        ReleaseEffectRef(effect);
}

// Takes no lock itself; the constructor and Draw call it holding the device lock. The flag is
// cleared even when a target cannot be made, so Draw does not try again every frame.
void CelestialHalo::OnResetDevice()
{
    targetsWaiting = false;
    OnLostDevice();
    if (device == nullptr || size <= 0)
        return;
    IDirect3DSurface9* target = nullptr;
    if (FAILED(device->GetRenderTarget(0, &target)) || target == nullptr)
        return;
    // The mask copies the current target's size and multisampling because Draw binds it while the
    // scene's depth buffer stays in place, and Direct3D 9 requires the two to agree. That depth
    // buffer is what lets the scene cover the disc.
    D3DSURFACE_DESC desc = {};
    target->GetDesc(&desc);
    target->Release();
    device->CreateRenderTarget(desc.Width, desc.Height, desc.Format, desc.MultiSampleType, desc.MultiSampleQuality,
                               FALSE, &screenSurface, nullptr);
    const UINT side = static_cast<UINT>(size);
    if (SUCCEEDED(device->CreateTexture(side, side, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT,
                                        &sunArea, nullptr)))
        sunArea->GetSurfaceLevel(0, &sunAreaSurface);
    if (SUCCEEDED(device->CreateTexture(1, 1, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT,
                                        &visibility, nullptr)))
        visibility->GetSurfaceLevel(0, &visibilitySurface);
}

// Default-pool resources must be gone before the device can be reset. GetSurfaceLevel gave each
// surface its own reference, so surface and texture are both released.
void CelestialHalo::OnLostDevice()
{
    ReleaseDeviceObject(screenSurface);
    ReleaseDeviceObject(sunAreaSurface);
    ReleaseDeviceObject(sunArea);
    ReleaseDeviceObject(visibilitySurface);
    ReleaseDeviceObject(visibility);
}

void CelestialHalo::Draw(DXClouds* clouds, YorvuCelestialBody& body, float intensity)
{
    // Targets the construction could not make: for want of the device lock,
    // or of the disc's size while its texture waited for the lock.
    if (size <= 0 && body.texture != nullptr) {
        // While the texture still has no width, size stays zero and the next frame asks again.
        size = TextureWidth(body.texture->GetCurrentTexture());
        targetsWaiting = size > 0;
    }
    if (targetsWaiting) {
        // If the lock is not had in time the flag stays set, and the null checks below skip the
        // glare for this frame.
        YBoundedLock hold(DeviceLock(), DeviceLockWait());
        if (hold.IsHeld())
            OnResetDevice();
    }
    ID3DXEffect* fx = Fx(effect);
    if (fx == nullptr || body.quad == nullptr || body.texture == nullptr || screenSurface == nullptr ||
        sunAreaSurface == nullptr || visibilitySurface == nullptr || haloTexture == nullptr)
        return;
    // Only an early way out when the glare would be off the screen; the next projection overwrites
    // this matrix with the disc's.
    if (!body.ProjectToScreen(YorvuCelestialBody::HaloRadius, nullptr))
        return;
    BodyPlacement rect;
    // Clamping can leave an empty rectangle at the viewport's edge, with nothing to copy or
    // measure.
    if (!body.ProjectToScreen(YorvuCelestialBody::SunRadius, &rect) || rect.left == rect.right ||
        rect.top == rect.bottom)
        return;

    // What stands in front of the disc hides it in the mask.
    IDirect3DSurface9* saved = nullptr;
    // GetRenderTarget adds a reference, given back once the target is restored.
    device->GetRenderTarget(0, &saved);
    device->SetRenderTarget(0, screenSurface);
    SetFxTechnique(effect, EffectName::MaskTechnique);
    SetFxTexture(effect, EffectName::SunTexture, body.texture->GetCurrentTexture());
    device->SetFVF(D3DFVF_XYZ | D3DFVF_TEX1);
    device->SetStreamSource(0, body.quad, 0, sizeof(HaloVertex));
    DrawAllPasses(fx, D3DXFX_DONOTSAVESTATE, [&](UINT) { device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2); });
    ID3DXEffect* cloudsFx = clouds != nullptr ? Fx(clouds->effect) : nullptr;
    if (cloudsFx != nullptr) {
        // The mask technique is borrowed for one draw and the clouds' own put back, or their next
        // ordinary draw would still use the mask.
        const D3DXHANDLE previous = cloudsFx->GetCurrentTechnique();
        SetFxTechnique(clouds->effect, EffectName::MaskTechnique);
        clouds->Draw(true);
        cloudsFx->SetTechnique(previous);
    }

    // The disc's rectangle, at most size x size, into the sun-area target.
    device->SetRenderTarget(0, visibilitySurface);
    // Both rectangles have the same size, so pixels are copied unscaled. A disc 40 pixels wide
    // with size 64 fills 40 columns, and PointScale gets 40 / 64 = 0.625, the filled share; a
    // larger disc is cropped to 64.
    const LONG width = std::min<LONG>(rect.right - rect.left, size);
    const LONG height = std::min<LONG>(rect.bottom - rect.top, size);
    const RECT from = {rect.left, rect.top, rect.left + width, rect.top + height};
    const RECT to = {0, 0, width, height};
    device->StretchRect(screenSurface, &from, sunAreaSurface, &to, D3DTEXF_NONE);

    // 256 samples of it summed into the one texel.
    SetFxVector(effect, EffectName::PointScale, static_cast<float>(width) / static_cast<float>(size),
                static_cast<float>(height) / static_cast<float>(size), 0.0f, 0.0f);
    // The sum has to start from zero; only the colour is cleared, so the scene's depth survives.
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0);
    device->SetFVF(D3DFVF_TEX1);
    // Eight bytes are one {u, v} pair, and each point is a primitive of its own.
    device->SetStreamSource(0, grid, 0, 8);
    SetFxTechnique(effect, EffectName::CalcVisibility);
    SetFxTexture(effect, EffectName::SunTexture, sunArea);
    DrawAllPasses(fx, D3DXFX_DONOTSAVESTATE, [&](UINT) { device->DrawPrimitive(D3DPT_POINTLIST, 0, gridCount); });

    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    // Setting a target also resets the viewport to that target's full size, which the projection
    // below reads.
    device->SetRenderTarget(0, saved);
    if (saved != nullptr)
        saved->Release();

    device->SetFVF(D3DFVF_XYZ | D3DFVF_TEX1);
    device->SetStreamSource(0, body.quad, 0, sizeof(HaloVertex));
    SetFxTechnique(effect, EffectName::HaloTechnique);
    SetFxTexture(effect, EffectName::SunTexture, haloTexture->GetCurrentTexture());
    SetFxTexture(effect, EffectName::Visibility, visibility);
    float colour[4];
    body.GetColor(colour);
    SetFxVector(effect, EffectName::SunColor, intensity * colour[0] / 255.0f, intensity * colour[1] / 255.0f,
                intensity * colour[2] / 255.0f, 0.0f);
    // Projected again because the matrix still holds the disc's size, and only now, because the
    // one-texel target's viewport would give a wrong aspect ratio.
    if (body.ProjectToScreen(YorvuCelestialBody::HaloRadius, nullptr))
        DrawAllPasses(fx, D3DXFX_DONOTSAVESTATE, [&](UINT) { device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2); });
    // The same states as YorvuCelestialBody::RestoreStates, which is protected; they are set even
    // if the glare was not drawn.
    device->SetRenderState(D3DRS_ZENABLE, TRUE);
    device->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    device->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP);
    device->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_WRAP);
}
