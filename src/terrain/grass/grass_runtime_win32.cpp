/*
 * Loads the grass effect, blade texture and vertex declaration, and draws the sectors that a
 * derived class supplies. Create has to come first, since Render does nothing without an open
 * effect. UpdateVisibility then turns the unit billboard toward the current view, and Render
 * uploads it with the other shared parameters before it walks the sectors. Occlusion queries link
 * one Render call to a later one through each sector's queryIndex.
 */
#include "terrain/grass/grass_runtime.h"
#include "platform/com_release.h"

#include "core/files/packer.h"
#include "core/material.h"
#include "render/effects/effect_registry.h"
#include "render/scene/occlusion_query_pool.h"

#include <d3d9.h>
#include <d3dx9.h>

#include <memory>

namespace {

// Returns null when the pack, the name, the entry or the decoding fails; otherwise the caller owns
// the texture reference.
IDirect3DTexture9* LoadPackTexture(IDirect3DDevice9* device, const char* pack, const char* name)
{
    std::unique_ptr<YPacker> packer(OpenPack(pack));
    if (packer == nullptr || name == nullptr)
        return nullptr;
    uint8_t* data = nullptr;
    uint32_t size = 0;
    if (packer->Load(name, data, size) != 0 || data == nullptr)
        return nullptr;
    IDirect3DTexture9* texture = nullptr;
    if (FAILED(D3DXCreateTextureFromFileInMemory(device, data, size, &texture)))
        texture = nullptr;
    // D3DX has built its own texture from the bytes by now, so the loaded buffer is freed whether
    // or not that worked.
    delete[] data;
    return texture;
}

} // namespace

// Can be called again: the effect, texture and declaration of an earlier call are released before
// they are replaced. With a null device only the distances are set.
bool DXArborGrass::Create(IDirect3DDevice9* device_, const char* textureName, int32_t, float distance)
{
    device = device_;
    if (device != nullptr) {
        if (effect != nullptr)
            ReleaseEffectRef(effect);
        effect = nullptr;
        OpenEffect(&effect, "ArborGrass.fx", device, "geometry", nullptr);
        ReleaseCom(texture);
        // A missing texture leaves the blades untextured.
        texture = LoadPackTexture(device, "Environment", textureName);
        // The offsets follow GrassVertex: 4 + 4 + 4 + 8 + 8 bytes make its 28. The two must change
        // together.
        const D3DVERTEXELEMENT9 elements[] = {
            {0, 0, D3DDECLTYPE_FLOAT16_2, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0},
            {0, 4, D3DDECLTYPE_D3DCOLOR, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_COLOR, 0},
            {0, 8, D3DDECLTYPE_FLOAT16_2, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 0},
            {0, 12, D3DDECLTYPE_FLOAT16_4, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 1},
            {0, 20, D3DDECLTYPE_FLOAT16_4, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_NORMAL, 0},
            D3DDECL_END()};
        ReleaseCom(declaration);
        device->CreateVertexDeclaration(elements, &declaration);
    }
    SetViewDistance(distance);
    return true;
}

DXArborGrass::~DXArborGrass()
{
    ReleaseCom(texture);
    ReleaseCom(declaration);
    if (effect != nullptr)
        ReleaseEffectRef(effect);
    effect = nullptr;
}

// Checks the wrapper and the D3DX effect inside it, because Render uses the inner pointer
// directly.
bool DXArborGrass::EffectOpen() const { return effect != nullptr && effect->effect != nullptr; }

void DXArborGrass::UpdateVisibility()
{
    if (device == nullptr)
        return;
    D3DXMATRIX view;
    device->GetTransform(D3DTS_VIEW, &view);
    billboard = UnitGrassBillboard(static_cast<const float*>(view));
}

void DXArborGrass::Render(float time, OcclusionQueryPool* queries, bool issueQueries, bool testQueries)
{
    if (!EffectOpen() || device == nullptr)
        return;
    ID3DXEffect* fx = effect->effect;
    fx->SetFloat("g_fTime", time);
    fx->SetFloat("g_fGrassPeriod", 1.0f);
    const D3DXVECTOR4 wind(1.0f, 0.0f, 0.0f, 0.0f);
    fx->SetVector("g_vWindDirection", &wind);
    fx->SetTexture("g_tDiffuseMap", texture);
    // The cast works because the four corners are 16 consecutive floats, read as four vectors.
    fx->SetVectorArray("g_avUnitizedGrassBillboard", reinterpret_cast<const D3DXVECTOR4*>(billboard.corners), 4);
    fx->SetFloat("g_fGrassFarLod", viewDistance);
    fx->SetFloat("g_fGrassShrinkTransitionLength", fadeDistance);

    YMaterial material;
    material.material.Ambient.r = material.material.Ambient.g = material.material.Ambient.b = 1.0f;
    device->SetMaterial(reinterpret_cast<const D3DMATERIAL9*>(&material.material));
    effect->SetMatrices(device);
    D3DXMATRIX view, projection;
    device->GetTransform(D3DTS_VIEW, &view);
    device->GetTransform(D3DTS_PROJECTION, &projection);
    // Worked out once per call; each sector only puts its own translation in front.
    const D3DXMATRIX viewProjection = view * projection;
    device->SetVertexDeclaration(declaration);

    UINT passes = 0;
    // With this flag D3DX does not save and restore device state, so what the pass sets stays in
    // force after End.
    if (FAILED(fx->Begin(&passes, D3DXFX_DONOTSAVESTATE)))
        return;
    fx->BeginPass(0);
    const int32_t count = GetSectorCount();
    for (int32_t i = 0; i < count; ++i) {
        DXArborGrassSector* sector = GetSector(i);
        if (sector == nullptr)
            continue;
        // Tests the index left by an earlier Begin, as a new one is assigned only further down. A
        // hidden sector is skipped whole, so it also starts no new query in this call.
        if (queries != nullptr && testQueries && !queries->IsVisible(sector->queryIndex))
            continue;
        float x = 0.0f, z = 0.0f;
        GetSectorOffset(i, x, z);
        D3DXMATRIX translation;
        D3DXMatrixTranslation(&translation, x, 0.0f, z);
        // The translation comes first, so blades move from the sector's frame into the world
        // before the view applies. Only x and z shift.
        const D3DXMATRIX wvp = translation * viewProjection;
        fx->SetMatrix("WorldViewProjection", &wvp);
        // Needed inside a pass, or the sector would draw with the previous matrix.
        fx->CommitChanges();
        if (queries != nullptr && issueQueries)
            sector->queryIndex = queries->Begin();
        // The draw must lie between Begin and End, since the query counts only what is drawn
        // there.
        sector->Render();
        if (queries != nullptr && issueQueries)
            queries->End(sector->queryIndex);
    }
    fx->EndPass();
    fx->End();
}

// The holder owns one reference to each buffer, and either may be null.
DXArborGrassSector::DXGeomBuffer::~DXGeomBuffer()
{
    ReleaseCom(vertices);
    ReleaseCom(indices);
}
