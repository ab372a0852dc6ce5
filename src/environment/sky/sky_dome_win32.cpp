/*
 * Makes and draws the sky with Direct3D 9. Create builds the cube, loads the gradients and reads
 * each one's bottom row into memory, so that the horizon colour needs no texture access later.
 * Draw first fills in rows whose textures arrived late, then swaps in its own view and projection,
 * draws the cube and possibly the star points, and puts the camera's transforms back. gradients,
 * horizonRows and rowsWaiting run in parallel by index.
 */
#include "environment/sky/sky_dome.h"

#include "core/files/packer.h"
#include "environment/sky/sky_device_win32.h"
#include "render/effects/effect_registry.h"

#include <memory>

namespace {

constexpr DWORD DomeFvf = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX2;
// The size flag makes the texture coordinate one float; the default of two would describe 20 bytes
// and not match the 16-byte StarVertex.
constexpr DWORD StarFvf = D3DFVF_XYZ | D3DFVF_TEX1 | D3DFVF_TEXCOORDSIZE1(0);

// The bottom texel row of level 0 as A8R8G8B8; empty when it cannot be read.
std::vector<uint32_t> BottomRow(IDirect3DDevice9* device, IDirect3DBaseTexture9* base)
{
    std::vector<uint32_t> row;
    if (base == nullptr || base->GetType() != D3DRTYPE_TEXTURE)
        return row;
    IDirect3DTexture9* texture = static_cast<IDirect3DTexture9*>(base);
    D3DSURFACE_DESC desc = {};
    if (FAILED(texture->GetLevelDesc(0, &desc)) || desc.Width == 0 || desc.Height == 0)
        return row;
    IDirect3DTexture9* readable = texture;
    // The extra reference lets the original and a converted copy be released the same way at the
    // end.
    readable->AddRef();
    if (desc.Format != D3DFMT_A8R8G8B8) {
        IDirect3DTexture9* copy = nullptr;
        IDirect3DSurface9* from = nullptr;
        IDirect3DSurface9* to = nullptr;
        // The chain stops at the first failure and leaves later pointers null, which
        // ReleaseDeviceObject accepts.
        const bool copied =
            SUCCEEDED(device->CreateTexture(desc.Width, desc.Height, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &copy,
                                            nullptr)) &&
            SUCCEEDED(texture->GetSurfaceLevel(0, &from)) && SUCCEEDED(copy->GetSurfaceLevel(0, &to)) &&
            SUCCEEDED(D3DXLoadSurfaceFromSurface(to, nullptr, nullptr, from, nullptr, nullptr, D3DX_FILTER_NONE, 0));
        ReleaseDeviceObject(from);
        ReleaseDeviceObject(to);
        readable->Release();
        readable = copy;
        if (!copied) {
            ReleaseDeviceObject(readable);
            return row;
        }
    }
    // Right and bottom are exclusive: for a height of 64 the rectangle covers only row 63, and
    // pBits points at that row's first texel.
    const RECT bottom = {0, static_cast<LONG>(desc.Height) - 1, static_cast<LONG>(desc.Width),
                         static_cast<LONG>(desc.Height)};
    D3DLOCKED_RECT locked = {};
    if (SUCCEEDED(readable->LockRect(0, &locked, &bottom, D3DLOCK_READONLY))) {
        const uint32_t* texels = static_cast<const uint32_t*>(locked.pBits);
        row.assign(texels, texels + desc.Width);
        readable->UnlockRect(0);
    }
    readable->Release();
    return row;
}

D3DXMATRIX ToD3D(const YMatrix4& m)
{
    D3DXMATRIX out;
    std::memcpy(&out, m.m, sizeof(out));
    return out;
}

} // namespace

// Can be called again: old resources go first, and an effect already held is reused rather than
// opened twice. The horizon rows are cleared separately because Release keeps them.
bool DXSkyDome::Create(IDirect3DDevice9* device_, float radius_, bool withStarsTexture)
{
    Release();
    horizonRows.clear();
    device = device_;
    radius = radius_;
    if (device == nullptr)
        return false;
    if (effect == nullptr)
        OpenEffect(&effect, "Sky.fx", device, nullptr, nullptr);
    const std::vector<SkyDomeVertex> vertices = SkyDomeVertices(radius);
    dome = FilledVertexBuffer(device, vertices.data(), static_cast<UINT>(vertices.size() * sizeof(SkyDomeVertex)),
                              D3DUSAGE_WRITEONLY, DomeFvf);
    if (dome == nullptr)
        return false;
    if (withStarsTexture)
        starsTexture = LoadPackTexture(device, "stars", ".dds", "Texture");
    // Names count up from skyGradient0 and the first that fails to load ends the list, so a gap in
    // the numbers hides all later images.
    for (uint32_t i = 0;; ++i) {
        YTextShort name("skyGradient");
        name.AppendInt(static_cast<int32_t>(i));
        DXTexturePack* gradient = LoadPackTexture(device, name.c_str(), ".tga", "Texture");
        if (gradient == nullptr)
            break;
        gradients.push_back(gradient);
    }
    rowsWaiting.clear();
    for (DXTexturePack* gradient : gradients) {
        // A gradient still waiting has no texture yet, so its row is empty for now and its flag
        // tells Draw to read it later.
        horizonRows.push_back(BottomRow(device, gradient->GetCurrentTexture()));
        rowsWaiting.push_back(gradient->Waiting() ? 1 : 0);
    }

    std::unique_ptr<YPacker> pack(OpenPack("Environment"));
    uint8_t* raw = nullptr;
    uint32_t size = 0;
    if (pack != nullptr && pack->Load("stars.yvb", raw, size) == 0 && raw != nullptr) {
        // Load hands over an array the caller must free, which this pointer does.
        std::unique_ptr<uint8_t[]> data(raw);
        const std::vector<StarVertex> points = ReadStarFile(data.get(), size);
        if (!points.empty()) {
            stars = FilledVertexBuffer(device, points.data(), static_cast<UINT>(points.size() * sizeof(StarVertex)),
                                       D3DUSAGE_POINTS, StarFvf);
            // The count stays 0 without a buffer, so Draw cannot ask for points that are not
            // there.
            starCount = stars != nullptr ? static_cast<uint32_t>(points.size()) : 0;
        }
    }
    return true;
}

void DXSkyDome::SetFog(const float colour[3], float weight)
{
    SetFxVector(effect, EffectName::Fog, colour[0] / 255.0f, colour[1] / 255.0f, colour[2] / 255.0f, weight);
}

void DXSkyDome::Draw(bool mainView, bool withBottom)
{
    ID3DXEffect* fx = Fx(effect);
    if (fx == nullptr || device == nullptr || dome == nullptr)
        return;
    for (size_t i = 0; i < rowsWaiting.size() && i < gradients.size() && i < horizonRows.size(); ++i) {
        if (rowsWaiting[i] != 0 && gradients[i]->GetCurrentTexture() != nullptr) {
            horizonRows[i] = BottomRow(device, gradients[i]->GetCurrentTexture());
            // Cleared even if the row came back empty, so the texture is read back once and not at
            // every draw.
            rowsWaiting[i] = 0;
        }
    }
    D3DXMATRIX savedView, savedProjection;
    device->GetTransform(D3DTS_VIEW, &savedView);
    device->GetTransform(D3DTS_PROJECTION, &savedProjection);
    D3DXMATRIX view = savedView;
    // Without the translation the cube stays centred on the eye and only turns with the camera.
    view._41 = view._42 = view._43 = 0.0f;
    D3DXMATRIX projection = savedProjection;
    // For a left-handed perspective matrix this recovers the near distance n. The replaced terms
    // then give a depth of 0.9 + n / z: with n = 1 and z = 100 it is 0.91, and it reaches 1 at z =
    // 10, so the cube must lie beyond ten near distances.
    const float nearPlane = savedProjection._33 != 0.0f ? -savedProjection._43 / savedProjection._33 : 0.0f;
    projection._33 = 0.9f;
    projection._43 = nearPlane;
    device->SetTransform(D3DTS_VIEW, &view);
    device->SetTransform(D3DTS_PROJECTION, &projection);

    if (starsTexture != nullptr)
        SetFxTexture(effect, EffectName::StarTexture, starsTexture->GetCurrentTexture());
    int32_t first = 0, second = 0;
    float fraction = 0.0f;
    GradientPair(first, second, fraction);
    SetFxFloat(effect, EffectName::SkyTime, fraction);
    SetFxFloat(effect, EffectName::SunDir, rotation);
    // GradientPair reports index 0 even when there are no gradients, so the lists must not be
    // indexed unchecked.
    if (!gradients.empty()) {
        SetFxTexture(effect, EffectName::SkyTexture1, gradients[static_cast<size_t>(first)]->GetCurrentTexture());
        SetFxTexture(effect, EffectName::SkyTexture2, gradients[static_cast<size_t>(second)]->GetCurrentTexture());
    }
    SetFxMatrix(effect, EffectName::StarRotation, starMatrix.m);
    effect->SetMatrices(device);
    device->SetFVF(DomeFvf);
    device->SetStreamSource(0, dome, 0, sizeof(SkyDomeVertex));
    SetFxTechnique(effect, starsTexture != nullptr ? EffectName::SkyWithStars : EffectName::Sky);
    DrawAllPasses(fx, 0, [&](UINT) {
        // Set inside the pass, after the pass has applied its own states, which could otherwise
        // override it.
        if (!mainView)
            device->SetRenderState(D3DRS_ZENABLE, FALSE);
        device->DrawPrimitive(D3DPT_TRIANGLELIST, 0, withBottom ? 12 : 10);
    });

    if (starsTexture == nullptr && mainView && stars != nullptr && starCount > 0) {
        device->SetFVF(StarFvf);
        device->SetStreamSource(0, stars, 0, sizeof(StarVertex));
        D3DXMATRIX inverse;
        const D3DXMATRIX rotationMatrix = ToD3D(starMatrix);
        D3DXMatrixInverse(&inverse, nullptr, &rotationMatrix);
        // With row vectors the star rotation applies first, then view and projection. The points
        // take the inverse of the star matrix, whereas the cube was given the matrix itself.
        const D3DXMATRIX starsProjection = inverse * view * projection;
        SetFxMatrix(effect, EffectName::StarsProj, reinterpret_cast<const float*>(&starsProjection));
        SetFxMatrix(effect, EffectName::StarRotation, reinterpret_cast<const float*>(&inverse));
        SetFxTechnique(effect, EffectName::StarSprites);
        DrawAllPasses(fx, 0, [&](UINT) {
            device->SetRenderState(D3DRS_POINTSCALEENABLE, TRUE);
            device->DrawPrimitive(D3DPT_POINTLIST, 0, starCount);
        });
    }
    // Later drawing reads these transforms from the device, so the camera's must be back before
    // returning.
    device->SetTransform(D3DTS_VIEW, &savedView);
    device->SetTransform(D3DTS_PROJECTION, &savedProjection);
}

// Keeps the effect, the horizon rows and the waiting flags, so HorizonColour still answers
// afterwards, while Draw stops at the null dome.
void DXSkyDome::Release()
{
    for (DXTexturePack* gradient : gradients)
        delete gradient;
    gradients.clear();
    ReleaseDeviceObject(dome);
    delete starsTexture;
    starsTexture = nullptr;
    ReleaseDeviceObject(stars);
    starCount = 0;
}
