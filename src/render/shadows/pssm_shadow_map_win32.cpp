/*
 * Renders the shadow casters from the light into one texture, slice by slice, and hands the result
 * to the effects as shared parameters. The constructor probes the mode, then OnResetDevice builds
 * the targets for it; a lost device drops them and a reset builds them again. Render takes the
 * field of view, aspect and far plane from the camera that the base's Update stores, so it has to
 * be reached through Update. In the depth modes the texture is itself the depth buffer; in the
 * generic mode it is a colour target beside a separate depth surface.
 */
#include "render/shadows/pssm_shadow_map.h"
#include "render/effects/effect_passes_win32.h"
#include "platform/com_release.h"

#include "core/math/view_matrices.h"
#include "core/process_locks.h"
#include "render/effects/effect_values_win32.h"
#include "render/shadows/shadow_targets.h"

#include <d3d9.h>
#include <d3dx9.h>

#include <cstring>

namespace {

constexpr int32_t ClearColorName = 118;
constexpr int32_t SplitsName = 119;
constexpr int32_t LightViewProjName = 151;
constexpr int32_t LightViewProjPPName = 152;
constexpr int32_t ShadowTextureName = 198;

// Element i goes to row i / 4, column i % 4: m[14] lands in m[3][2], so the translation stays in
// the last row.
D3DMATRIX ToDevice(const YMatrix4& m)
{
    D3DMATRIX out;
    for (int i = 0; i < 16; ++i)
        out.m[i / 4][i % 4] = m.m[i];
    return out;
}

// The device's answers about depth-stencil textures on the display format.
class DeviceFormats final : public ShadowFormatQuery {
public:
    DeviceFormats(IDirect3D9* d3d, D3DFORMAT display) : m_d3d(d3d), m_display(display) {}
    bool SupportsDepthTexture(uint32_t format) override
    {
        // Without a Direct3D object every format counts as unsupported, which leads the probe to
        // the generic mode.
        return m_d3d != nullptr && SUCCEEDED(m_d3d->CheckDeviceFormat(0, D3DDEVTYPE_HAL, m_display,
                                                                      D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_TEXTURE,
                                                                      static_cast<D3DFORMAT>(format)));
    }

private:
    IDirect3D9* m_d3d;
    D3DFORMAT m_display;
};

} // namespace

ShadowHardwareMode ProbeShadowHardware(IDirect3DDevice9* device)
{
    if (device == nullptr)
        return ShadowHardwareMode::Generic;
    device->EvictManagedResources();
    IDirect3D9* d3d = nullptr;
    device->GetDirect3D(&d3d);
    D3DDISPLAYMODE display = {};
    device->GetDisplayMode(0, &display);
    DeviceFormats formats(d3d, display.Format);
    const ShadowHardwareMode mode = ProbeShadowHardwareMode(formats);
    // GetDirect3D added a reference. It is given back only after the probe, because formats
    // borrows the pointer.
    if (d3d != nullptr)
        d3d->Release();
    return mode;
}

DXShadowMapPSSM::DXShadowMapPSSM(IDirect3DDevice9* device_, DXShadowMap::Callback* casters, uint32_t size_)
    : DXShadowMap(device_), requestedSize(size_)
{
    callback = casters;
    mode = ProbeShadowHardware(device);
    // Needs mode, set just above, to choose the targets, and sets size, which the quad below is
    // built from.
    OnResetDevice();
    if (device != nullptr && mode == ShadowHardwareMode::Generic) {
        const float s = static_cast<float>(size);
        // Already in screen space, as x, y, z, rhw. Direct3D 9 puts pixel centres on whole
        // numbers, so the edges move by half a pixel: at size 1024 they run from -0.5 to 1023.5
        // and cover pixels 0 to 1023.
        const float quad[4][4] = {{s - 0.5f, -0.5f, 1, 1}, {s - 0.5f, s - 0.5f, 1, 1}, {-0.5f, -0.5f, 1, 1},
                                  {-0.5f, s - 0.5f, 1, 1}};
        void* data = nullptr;
        if (SUCCEEDED(device->CreateVertexBuffer(sizeof(quad), 0, D3DFVF_XYZRHW, D3DPOOL_MANAGED, &clearQuad, nullptr)) &&
            SUCCEEDED(clearQuad->Lock(0, sizeof(quad), &data, 0))) {
            std::memcpy(data, quad, sizeof(quad));
            clearQuad->Unlock();
        }
    }
    OpenEffect(&clearEffect, "ClearTarget.fx", device, nullptr, nullptr);
    if (IsReady()) {
        const DXShaderMacro macros[] = {
            {"USE_PSSM_SHADOWS", "1"}, {ShadowHardwareMacro(mode), "1"}, {nullptr, nullptr}};
        SetShaderMacros(device, macros);
    }
}

DXShadowMapPSSM::~DXShadowMapPSSM()
{
    // Both macros go, so that a map made again appends them in the order
    // start-up did: the compiled effects are named after that order.
    const DXShaderMacro macros[] = {
        {"USE_PSSM_SHADOWS", nullptr}, {ShadowHardwareMacro(mode), nullptr}, {nullptr, nullptr}};
    SetShaderMacros(device, macros);
    // The pool lets go of the map, so nothing reads a deleted map's texture.
    SetSharedTexture("geometry", ShadowTextureName, nullptr);
    // The depth surface is not released here; the base destructor does that.
    ReleaseCom(shadowTexture);
    ReleaseCom(colourSurface);
    ReleaseCom(clearQuad);
    if (clearEffect != nullptr)
        ReleaseEffectRef(clearEffect);
    clearEffect = nullptr;
}

// Default-pool resources must be gone before the device can be reset. The clear quad is in the
// managed pool and stays.
void DXShadowMapPSSM::OnLostDevice()
{
    ReleaseCom(shadowTexture);
    ReleaseCom(colourSurface);
    ReleaseShadowSurface(depthSurface);
}

// Expects the earlier targets to be released already: the create calls overwrite the pointers, and
// a surface still held would leak.
void DXShadowMapPSSM::OnResetDevice()
{
    if (device == nullptr)
        return;
    YScopedLock hold(DeviceLock());
    debugRuntime = ReadDebugRuntimeSwitch();
    size = requestedSize;
    const ShadowTargetPlan plan = PlanShadowTargets(mode, size, debugRuntime);
    const D3DFORMAT format = static_cast<D3DFORMAT>(plan.textureFormat);
    if (plan.textureIsDepth) {
        if (SUCCEEDED(device->CreateTexture(size, size, 1, D3DUSAGE_DEPTHSTENCIL, format, D3DPOOL_DEFAULT,
                                            &shadowTexture, nullptr)))
            shadowTexture->GetSurfaceLevel(0, &depthSurface);
        // Colour writes are off in these modes, but Direct3D 9 still needs a render target 0 for
        // the depth pass.
        device->CreateRenderTarget(plan.colourSize, plan.colourSize, D3DFMT_R5G6B5, D3DMULTISAMPLE_NONE, 0, FALSE,
                                   &colourSurface, nullptr);
        return;
    }
    if (SUCCEEDED(device->CreateTexture(size, size, 1, D3DUSAGE_RENDERTARGET, format, D3DPOOL_DEFAULT,
                                        &shadowTexture, nullptr)))
        shadowTexture->GetSurfaceLevel(0, &colourSurface);
    device->CreateDepthStencilSurface(size, size, D3DFMT_D16, D3DMULTISAMPLE_NONE, 0, FALSE, &depthSurface, nullptr);
}

bool DXShadowMapPSSM::IsReady()
{
    if (shadowTexture == nullptr)
        return false;
    // Tests the surface that was created on its own; the other one is level 0 of the texture.
    return mode == ShadowHardwareMode::Generic ? depthSurface != nullptr : colourSurface != nullptr;
}

// The light matrices passed in are ignored. Each slice gets its own, built from the direction of
// device light 0, so that light must be set before the call.
bool DXShadowMapPSSM::Render(const YMatrix4& view, const YMatrix4& projection, const YMatrix4&, const YMatrix4&)
{
    D3DVIEWPORT9 saved = {};
    // Read before the targets change, because SetRenderTarget resets the viewport to the whole new
    // target.
    device->GetViewport(&saved);
    device->SetRenderTarget(0, colourSurface);
    device->SetDepthStencilSurface(depthSurface);
    const bool depthTexture = mode != ShadowHardwareMode::Generic;
    if (depthTexture)
        device->SetRenderState(D3DRS_COLORWRITEENABLE, 0);
    D3DVIEWPORT9 whole = {0, 0, size, size, 0.0f, 1.0f};
    device->SetViewport(&whole);
    // Clear is confined to the viewport, so the whole map is set first; one clear then serves all
    // four quadrants. Only depth is cleared, and the generic colour texture is filled further
    // down.
    device->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.0f, 0);

    DXSavedTechniques* techniques = SelectTechniqueForAll(EffectName::ShadowGenerate);

    const YMatrix4 viewProjection = MatrixProduct(view, projection);
    YMatrix4 inverseViewProjection = viewProjection;
    inverseViewProjection.Invert();
    ProjectionPlanes(projection, nearDistance, farDistance);
    const ShadowSplits splits = ComputeShadowSplits(nearDistance, farDistance);
    // Runs to splitCount inclusive, since four slices have five edges; slice i lies between edges
    // i and i + 1.
    for (uint32_t i = 0; i <= splitCount; ++i)
        splitDistances[i] = splits.distance[i];

    // The slices follow the view's eye and direction.
    YMatrix4 inverseView = view;
    inverseView.Invert();
    // The last row of the inverse view is the eye in world space; the third column of the view is
    // the world direction it looks along.
    const YVector3 eye(inverseView.m[12], inverseView.m[13], inverseView.m[14]);
    const YVector3 direction(view.m[2], view.m[6], view.m[10]);
    D3DLIGHT9 light = {};
    device->GetLight(0, &light);
    YVector3 lightDirection(light.Direction.x, light.Direction.y, light.Direction.z);
    lightDirection.SetLength(1.0f);
    for (uint32_t i = 0; i < splitCount; ++i) {
        const ShadowSliceCorners corners = ComputeSliceCorners(eye, direction, camera.verticalFov, camera.aspect,
                                                               splitDistances[i], splitDistances[i + 1]);
        const ShadowSliceLight slice = ComputeSliceLight(corners, lightDirection, camera.farPlane, size);
        const D3DMATRIX l = ToDevice(slice.view), o = ToDevice(slice.projection);
        device->SetTransform(D3DTS_VIEW, &l);
        device->SetTransform(D3DTS_PROJECTION, &o);
        const ShadowQuadrant q = SliceQuadrant(i, size);
        D3DVIEWPORT9 quadrant = {q.x, q.y, q.width, q.height, 0.0f, 1.0f};
        // Keeps this slice's casters inside their own quadrant, off the slices already drawn.
        device->SetViewport(&quadrant);
        if (callback != nullptr)
            callback->DrawShadowCasters(slice.view, slice.projection, view, projection, i);
        textureMatrices[i] = SliceTextureMatrix(slice, i, size);
    }
    RestoreTechniques(techniques);

    if (depthTexture) {
        // 0x0F is 1 + 2 + 4 + 8: red, green, blue and alpha writes all on again.
        device->SetRenderState(D3DRS_COLORWRITEENABLE, 0x0F);
    } else if (clearQuad != nullptr && Fx(clearEffect) != nullptr) {
        // Texels no caster reached read 1.0, the far depth.
        device->SetViewport(&whole);
        SetFxVector(clearEffect, ClearColorName, 1.0f, 1.0f, 1.0f, 1.0f);
        device->SetFVF(D3DFVF_XYZRHW);
        // The stride of 16 bytes is one vertex of four floats; the strip makes two triangles from
        // four of them.
        device->SetStreamSource(0, clearQuad, 0, 16);
        ForEachPass(clearEffect->effect, [&](UINT) { device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2); });
    }

    const D3DMATRIX identity = ToDevice(YMatrix4());
    const D3DMATRIX v = ToDevice(view), p = ToDevice(projection);
    device->SetTransform(D3DTS_WORLD, &identity);
    // Replaces the last slice's light transforms with the scene's.
    device->SetTransform(D3DTS_VIEW, &v);
    device->SetTransform(D3DTS_PROJECTION, &p);

    D3DXMATRIX texture[ShadowSplitCount], fromClip[ShadowSplitCount];
    for (uint32_t i = 0; i < ShadowSplitCount; ++i) {
        texture[i] = D3DXMATRIX(textureMatrices[i].m);
        // Undoes the camera's view and projection, then applies the slice's texture matrix, so a
        // clip-space position leads straight to shadow coordinates.
        fromClip[i] = D3DXMATRIX(MatrixProduct(inverseViewProjection, textureMatrices[i]).m);
    }
    SetSharedTexture("geometry", ShadowTextureName, shadowTexture);
    SetShared("geometry", LightViewProjName,
              [&](ID3DXEffect* fx, DXEffectHandle h) { fx->SetMatrixArray(h, texture, ShadowSplitCount); });
    SetShared("geometry", LightViewProjPPName,
              [&](ID3DXEffect* fx, DXEffectHandle h) { fx->SetMatrixArray(h, fromClip, ShadowSplitCount); });
    // Sends the far edge of each slice; the near edge of the first, splitDistances[0], is left
    // out.
    SetSharedVector("geometry", SplitsName, splitDistances[1], splitDistances[2], splitDistances[3], splitDistances[4]);

    device->SetViewport(&saved);
    // Zeroes both biases so that none carries over into later drawing.
    device->SetRenderState(D3DRS_DEPTHBIAS, 0);
    device->SetRenderState(D3DRS_SLOPESCALEDEPTHBIAS, 0);
    return true;
}
