/*
 * Runs the glow pass on Direct3D 9. Begin saves the bound target and depth surface and sends
 * drawing to glowSurface; End copies that into fullTexture, passes the picture back and forth
 * between it and halfTexture to shrink and blur it, and draws the result over the saved target. A
 * non-null savedTarget marks the pass as open: a second Begin does nothing until End has run, and
 * End does nothing without a Begin. The targets are remade around a device reset, while the quads
 * and kernels are kept.
 */
#include "environment/glow/glow.h"
#include "render/effects/effect_passes_win32.h"
#include "platform/com_release.h"

#include "core/critical_section.h"
#include "core/process_locks.h"
#include "environment/effect_handles_win32.h"

#include <d3d9.h>
#include <d3dx9.h>

#include <cstring>

namespace {

// Describes whatever is bound as render target 0, so callers must run while that is the back
// buffer. GetRenderTarget adds a reference, which is given back here.
bool BackBufferDesc(IDirect3DDevice9* device, D3DSURFACE_DESC& desc)
{
    IDirect3DSurface9* target = nullptr;
    if (device == nullptr || FAILED(device->GetRenderTarget(0, &target)))
        return false;
    const bool ok = SUCCEEDED(target->GetDesc(&desc));
    target->Release();
    return ok;
}

} // namespace

DXGlow::DXGlow(IDirect3DDevice9* device_) : device(device_)
{
    OpenEffect(&effect, "glow.fx", device, nullptr, nullptr);
    // Creates the targets for the first time; any that fail stay null, and Begin or End checks for
    // that.
    OnResetDevice();
    D3DSURFACE_DESC desc = {};
    if (!BackBufferDesc(device, desc))
        return;
    GlowQuadVertex strips[GlowQuadVertices];
    GlowQuads(desc.Width, desc.Height, strips);
    GlowKernels(desc.Width, desc.Height, horizontalKernel, verticalKernel);
    // The managed pool lets the strips survive a device reset, so OnLostDevice leaves them alone.
    if (SUCCEEDED(device->CreateVertexBuffer(sizeof(strips), 0, ScreenQuadFvf, D3DPOOL_MANAGED, &quads, nullptr))) {
        void* data = nullptr;
        if (SUCCEEDED(quads->Lock(0, 0, &data, 0))) {
            std::memcpy(data, strips, sizeof(strips));
            quads->Unlock();
        }
    } else {
        quads = nullptr;
    }
}

DXGlow::~DXGlow()
{
    ReleaseTargets();
    ReleaseCom(quads);
    if (effect != nullptr)
        ReleaseEffectRef(effect);
    effect = nullptr;
}

void DXGlow::OnLostDevice() { ReleaseTargets(); }

void DXGlow::OnResetDevice()
{
    if (device == nullptr)
        return;
    YScopedLock lock(&DeviceLock());
    D3DSURFACE_DESC desc = {};
    if (!BackBufferDesc(device, desc))
        return;
    // Takes the back buffer's format and multisampling so that it works with the depth surface
    // already bound. It cannot be sampled as a texture, which is why End first copies it into
    // fullTexture.
    if (glowSurface == nullptr &&
        FAILED(device->CreateRenderTarget(desc.Width, desc.Height, desc.Format, desc.MultiSampleType,
                                          desc.MultiSampleQuality, FALSE, &glowSurface, nullptr)))
        glowSurface = nullptr;
    if (fullTexture == nullptr && FAILED(device->CreateTexture(desc.Width, desc.Height, 1, D3DUSAGE_RENDERTARGET,
                                                               D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &fullTexture,
                                                               nullptr)))
        fullTexture = nullptr;
    // Whole-number halves, as in GlowQuads and GlowKernels, so a width of 1281 gives 640 in all
    // three.
    if (halfTexture == nullptr && FAILED(device->CreateTexture(desc.Width / 2, desc.Height / 2, 1,
                                                               D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8,
                                                               D3DPOOL_DEFAULT, &halfTexture, nullptr)))
        halfTexture = nullptr;
}

void DXGlow::ReleaseTargets()
{
    ReleaseCom(glowSurface);
    ReleaseCom(fullTexture);
    ReleaseCom(halfTexture);
}

void DXGlow::Begin()
{
    if (device == nullptr || glowSurface == nullptr || savedTarget != nullptr)
        return;
    // The call adds a reference, held until End releases it.
    if (FAILED(device->GetRenderTarget(0, &savedTarget)))
        savedTarget = nullptr;
    // With no depth surface bound this stays null, and End then binds none again.
    if (FAILED(device->GetDepthStencilSurface(&savedDepth)))
        savedDepth = nullptr;
    device->SetRenderTarget(0, glowSurface);
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0);
}

// Draws one four-vertex strip, two triangles, in every pass of the technique. End must have
// checked the effect and bound the vertex format and stream; a technique name that is not found
// leaves the previous one active.
void DXGlow::DrawStrip(const char* technique, int32_t firstVertex)
{
    ID3DXEffect* fx = effect->effect;
    if (DXEffectHandle handle = EffectHandleOf(effect, technique))
        fx->SetTechnique(handle);
    ForEachPass(fx, [&](UINT) { device->DrawPrimitive(D3DPT_TRIANGLESTRIP, static_cast<UINT>(firstVertex), 2); });
}

void DXGlow::End()
{
    if (savedTarget == nullptr)
        return;
    // Whatever is missing, the saved surfaces must still be put back, so this picks a branch
    // instead of returning.
    const bool ready = effect != nullptr && effect->effect != nullptr && fullTexture != nullptr &&
                       halfTexture != nullptr && quads != nullptr;
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    device->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    IDirect3DSurface9* full = nullptr;
    IDirect3DSurface9* half = nullptr;
    if (ready && SUCCEEDED(fullTexture->GetSurfaceLevel(0, &full)) &&
        SUCCEEDED(halfTexture->GetSurfaceLevel(0, &half))) {
        ID3DXEffect* fx = effect->effect;
        const DXEffectHandle texture = EffectHandleOf(effect, "glowTexture");
        const DXEffectHandle kernel = EffectHandleOf(effect, "TexelKernel");
        // A plain copy at equal size, which also resolves multisampling, since fullTexture has
        // none.
        device->StretchRect(glowSurface, nullptr, full, nullptr, D3DTEXF_NONE);
        // The depth surface may be multisampled like the back buffer, which would not match the
        // texture targets used from here on.
        device->SetDepthStencilSurface(nullptr);
        device->SetFVF(ScreenQuadFvf);
        device->SetStreamSource(0, quads, 0, sizeof(GlowQuadVertex));
        // Downsample into the half texture.
        device->SetRenderTarget(0, half);
        fx->SetTexture(texture, fullTexture);
        DrawStrip("Downsample", 0);
        // Across, into the full texture's top-left quarter.
        D3DVIEWPORT9 viewport = {};
        // Setting a render target resets the viewport to its whole area. The half-size viewport is
        // therefore read first and set again, which confines this blur to the top-left quarter:
        // 640 x 360 of a 1280 x 720 texture.
        device->GetViewport(&viewport);
        device->SetRenderTarget(0, full);
        device->SetViewport(&viewport);
        fx->SetVectorArray(kernel, reinterpret_cast<const D3DXVECTOR4*>(horizontalKernel), GlowKernelTaps);
        // Each step reads the texture that the step before it wrote, never the one bound as
        // target.
        fx->SetTexture(texture, halfTexture);
        DrawStrip("Blur", 0);
        // Down, from that quarter into the half texture.
        device->SetRenderTarget(0, half);
        fx->SetTexture(texture, fullTexture);
        fx->SetVectorArray(kernel, reinterpret_cast<const D3DXVECTOR4*>(verticalKernel), GlowKernelTaps);
        DrawStrip("Blur", 4);
        // Over the frame.
        device->SetRenderTarget(0, savedTarget);
        fx->SetTexture(texture, halfTexture);
        DrawStrip("Glow", 8);
    } else {
        // The frame simply goes without glow, and later drawing reaches the right target.
        device->SetRenderTarget(0, savedTarget);
    }
    device->SetDepthStencilSurface(savedDepth);
    // Released outside the branch because full may have been obtained even when getting half
    // failed.
    ReleaseCom(full);
    ReleaseCom(half);
    // Ends the pass; the next Begin needs savedTarget to be null.
    ReleaseCom(savedTarget);
    ReleaseCom(savedDepth);
}
