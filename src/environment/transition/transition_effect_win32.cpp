/*
 * Draws a captured copy of the render target through an effect, either as a blocking transition or
 * as a fade of one frame per call. PlayTransition binds the captured texture and hands
 * RunTransitionLoop a host that supplies clock, messages and device calls; each frame returns
 * through the host's draw function to DrawScreenQuad. Render captures and draws by itself while
 * progress lasts. Both paths share the one texture, and PlayTransition does not capture, so
 * CaptureScreen has to run before it.
 */
#include "environment/transition/transition_effect.h"

#include "core/critical_section.h"
#include "core/process_locks.h"
#include "environment/effect_handles_win32.h"
#include "environment/glow/glow_tables.h"
#include "environment/transition/transition_loop.h"
#include "render/renderer.h"

#include <windows.h>
#include <mmsystem.h>

#include <d3d9.h>
#include <d3dx9.h>

namespace {

// The loop's clock, window and device: the renderer's device-loss handling
// and presentation parameters.
class RendererTransitionHost final : public TransitionHost {
public:
    RendererTransitionHost(YorvuTransitionEffect& transition, DXRenderer* renderer, IDirect3DDevice9* device,
                           void (*draw)(YorvuTransitionEffect&, float))
        : m_transition(transition), m_renderer(renderer), m_device(device), m_draw(draw)
    {
    }
    uint32_t NowMs() override { return timeGetTime(); }
    void SleepMs(uint32_t milliseconds) override { Sleep(milliseconds); }
    void PumpMessages() override
    {
        MSG message;
        // The null window takes messages for all windows of the calling thread, and PeekMessageA
        // returns at once when the queue is empty, so the loop never blocks here.
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
    }
    DeviceState CooperativeLevel() override
    {
        // A lost device cannot be reset yet, while one that reports not-reset can. Any other
        // result, including other errors, counts as ready.
        const HRESULT level = m_device->TestCooperativeLevel();
        if (level == D3DERR_DEVICELOST)
            return DeviceState::Lost;
        if (level == D3DERR_DEVICENOTRESET)
            return DeviceState::NotReset;
        return DeviceState::Ready;
    }
    void ResetDevice() override
    {
        if (m_renderer == nullptr)
            return;
        m_renderer->OnDeviceLost();
        m_renderer->ResetDevice();
    }
    void DrawFrame(float seconds) override
    {
        // EndScene may only follow a successful BeginScene. A skipped frame is still counted and
        // presented by the loop.
        if (FAILED(m_device->BeginScene()))
            return;
        m_draw(m_transition, seconds);
        m_device->EndScene();
    }
    bool Present() override
    {
        const HRESULT result = m_device->Present(nullptr, nullptr, nullptr, nullptr);
        // The loop ignores the returned value, so the loss is also recorded on the renderer.
        if (result == D3DERR_DEVICELOST && m_renderer != nullptr)
            m_renderer->deviceLost = 1;
        return result != D3DERR_DEVICELOST;
    }

private:
    YorvuTransitionEffect& m_transition;
    DXRenderer* m_renderer;
    IDirect3DDevice9* m_device;
    void (*m_draw)(YorvuTransitionEffect&, float);
};

} // namespace

YorvuTransitionEffect::YorvuTransitionEffect(IDirect3DDevice9* device_, DXRenderer* owner_)
    : owner(owner_), device(device_)
{
    OpenEffect(&effect, "Transitions.fx", device, nullptr, nullptr);
}

YorvuTransitionEffect::~YorvuTransitionEffect()
{
    if (screen != nullptr)
        screen->Release();
    screen = nullptr;
    if (effect != nullptr)
        ReleaseEffectRef(effect);
    effect = nullptr;
}

void YorvuTransitionEffect::OnLostDevice()
{
    // Direct3D 9 refuses to reset a device while default-pool resources such as this texture are
    // alive. The null pointer makes the next capture create it again at the size of that time.
    if (screen != nullptr)
        screen->Release();
    screen = nullptr;
}

void YorvuTransitionEffect::OnResetDevice() {}

void YorvuTransitionEffect::CaptureScreen()
{
    if (device == nullptr)
        return;
    YScopedLock lock(&DeviceLock());
    IDirect3DSurface9* target = nullptr;
    if (FAILED(device->GetRenderTarget(0, &target)))
        return;
    D3DSURFACE_DESC desc = {};
    target->GetDesc(&desc);
    // StretchRect can write to a texture's surface only if the texture was created as a render
    // target.
    if (screen == nullptr && FAILED(device->CreateTexture(desc.Width, desc.Height, 1, D3DUSAGE_RENDERTARGET,
                                                          D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &screen, nullptr)))
        screen = nullptr;
    IDirect3DSurface9* copy = nullptr;
    if (screen != nullptr && SUCCEEDED(screen->GetSurfaceLevel(0, &copy))) {
        device->StretchRect(target, nullptr, copy, nullptr, D3DTEXF_NONE);
        copy->Release();
    }
    // GetRenderTarget added a reference, which must be given back even when no copy was made.
    target->Release();
}

void YorvuTransitionEffect::DrawScreenQuad()
{
    D3DSURFACE_DESC desc = {};
    // After a device loss in mid-transition the texture is gone, so the remaining frames draw no
    // quad while the loop's timing runs on.
    if (screen == nullptr || FAILED(screen->GetLevelDesc(0, &desc)))
        return;
    GlowQuadVertex quad[4];
    ScreenStrip(static_cast<float>(desc.Width), static_cast<float>(desc.Height), 1.0f, quad);
    device->SetFVF(ScreenQuadFvf);
    ID3DXEffect* fx = effect->effect;
    UINT passes = 0;
    // With this flag the effect neither saves nor restores device state, so whatever the passes
    // set stays set afterwards.
    if (FAILED(fx->Begin(&passes, D3DXFX_DONOTSAVESTATE)))
        return;
    for (UINT pass = 0; pass < passes; ++pass) {
        if (FAILED(fx->BeginPass(pass)))
            continue;
        // Two triangles from four vertices in local memory, so there is no vertex buffer to
        // rebuild after a reset.
        device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(GlowQuadVertex));
        fx->EndPass();
    }
    fx->End();
}

void YorvuTransitionEffect::PlayTransition(int32_t kind)
{
    if (effect == nullptr || effect->effect == nullptr || device == nullptr)
        return;
    ID3DXEffect* fx = effect->effect;
    // Any other kind leaves the effect's current technique in place.
    const char* technique = kind == Teleport ? "Teleport" : kind == Death ? "Death" : nullptr;
    if (technique != nullptr) {
        if (DXEffectHandle handle = EffectHandleOf(effect, technique))
            fx->SetTechnique(handle);
    }
    if (DXEffectHandle handle = EffectHandleOf(effect, "screen"))
        fx->SetTexture(handle, screen);
    device->SetFVF(ScreenQuadFvf);
    // The lambda captures nothing, so that it converts to the host's plain function pointer; the
    // object arrives as self instead.
    RendererTransitionHost host(*this, owner, device, [](YorvuTransitionEffect& self, float seconds) {
        if (DXEffectHandle handle = EffectHandleOf(self.effect, "time"))
            self.effect->effect->SetFloat(handle, seconds);
        self.DrawScreenQuad();
    });
    RunTransitionLoop(host);
    // At 0 TransitionFadeStep declines to draw, so no fade follows until progress is raised again.
    progress = 0.0f;
}

void YorvuTransitionEffect::Render(float seconds)
{
    if (effect == nullptr || effect->effect == nullptr || device == nullptr)
        return;
    float time = 0.0f;
    if (!TransitionFadeStep(progress, seconds, time))
        return;
    CaptureScreen();
    if (DXEffectHandle handle = EffectHandleOf(effect, "time"))
        effect->effect->SetFloat(handle, time);
    DrawScreenQuad();
}
