/*
 * Makes the cloud layer's Direct3D 9 resources, repaints its maps when they are stale and draws
 * the sheet. Create fills the managed noise, quad and sheet buffers, while the three default-pool
 * targets come from OnResetDevice, which wants the device lock; if the lock is late,
 * targetsWaiting makes Draw try again. Draw takes the due passes from TakePasses, paints the
 * cover, then the height, then the light that reads the height, puts the previous target and
 * technique back, and last draws the sheet from the finished maps.
 */
#include "environment/sky/clouds.h"

#include "core/critical_section.h"
#include "core/engine.h"
#include "core/math/numeric.h"
#include "environment/sky/sky_device_win32.h"
#include "render/effects/effect_registry.h"

#include <vector>

namespace {

// Position already in pixels with rhw 1, so the quads skip the view and projection transforms.
struct ScreenVertex {
    float x, y, z, rhw, u, v;
};
static_assert(sizeof(ScreenVertex) == 24, "ScreenVertex is 24 bytes");

constexpr DWORD ScreenFvf = D3DFVF_XYZRHW | D3DFVF_TEX1;
constexpr DWORD SheetFvf = D3DFVF_XYZ | D3DFVF_TEX1;
constexpr int32_t OffsetGroups = 4;

// Two strips covering the 2048 and the 512 targets, half a texel moved.
void ScreenQuads(ScreenVertex out[8])
{
    // Direct3D 9 puts pixel centres on whole coordinates, so the quad runs from -0.5 to 2047.5:
    // pixel 0 then samples u = 0.5 / 2048, the centre of texel 0, and nothing is blurred between
    // neighbours.
    const float sides[2] = {2047.5f, 511.5f};
    for (int q = 0; q < 2; ++q) {
        const float s = sides[q];
        ScreenVertex* v = out + 4 * q;
        v[0] = {-0.5f, -0.5f, 0.0f, 1.0f, 0.0f, 0.0f};
        v[1] = {s, -0.5f, 0.0f, 1.0f, 1.0f, 0.0f};
        v[2] = {-0.5f, s, 0.0f, 1.0f, 0.0f, 1.0f};
        v[3] = {s, s, 0.0f, 1.0f, 1.0f, 1.0f};
    }
}

// The default pool is required for a render target and does not survive a device reset, so
// whatever is made here must be released before one.
bool RenderTarget(IDirect3DDevice9* device, UINT side, IDirect3DTexture9*& texture, IDirect3DSurface9*& surface)
{
    if (FAILED(device->CreateTexture(side, side, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT,
                                     &texture, nullptr)))
        return false;
    return SUCCEEDED(texture->GetSurfaceLevel(0, &surface));
}

void DrawQuad(IDirect3DDevice9* device, int32_t first)
{
    // Four strip vertices make two triangles; first is 0 for the 2048 quad and 4 for the 512 quad.
    device->DrawPrimitive(D3DPT_TRIANGLESTRIP, static_cast<UINT>(first), 2);
}

} // namespace

bool DXClouds::Create(IDirect3DDevice9* device_)
{
    // A repeated Create must not leak the earlier buffers. Release leaves the effect alone, which
    // is why the effect is opened below only when it is still null.
    Release();
    device = device_;
    if (device == nullptr)
        return false;
    // Managed memory is restored by the runtime after a reset, so the noise is filled just here.
    if (SUCCEEDED(device->CreateTexture(MapSize, MapSize, 1, 0, D3DFMT_A8, D3DPOOL_MANAGED, &noise, nullptr))) {
        D3DLOCKED_RECT locked = {};
        if (SUCCEEDED(noise->LockRect(0, &locked, nullptr, 0))) {
            for (int32_t y = 0; y < MapSize; ++y) {
                // Rows are Pitch bytes apart, which may be more than MapSize, so each row start is
                // computed from it.
                uint8_t* row = static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch;
                for (int32_t x = 0; x < MapSize; ++x)
                    row[x] = static_cast<uint8_t>(RandomFloat(0.0f, 1.0f) * 255.0f);
            }
            noise->UnlockRect(0);
        }
    }
    {
        // The wait is bounded: without the lock the targets are left to a later Draw rather than
        // stalling here.
        YBoundedLock hold(DeviceLock(), DeviceLockWait());
        if (hold.IsHeld())
            OnResetDevice();
        else
            targetsWaiting = true;
    }
    ScreenVertex screen[8];
    ScreenQuads(screen);
    quads = FilledVertexBuffer(device, screen, sizeof(screen), 0, ScreenFvf);
    gridSize = 20;
    const std::vector<float> vertices = CloudSheetVertices(gridSize);
    sheet = FilledVertexBuffer(device, vertices.data(), static_cast<UINT>(vertices.size() * sizeof(float)), 0,
                               SheetFvf);
    const std::vector<uint16_t> indices = CloudSheetIndices(gridSize);
    const UINT indexBytes = static_cast<UINT>(indices.size() * sizeof(uint16_t));
    if (SUCCEEDED(device->CreateIndexBuffer(indexBytes, 0, D3DFMT_INDEX16, D3DPOOL_MANAGED, &sheetIndices,
                                            nullptr))) {
        void* locked = nullptr;
        if (SUCCEEDED(sheetIndices->Lock(0, indexBytes, &locked, 0))) {
            std::memcpy(locked, indices.data(), indexBytes);
            sheetIndices->Unlock();
        } else {
            // A buffer that could not be filled holds undefined indices and is dropped rather than
            // drawn.
            ReleaseDeviceObject(sheetIndices);
        }
    }
    if (effect == nullptr) {
        const DXShaderMacro macros[] = {{"PS_2_B", "1"}, {nullptr, nullptr}};
        OpenEffect(&effect, "Clouds.fx", device, nullptr, macros);
    }
    raySteps = 20;
    // Only the sheet decides the result; Draw itself checks for a missing effect or cloud map.
    return sheet != nullptr && sheetIndices != nullptr;
}

void DXClouds::OnLostDevice()
{
    // A surface from GetSurfaceLevel holds its own reference, so surface and texture must both go
    // before the device can be reset.
    ReleaseDeviceObject(cloudMapSurface);
    ReleaseDeviceObject(cloudMap);
    ReleaseDeviceObject(heightMapSurface);
    ReleaseDeviceObject(heightMap);
    ReleaseDeviceObject(lightMapSurface);
    ReleaseDeviceObject(lightMap);
}

void DXClouds::OnResetDevice()
{
    targetsWaiting = false;
    // Old targets go first, so a call without a preceding loss, as from Create or Draw, leaks
    // nothing.
    OnLostDevice();
    if (device == nullptr)
        return;
    RenderTarget(device, MapSize, cloudMap, cloudMapSurface);
    RenderTarget(device, LightMapSize, heightMap, heightMapSurface);
    RenderTarget(device, LightMapSize, lightMap, lightMapSurface);
    // Fresh targets have undefined contents, so both flags force a repaint before the maps are
    // relied on.
    lightingChanged = 1;
    coverChanged = 1;
}

void DXClouds::Release()
{
    OnLostDevice();
    ReleaseDeviceObject(noise);
    ReleaseDeviceObject(quads);
    ReleaseDeviceObject(sheet);
    ReleaseDeviceObject(sheetIndices);
}

void DXClouds::SetFog(const float colour[3], float weight)
{
    SetFxVector(effect, EffectName::Fog, colour[0] / 255.0f, colour[1] / 255.0f, colour[2] / 255.0f, weight);
}

void DXClouds::Draw(bool mainView)
{
    if (targetsWaiting) {
        YBoundedLock hold(DeviceLock(), DeviceLockWait());
        if (hold.IsHeld())
            OnResetDevice();
    }
    ID3DXEffect* fx = Fx(effect);
    // Leaving before TakePasses keeps the pending scroll and the changed flags for a draw that can
    // use them.
    if (cloudMap == nullptr || fx == nullptr || device == nullptr || sheet == nullptr)
        return;
    // SetRenderTarget resets the viewport to the whole new target, so the current one is kept and
    // set again before the sheet is drawn.
    D3DVIEWPORT9 viewport = {};
    device->GetViewport(&viewport);
    const CloudPassPlan plan = TakePasses();
    if ((plan.density || plan.light) && quads != nullptr && cloudMapSurface != nullptr &&
        heightMapSurface != nullptr && lightMapSurface != nullptr) {
        IDirect3DSurface9* savedTarget = nullptr;
        IDirect3DSurface9* savedDepth = nullptr;
        // The getters add a reference to what they return, which is released once the surface is
        // bound again.
        device->GetRenderTarget(0, &savedTarget);
        if (mainView) {
            device->GetDepthStencilSurface(&savedDepth);
            // Direct3D 9 needs a depth surface at least as large as the target, and the back
            // buffer's may be smaller than 2048 x 2048, so none is bound during the passes.
            device->SetDepthStencilSurface(nullptr);
        }
        // The passes change the effect's current technique; the sheet must be drawn with the one
        // that was set before.
        const D3DXHANDLE savedTechnique = fx->GetCurrentTechnique();
        device->SetFVF(ScreenFvf);
        device->SetStreamSource(0, quads, 0, sizeof(ScreenVertex));
        if (plan.density) {
            device->SetRenderTarget(0, cloudMapSurface);
            SetFxTechnique(effect, EffectName::CreateDensity);
            SetFxTexture(effect, EffectName::NoiseTex, noise);
            SetFxFloat(effect, EffectName::Density, cover);
            SetFxVector(effect, EffectName::DensityOffset, densityOffset[0], densityOffset[1], densityOffset[2],
                        densityOffset[3]);
            device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFFFF0000u, 1.0f, 0);
            UINT passes = 0;
            if (SUCCEEDED(fx->Begin(&passes, 0))) {
                if (passes > 0 && SUCCEEDED(fx->BeginPass(0))) {
                    DrawQuad(device, 0);
                    fx->EndPass();
                }
                fx->End();
            }
        }
        // The height map has to be painted before the ray pass, which samples it; moving the
        // target on to the light map also unbinds it for reading.
        if (plan.light) {
            device->SetRenderTarget(0, heightMapSurface);
            SetFxTechnique(effect, EffectName::CreateHeight);
            SetFxTexture(effect, EffectName::NoiseTex, noise);
            SetFxFloat(effect, EffectName::Density, cover);
            SetFxVector(effect, EffectName::DensityOffset, heightDensityOffset[0], heightDensityOffset[1],
                        heightDensityOffset[2], heightDensityOffset[3]);
            device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFFFF0000u, 1.0f, 0);
            DrawAllPasses(fx, 0, [&](UINT) { DrawQuad(device, 4); });

            const CloudRay ray = CloudRaySetup(sunDirection, cover, raySteps);
            // With 20 ray steps this is 4 x 20 = 80 offsets of four floats, sent to the effect 20
            // at a time.
            std::vector<float> offsets(static_cast<size_t>(OffsetGroups * raySteps) * 4u);
            float(*rows)[4] = reinterpret_cast<float(*)[4]>(offsets.data());
            // Dividing by 512 turns texels into texture coordinates: a point at x = 384 gives (384
            // - 256) / 512 = 0.25.
            const int32_t written = BuildRayOffsets(ray.target[0], ray.target[1], ray.target[2], rows,
                                                    OffsetGroups * raySteps, 512.0f, ray.heightScale);
            // The line may reach its target early. If 50 offsets were written, rows 50 to 79 get
            // the height 1000, since all 80 rows are still sent.
            for (int32_t i = written; i < OffsetGroups * raySteps; ++i) {
                rows[i][0] = 0.0f;
                rows[i][1] = 1000.0f;
                rows[i][2] = 0.0f;
                rows[i][3] = 0.0f;
            }
            device->SetRenderTarget(0, lightMapSurface);
            SetFxTechnique(effect, EffectName::RayTraceDensity);
            SetFxTexture(effect, EffectName::HeightTex, heightMap);
            SetFxFloat(effect, EffectName::RtDy, ray.rtDy);
            const DXEffectHandle rayHandle = effect->handles[EffectName::RayOffsets];
            // Group g starts at row g x raySteps, so group 2 of 20 steps sends rows 40 to 59.
            auto setGroup = [&](int32_t group) {
                if (rayHandle != nullptr)
                    fx->SetVectorArray(rayHandle, reinterpret_cast<const D3DXVECTOR4*>(rows[group * raySteps]),
                                       static_cast<UINT>(raySteps));
            };
            setGroup(0);
            UINT passes = 0;
            if (SUCCEEDED(fx->Begin(&passes, 0))) {
                if (passes > 0 && SUCCEEDED(fx->BeginPass(0))) {
                    DrawQuad(device, 4);
                    // The first quad lays down group 0 and the other three are added with factors
                    // one and one, so the light map holds the sum of all four groups, clamped at
                    // the 8-bit maximum.
                    for (int32_t group = 1; group < OffsetGroups; ++group) {
                        setGroup(group);
                        // Parameters changed between BeginPass and EndPass reach the device only
                        // through CommitChanges; without it each quad would repeat group 0.
                        fx->CommitChanges();
                        device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
                        device->SetRenderState(D3DRS_BLENDOP, D3DBLENDOP_ADD);
                        device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
                        device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
                        DrawQuad(device, 4);
                    }
                    fx->EndPass();
                }
                fx->End();
            }
            // The additive factors give way to ordinary alpha blending, so later drawing does not
            // add up.
            device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
            device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        }
        device->SetRenderTarget(0, savedTarget);
        ReleaseDeviceObject(savedTarget);
        if (mainView) {
            device->SetDepthStencilSurface(savedDepth);
            ReleaseDeviceObject(savedDepth);
        }
        fx->SetTechnique(savedTechnique);
    }

    device->SetViewport(&viewport);
    D3DXMATRIX view, projection;
    device->GetTransform(D3DTS_VIEW, &view);
    device->GetTransform(D3DTS_PROJECTION, &projection);
    // Without the view's translation the sheet turns with the camera but stays centred on the eye.
    view._41 = view._42 = view._43 = 0.0f;
    // For a projection with _33 = f / (f - n) and _43 = -n f / (f - n), this quotient is the near
    // distance n; a zero _33 would divide by zero.
    const float nearPlane = projection._33 != 0.0f ? -projection._43 / projection._33 : 0.0f;
    // These two terms move the far plane to infinity: depth becomes 1 - n / z, so with n = 1 a
    // point at z = 1000 gets 0.999 and the sheet is never cut off by the far plane.
    projection._33 = 1.0f;
    projection._43 = -nearPlane;
    const D3DXMATRIX transform = view * projection;
    SetFxMatrix(effect, EffectName::Transform, reinterpret_cast<const float*>(&transform));
    SetFxTexture(effect, EffectName::CloudsTexture, cloudMap);
    SetFxTexture(effect, EffectName::LightMap1, lightMap);
    SetFxVector(effect, EffectName::CloudOffset, offset[0], offset[1], offset[2], offset[3]);
    SetFxVector(effect, EffectName::LmOffset, lightMapOffset[0], lightMapOffset[1], lightMapOffset[2],
                lightMapOffset[3]);
    SetFxVector(effect, EffectName::AmbientLight, ambientColour[0] / 255.0f, ambientColour[1] / 255.0f,
                ambientColour[2] / 255.0f, 0.0f);
    SetFxVector(effect, EffectName::DiffuseLight, sunColour[0] / 255.0f, sunColour[1] / 255.0f,
                sunColour[2] / 255.0f, 0.0f);
    SetFxFloat(effect, EffectName::ShadePower, CloudShadePower(cover));
    device->SetFVF(SheetFvf);
    // The stride of 20 bytes is the five floats x, y, z, u, v.
    device->SetStreamSource(0, sheet, 0, 20);
    device->SetIndices(sheetIndices);
    // For the grid of 20 this gives 441 vertices and 800 triangles.
    const UINT vertices = static_cast<UINT>((gridSize + 1) * (gridSize + 1));
    const UINT triangles = static_cast<UINT>(2 * gridSize * gridSize);
    DrawAllPasses(fx, 0, [&](UINT) {
        // Set inside the pass, after the effect has applied its own states; the test is switched
        // on again after each pass.
        if (!mainView)
            device->SetRenderState(D3DRS_ZENABLE, FALSE);
        device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, vertices, 0, triangles);
        if (!mainView)
            device->SetRenderState(D3DRS_ZENABLE, TRUE);
    });
}
