/*
 * Draws the simulated rain, snow and splashes with Direct3D 9 and sets up the top-down weather map
 * that their shaders sample. Create builds the managed buffers and picks the map's format, then
 * the lost and reset pair makes everything that can't survive a device reset, including the
 * effect. BeginWeatherMap and EndWeatherMap bracket the caller's drawing into the map and leave
 * the matrix that the passes hand to the shaders. Render takes over the kind, runs the rain or
 * snow pass and, for rain, the splash pass; each pass steps the simulation as it draws.
 */
#include "environment/weather/precipitation.h"
#include "platform/com_release.h"

#include "core/math/view_matrices.h"
#include "core/process_locks.h"
#include "render/effects/compiled_effect.h"
#include "render/effects/effect_values_win32.h"
#include "render/shadows/shadow_splits.h"
#include "render/textures/texture_pack.h"

#include <d3d9.h>
#include <d3dx9.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Sized for the larger pool, the 16200 flakes, so the 10000 drops fit as well: 16200 x 4 x 20 is
// 1,296,000 bytes.
constexpr uint32_t ParticleVertexBytes = PrecipitationQuadCount * 4 * sizeof(PrecipitationVertex);
constexpr uint32_t ParticleIndexBytes = PrecipitationQuadCount * 6 * sizeof(uint32_t);
constexpr uint32_t SplashBytes = SplashCount * SplashVerticesEach * sizeof(SplashVertex);
// The size flag gives texture coordinate set 0 three floats, for the splash index after u and v.
// Position, normal and coordinates then add up to the 36 bytes of SplashVertex.
constexpr DWORD SplashFvf = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1 | D3DFVF_TEXCOORDSIZE3(0);
// Driver-specific formats outside the D3DFORMAT enum: DF24 is a depth texture that can be sampled,
// NULL a colour target without storage.
constexpr D3DFORMAT FourCCDF24 = static_cast<D3DFORMAT>(MAKEFOURCC('D', 'F', '2', '4'));
constexpr D3DFORMAT FourCCNull = static_cast<D3DFORMAT>(MAKEFOURCC('N', 'U', 'L', 'L'));
// Written to the mip LOD bias state, these codes switch four-sample fetching on and off for a
// sampler.
constexpr DWORD Get4 = MAKEFOURCC('G', 'E', 'T', '4');
constexpr DWORD Get1 = MAKEFOURCC('G', 'E', 'T', '1');

// Index i is row i / 4, column i % 4, so element 13 is [3][1] and a translation sits in elements
// 12 to 14.
YMatrix4 FromDevice(const D3DMATRIX& m)
{
    YMatrix4 out;
    for (int i = 0; i < 16; ++i)
        out.m[i] = m.m[i / 4][i % 4];
    return out;
}

D3DMATRIX ToDevice(const YMatrix4& m)
{
    D3DMATRIX out;
    for (int i = 0; i < 16; ++i)
        out.m[i / 4][i % 4] = m.m[i];
    return out;
}

// The camera's viewing direction flattened to the ground plane, unit.
void GroundDirection(const DXCamera& camera, float& vx, float& vz)
{
    vx = camera.lookAt.x - camera.eye.x;
    vz = camera.lookAt.z - camera.eye.z;
    const float length = std::sqrt(vx * vx + vz * vz);
    // Looking straight up or down leaves no ground direction; +z stands in and avoids dividing by
    // zero.
    if (length > 0.0f) {
        vx /= length;
        vz /= length;
    } else {
        vx = 0.0f;
        vz = 1.0f;
    }
}

} // namespace

// Sets at most one of the two flags. Both stay false without a device or when neither format is
// offered, which selects the R32F colour map.
void ProbeWeatherMapMode(IDirect3DDevice9* device, bool& fetch4, bool& depthTexture)
{
    fetch4 = depthTexture = false;
    if (device == nullptr)
        return;
    IDirect3D9* d3d = nullptr;
    device->GetDirect3D(&d3d);
    if (d3d == nullptr)
        return;
    D3DDISPLAYMODE display = {};
    device->GetDisplayMode(0, &display);
    auto offers = [&](D3DFORMAT format) {
        return SUCCEEDED(d3d->CheckDeviceFormat(0, D3DDEVTYPE_HAL, display.Format, D3DUSAGE_DEPTHSTENCIL,
                                                D3DRTYPE_TEXTURE, format));
    };
    depthTexture = offers(D3DFMT_D24X8);
    fetch4 = offers(FourCCDF24);
    // DF24 wins when both formats are offered, so later code may treat the modes as exclusive.
    if (fetch4)
        depthTexture = false;
    // GetDirect3D added a reference, which is given back here.
    d3d->Release();
}

DXPrecipitation::DXPrecipitation(Callbacks* callbacks_)
    : rainTextures(new DXTexturePack), snowTextures(new DXTexturePack), splashTextures(new DXTexturePack),
      callbacks(callbacks_)
{
}

// OnLostDevice uses the texture packs, so it has to run before they are deleted. The three buffers
// are in the managed pool and are released only here.
DXPrecipitation::~DXPrecipitation()
{
    OnLostDevice();
    ReleaseCom(splashGeometry);
    ReleaseCom(particleQuads);
    ReleaseCom(particleIndices);
    delete rainTextures;
    delete snowTextures;
    delete splashTextures;
}

// Holds the device lock throughout, and OnResetDevice takes it again on the same thread, so the
// lock must allow nested entry. A buffer that can't be made doesn't change the result; the drawing
// code tests for it instead.
bool DXPrecipitation::Create(IDirect3DDevice9* device_, bool refraction_)
{
    YScopedLock hold(DeviceLock());
    device = device_;
    refraction = refraction_;
    if (device == nullptr)
        return false;
    rainTextures->LoadFromPack("rain_1", "Texture", ".dds", device, true, TextureSizeOfImage, TextureSizeOfImage,
                               TexturePoolManaged);
    snowTextures->LoadFromPack("snow_1", "Texture", ".dds", device, true, TextureSizeOfImage, TextureSizeOfImage,
                               TexturePoolManaged);
    splashTextures->LoadFromPack("splash", "Texture", ".dds", device, true, TextureSizeOfImage, TextureSizeOfImage,
                                 TexturePoolManaged);

    // The splash mesh is written once and never changes; the splashes' positions reach the shader
    // as an array at draw time.
    void* data = nullptr;
    if (SUCCEEDED(device->CreateVertexBuffer(SplashBytes, D3DUSAGE_WRITEONLY, SplashFvf, D3DPOOL_MANAGED,
                                             &splashGeometry, nullptr)) &&
        SUCCEEDED(splashGeometry->Lock(0, SplashBytes, &data, 0))) {
        BuildSplashGeometry(static_cast<SplashVertex*>(data));
        splashGeometry->Unlock();
    }

    // Must come before OnResetDevice, which chooses the map's formats and the effect's macros from
    // these two flags.
    ProbeWeatherMapMode(device, fetch4, depthTexture);

    // BuildQuadIndices writes 32-bit values, so the index format has to stay D3DFMT_INDEX32. The
    // vertex buffer is left unfilled, since each pass rewrites it.
    if (SUCCEEDED(device->CreateVertexBuffer(ParticleVertexBytes, D3DUSAGE_WRITEONLY, D3DFVF_XYZ | D3DFVF_TEX1,
                                             D3DPOOL_MANAGED, &particleQuads, nullptr)) &&
        SUCCEEDED(device->CreateIndexBuffer(ParticleIndexBytes, 0, D3DFMT_INDEX32, D3DPOOL_MANAGED, &particleIndices,
                                            nullptr)) &&
        SUCCEEDED(particleIndices->Lock(0, ParticleIndexBytes, &data, 0))) {
        BuildQuadIndices(static_cast<uint32_t*>(data), PrecipitationQuadCount);
        particleIndices->Unlock();
    }
    simulation.PlaceParticles();
    // Releasing first lets the reset path create its resources without leaking any from an earlier
    // Create.
    OnLostDevice();
    OnResetDevice();
    return true;
}

// A failed load returns before the old effect is released, so an effect that is already present
// stays in use with its handles.
void DXPrecipitation::LoadEffect()
{
    if (device == nullptr)
        return;
    const DXMacroList list = PrecipitationMacros(fetch4, depthTexture);
    // These entries only point into the strings of list, so list must live until the effect is
    // loaded.
    std::vector<DXShaderMacro> macros;
    for (const auto& m : list)
        macros.push_back({m.first.c_str(), m.second.c_str()});
    // The null pair ends the array, as D3DX expects.
    macros.push_back({nullptr, nullptr});
    ID3DXEffect* loaded = nullptr;
    LoadCompiledEffect(device, "precipitation.fx", macros.data(), &loaded, 0);
    if (loaded == nullptr)
        return;
    ReleaseCom(effect);
    effect = loaded;
    // The name list holds parameters before RainNew and techniques from there on, so a new name
    // must go on the right side of it. Names the effect lacks give null handles, which the setters
    // skip.
    const int32_t firstTechnique = static_cast<int32_t>(PrecipitationName::RainNew);
    for (int32_t i = 0; i < static_cast<int32_t>(PrecipitationName::Count); ++i)
        handles[i] = i < firstTechnique ? effect->GetParameterByName(nullptr, PrecipitationNames[i])
                                        : effect->GetTechniqueByName(PrecipitationNames[i]);
}

// Direct3D 9 can't reset a device while default-pool resources exist, so the maps, the back buffer
// copy and the saved surfaces all go here. The buffers made in Create are managed and can stay.
void DXPrecipitation::OnLostDevice()
{
    ReleaseCom(weatherSurface);
    ReleaseCom(weatherMap);
    ReleaseCom(secondSurface);
    ReleaseCom(secondTarget);
    ReleaseCom(backBufferSurface);
    ReleaseCom(backBufferCopy);
    rainTextures->ReleaseTextures();
    snowTextures->ReleaseTextures();
    splashTextures->ReleaseTextures();
    ReleaseCom(savedTarget);
    ReleaseCom(savedDepth);
    if (effect != nullptr)
        effect->OnLostDevice();
    ReleaseCom(effect);
    // The handles belong to the released effect and would dangle; null ones are skipped until
    // LoadEffect fills them again.
    std::memset(handles, 0, sizeof(handles));
}

// Rebuilds what OnLostDevice released. A resource that fails to be made doesn't stop the others.
void DXPrecipitation::OnResetDevice()
{
    if (device == nullptr)
        return;
    YScopedLock hold(DeviceLock());
    rainTextures->Load();
    snowTextures->Load();
    splashTextures->Load();
    // The copy has the back buffer's size, so Render can copy the scene into it without scaling.
    if (refraction) {
        IDirect3DSurface9* back = nullptr;
        D3DSURFACE_DESC desc = {};
        if (SUCCEEDED(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back))) {
            back->GetDesc(&desc);
            back->Release();
            if (SUCCEEDED(device->CreateTexture(desc.Width, desc.Height, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8,
                                                D3DPOOL_DEFAULT, &backBufferCopy, nullptr)))
                backBufferCopy->GetSurfaceLevel(0, &backBufferSurface);
        }
    }
    const UINT n = weatherMapSize;
    // In the two depth modes weatherMap is the depth texture itself and secondTarget a colour
    // target that is only there because Direct3D 9 needs one. In the other mode the roles swap:
    // weatherMap is colour and secondTarget holds the depth.
    if (fetch4 || depthTexture) {
        if (SUCCEEDED(device->CreateTexture(n, n, 1, D3DUSAGE_DEPTHSTENCIL, fetch4 ? FourCCDF24 : D3DFMT_D24X8,
                                            D3DPOOL_DEFAULT, &weatherMap, nullptr)))
            weatherMap->GetSurfaceLevel(0, &weatherSurface);
        HRESULT made = E_FAIL;
        // The NULL format costs no colour memory. Where it is refused, a 1 x 1 R5G6B5 target takes
        // its place; the DF24 mode uses a full-size R5G6B5 one.
        if (!fetch4)
            made = device->CreateTexture(n, n, 1, D3DUSAGE_RENDERTARGET, FourCCNull, D3DPOOL_DEFAULT, &secondTarget,
                                         nullptr);
        if (fetch4)
            made = device->CreateTexture(n, n, 1, D3DUSAGE_RENDERTARGET, D3DFMT_R5G6B5, D3DPOOL_DEFAULT,
                                         &secondTarget, nullptr);
        else if (FAILED(made))
            made = device->CreateTexture(1, 1, 1, D3DUSAGE_RENDERTARGET, D3DFMT_R5G6B5, D3DPOOL_DEFAULT,
                                         &secondTarget, nullptr);
        if (SUCCEEDED(made))
            secondTarget->GetSurfaceLevel(0, &secondSurface);
    } else {
        if (SUCCEEDED(device->CreateTexture(n, n, 1, D3DUSAGE_RENDERTARGET, D3DFMT_R32F, D3DPOOL_DEFAULT, &weatherMap,
                                            nullptr)))
            weatherMap->GetSurfaceLevel(0, &weatherSurface);
        if (SUCCEEDED(device->CreateTexture(n, n, 1, D3DUSAGE_DEPTHSTENCIL, D3DFMT_D24S8, D3DPOOL_DEFAULT,
                                            &secondTarget, nullptr)))
            secondTarget->GetSurfaceLevel(0, &secondSurface);
    }
    LoadEffect();
    // The new map has no contents yet, so the next rain or snow must ask for it to be drawn.
    simulation.MarkWeatherMapStale();
}

// Opens the map for the caller's drawing and has to be paired with EndWeatherMap, which puts the
// saved surfaces back. The getters add a reference to each surface, held until then.
void DXPrecipitation::BeginWeatherMap(const YVector3& centre)
{
    ReleaseCom(savedTarget);
    ReleaseCom(savedDepth);
    device->GetRenderTarget(0, &savedTarget);
    device->GetDepthStencilSurface(&savedDepth);
    device->SetRenderState(D3DRS_FOGENABLE, FALSE);
    device->SetRenderState(D3DRS_MULTISAMPLEANTIALIAS, FALSE);
    const bool generic = !fetch4 && !depthTexture;
    if (generic) {
        device->SetRenderTarget(0, weatherSurface);
        device->SetDepthStencilSurface(secondSurface);
        device->SetRenderState(D3DRS_COLORWRITEENABLE, 0x0F);
        // White clears the R32F map to 1, the farthest depth, so a spot where nothing is drawn
        // counts as open to the sky.
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFFFFFFFF, 1.0f, 0);
    } else {
        // Both states take float bits; 0 has the same bits as 0.0f, so no conversion is needed.
        device->SetRenderState(D3DRS_SLOPESCALEDEPTHBIAS, 0);
        device->SetRenderState(D3DRS_DEPTHBIAS, 0);
        device->SetRenderTarget(0, secondSurface);
        device->SetDepthStencilSurface(weatherSurface);
        // Only depth is wanted in these modes, so colour writes are off.
        device->SetRenderState(D3DRS_COLORWRITEENABLE, 0);
        D3DVIEWPORT9 viewport = {0, 0, weatherMapSize, weatherMapSize, 0.0f, 1.0f};
        device->SetViewport(&viewport);
        device->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0xFFFFFFFF, 1.0f, 0);
    }
    // The eye sits 20 units above the centre looking straight down. Up has to be +z, because the
    // usual +y is parallel to the view and would give no valid basis.
    const YMatrix4 view =
        LookAtLH(YVector3(centre.x, centre.y + 20.0f, centre.z), centre, YVector3(0.0f, 0.0f, 1.0f));
    // Covers 40 units each way from the centre and heights from 20 above it to 60 below; the
    // centre's own height maps to depth 20 / 80 = 0.25. The reach leaves room for the player to
    // move 10 units before NeedsWeatherMap asks for a new map.
    const YMatrix4 projection = OrthoOffCenterLH(-40.0f, 40.0f, -40.0f, 40.0f, 0.0f, 80.0f);
    weatherViewProjection = MatrixProduct(view, projection);
    const D3DMATRIX v = ToDevice(view), p = ToDevice(projection);
    device->SetTransform(D3DTS_VIEW, &v);
    device->SetTransform(D3DTS_PROJECTION, &p);
    // Half a texel, since Direct3D 9 places pixel centres and texel centres half a unit apart.
    // Without it, lookups would land on texel edges.
    const float half = 0.5f / static_cast<float>(weatherMapSize);
    weatherTextureMatrix = MatrixProduct(weatherViewProjection, ClipToTextureMatrix(half, half));
}

void DXPrecipitation::EndWeatherMap()
{
    // Colour target 0 can't be set to null, so a missing one is skipped; a null depth surface is
    // valid and means none.
    if (savedTarget != nullptr)
        device->SetRenderTarget(0, savedTarget);
    device->SetDepthStencilSurface(savedDepth);
    device->SetRenderState(D3DRS_COLORWRITEENABLE, 0x0F);
    device->SetRenderState(D3DRS_FOGENABLE, TRUE);
    ReleaseCom(savedTarget);
    ReleaseCom(savedDepth);
}

// Puts the map on sampler 0 directly on the device, so the states set here stay until
// UnbindWeatherMap changes them.
void DXPrecipitation::BindWeatherMap(bool clamp)
{
    device->SetTexture(0, weatherMap);
    if (clamp) {
        device->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
        device->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
    }
    // A D24X8 depth texture is compared in hardware, and linear filtering blends those
    // comparisons. The other two modes need raw depths, which blending would falsify.
    const DWORD filter = depthTexture ? D3DTEXF_LINEAR : D3DTEXF_POINT;
    if (fetch4)
        device->SetSamplerState(0, D3DSAMP_MIPMAPLODBIAS, Get4);
    device->SetSamplerState(0, D3DSAMP_MINFILTER, filter);
    device->SetSamplerState(0, D3DSAMP_MAGFILTER, filter);
    device->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_NONE);
}

// The four-sample mode must be switched off again, or later textures on sampler 0 would be fetched
// that way too.
void DXPrecipitation::UnbindWeatherMap()
{
    device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
    device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
    if (fetch4)
        device->SetSamplerState(0, D3DSAMP_MIPMAPLODBIAS, Get1);
    device->SetTexture(0, nullptr);
}

namespace {

// This and the next two setters skip null handles, so an effect without some parameter still
// draws. The cast relies on YMatrix4 holding 16 floats in the row order of D3DXMATRIX.
void SetMatrix(ID3DXEffect* effect, const char* handle, const YMatrix4& m)
{
    if (handle != nullptr)
        effect->SetMatrix(handle, reinterpret_cast<const D3DXMATRIX*>(m.m));
}

void SetTexture(ID3DXEffect* effect, const char* handle, IDirect3DBaseTexture9* texture)
{
    if (handle != nullptr)
        effect->SetTexture(handle, texture);
}

void SetFloat(ID3DXEffect* effect, const char* handle, float value)
{
    if (handle != nullptr)
        effect->SetFloat(handle, value);
}

// The states every particle pass puts back.
// The first live quads of the particle buffer through the technique's
// first pass; nothing without the technique or any live particle.
void DrawQuads(ID3DXEffect* effect, IDirect3DDevice9* device, const char* technique, uint32_t live)
{
    if (technique == nullptr || live == 0)
        return;
    effect->SetTechnique(technique);
    UINT passes = 0;
    // D3DXFX_DONOTSAVESTATE means the effect doesn't put device states back at End, so the passes
    // do it themselves.
    effect->Begin(&passes, D3DXFX_DONOTSAVESTATE);
    effect->BeginPass(0);
    // Live quads are packed at the front of the buffer, so a count is enough: 3 particles use 12
    // vertices and 6 triangles.
    device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4 * live, 0, 2 * live);
    effect->EndPass();
    effect->End();
}

// Sets fixed values, not those found before the pass, so code drawing afterwards starts from
// these.
void RestoreParticleStates(IDirect3DDevice9* device)
{
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    device->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESSEQUAL);
    device->SetRenderState(D3DRS_COLORWRITEENABLE, 0x0F);
    device->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
}

} // namespace

// Holds the lock for the whole frame, because the kind may be changed from another thread and must
// not switch between the update and the draw.
void DXPrecipitation::Render()
{
    YScopedLock hold(lock);
    // Runs before the resource checks, so a change of kind is taken over even while nothing can be
    // drawn.
    if (!simulation.BeginRender())
        return;
    if (device == nullptr || effect == nullptr || particleQuads == nullptr || particleIndices == nullptr)
        return;
    const bool rain = simulation.kind == PrecipitationRain;
    const auto h = [this](PrecipitationName name) { return handles[static_cast<int32_t>(name)]; };
    // The scene is copied before any drop is drawn, so the refracting shaders can sample what lies
    // behind the rain. The target can't be read while it is being drawn to.
    if (rain && refraction && backBufferSurface != nullptr) {
        IDirect3DSurface9* target = nullptr;
        if (SUCCEEDED(device->GetRenderTarget(0, &target))) {
            device->StretchRect(target, nullptr, backBufferSurface, nullptr, D3DTEXF_NONE);
            target->Release();
        }
        SetTexture(effect, h(PrecipitationName::BackBuffer), backBufferCopy);
    }
    device->SetRenderState(D3DRS_FOGENABLE, FALSE);
    if (rain)
        RainPass();
    else
        SnowPass();

    D3DMATRIX view = {};
    device->GetTransform(D3DTS_VIEW, &view);
    D3DLIGHT9 light = {};
    device->GetLight(0, &light);
    D3DXVECTOR4 turned;
    D3DXVECTOR3 direction(light.Direction.x, light.Direction.y, light.Direction.z);
    D3DXVec3Transform(&turned, &direction, reinterpret_cast<const D3DXMATRIX*>(&view));
    YVector3 lightDirection(turned.x, turned.y, turned.z);
    lightDirection.SetLength(1.0f);
    lightDirection = YVector3(-lightDirection.x, -lightDirection.y, -lightDirection.z);
    // Splashes are placed on surfaces found through the callbacks, so without them the pass is
    // left out. It still runs with fog off.
    if (rain && callbacks != nullptr)
        SplashPass(lightDirection);
    device->SetRenderState(D3DRS_FOGENABLE, TRUE);
}

void DXPrecipitation::RainPass()
{
    const auto h = [this](PrecipitationName name) { return handles[static_cast<int32_t>(name)]; };
    D3DPERF_BeginEvent(0xFFFFFFFFu, L"NewRainProcess");
    D3DMATRIX view = {};
    device->GetTransform(D3DTS_VIEW, &view);
    const YVector3& eye = camera.eye;
    SetMatrix(effect, h(PrecipitationName::SMmat), weatherTextureMatrix);
    SetMatrix(effect, h(PrecipitationName::View), FromDevice(view));
    SetTexture(effect, h(PrecipitationName::ColorTex), rainTextures->GetCurrentTexture());
    SetFloat(effect, h(PrecipitationName::Offset), offset);
    SetFloat(effect, h(PrecipitationName::Strength), simulation.rainStrength);
    // Maps density 0..1 to 0.9..1, so the usual 0.5 gives 0.95.
    SetFloat(effect, h(PrecipitationName::Density), simulation.density * 0.1f + 0.9f);
    // Drops are stored relative to the eye, so the translation moves them into the world first:
    // with the eye at (100, 50, 100), a drop at (1, 2, 3) is drawn at (101, 52, 103).
    SetMatrix(effect, h(PrecipitationName::ViewProj), MatrixProduct(TranslationMatrix(eye), camera.viewProjection));
    SetEffectVector(effect, h(PrecipitationName::EyeVector), eye.x, eye.y, eye.z, 1.0f);
    // Comes before both the shader's direction and UpdateRain, so the drops are drawn along the
    // same line they move on.
    simulation.StepRainDirection();
    float vx = 0.0f, vz = 0.0f;
    GroundDirection(camera, vx, vz);
    // The first two values are the ground direction turned by 90 degrees and scaled to 0.1:
    // looking along +z gives (-0.1, 0).
    SetEffectVector(effect, h(PrecipitationName::RainParam), -0.1f * vz, 0.1f * vx, 1.0f, 0.0f);
    const YVector3& fall = simulation.rainDirection;
    SetEffectVector(effect, h(PrecipitationName::RainDir), fall.x, fall.y, fall.z, 0.0f);

    uint32_t live = 0;
    void* data = nullptr;
    // Sizes of 0 lock the whole buffer. If the lock fails, live stays 0: the drops don't move this
    // frame and DrawQuads draws nothing.
    if (SUCCEEDED(particleQuads->Lock(0, 0, &data, 0))) {
        live = simulation.UpdateRain(static_cast<PrecipitationVertex*>(data));
        particleQuads->Unlock();
    }
    device->SetStreamSource(0, particleQuads, 0, sizeof(PrecipitationVertex));
    device->SetFVF(D3DFVF_XYZ | D3DFVF_TEX1);
    device->SetIndices(particleIndices);
    // Drops are tested against the scene's depth but don't write their own, so they can't hide
    // each other.
    device->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    // The two triangles of each quad wind in opposite ways; culling would drop half of it.
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    BindWeatherMap(true);
    const char* technique = h(refraction ? PrecipitationName::RainNewRef : PrecipitationName::RainNew);
    DrawQuads(effect, device, technique, live);
    RestoreParticleStates(device);
    UnbindWeatherMap();
    D3DPERF_EndEvent();
}

// Follows the same steps as the rain pass, but the flakes are kept in world coordinates around the
// look-at point, so the camera's matrix is used without a translation.
void DXPrecipitation::SnowPass()
{
    const auto h = [this](PrecipitationName name) { return handles[static_cast<int32_t>(name)]; };
    D3DPERF_BeginEvent(0xFFFFFFFFu, L"NewSnowProcess");
    const YVector3& target = camera.lookAt;
    const YVector3& eye = camera.eye;
    uint32_t live = 0;
    void* data = nullptr;
    if (SUCCEEDED(particleQuads->Lock(0, 0, &data, 0))) {
        live = simulation.UpdateSnow(target, static_cast<PrecipitationVertex*>(data));
        particleQuads->Unlock();
    }
    SetMatrix(effect, h(PrecipitationName::ViewProj), camera.viewProjection);
    SetMatrix(effect, h(PrecipitationName::SMmat), weatherTextureMatrix);
    SetEffectVector(effect, h(PrecipitationName::EyeVector), eye.x, eye.y, eye.z, 1.0f);
    // Inverts view and projection combined, then clears the translation row, so a row vector with
    // w = 0 or 1 gets no offset from that row.
    YMatrix4 inverse = camera.viewProjection;
    inverse.Invert();
    inverse.m[12] = inverse.m[13] = inverse.m[14] = 0.0f;
    SetMatrix(effect, h(PrecipitationName::InvView), inverse);
    SetEffectVector(effect, h(PrecipitationName::Ambient), 1.0f, 1.0f, 1.0f, 1.0f);
    float vx = 0.0f, vz = 0.0f;
    GroundDirection(camera, vx, vz);
    SetEffectVector(effect, h(PrecipitationName::RainParam), -0.15f * vz, 0.15f * vx, 0.15f, 0.0f);
    SetEffectVector(effect, h(PrecipitationName::RainDir), 0.0f, -0.15f, 0.0f, 0.0f);
    SetTexture(effect, h(PrecipitationName::ColorTex), snowTextures->GetCurrentTexture());

    device->SetStreamSource(0, particleQuads, 0, sizeof(PrecipitationVertex));
    device->SetFVF(D3DFVF_XYZ | D3DFVF_TEX1);
    device->SetIndices(particleIndices);
    // Leaves the target's alpha alone. With both blend factors at one the flakes add light to the
    // scene, so their drawing order doesn't matter.
    device->SetRenderState(D3DRS_COLORWRITEENABLE, 0x07);
    device->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    BindWeatherMap(false);
    const char* technique = h(PrecipitationName::SnowNew);
    DrawQuads(effect, device, technique, live);
    RestoreParticleStates(device);
    UnbindWeatherMap();
    D3DPERF_EndEvent();
}

// Reads the view and projection back from the device, so the frustum used for culling matches the
// matrices handed to the shader.
void DXPrecipitation::SplashPass(const YVector3& lightDirection)
{
    const auto h = [this](PrecipitationName name) { return handles[static_cast<int32_t>(name)]; };
    D3DMATRIX view = {}, projection = {};
    device->GetTransform(D3DTS_VIEW, &view);
    device->GetTransform(D3DTS_PROJECTION, &projection);
    const YMatrix4 v = FromDevice(view), p = FromDevice(projection);
    YFrustum frustum;
    frustum.Build(MatrixProduct(v, p));
    YMatrix4 inverseView = v;
    inverseView.Invert();
    // The translation row of the inverted view matrix is the camera's position in the world.
    const YVector3 cameraPosition(inverseView.m[12], inverseView.m[13], inverseView.m[14]);
    // Runs before the early return, so splashes are still culled and placed when they can't be
    // drawn.
    const uint32_t active = simulation.UpdateSplashes(frustum, cameraPosition, callbacks);
    const char* technique = h(refraction ? PrecipitationName::SplashesRef : PrecipitationName::Splashes);
    if (active == 0 || technique == nullptr || splashGeometry == nullptr)
        return;
    effect->SetTechnique(technique);
    device->SetStreamSource(0, splashGeometry, 0, sizeof(SplashVertex));
    device->SetFVF(SplashFvf);
    SetMatrix(effect, h(PrecipitationName::SMmat), weatherTextureMatrix);
    if (refraction)
        SetTexture(effect, h(PrecipitationName::BackBuffer), backBufferCopy);
    SetTexture(effect, h(PrecipitationName::Splash), splashTextures->GetCurrentTexture());
    SetMatrix(effect, h(PrecipitationName::View), v);
    SetMatrix(effect, h(PrecipitationName::Proj), p);
    SetEffectVector(effect, h(PrecipitationName::LightDir), lightDirection.x, lightDirection.y, lightDirection.z, 0.0f);
    SetFloat(effect, h(PrecipitationName::Size), 0.2f);
    BindWeatherMap(false);
    // Taken after UpdateSplashes, so the list holds as many splashes as active counts.
    const std::vector<float> positions = simulation.ActiveSplashPositions();
    const std::vector<uint32_t> batches = SplashDrawBatches(active);
    UINT passes = 0;
    effect->Begin(&passes, D3DXFX_DONOTSAVESTATE);
    effect->BeginPass(0);
    // Each batch starts at vertex 0 again, because the index stored in the mesh counts within the
    // batch; the offset into positions picks that batch's splashes. With 25 active there is one
    // batch: 150 triangles and 25 vectors.
    for (size_t b = 0; b < batches.size(); ++b) {
        const uint32_t count = batches[b] / 6;
        if (h(PrecipitationName::Positions) != nullptr)
            effect->SetVectorArray(h(PrecipitationName::Positions),
                                   reinterpret_cast<const D3DXVECTOR4*>(positions.data() + b * SplashBatch * 4), count);
        // A parameter changed between BeginPass and EndPass reaches the device only through this
        // call.
        effect->CommitChanges();
        device->DrawPrimitive(D3DPT_TRIANGLELIST, 0, batches[b]);
    }
    effect->EndPass();
    effect->End();
    RestoreParticleStates(device);
    UnbindWeatherMap();
}
