/*
 * Runs the HDR stage on a Direct3D 9 device. Create loads the effect and builds the targets, both
 * of which ready requires; a device loss drops the targets and a reset rebuilds them. In a frame,
 * Process copies the render target and runs the passes, then DrawFinalScene combines the copy,
 * adaptation and bloom. The sun path runs SetSun, BeginSunMask, EndSunMask, RenderSunRays; the
 * last draws over target 1, so it must not come between Process and DrawFinalScene. Both paths
 * share one pair of saved surfaces, so saves cannot be nested.
 */
#include "environment/lighting/hdr.h"

#include "core/critical_section.h"
#include "core/process_locks.h"
#include "render/effects/compiled_effect.h"

#include <d3d9.h>
#include <d3dx9.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Takes the pointer by reference and nulls it, so releasing the same member twice does nothing the
// second time.
template <typename T>
void ReleaseOf(T*& resource)
{
    if (resource != nullptr) {
        resource->Release();
        resource = nullptr;
    }
}

D3DFORMAT DeviceFormat(HdrFormat format)
{
    switch (format) {
    case HdrFormat::R32F:
        return D3DFMT_R32F;
    case HdrFormat::R16F:
        return D3DFMT_R16F;
    default:
        return D3DFMT_A8R8G8B8;
    }
}

YVector3 Normalised(YVector3 v)
{
    v.SetLength(1.0f);
    return v;
}

float Dot(const YVector3& a, const YVector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// The effect's parameters and techniques, resolved once it is loaded (an
// effect from the compiled cache takes handles, not names).
const char* const HandleNames[] = {"g_fMiddleGray", "g_avSampleOffsets", "g_avSampleWeights", "g_fElapsedTime",
                                   "BRIGHT_PASS_THRESHOLD", "BRIGHT_PASS_OFFSET", "LUMINANCE_VECTOR", "exposure",
                                   "tex_orig", "tex_luminace", "tex_bloom", "SunViewProj", "SunPos", "SunRayLen",
                                   "SunColor", "SunMask"};
// Handles are stored with the parameters first and the techniques after them. HandleCount must
// equal the sum of both lists, 16 + 13 = 29; a larger value would read past this array, a smaller
// one would leave names unresolved.
const char* const TechniqueNames[] = {"DownScale4x4", "SampleAvgLum", "ResampleAvgLum", "ResampleAvgLumExp",
                                      "CalculateAdaptedLum", "CalculateAdaptedLum2", "BrightPassFilter",
                                      "GaussBlur5x5", "DownScale2x2", "Bloom", "FinalScenePass", "SunRaysGen",
                                      "SunRaysBlur"};
constexpr int32_t ParameterCount = sizeof(HandleNames) / sizeof(HandleNames[0]);

// The start value of the adapted luminance: 128/255 in the red channel.
constexpr D3DCOLOR AdaptedStart = 0x80808080u;

} // namespace

bool DXHdr::Create(IDirect3DDevice9* device_, int32_t width_, int32_t height_)
{
    device = device_;
    width = width_;
    height = height_;
    enabled = 0;
    if (device == nullptr)
        return false;
    // There are no targets yet on a first call, so this leaves ready at 0; OnResetDevice below
    // creates them and decides the result.
    LoadEffect();
    const D3DVERTEXELEMENT9 elements[] = {
        {0, 0, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0},
        {0, 12, D3DDECLTYPE_FLOAT2, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 0},
        D3DDECL_END()};
    device->CreateVertexDeclaration(elements, &m_declaration);
    OnResetDevice();
    return ready != 0;
}

void DXHdr::LoadEffect()
{
    if (device == nullptr)
        return;
    ID3DXEffect* loaded = nullptr;
    LoadCompiledEffect(device, "hdr.fx", nullptr, &loaded, 0);
    // The old effect goes even when loaded is still null. Every handle is then null and the stage
    // turns itself off.
    ReleaseOf(m_effect);
    m_effect = loaded;
    // Handles belong to one effect object, so each load has to look them all up again.
    for (int32_t i = 0; i < DXHdr::HandleCount; ++i) {
        const char* name = i < ParameterCount ? HandleNames[i] : TechniqueNames[i - ParameterCount];
        m_handles[i] = m_effect == nullptr    ? nullptr
                       : i < ParameterCount ? m_effect->GetParameterByName(nullptr, name)
                                            : m_effect->GetTechniqueByName(name);
    }
    // When the effect is reloaded while the targets exist, the stage stays ready without a device
    // reset.
    ready = AllTargets() && m_effect != nullptr ? 1 : 0;
    if (ready == 0)
        enabled = 0;
}

// Walks the names in the order LoadEffect used to fill m_handles, so an index means the same entry
// in both.
const char* DXHdr::Handle(const char* name) const
{
    for (int32_t i = 0; i < HandleCount; ++i) {
        const char* known = i < ParameterCount ? HandleNames[i] : TechniqueNames[i - ParameterCount];
        if (std::strcmp(known, name) == 0)
            return m_handles[i];
    }
    return nullptr;
}

bool DXHdr::AllTargets() const
{
    for (int32_t i = 0; i < HdrTargetCount; ++i) {
        // The surface is tested as well because creating the texture and fetching its surface are
        // separate steps, and passes need both.
        if (m_targets[i] == nullptr || m_surfaces[i] == nullptr)
            return false;
    }
    return true;
}

void DXHdr::ReleaseTargets()
{
    for (int32_t i = 0; i < HdrTargetCount; ++i) {
        ReleaseOf(m_surfaces[i]);
        ReleaseOf(m_targets[i]);
    }
}

// Direct3D 9 refuses a reset while default-pool resources are held, so the saved surfaces must go
// along with the targets. The effect object itself survives and is told to let go of its device
// resources.
void DXHdr::OnLostDevice()
{
    ReleaseOf(m_savedTarget);
    ReleaseOf(m_savedDepthStencil);
    ReleaseTargets();
    ready = 0;
    enabled = 0;
    if (m_effect != nullptr)
        m_effect->OnLostDevice();
}

// Also called by Create for the first build. Sizes come from width and height, so a new screen
// size has to be stored there before the call.
void DXHdr::OnResetDevice()
{
    if (device == nullptr)
        return;
    if (m_effect != nullptr)
        m_effect->OnResetDevice();
    // Makes a repeated call harmless: targets left from an earlier build are freed before their
    // pointers are overwritten.
    ReleaseTargets();
    const auto sizes = HdrTargetSizes(static_cast<uint32_t>(width), static_cast<uint32_t>(height));
    {
        YScopedLock hold(DeviceLock());
        for (int32_t i = 0; i < HdrTargetCount; ++i) {
            // A failure does not stop the loop; the null entry makes AllTargets false, which keeps
            // the stage off.
            if (FAILED(device->CreateTexture(sizes[i].width, sizes[i].height, 1, D3DUSAGE_RENDERTARGET,
                                             DeviceFormat(sizes[i].format), D3DPOOL_DEFAULT, &m_targets[i],
                                             nullptr)))
                m_targets[i] = nullptr;
            if (m_targets[i] != nullptr)
                m_targets[i]->GetSurfaceLevel(0, &m_surfaces[i]);
        }
    }
    // Returning to the identity mapping makes roles and physical numbers agree for the clears
    // below. Both adaptation targets get the start value, so the first frame reads it whichever
    // one plays role 10.
    m_roles = HdrTargetRoles();
    for (int32_t i : {9, 10, 11}) {
        if (m_surfaces[i] == nullptr)
            continue;
        SaveTargets();
        device->SetRenderTarget(0, m_surfaces[i]);
        device->SetDepthStencilSurface(nullptr);
        device->Clear(0, nullptr, D3DCLEAR_TARGET, AdaptedStart, 1.0f, 0);
        RestoreTargets();
    }
    // Every pass reads and writes these targets: the stage stays off until
    // all of them exist.
    ready = AllTargets() && m_effect != nullptr ? 1 : 0;
    // The flag is cleared here but not set: turning the stage on again is left to the frame.
    if (ready == 0)
        enabled = 0;
}

// Can run more than once, as the destructor calls it too. The scene depth is borrowed, so its
// pointer is dropped without a release.
void DXHdr::Release()
{
    ReleaseOf(m_savedTarget);
    ReleaseOf(m_savedDepthStencil);
    ReleaseOf(m_declaration);
    ReleaseTargets();
    ReleaseOf(m_effect);
    m_sceneDepth = nullptr;
    ready = 0;
    enabled = 0;
}

// The getters add a reference to what they return, so older saved surfaces are released first.
// There is one slot for each surface: a second save before a restore would lose the first.
void DXHdr::SaveTargets()
{
    ReleaseOf(m_savedTarget);
    ReleaseOf(m_savedDepthStencil);
    device->GetRenderTarget(0, &m_savedTarget);
    device->GetDepthStencilSurface(&m_savedDepthStencil);
}

void DXHdr::RestoreTargets()
{
    // Setting a render target also resets the viewport to the full surface, so a smaller viewport
    // set by the caller does not come back.
    if (m_savedTarget != nullptr)
        device->SetRenderTarget(0, m_savedTarget);
    // Null is passed on purpose: it restores the state of having no depth surface.
    device->SetDepthStencilSurface(m_savedDepthStencil);
    ReleaseOf(m_savedTarget);
    ReleaseOf(m_savedDepthStencil);
}

// The caller must set the render target first, because the quad takes its size from it. The
// coordinates are u min, v min, u max, v max.
void DXHdr::DrawScreenQuad(const std::array<float, 4>& c)
{
    IDirect3DSurface9* target = nullptr;
    // If no target can be read the size stays zero, and the quad shrinks to a point that draws
    // nothing.
    D3DSURFACE_DESC desc = {};
    if (SUCCEEDED(device->GetRenderTarget(0, &target)) && target != nullptr) {
        target->GetDesc(&desc);
        target->Release();
    }
    const float w = static_cast<float>(desc.Width), h = static_cast<float>(desc.Height);
    // Direct3D 9 puts pixel centres on whole numbers, so shifting by half a pixel lines texels up
    // with pixels. Without it, point sampling would fall on texel edges.
    const float quad[4][6] = {{-0.5f, -0.5f, 0.5f, 1.0f, c[0], c[1]},
                              {w - 0.5f, -0.5f, 0.5f, 1.0f, c[2], c[1]},
                              {-0.5f, h - 0.5f, 0.5f, 1.0f, c[0], c[3]},
                              {w - 0.5f, h - 0.5f, 0.5f, 1.0f, c[2], c[3]}};
    device->SetRenderState(D3DRS_ZFUNC, D3DCMP_ALWAYS);
    device->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    // The positions are already in screen space and skip vertex processing, so no vertex shader is
    // used.
    device->SetVertexShader(nullptr);
    device->SetFVF(D3DFVF_XYZRHW | D3DFVF_TEX1);
    device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, 24);
    // These are fixed values, not the caller's earlier ones, and culling stays off.
    device->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESSEQUAL);
    device->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
}

// The numbers in a pass are roles and are translated through m_roles at this moment, so a swap
// must happen before the call.
void DXHdr::RunPass(const HdrPass& pass, const std::array<HdrTargetSize, HdrTargetCount>& sizes)
{
    const HdrToneSet tones = CurrentTones();
    m_effect->SetTechnique(Handle(pass.technique));
    if (pass.hasKernel) {
        // All 16 entries are sent, not just the used taps, so the zeros wipe what a longer kernel
        // left behind: 13 taps can follow 16.
        m_effect->SetVectorArray(Handle("g_avSampleOffsets"), reinterpret_cast<const D3DXVECTOR4*>(pass.kernel.offsets),
                                 HdrKernelSize);
        m_effect->SetVectorArray(Handle("g_avSampleWeights"), reinterpret_cast<const D3DXVECTOR4*>(pass.kernel.weights),
                                 HdrKernelSize);
    }
    switch (pass.values) {
    case HdrValues::LuminanceVector:
        m_effect->SetVector(Handle("LUMINANCE_VECTOR"), reinterpret_cast<const D3DXVECTOR4*>(luminanceVector));
        break;
    case HdrValues::Exposure:
        // Sends all four tone values; DrawFinalScene later sets the same parameter to a different
        // pair.
        m_effect->SetVector(Handle("exposure"), reinterpret_cast<const D3DXVECTOR4*>(tones.p));
        break;
    case HdrValues::ElapsedTime:
        // Turns seconds into sixtieths of a second: a frame of 1/60 s gives 1.
        m_effect->SetFloat(Handle("g_fElapsedTime"), elapsedTime * 60.0f);
        break;
    case HdrValues::MiddleGray:
        // Gives 0.375 by day and 0.1 by night.
        m_effect->SetFloat(Handle("g_fMiddleGray"), 0.5f * tones.p[0]);
        break;
    case HdrValues::BrightPass:
        m_effect->SetFloat(Handle("BRIGHT_PASS_THRESHOLD"), tones.threshold);
        m_effect->SetFloat(Handle("BRIGHT_PASS_OFFSET"), brightPassOffset);
        break;
    case HdrValues::None:
        break;
    }
    // Must come before the scissor rectangle and the quad: changing the target resets the scissor
    // to full size, and the quad measures the current target.
    device->SetRenderTarget(0, m_surfaces[m_roles[pass.target]]);
    device->SetTexture(0, m_targets[m_roles[pass.input0]]);
    // Null unbinds the second input of an earlier pass, so it is not still bound when a later pass
    // draws into it.
    device->SetTexture(1, pass.input1 >= 0 ? m_targets[m_roles[pass.input1]] : nullptr);
    const bool linear = pass.sampling == HdrSampling::Linear;
    const DWORD filter = linear ? D3DTEXF_LINEAR : D3DTEXF_POINT;
    for (DWORD stage = 0; stage < 2; ++stage) {
        device->SetSamplerState(stage, D3DSAMP_MINFILTER, filter);
        if (pass.sampling != HdrSampling::PointMinClamp)
            device->SetSamplerState(stage, D3DSAMP_MAGFILTER, filter);
        // Linear and Point leave the addressing as they find it, so the order of passes decides
        // it. SampleAvgLum inherits the clamp of the pass before it, and BrightPassFilter the wrap
        // that Process sets.
        if (pass.sampling == HdrSampling::PointMinClamp || pass.sampling == HdrSampling::PointClamp) {
            device->SetSamplerState(stage, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
            device->SetSamplerState(stage, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
        }
    }
    if (pass.scissor) {
        const HdrRect inner = HdrInner(sizes[pass.target]);
        const RECT scissor = {inner.left, inner.top, inner.right, inner.bottom};
        device->SetScissorRect(&scissor);
        device->SetRenderState(D3DRS_SCISSORTESTENABLE, TRUE);
    }
    UINT passes = 0;
    // The parameters are set before BeginPass, which applies them. The flag stops the effect from
    // saving and restoring device state, so state changes outlast the pass.
    if (SUCCEEDED(m_effect->Begin(&passes, D3DXFX_DONOTSAVESTATE))) {
        m_effect->BeginPass(0);
        DrawScreenQuad(pass.coordinates);
        m_effect->EndPass();
        m_effect->End();
    }
    if (pass.scissor)
        device->SetRenderState(D3DRS_SCISSORTESTENABLE, FALSE);
}

void DXHdr::Process()
{
    if (enabled == 0 || ready == 0 || m_effect == nullptr || !AllTargets())
        return;
    IDirect3DSurface9* frame = nullptr;
    if (SUCCEEDED(device->GetRenderTarget(0, &frame)) && frame != nullptr) {
        // The passes need the frame as a texture, and a surface cannot be sampled while it is
        // being drawn to, so it is copied into role 1.
        device->StretchRect(frame, nullptr, m_surfaces[m_roles[1]], nullptr, D3DTEXF_NONE);
        frame->Release();
    }
    SaveTargets();
    // The scene's depth surface need not fit the size or multisampling of these targets, and no
    // pass needs depth.
    device->SetDepthStencilSurface(nullptr);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    device->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
    device->SetRenderState(D3DRS_MULTISAMPLEANTIALIAS, FALSE);
    device->SetVertexShader(nullptr);
    device->SetPixelShader(nullptr);

    // Must give the same sizes OnResetDevice used, because the kernels, rectangles and scissors
    // are computed from them and not from the textures.
    const auto sizes = HdrTargetSizes(static_cast<uint32_t>(width), static_cast<uint32_t>(height));
    for (const HdrPass& pass : HdrPasses(sizes)) {
        // This happens once per processed frame, so after a time disabled, adaptation continues
        // from the last processed result.
        if (pass.swapAdaptedBefore)
            m_roles.SwapAdapted();
        if (pass.restoreBefore) {
            for (DWORD stage = 0; stage < 2; ++stage) {
                device->SetSamplerState(stage, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
                device->SetSamplerState(stage, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
                device->SetSamplerState(stage, D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP);
                device->SetSamplerState(stage, D3DSAMP_ADDRESSV, D3DTADDRESS_WRAP);
            }
            device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
            device->SetRenderTarget(0, m_savedTarget);
        }
        RunPass(pass, sizes);
    }
    // Brings back the render target and depth surface; blending, alpha test and multisampling stay
    // off.
    RestoreTargets();
}

void DXHdr::DrawFinalScene()
{
    if (enabled == 0 || ready == 0 || m_effect == nullptr || !AllTargets())
        return;
    const HdrToneSet tones = CurrentTones();
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    device->SetRenderState(D3DRS_COLORWRITEENABLE, D3DCOLORWRITEENABLE_RED | D3DCOLORWRITEENABLE_GREEN |
                                                       D3DCOLORWRITEENABLE_BLUE | D3DCOLORWRITEENABLE_ALPHA);
    // Role 9 still means the result Process just wrote, since the roles do not swap again until
    // the next Process.
    m_effect->SetTexture(Handle("tex_orig"), Target(1));
    m_effect->SetTexture(Handle("tex_luminace"), Target(9));
    m_effect->SetTexture(Handle("tex_bloom"), Target(5));
    // Our effect reads them on stages 0 to 2: the frame and the adaptation
    // point-sampled, the bloom filtered, all clamped.
    IDirect3DTexture9* const inputs[3] = {Target(1), Target(9), Target(5)};
    for (DWORD stage = 0; stage < 3; ++stage) {
        device->SetTexture(stage, inputs[stage]);
        const DWORD filter = stage == 2 ? D3DTEXF_LINEAR : D3DTEXF_POINT;
        device->SetSamplerState(stage, D3DSAMP_MINFILTER, filter);
        device->SetSamplerState(stage, D3DSAMP_MAGFILTER, filter);
        device->SetSamplerState(stage, D3DSAMP_MIPFILTER, D3DTEXF_NONE);
        device->SetSamplerState(stage, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
        device->SetSamplerState(stage, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
    }
    // By day this is 0.375 and 0.8, by night 0.1 and 0.75.
    const D3DXVECTOR4 exposure(0.5f * tones.p[0], tones.p[1], 0.0f, 0.0f);
    m_effect->SetVector(Handle("exposure"), &exposure);
    m_effect->SetTechnique(Handle("FinalScenePass"));
    UINT passes = 0;
    if (SUCCEEDED(m_effect->Begin(&passes, D3DXFX_DONOTSAVESTATE))) {
        m_effect->BeginPass(0);
        DrawScreenQuad({0.0f, 0.0f, 1.0f, 1.0f});
        m_effect->EndPass();
        m_effect->End();
    }
    // Unbinding lets go of the references to the targets, so they can be drawn to in the next
    // frame and freed on a device loss.
    m_effect->SetTexture(Handle("tex_orig"), nullptr);
    m_effect->SetTexture(Handle("tex_luminace"), nullptr);
    m_effect->SetTexture(Handle("tex_bloom"), nullptr);
    for (DWORD stage = 0; stage < 3; ++stage)
        device->SetTexture(stage, nullptr);
}

void DXHdr::SetSun(const DXCamera& camera, const YVector3& lightDirection, const float colour[3],
                   IDirect3DTexture9* sceneDepth)
{
    // While disabled, the camera, sun and depth of the last enabled call are kept.
    if (enabled == 0)
        return;
    m_sunCamera = camera;
    const YVector3 toward = Normalised(lightDirection);
    // The light direction points away from the sun, so the sun is placed 100 units against it from
    // the eye. With the eye at (0, 10, 0) and light falling along (0, -1, 0), it stands at (0,
    // 110, 0).
    sunPosition = YVector3(camera.eye.x - toward.x * 100.0f, camera.eye.y - toward.y * 100.0f,
                           camera.eye.z - toward.z * 100.0f);
    for (int i = 0; i < 3; ++i)
        sunColour[i] = colour[i];
    // No reference is taken, so the texture must stay alive until RenderSunRays has used it.
    m_sceneDepth = sceneDepth;
}

// Call EndSunMask only after this returned true. After false nothing was saved, and the restore
// would detach the current depth surface.
bool DXHdr::BeginSunMask()
{
    if (enabled == 0 || ready == 0 || !AllTargets())
        return false;
    SaveTargets();
    // Targets 0 and 1 never change roles, so the sun path can index them directly.
    device->SetRenderTarget(0, m_surfaces[0]);
    device->SetDepthStencilSurface(nullptr);
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0);
    return true;
}

void DXHdr::EndSunMask() { RestoreTargets(); }

void DXHdr::RenderSunRays()
{
    if (enabled == 0 || ready == 0 || m_effect == nullptr || !AllTargets())
        return;
    for (DWORD stage = 0; stage < 2; ++stage) {
        device->SetSamplerState(stage, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
        device->SetSamplerState(stage, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
    }
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    device->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
    SaveTargets();
    // The rays are first drawn into target 1, overwriting any frame copy there; Process makes a
    // new copy when it runs.
    device->SetRenderTarget(0, m_surfaces[1]);
    device->SetDepthStencilSurface(nullptr);
    device->SetTexture(0, m_targets[0]);
    device->SetTexture(1, m_sceneDepth);

    D3DXMATRIX viewProjection(m_sunCamera.viewProjection.m), transposed;
    D3DXMatrixTranspose(&transposed, &viewProjection);
    m_effect->SetMatrix(Handle("SunViewProj"), &transposed);
    m_effect->SetFloat(Handle("SunMask"), 1.0f);
    m_effect->SetFloat(Handle("SunRayLen"), sunRayLength);
    const D3DXVECTOR4 colour(sunColour[0], sunColour[1], sunColour[2], 1.0f);
    m_effect->SetVector(Handle("SunColor"), &colour);
    const YVector3 toSun(sunPosition.x - m_sunCamera.eye.x, sunPosition.y - m_sunCamera.eye.y,
                         sunPosition.z - m_sunCamera.eye.z);
    // The cosine between the view and the sun is 1 when looking straight at it and negative when
    // looking away. Rounding can push it slightly past 1, hence the clamp. At 60 degrees the
    // strength sent is 0.4 * 0.5 = 0.2.
    const float facing =
        std::max(-1.0f, std::min(1.0f, Dot(Normalised(m_sunCamera.direction), Normalised(toSun))));
    const D3DXVECTOR4 position(sunPosition.x, sunPosition.y, sunPosition.z, sunRayStrength * facing);
    m_effect->SetVector(Handle("SunPos"), &position);

    // The corners span -1 to 1 and not pixels. Five floats, a position and a texture coordinate,
    // make the 20-byte stride that m_declaration describes.
    const float fan[4][5] = {
        {-1.0f, 1.0f, 0.5f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.5f, 1.0f, 0.0f},
        {1.0f, -1.0f, 0.5f, 1.0f, 1.0f}, {-1.0f, -1.0f, 0.5f, 0.0f, 1.0f}};
    auto draw = [&](const char* technique) {
        m_effect->SetTechnique(Handle(technique));
        UINT passes = 0;
        if (FAILED(m_effect->Begin(&passes, D3DXFX_DONOTSAVESTATE)))
            return;
        m_effect->BeginPass(0);
        device->SetVertexDeclaration(m_declaration);
        device->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, fan, 20);
        m_effect->EndPass();
        m_effect->End();
    };
    device->SetRenderState(D3DRS_ZFUNC, D3DCMP_ALWAYS);
    device->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    draw("SunRaysGen");

    // The first draw replaced the contents of target 1; this one adds the rays to the saved frame,
    // so black texels leave it unchanged.
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
    device->SetRenderTarget(0, m_savedTarget);
    device->SetTexture(0, m_targets[1]);
    draw("SunRaysBlur");

    // Addressing and depth state get fixed values back, while blending and culling keep what was
    // set above.
    for (DWORD stage = 0; stage < 2; ++stage) {
        device->SetSamplerState(stage, D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP);
        device->SetSamplerState(stage, D3DSAMP_ADDRESSV, D3DTADDRESS_WRAP);
    }
    device->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESSEQUAL);
    device->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
    RestoreTargets();
}
