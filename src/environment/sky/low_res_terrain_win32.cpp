/*
 * Builds a coarse landscape from two images of the "Environment" pack and draws it patch by patch
 * in up to three layers: terrain, snow and water. The constructor, or BuildWhenWaiting on a later
 * call when the device lock was busy, takes the lock and runs Build, which fills the vertex, index
 * and texture members. Build can stop partway and leave later members null, so Draw asks Drawable
 * first and checks the water's parts separately. Draw sets up the technique, stream and constants
 * of each layer, then DrawPatches culls and issues the patches and leaves their count in
 * patchesDrawn.
 */
#include "environment/sky/low_res_terrain.h"
#include "render/effects/effect_passes_win32.h"

#include "core/error_reporter.h"
#include "core/files/packer.h"
#include "core/material.h"
#include "core/math/frustum.h"
#include "core/process_locks.h"
#include "environment/sky/sky_device_win32.h"
#include "render/effects/effect_registry.h"

#include <memory>
#include <vector>

namespace {

// A pack image decoded as A8R8G8B8 into a scratch texture of that size
// (D3DX_DEFAULT_NONPOW2: the image's own), rows of texels top first.
bool DecodePackImage(IDirect3DDevice9* device, const char* pack, const char* name, UINT side,
                     std::vector<uint32_t>& texels, UINT& width, UINT& height)
{
    std::unique_ptr<YPacker> packer(OpenPack(pack));
    if (packer == nullptr)
        return false;
    uint8_t* data = nullptr;
    uint32_t size = 0;
    if (packer->Load(name, data, size) != 0 || data == nullptr)
        return false;
    IDirect3DTexture9* image = nullptr;
    // The scratch pool lets the image be decoded and locked whatever texture formats the device
    // supports. The one mip level is enough because only level 0 is read.
    const HRESULT made = D3DXCreateTextureFromFileInMemoryEx(device, data, size, side, side, 1, 0, D3DFMT_A8R8G8B8,
                                                             D3DPOOL_SCRATCH, D3DX_FILTER_POINT, D3DX_DEFAULT, 0,
                                                             nullptr, nullptr, &image);
    // D3DX has decoded the bytes into its own texture by now, so they are freed before the result
    // is checked and no path leaks them.
    delete[] data;
    if (FAILED(made) || image == nullptr)
        return false;
    D3DSURFACE_DESC desc = {};
    D3DLOCKED_RECT locked = {};
    bool read = false;
    if (SUCCEEDED(image->GetLevelDesc(0, &desc)) && SUCCEEDED(image->LockRect(0, &locked, nullptr, D3DLOCK_READONLY))) {
        width = desc.Width;
        height = desc.Height;
        texels.resize(static_cast<size_t>(width) * height);
        for (UINT y = 0; y < height; ++y) {
            // Rows are copied one at a time because the locked pitch may be larger than width * 4
            // bytes, while the output is tightly packed.
            const uint32_t* row =
                reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(locked.pBits) + y * locked.Pitch);
            std::memcpy(&texels[static_cast<size_t>(y) * width], row, width * sizeof(uint32_t));
        }
        image->UnlockRect(0);
        read = true;
    }
    image->Release();
    return read;
}

// Asks whether the default adapter can make textures of the format while in its current display
// mode. Any failed query counts as not accepted. GetDirect3D adds a reference, which has to be
// released here.
bool FormatAccepted(IDirect3DDevice9* device, D3DFORMAT format)
{
    IDirect3D9* direct3d = nullptr;
    D3DDISPLAYMODE mode = {};
    bool accepted = false;
    if (SUCCEEDED(device->GetDirect3D(&direct3d))) {
        accepted = SUCCEEDED(device->GetDisplayMode(0, &mode)) &&
                   SUCCEEDED(direct3d->CheckDeviceFormat(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, mode.Format, 0,
                                                         D3DRTYPE_TEXTURE, format));
        direct3d->Release();
    }
    return accepted;
}

template <typename T>
IDirect3DVertexBuffer9* StaticBuffer(IDirect3DDevice9* device, const std::vector<T>& values)
{
    // The FVF is 0 because the layout comes from the vertex declarations that Draw sets.
    return FilledVertexBuffer(device, values.data(), static_cast<UINT>(values.size() * sizeof(T)), D3DUSAGE_WRITEONLY,
                              0);
}

} // namespace

// A null device leaves the object empty, so Draw does nothing. Device work needs the lock, and a
// busy lock postpones the build instead of failing it.
LowResTerrain::LowResTerrain(IDirect3DDevice9* device_, int32_t season, int32_t worldWidth_, float sectorSize_)
    : device(device_), worldWidth(worldWidth_ > 0 ? worldWidth_ : 80), sectorSize(sectorSize_)
{
    if (device == nullptr)
        return;
    YBoundedLock hold(DeviceLock(), DeviceLockWait());
    if (!hold.IsHeld()) {
        LogText("Device lock busy: low-res terrain waits for a later frame");
        // A season of zero or more marks the build as pending; BuildWhenWaiting picks it up from
        // here.
        waitingSeason = season;
        return;
    }
    Build(season);
}

void LowResTerrain::BuildWhenWaiting()
{
    if (waitingSeason < 0)
        return;
    YBoundedLock hold(DeviceLock(), DeviceLockWait());
    if (!hold.IsHeld())
        return;
    const int32_t season = waitingSeason;
    // Cleared before building, so a build that fails on a missing image is not repeated and
    // reported again on each later call.
    waitingSeason = -1;
    Build(season);
}

LowResTerrain::~LowResTerrain() { Release(); }

// Expects a device and a held device lock, which both callers ensure. It overwrites the members
// without releasing them, so it must run on an empty object. Each early return keeps what was made
// up to that point.
void LowResTerrain::Build(int32_t season)
{
    // 1. Declarations, index buffers, vertex buffers.
    const D3DVERTEXELEMENT9 terrainElements[] = {
        {0, 0, D3DDECLTYPE_FLOAT16_2, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0},
        {0, 4, D3DDECLTYPE_FLOAT16_2, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 1},
        {0, 8, D3DDECLTYPE_FLOAT16_2, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_NORMAL, 0},
        D3DDECL_END()};
    const D3DVERTEXELEMENT9 waterElements[] = {
        {0, 0, D3DDECLTYPE_FLOAT16_2, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0},
        {0, 4, D3DDECLTYPE_FLOAT16_2, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 1},
        D3DDECL_END()};
    device->CreateVertexDeclaration(terrainElements, &terrainDeclaration);
    device->CreateVertexDeclaration(waterElements, &waterDeclaration);
    // One patch's index pattern serves all patches, since DrawPatches moves the base vertex
    // instead of changing the indices. The managed pool keeps the buffers across a device reset.
    const std::vector<uint32_t> pattern = LowResPatchIndices();
    const UINT indexBytes = static_cast<UINT>(pattern.size() * sizeof(uint32_t));
    for (IDirect3DIndexBuffer9*& buffer : indices) {
        void* locked = nullptr;
        if (FAILED(device->CreateIndexBuffer(indexBytes, D3DUSAGE_WRITEONLY, D3DFMT_INDEX32, D3DPOOL_MANAGED, &buffer,
                                             nullptr))) {
            // A failed buffer stays null and the loop goes on; Drawable then tests the first one.
            buffer = nullptr;
            continue;
        }
        if (SUCCEEDED(buffer->Lock(0, indexBytes, &locked, 0))) {
            std::memcpy(locked, pattern.data(), indexBytes);
            buffer->Unlock();
        }
    }

    // 2, 3. The height map at 1280 x 1280, both vertex streams.
    std::vector<uint32_t> texels;
    UINT width = 0, height = 0;
    if (!DecodePackImage(device, "Environment", "lowres.png", LowResMapSide, texels, width, height) ||
        width != static_cast<UINT>(LowResMapSide) || height != static_cast<UINT>(LowResMapSide)) {
        // Stopping here leaves terrainVertices null, so Drawable stays false and nothing is drawn.
        ReportError(nullptr, "Low-Res heightmap missing: lowres.png");
        return;
    }
    std::vector<LowResTexel> map(texels.size());
    for (size_t i = 0; i < texels.size(); ++i) {
        const uint32_t t = texels[i];
        // Splits A8R8G8B8 into red, green, blue, alpha: 0x80FF4020 becomes {0xFF, 0x40, 0x20,
        // 0x80}.
        map[i] = {static_cast<uint8_t>(t >> 16), static_cast<uint8_t>(t >> 8), static_cast<uint8_t>(t),
                  static_cast<uint8_t>(t >> 24)};
    }
    texels.clear();
    std::vector<uint16_t> terrain, water;
    BuildLowResVertices(map, static_cast<int32_t>(sectorSize), terrain, water);
    map.clear();
    // One flag per patch, stored row by row as DrawPatches indexes it, so that the water layer can
    // skip patches without water.
    waterPatches = LowResPatchesWithWater(terrain, water);
    terrainVertices = StaticBuffer(device, terrain);
    waterVertices = StaticBuffer(device, water);

    // 4, 5. The blend map's red channel in the best accepted format.
    if (!DecodePackImage(device, "Environment", "lowres_surface.png", D3DX_DEFAULT_NONPOW2, texels, width, height)) {
        ReportError(nullptr, "Low-Res blend map missing: lowres_surface.png");
        return;
    }
    // A8 needs one byte per texel, A4R4G4B4 two and A8R8G8B8 four, so the smallest accepted format
    // wins and the last is taken without a query. format and blendFormat must change together: the
    // first sizes the texture, the second drives the packing and the shader's precision.
    D3DFORMAT format = D3DFMT_A8R8G8B8;
    blendFormat = LowResBlendFormat::A8R8G8B8;
    if (FormatAccepted(device, D3DFMT_A8)) {
        format = D3DFMT_A8;
        blendFormat = LowResBlendFormat::A8;
    } else if (FormatAccepted(device, D3DFMT_A4R4G4B4)) {
        format = D3DFMT_A4R4G4B4;
        blendFormat = LowResBlendFormat::A4R4G4B4;
    }
    if (FAILED(device->CreateTexture(width, height, 1, 0, format, D3DPOOL_MANAGED, &blend, nullptr))) {
        blend = nullptr;
        ReportError(nullptr, "Could not create low-res terrain blend map");
        return;
    }
    std::vector<uint8_t> reds(texels.size());
    for (size_t i = 0; i < texels.size(); ++i)
        reds[i] = static_cast<uint8_t>(texels[i] >> 16);
    const std::vector<uint8_t> bytes = LowResBlendTexels(reds, blendFormat);
    // The packed bytes are divided evenly over the rows: a 512 x 512 map in A8 has 262144 bytes,
    // so 512 per row. The test keeps a height of 0 from dividing by zero.
    const size_t rowBytes = bytes.size() / (height > 0 ? height : 1);
    D3DLOCKED_RECT locked = {};
    if (SUCCEEDED(blend->LockRect(0, &locked, nullptr, 0))) {
        for (UINT y = 0; y < height; ++y)
            std::memcpy(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch, &bytes[y * rowBytes], rowBytes);
        blend->UnlockRect(0);
    }

    // 6. The effects.
    OpenEffect(&terrainEffect, "lowResTerrain.fx", device, nullptr, nullptr);
    // Set once, as the blend format does not change after the build.
    if (terrainEffect != nullptr && terrainEffect->effect != nullptr)
        terrainEffect->effect->SetFloat("blendPrecision", LowResBlendPrecision(blendFormat));
    OpenEffect(&waterEffect, "lowResWater.fx", device, nullptr, nullptr);

    // 7. The season's atlas and the water's bumps.
    atlas = LoadPackTexture(device, LowResAtlasName(season), ".dds", "Environment");
    // LoadPackTexture keeps a set that still waits for the device lock, so null here means a real
    // failure. Draw fetches the set's current texture each time and so picks up a late one.
    if (atlas == nullptr) {
        ReportError(nullptr, "Low-Res surface atlas missing: surfaces.dds");
        return;
    }
    waterBump = new DXTexturePack;
    if (!waterBump->LoadFromPack("water", "Texture", ".dds", device, true, TextureSizeOfImage, TextureSizeOfImage,
                                 TexturePoolManaged) ||
        waterBump->GetCurrentTexture() == nullptr) {
        // Stricter than the atlas: a bump set without a texture at this moment is dropped even if
        // it is waiting, and the water is then drawn with a null bump texture.
        delete waterBump;
        waterBump = nullptr;
        ReportError(nullptr, "Low-Res water bump texture missing: water.dds");
    }
}

// Every pointer is null afterwards, so a second call, such as the destructor's after an explicit
// one, does no harm. The device is not released, and a pending waitingSeason stays pending.
void LowResTerrain::Release()
{
    ReleaseDeviceObject(terrainDeclaration);
    ReleaseDeviceObject(waterDeclaration);
    ReleaseDeviceObject(indices[0]);
    ReleaseDeviceObject(indices[1]);
    ReleaseDeviceObject(terrainVertices);
    ReleaseDeviceObject(waterVertices);
    ReleaseDeviceObject(blend);
    delete atlas;
    atlas = nullptr;
    delete waterBump;
    waterBump = nullptr;
    if (terrainEffect != nullptr)
        ReleaseEffectRef(terrainEffect);
    terrainEffect = nullptr;
    if (waterEffect != nullptr)
        ReleaseEffectRef(waterEffect);
    waterEffect = nullptr;
}

// Covers only what the terrain layer cannot do without. The textures are not asked for, and Draw
// tests the water's effect and vertices itself.
bool LowResTerrain::Drawable() const
{
    return terrainEffect != nullptr && terrainEffect->effect != nullptr && terrainVertices != nullptr &&
           indices[0] != nullptr;
}

// Draws the visible patches with whatever technique, textures, declaration and stream the caller
// has set. The effect must be loaded. A null only means all patches; otherwise it needs
// LowResPatches * LowResPatches flags.
void LowResTerrain::DrawPatches(DXShaderEffect* effect, int32_t sector, const std::vector<bool>* only)
{
    D3DXMATRIX view, projection;
    device->GetTransform(D3DTS_VIEW, &view);
    device->GetTransform(D3DTS_PROJECTION, &projection);
    // D3DX uses row vectors, so the view comes first in the product.
    const D3DXMATRIX viewProjection = view * projection;
    YMatrix4 matrix;
    std::memcpy(matrix.m, &viewProjection, sizeof(matrix.m));
    YFrustum frustum;
    frustum.Build(matrix);
    float ox = 0.0f, oz = 0.0f;
    LowResBlockOrigin(sector, worldWidth, sectorSize, ox, oz);
    const float p = LowResPatchSize(worldWidth, sectorSize);
    ID3DXEffect* fx = effect->effect;
    bool indicesSet = false;
    int32_t drawn = 0;
    ForEachPass(fx, [&](UINT) {
        for (int32_t r = 0; r < LowResPatches; ++r) {
            for (int32_t c = 0; c < LowResPatches; ++c) {
                if (only != nullptr && !(*only)[static_cast<size_t>(LowResPatches * r + c)])
                    continue;
                // Patch corners are shifted by the block's origin for this sector. With p = 1000,
                // ox = 2500 and c = 3, the patch runs from x = 500 to 1500.
                const float x0 = static_cast<float>(c) * p - ox;
                const float z0 = static_cast<float>(r) * p - oz;
                YBoundingVolume box;
                // The box has a fixed height range instead of the patch's own, so terrain outside
                // -3300 to 3500 could be culled while still in view.
                box.SetFromPoints(YVector3(x0, -3300.0f, z0), YVector3(x0 + p, 3500.0f, z0 + p));
                if (!frustum.IntersectsBox(box))
                    continue;
                // The index buffer is bound at the first visible patch only, and not at all when
                // everything is culled.
                if (!indicesSet) {
                    device->SetIndices(indices[0]);
                    indicesSet = true;
                }
                const D3DXVECTOR4 patchSize(x0, z0, p, p);
                const D3DXVECTOR4 blendSize(static_cast<float>(c), static_cast<float>(r), 0.05f, 0.05f);
                fx->SetVector("patchSize", &patchSize);
                fx->SetVector("blendSize", &blendSize);
                // Constants changed inside an active pass reach the device only through
                // CommitChanges; without it, patches would be drawn with stale positions.
                fx->CommitChanges();
                // Vertices lie patch after patch, row by row, so the base vertex skips all earlier
                // patches while the indices start from 0 in each. The order must agree with the
                // one used for the flags in only.
                device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, (LowResPatches * r + c) * LowResVerticesPerPatch, 0,
                                             LowResVerticesPerPatch, 0, LowResTrianglesPerPatch);
                // Counts draw calls over all passes, so a technique with two passes counts a
                // visible patch twice.
                ++drawn;
            }
        }
    });
    patchesDrawn = drawn;
}

// Layers go terrain, snow, water, and a depth-only call ends after the terrain. The device's
// material, declaration and stream are left changed.
void LowResTerrain::Draw(int32_t sector, IDirect3DBaseTexture9* reflection, bool depthOnly,
                         const LowResSurroundings& around)
{
    if (device == nullptr || !Drawable())
        return;
    YMaterial material;
    // The cast relies on YMaterial's material member having the layout of D3DMATERIAL9.
    device->SetMaterial(reinterpret_cast<const D3DMATERIAL9*>(&material.material));
    ID3DXEffect* terrain = terrainEffect->effect;

    // Terrain.
    device->SetVertexDeclaration(terrainDeclaration);
    device->SetStreamSource(0, terrainVertices, 0, LowResTerrainHalves * sizeof(uint16_t));
    terrain->SetTechnique(depthOnly ? "terraindepth" : "terrain");
    terrainEffect->SetMatrices(device);
    terrain->SetTexture("blend", blend);
    terrain->SetTexture("atlas", TextureOf(atlas));
    waterPatchesDrawn = 0;
    DrawPatches(terrainEffect, sector);
    if (depthOnly)
        return;
    // Each DrawPatches call overwrites patchesDrawn, so the terrain's count is kept here and put
    // back at the end.
    const int32_t terrainPatches = patchesDrawn;

    // Snow.
    if (around.snowCoverage != 0.0f && (around.seasonOverride == -1 || around.seasonOverride == 0)) {
        // Snow draws the terrain's patches a second time; declaration, stream and matrices still
        // hold, and only the technique and its inputs change.
        terrain->SetTechnique("Snow");
        terrain->SetTexture("noiseBase", around.snowNoise);
        terrain->SetFloat("density", around.snowCoverage);
        const D3DXVECTOR4 dark = around.bloom ? D3DXVECTOR4(0.855f, 0.855f, 0.9025f, 1.0f)
                                              : D3DXVECTOR4(0.86f, 0.86f, 1.0f, 1.0f);
        const D3DXVECTOR4 light = around.bloom ? D3DXVECTOR4(0.95f, 0.95f, 0.95f, 1.0f)
                                               : D3DXVECTOR4(1.0f, 1.0f, 1.0f, 1.0f);
        terrain->SetVector("darkColor", &dark);
        terrain->SetVector("lightColor", &light);
        DrawPatches(terrainEffect, sector);
    }

    // Water.
    if (waterEffect != nullptr && waterEffect->effect != nullptr && waterVertices != nullptr) {
        ID3DXEffect* water = waterEffect->effect;
        device->SetVertexDeclaration(waterDeclaration);
        device->SetStreamSource(0, waterVertices, 0, LowResWaterHalves * sizeof(uint16_t));
        waterEffect->SetMatrices(device);
        water->SetTexture("reflection", reflection);
        water->SetTexture("bump", TextureOf(waterBump));
        // Zeroed first, so that a failed GetLight leaves the ambient part at 0.
        D3DLIGHT9 light = {};
        device->GetLight(0, &light);
        DWORD fog = 0;
        device->GetRenderState(D3DRS_FOGCOLOR, &fog);
        const float fogR = static_cast<float>((fog >> 16) & 0xFF);
        const float fogG = static_cast<float>((fog >> 8) & 0xFF);
        const float fogB = static_cast<float>(fog & 0xFF);
        // The base colour (9, 46, 106) / 255 is scaled by ambient plus fog. With ambient blue 0.5
        // and fog blue 128, blue is 0.416 * (0.5 + 0.502), about 0.417. The fourth component
        // carries the wind, not an alpha.
        const D3DXVECTOR4 deep(9.0f / 255.0f * (light.Ambient.r + fogR / 255.0f),
                               46.0f / 255.0f * (light.Ambient.g + fogG / 255.0f),
                               106.0f / 255.0f * (light.Ambient.b + fogB / 255.0f), around.wind * 0.4f);
        water->SetVector("deepWaterColor", &deep);
        D3DXMATRIX view, inverse;
        device->GetTransform(D3DTS_VIEW, &view);
        D3DXMatrixInverse(&inverse, nullptr, &view);
        // The translation row of the inverted view matrix is the camera's position.
        const D3DXVECTOR4 eye(inverse._41, inverse._42, inverse._43, 1.0f);
        water->SetVector("eye", &eye);
        DrawPatches(waterEffect, sector, &waterPatches);
        waterPatchesDrawn = patchesDrawn;
    }
    patchesDrawn = terrainPatches;
}
