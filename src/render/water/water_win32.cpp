/*
 * Creates, restores and releases the Direct3D 9 resources behind the water surface, its ripple
 * simulation, the waterfalls and their mist. The constructor settles the switches first, because
 * the simulation's buffers and the effect macros depend on them, and then makes the resources that
 * live as long as the object. The simulation's render targets sit in the default pool and have a
 * shorter life: OnLostDevice drops them and OnResetDevice makes them again. The constructor goes
 * through OnResetDevice too, so first creation and recovery share one path.
 */
#include "render/water/water.h"
#include "platform/com_release.h"

#include "core/critical_section.h"
#include "core/engine.h"
#include "render/effects/effect_registry.h"
#include "render/textures/texture_pack.h"
#include "render/water/water_switches.h"
#include "world/water/water_grid_strip.h"

#include <d3d9.h>

#include <cstring>

namespace {

constexpr UINT TargetSide = static_cast<UINT>(Ripples::TargetSize);
// DrawMist takes up to 64 quads from this buffer in one draw, so this count must not fall below
// its batch size.
constexpr int32_t MistQuadCount = 64;

// The field order is fixed by D3DFVF_XYZRHW | D3DFVF_TEX1: four position floats in screen pixels,
// then two texture coordinates.
struct QuadVertex {
    float x, y, z, rhw, u, v;
};
static_assert(sizeof(QuadVertex) == 24, "QuadVertex is 24 bytes");

// Uses the managed pool, so Direct3D restores the contents after a device reset and no refill is
// needed. Returns false when the buffer cannot be made or locked; a failed lock also releases the
// new buffer.
bool FillBuffer(IDirect3DDevice9* device, const void* bytes, UINT size, DWORD usage, DWORD fvf,
                IDirect3DVertexBuffer9*& buffer)
{
    if (FAILED(device->CreateVertexBuffer(size, usage, fvf, D3DPOOL_MANAGED, &buffer, nullptr)))
        return false;
    void* locked = nullptr;
    if (FAILED(buffer->Lock(0, size, &locked, 0))) {
        ReleaseCom(buffer);
        return false;
    }
    std::memcpy(locked, bytes, size);
    buffer->Unlock();
    return true;
}

// The surfaces' strip in a managed 16-bit index buffer; none when it cannot
// be made or filled.
IDirect3DIndexBuffer9* CreateSurfaceStrip(IDirect3DDevice9* device)
{
    const std::vector<uint16_t> strip = BuildWaterGridStrip();
    // Direct3D wants the size in bytes, so 1000 indices give 2000.
    const UINT size = static_cast<UINT>(strip.size() * sizeof(uint16_t));
    IDirect3DIndexBuffer9* buffer = nullptr;
    if (FAILED(device->CreateIndexBuffer(size, D3DUSAGE_WRITEONLY, D3DFMT_INDEX16, D3DPOOL_MANAGED, &buffer,
                                         nullptr)))
        return nullptr;
    void* locked = nullptr;
    if (FAILED(buffer->Lock(0, size, &locked, 0))) {
        ReleaseCom(buffer);
        return nullptr;
    }
    std::memcpy(locked, strip.data(), size);
    buffer->Unlock();
    return buffer;
}

// The caller owns the returned pack; the destructor deletes the three made here.
DXTexturePack* LoadEnvironmentTexture(IDirect3DDevice9* device, const char* name)
{
    DXTexturePack* pack = new DXTexturePack;
    pack->LoadFromPack(name, "Environment", ".dds", device, true, TextureSizeOfImage, TextureSizeOfImage,
                       TexturePoolManaged);
    return pack;
}

} // namespace

// With a null device only the flags are set, and refraction still requires transparency. Otherwise
// the switches chosen from the device's capabilities replace both flags.
YorvuWater::YorvuWater(IDirect3DDevice9* device_, bool transparent_, bool simulation_, bool refraction_)
    : device(device_), transparent(transparent_), simulation(simulation_), refraction(refraction_ && transparent_)
{
    if (device == nullptr)
        return;
    // Zeroed first, so a failed query reads as pixel shader version 0.
    D3DCAPS9 caps = {};
    device->GetDeviceCaps(&caps);
    const WaterSwitches switches =
        ChooseWaterSwitches(static_cast<uint32_t>(caps.PixelShaderVersion), transparent_, simulation_, refraction_);
    transparent = switches.transparent;
    refraction = switches.refraction;
    if (simulation) {
        // Direct3D 9 puts pixel centres at whole coordinates and texel centres at halves. Shifting
        // the quad by half a pixel lines them up: it spans -0.5 to 511.5, so pixel 0 samples u =
        // 0.5 / 512, the centre of texel 0. The corners are in triangle strip order.
        const QuadVertex quad[4] = {{511.5f, -0.5f, 0, 1, 1, 0},
                                    {511.5f, 511.5f, 0, 1, 1, 1},
                                    {-0.5f, -0.5f, 0, 1, 0, 0},
                                    {-0.5f, 511.5f, 0, 1, 0, 1}};
        FillBuffer(device, quad, sizeof(quad), 0, D3DFVF_XYZRHW | D3DFVF_TEX1, simulationQuad);
        float points[Ripples::BatchSize * 3] = {};
        // Only z is filled, with the point's index in the batch: point 5 is (0, 0, 5).
        for (size_t i = 0; i < Ripples::BatchSize; ++i)
            points[i * 3 + 2] = static_cast<float>(i);
        FillBuffer(device, points, sizeof(points), D3DUSAGE_WRITEONLY, D3DFVF_XYZ, simulationPoints);
        D3DLOCKED_RECT locked = {};
        // A single texel that stands for an undisturbed surface: with the usual mapping of 0..255
        // to -1..1, (128, 128, 255) is close to (0, 0, 1). The lock is tried only once the texture
        // exists.
        if (SUCCEEDED(device->CreateTexture(1, 1, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &flatNormals, nullptr)) &&
            SUCCEEDED(flatNormals->LockRect(0, &locked, nullptr, 0))) {
            *static_cast<D3DCOLOR*>(locked.pBits) = D3DCOLOR_ARGB(255, 128, 128, 255);
            flatNormals->UnlockRect(0);
        }
    }
    OnResetDevice();

    const DXMacroList chosen = WaterEffectMacros(switches);
    std::vector<DXShaderMacro> macros;
    // The macros keep pointers into the strings of chosen, so the loop must take references, and
    // chosen must outlive the OpenEffect call.
    for (const auto& macro : chosen)
        macros.push_back({macro.first.c_str(), macro.second.c_str()});
    // D3DX finds the end of the macro array by this null pair.
    macros.push_back({nullptr, nullptr});
    OpenEffect(&waterEffect, "Water.fx", device, "geometry", macros.data());
    OpenEffect(&waterfallEffect, "Waterfall.fx", device, nullptr, nullptr);
    // The four elements take 4 bytes each, so a surface vertex is 16 bytes.
    const D3DVERTEXELEMENT9 surface[] = {
        {0, 0, D3DDECLTYPE_FLOAT16_2, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0},
        {0, 4, D3DDECLTYPE_FLOAT1, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 1},
        {0, 8, D3DDECLTYPE_FLOAT16_2, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_NORMAL, 0},
        {0, 12, D3DDECLTYPE_FLOAT16_2, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 0},
        D3DDECL_END()};
    device->CreateVertexDeclaration(surface, &surfaceDeclaration);
    surfaceStrip = CreateSurfaceStrip(device);

    waterfallColour = LoadEnvironmentTexture(device, "waterfall");
    waterfallDetail = LoadEnvironmentTexture(device, "waterfall_detail");
    // The half-float position takes 8 bytes here, which puts the normal at 8 and the texture
    // coordinates at 12, again 16 bytes in all.
    const D3DVERTEXELEMENT9 elements[] = {
        {0, 0, D3DDECLTYPE_FLOAT16_4, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0},
        {0, 8, D3DDECLTYPE_FLOAT16_2, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_NORMAL, 0},
        {0, 12, D3DDECLTYPE_FLOAT16_2, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 0},
        D3DDECL_END()};
    device->CreateVertexDeclaration(elements, &waterfallDeclaration);
    // Each quad is two triangles, 6 corners of 3 floats, hence the step of 18. The corners span
    // one unit in x and y, and z carries the quad's number, which matches the order of the
    // particle array DrawMist uploads.
    float quads[MistQuadCount * 6 * 3];
    for (int32_t i = 0; i < MistQuadCount; ++i) {
        const float n = static_cast<float>(i);
        const float corners[6][3] = {{-0.5f, 0, n}, {0.5f, 0, n}, {-0.5f, -1, n},
                                     {-0.5f, -1, n}, {0.5f, 0, n}, {0.5f, -1, n}};
        std::memcpy(quads + i * 18, corners, sizeof(corners));
    }
    FillBuffer(device, quads, sizeof(quads), 0, D3DFVF_XYZ, mistQuads);
    OpenEffect(&mistEffect, "waterfallMyst.fx", device, nullptr, nullptr);
    mistTexture = LoadEnvironmentTexture(device, "waterfall_myst");
}

YorvuWater::~YorvuWater()
{
    ReleaseTargets();
    ReleaseCom(simulationQuad);
    ReleaseCom(simulationPoints);
    ReleaseCom(flatNormals);
    ReleaseCom(mistQuads);
    ReleaseCom(waterfallDeclaration);
    ReleaseCom(surfaceDeclaration);
    ReleaseCom(surfaceStrip);
    delete waterfallColour;
    delete waterfallDetail;
    delete mistTexture;
    ReleaseEffectRef(waterEffect);
    ReleaseEffectRef(waterfallEffect);
    ReleaseEffectRef(mistEffect);
}

// A device cannot be reset while default-pool resources are alive, so this must run before the
// reset.
void YorvuWater::OnLostDevice()
{
    ReleaseTargets();
}

void YorvuWater::OnResetDevice()
{
    if (!simulation || device == nullptr)
        return;
    // Held until CreateTargets returns, so the targets are replaced as one step under the device
    // lock.
    YScopedLock hold(DeviceLock());
    CreateTargets();
}

void YorvuWater::CreateTargets()
{
    // Releasing first lets this run again without leaking targets that are still held.
    ReleaseTargets();
    D3DFORMAT format = D3DFMT_R32F;
    IDirect3D9* direct3d = nullptr;
    D3DDISPLAYMODE mode = {};
    if (SUCCEEDED(device->GetDirect3D(&direct3d))) {
        // Half floats are preferred, but only if the hardware can render to them under the current
        // display mode. If any query fails, the format stays R32F.
        if (SUCCEEDED(device->GetDisplayMode(0, &mode)) &&
            SUCCEEDED(direct3d->CheckDeviceFormat(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, mode.Format,
                                                  D3DUSAGE_RENDERTARGET, D3DRTYPE_TEXTURE, D3DFMT_R16F)))
            format = D3DFMT_R16F;
        // GetDirect3D adds a reference, which has to be given back.
        direct3d->Release();
    }
    for (int32_t i = 0; i < 3; ++i) {
        if (SUCCEEDED(device->CreateTexture(TargetSide, TargetSide, 1, D3DUSAGE_RENDERTARGET, format,
                                            D3DPOOL_DEFAULT, &heightTargets[i], nullptr)))
            heightTargets[i]->GetSurfaceLevel(0, &heightSurfaces[i]);
    }
    if (SUCCEEDED(device->CreateTexture(TargetSide, TargetSide, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8,
                                        D3DPOOL_DEFAULT, &normalTarget, nullptr)))
        normalTarget->GetSurfaceLevel(0, &normalSurface);
    // New render targets have undefined contents, so every creation raises this flag.
    resetRequested = true;
}

void YorvuWater::ReleaseTargets()
{
    for (int32_t i = 0; i < 3; ++i) {
        ReleaseCom(heightSurfaces[i]);
        ReleaseCom(heightTargets[i]);
    }
    ReleaseCom(normalSurface);
    ReleaseCom(normalTarget);
}
