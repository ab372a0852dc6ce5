/*
 * Carries out the post-process graph's device work on Direct3D 9: opaque texture and quad handles
 * are cast to device textures and vertex buffers, and effects are wrappers around shared registry
 * records. BeginRun saves and switches the device states for a run, and EndRun relies on what it
 * saved. In between, SetQuad and DrawQuad draw a screen quad into the current target, which
 * PushTarget replaces and PopTarget brings back. Surfaces obtained from the device carry a
 * reference, released on the spot or held until the matching PopTarget or EndRun.
 */
#include "environment/lighting/post_process_device_win32.h"

#include "core/critical_section.h"
#include "core/process_locks.h"
#include "render/effects/effect_registry.h"

#include <d3d9.h>
#include <d3dx9.h>

#include <cstring>
#include <string>

// A plain cast that leaves the reference count alone, so the result is good only while the
// handle's own reference is held; null stays null.
IDirect3DTexture9* DeviceTexture(PostProcessTexture* texture)
{
    return reinterpret_cast<IDirect3DTexture9*>(texture);
}

PostProcessTexture* GraphTexture(IDirect3DTexture9* texture)
{
    return reinterpret_cast<PostProcessTexture*>(texture);
}

namespace {

IDirect3DVertexBuffer9* DeviceQuad(PostProcessQuad* quad) { return reinterpret_cast<IDirect3DVertexBuffer9*>(quad); }

// XYZRHW positions are already in screen space, so no vertex transform applies. 16 bytes of
// position and 8 of texture coordinates make the 24-byte stride that SetQuad passes.
constexpr DWORD QuadFvf = D3DFVF_XYZRHW | D3DFVF_TEX1;

} // namespace

// One registry record, shared by every node of that file.
class D3DPostProcessDevice::Effect final : public PostProcessEffect {
public:
    // The interface is fetched once and kept. OpenEffect makes a wrapper only after finding it
    // non-null, which the setters and Begin rely on, since they use it unchecked.
    explicit Effect(DXShaderEffect* record_) : record(record_), fx(GetEffectInterface(record_)) {}

    bool HasParameter(const char* name) const override
    {
        return fx != nullptr && fx->GetParameterByName(nullptr, name) != nullptr;
    }
    bool TechniqueFloat(const char* annotation, float& value) const override
    {
        D3DXHANDLE handle = Annotation(annotation);
        return handle != nullptr && SUCCEEDED(fx->GetFloat(handle, &value));
    }
    bool TechniqueBool(const char* annotation, bool& value) const override
    {
        D3DXHANDLE handle = Annotation(annotation);
        // D3DX writes a 32-bit BOOL, so it goes through a local; on failure the caller's value is
        // left as it was.
        BOOL flag = FALSE;
        if (handle == nullptr || FAILED(fx->GetBool(handle, &flag)))
            return false;
        value = flag != FALSE;
        return true;
    }
    std::vector<std::pair<std::string, std::string>> PixelKernels() const override
    {
        std::vector<std::pair<std::string, std::string>> kernels;
        D3DXEFFECT_DESC desc = {};
        if (fx == nullptr || FAILED(fx->GetDesc(&desc)))
            return kernels;
        for (UINT i = 0; i < desc.Parameters; ++i) {
            D3DXHANDLE parameter = fx->GetParameter(nullptr, i);
            D3DXHANDLE annotation = fx->GetAnnotationByName(parameter, "ConvertPixelsToTexels");
            LPCSTR source = nullptr;
            D3DXPARAMETER_DESC parameterDesc = {};
            // Parameters without the annotation, or whose annotation cannot be read as a string,
            // are skipped and do not end the walk.
            if (annotation == nullptr || FAILED(fx->GetString(annotation, &source)) || source == nullptr ||
                FAILED(fx->GetParameterDesc(parameter, &parameterDesc)))
                continue;
            // Both names are copied into strings, so the pairs do not depend on memory the effect
            // owns.
            kernels.emplace_back(parameterDesc.Name, source);
        }
        return kernels;
    }
    uint32_t ParameterBytes(const char* name) const override
    {
        D3DXPARAMETER_DESC desc = {};
        D3DXHANDLE handle = fx != nullptr ? fx->GetParameterByName(nullptr, name) : nullptr;
        if (handle == nullptr || FAILED(fx->GetParameterDesc(handle, &desc)))
            return 0;
        // An array counts in full: a float4 array of 13 elements gives 13 * 16 = 208 bytes, so
        // dividing by 16 gives the count that GetVectors takes.
        return desc.Bytes;
    }
    bool GetVectors(const char* name, float (*out)[4], uint32_t count) override
    {
        // out needs room for count vectors of 16 bytes each. A missing parameter gives a null
        // handle, which D3DX refuses, so the answer is false.
        return fx != nullptr && SUCCEEDED(fx->GetVectorArray(Parameter(name), reinterpret_cast<D3DXVECTOR4*>(out), count));
    }
    bool SetVectors(const char* name, const float (*values)[4], uint32_t count) override
    {
        return fx != nullptr &&
               SUCCEEDED(fx->SetVectorArray(Parameter(name), reinterpret_cast<const D3DXVECTOR4*>(values), count));
    }
    void SetTexture(const char* name, PostProcessTexture* texture) override
    {
        fx->SetTexture(Parameter(name), DeviceTexture(texture));
    }
    void SetFloat(const char* name, float value) override { fx->SetFloat(Parameter(name), value); }
    void SetVector(const char* name, const float value[4]) override
    {
        fx->SetVector(Parameter(name), reinterpret_cast<const D3DXVECTOR4*>(value));
    }
    uint32_t Begin() override
    {
        UINT passes = 0;
        // With flags 0 D3DX saves the device state here and restores it in End. A failure reports
        // 0 passes.
        return SUCCEEDED(fx->Begin(&passes, 0)) ? passes : 0u;
    }
    void BeginPass(uint32_t pass) override { fx->BeginPass(pass); }
    void EndPass() override { fx->EndPass(); }
    void End() override { fx->End(); }

    DXShaderEffect* record;
    ID3DXEffect* fx;
    // OpenEffect calls not yet matched by ReleaseEffect; each stands for one registry reference on
    // record.
    int32_t references = 0;

private:
    // Handles, not names: an effect may be loaded large-address-aware.
    D3DXHANDLE Parameter(const char* name) const { return fx->GetParameterByName(nullptr, name); }
    D3DXHANDLE Annotation(const char* name) const
    {
        D3DXHANDLE technique = fx != nullptr ? fx->GetTechniqueByName("PostProcess") : nullptr;
        return technique != nullptr ? fx->GetAnnotationByName(technique, name) : nullptr;
    }
};

D3DPostProcessDevice::D3DPostProcessDevice(IDirect3DDevice9* device) : m_device(device) {}

// Surfaces still on the stack come from PushTarget calls without their PopTarget. Each effect
// still open gives back one registry reference per outstanding OpenEffect, and the wrappers then
// go with the map.
D3DPostProcessDevice::~D3DPostProcessDevice()
{
    for (IDirect3DSurface9* saved : m_savedTargets) {
        if (saved != nullptr)
            saved->Release();
    }
    for (auto& open : m_effects) {
        for (int32_t i = 0; i < open.second->references; ++i)
            ReleaseEffectRef(open.first);
    }
}

PostProcessEffect* D3DPostProcessDevice::OpenEffect(const char* name)
{
    DXShaderEffect* record = nullptr;
    const std::string file = std::string(name) + ".fx";
    // The global OpenEffect is the registry's; without the :: the name would find this member. A
    // record that came back without a usable interface is released again, so a failed open keeps
    // no reference.
    if (::OpenEffect(&record, file.c_str(), m_device, nullptr, nullptr) == nullptr || record == nullptr ||
        GetEffectInterface(record) == nullptr) {
        if (record != nullptr)
            ReleaseEffectRef(record);
        return nullptr;
    }
    // Keyed by record, so a second open of the same file returns the same wrapper and only raises
    // its count.
    std::unique_ptr<Effect>& slot = m_effects[record];
    if (slot == nullptr)
        slot = std::make_unique<Effect>(record);
    ++slot->references;
    return slot.get();
}

// The effect must be non-null and come from this device's OpenEffect. After two opens of one file,
// the first release leaves the wrapper with a count of 1 and the second destroys it, so the
// pointer must not be used after the last one.
void D3DPostProcessDevice::ReleaseEffect(PostProcessEffect* effect)
{
    Effect* own = static_cast<Effect*>(effect);
    // Copied out first, because the erase below destroys the wrapper that holds it.
    DXShaderEffect* record = own->record;
    ReleaseEffectRef(record);
    if (--own->references == 0)
        m_effects.erase(record);
}

bool D3DPostProcessDevice::TargetSize(uint32_t& width, uint32_t& height)
{
    IDirect3DSurface9* target = nullptr;
    if (m_device == nullptr || FAILED(m_device->GetRenderTarget(0, &target)) || target == nullptr)
        return false;
    D3DSURFACE_DESC desc = {};
    target->GetDesc(&desc);
    // GetRenderTarget added a reference; keeping it would hold the surface alive.
    target->Release();
    width = desc.Width;
    height = desc.Height;
    return true;
}

// The caller owns the one reference returned and gives it back through Release. As a default-pool
// resource, the texture must be gone before the device can be reset.
PostProcessTexture* D3DPostProcessDevice::CreateTarget(uint32_t width, uint32_t height)
{
    if (m_device == nullptr || width == 0 || height == 0)
        return nullptr;
    YScopedLock hold(DeviceLock());
    IDirect3DTexture9* texture = nullptr;
    if (FAILED(m_device->CreateTexture(width, height, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT,
                                       &texture, nullptr)))
        return nullptr;
    return GraphTexture(texture);
}

void D3DPostProcessDevice::AddReference(PostProcessTexture* texture)
{
    if (texture != nullptr)
        DeviceTexture(texture)->AddRef();
}

void D3DPostProcessDevice::Release(PostProcessTexture* texture)
{
    if (texture != nullptr)
        DeviceTexture(texture)->Release();
}

PostProcessQuad* D3DPostProcessDevice::CreateQuad(uint32_t width, uint32_t height)
{
    IDirect3DVertexBuffer9* buffer = nullptr;
    if (m_device == nullptr ||
        FAILED(m_device->CreateVertexBuffer(96, 0, QuadFvf, D3DPOOL_MANAGED, &buffer, nullptr)))
        return nullptr;
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    // Direct3D 9 puts pixel centres on whole coordinates and texel centres on halves, hence the
    // shift by 0.5. With w = 800, x runs from -0.5 to 799.5, so pixel 0 samples u = 0.5 / 800, the
    // centre of texel 0.
    const float strip[4][6] = {{-0.5f, -0.5f, 1.0f, 1.0f, 0.0f, 0.0f},
                               {-0.5f, h - 0.5f, 1.0f, 1.0f, 0.0f, 1.0f},
                               {w - 0.5f, -0.5f, 1.0f, 1.0f, 1.0f, 0.0f},
                               {w - 0.5f, h - 0.5f, 1.0f, 1.0f, 1.0f, 1.0f}};
    void* data = nullptr;
    if (SUCCEEDED(buffer->Lock(0, 96, &data, 0))) {
        memcpy(data, strip, sizeof strip);
        buffer->Unlock();
    }
    return reinterpret_cast<PostProcessQuad*>(buffer);
}

void D3DPostProcessDevice::AddReference(PostProcessQuad* quad)
{
    if (quad != nullptr)
        DeviceQuad(quad)->AddRef();
}

void D3DPostProcessDevice::Release(PostProcessQuad* quad)
{
    if (quad != nullptr)
        DeviceQuad(quad)->Release();
}

void D3DPostProcessDevice::CopyFrame(PostProcessTexture* texture)
{
    // Both start null, so whichever surface was obtained is released even when the other call
    // fails.
    IDirect3DSurface9* frame = nullptr;
    IDirect3DSurface9* copy = nullptr;
    if (SUCCEEDED(m_device->GetRenderTarget(0, &frame)) &&
        SUCCEEDED(DeviceTexture(texture)->GetSurfaceLevel(0, &copy)))
        m_device->StretchRect(frame, nullptr, copy, nullptr, D3DTEXF_NONE);
    if (copy != nullptr)
        copy->Release();
    if (frame != nullptr)
        frame->Release();
}

void D3DPostProcessDevice::PushTarget(PostProcessTexture* texture)
{
    IDirect3DSurface9* saved = nullptr;
    m_device->GetRenderTarget(0, &saved);
    // Pushed even when null, so that every PushTarget has its entry and nested pairs stay matched.
    m_savedTargets.push_back(saved);
    IDirect3DSurface9* level = nullptr;
    if (SUCCEEDED(DeviceTexture(texture)->GetSurfaceLevel(0, &level))) {
        m_device->SetRenderTarget(0, level);
        // The device holds its own reference to the bound target, so this one can go at once.
        level->Release();
    }
}

void D3DPostProcessDevice::PopTarget()
{
    if (m_savedTargets.empty())
        return;
    // Last in, first out: with targets A and then B pushed, the first pop brings back A and the
    // second the target from before both.
    IDirect3DSurface9* saved = m_savedTargets.back();
    m_savedTargets.pop_back();
    if (saved != nullptr) {
        m_device->SetRenderTarget(0, saved);
        saved->Release();
    }
}

void D3DPostProcessDevice::ClearTarget() { m_device->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0); }

void D3DPostProcessDevice::BeginRun()
{
    // The reference taken here is kept until EndRun. A second BeginRun before that would overwrite
    // the pointer, so runs must not nest.
    m_device->GetDepthStencilSurface(&m_savedDepthStencil);
    // Direct3D 9 wants a depth-stencil surface at least as large as the render target and with the
    // same multisampling, which the graph's own targets need not meet.
    m_device->SetDepthStencilSurface(nullptr);
    DWORD multisample = 0;
    m_device->GetRenderState(D3DRS_MULTISAMPLEANTIALIAS, &multisample);
    m_savedMultisample = multisample;
    m_device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    m_device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    m_device->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
    m_device->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
    m_device->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
    m_device->SetRenderState(D3DRS_MULTISAMPLEANTIALIAS, FALSE);
    m_device->SetFVF(QuadFvf);
}

// Only multisampling and the depth-stencil surface return to their saved values; the other states
// get fixed ones, whatever they were before BeginRun.
void D3DPostProcessDevice::EndRun()
{
    m_device->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
    m_device->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
    m_device->SetRenderState(D3DRS_MULTISAMPLEANTIALIAS, m_savedMultisample);
    m_device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    m_device->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
    m_device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    m_device->SetDepthStencilSurface(m_savedDepthStencil);
    if (m_savedDepthStencil != nullptr)
        m_savedDepthStencil->Release();
    m_savedDepthStencil = nullptr;
}

void D3DPostProcessDevice::NodeStates()
{
    m_device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    m_device->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
    // The strip's first triangle runs top left, bottom left, top right, which is counter-clockwise
    // on screen, so it survives this mode. The counter-clockwise culling that EndRun sets would
    // drop it.
    m_device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
}

void D3DPostProcessDevice::SetQuad(PostProcessQuad* quad)
{
    m_device->SetStreamSource(0, DeviceQuad(quad), 0, 24);
}

void D3DPostProcessDevice::DrawQuad() { m_device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2); }
