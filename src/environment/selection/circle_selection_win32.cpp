/*
 * Draws the selection circle with its own effect and texture, and draws a selected target in flat
 * colour for the glow pass. Draw rebuilds the circle's vertex list and DrawGlowPass reuses it, so
 * Draw has to run first in a frame. Both go through DrawVertexList, which streams the list through
 * one vertex buffer in runs.
 */
#include "environment/selection/selection.h"

#include "entities/creature.h"
#include "environment/decals/decal_geometry.h"
#include "environment/effect_handles_win32.h"
#include "render/effects/effect_values_win32.h"
#include "render/textures/texture_lookup.h"
#include "render/textures/texture_pack.h"
#include "world/world_object.h"

#include <d3d9.h>
#include <d3dx9.h>

#include <cstring>
#include <vector>

YorvuCircleSelection::YorvuCircleSelection(IDirect3DDevice9* device_)
    : YorvuTerrainDecal(device_, 2.0f, 800.0f, 1000.0f)
{
    std::vector<DXTexturePack*> sets;
    // The first set becomes this object's property and is deleted in the destructor. If loading
    // fails, texture stays null and the circle is drawn with no texture bound.
    if (GetTextureIndexPack(device, sets, "selection", "Interface", ".dds", false, true, 1, false) >= 0)
        texture = sets[0];
    OpenEffect(&effect, "selection.fx", device, nullptr, nullptr);
}

YorvuCircleSelection::~YorvuCircleSelection()
{
    if (effect != nullptr)
        ReleaseEffectRef(effect);
    effect = nullptr;
    delete texture;
    texture = nullptr;
}

void YorvuCircleSelection::Draw(const DXCamera& camera, YorvuWorld& world)
{
    if (Fx(effect) == nullptr || device == nullptr)
        return;
    BuildCircles(camera, world);
    if (!vertices.empty())
        DrawVertexList();
    // The depth bias is put back to 0 even when there was nothing to draw, so later drawing does
    // not inherit it.
    device->SetRenderState(D3DRS_DEPTHBIAS, 0);
    device->SetRenderState(D3DRS_SLOPESCALEDEPTHBIAS, 0);
}

void YorvuCircleSelection::DrawGlowPass(const DXCamera&, YorvuWorld&)
{
    if (Fx(effect) == nullptr || device == nullptr || !glow || vertices.empty())
        return;
    DrawVertexList();
}

void YorvuCircleSelection::DrawVertexList()
{
    // Both callers have already checked the effect and the device, so neither is tested again
    // here.
    ID3DXEffect* fx = effect->effect;
    device->SetFVF(DecalVertexFvf);
    const YMatrix4 rotation = SelectionRotation(spin);
    // Parameters are set before Begin and BeginPass, because D3DX needs an explicit CommitChanges
    // for values changed inside a pass. A parameter the effect does not have is skipped.
    if (DXEffectHandle handle = EffectHandleOf(effect, "selection"))
        fx->SetTexture(handle, texture != nullptr ? texture->GetCurrentTexture() : nullptr);
    if (DXEffectHandle handle = EffectHandleOf(effect, "rotation"))
        fx->SetMatrix(handle, reinterpret_cast<const D3DXMATRIX*>(rotation.m));
    effect->SetMatrices(device);
    UINT passes = 0;
    if (FAILED(fx->Begin(&passes, 0)))
        return;
    if (SUCCEEDED(fx->BeginPass(0))) {
        // No buffer (its creation failed): nothing to draw through.
        for (const DecalBatch& run : DecalBatches(static_cast<int32_t>(vertices.size()))) {
            if (vertexBuffer == nullptr)
                break;
            void* data = nullptr;
            // Each run overwrites the buffer from its start. Discarding lets the driver supply
            // fresh memory while the previous run may still be in use by the GPU.
            if (FAILED(vertexBuffer->Lock(0, 0, &data, D3DLOCK_DISCARD)))
                break;
            std::memcpy(data, vertices.data() + run.first, static_cast<size_t>(run.count) * sizeof(DecalVertex));
            vertexBuffer->Unlock();
            device->SetStreamSource(0, vertexBuffer, 0, sizeof(DecalVertex));
            // Three vertices make a triangle, so a run of 900 draws 300.
            device->DrawPrimitive(D3DPT_TRIANGLELIST, 0, static_cast<UINT>(run.count / 3));
        }
        // A failed lock leaves only the loop, so EndPass and End still match their Begin calls.
        fx->EndPass();
    }
    fx->End();
}

void YorvuGlowSelection::DrawGlowPass(const DXCamera&, YorvuWorld&)
{
    // This reference is given back at the end. Without the shared effect the method returns before
    // any technique is changed, so nothing needs restoring.
    DXShaderEffect* shared = GetSharedEffect(nullptr, "geometry");
    if (shared == nullptr)
        return;
    DXSavedTechniques* saved = SelectTechniqueForAll(EffectName::ColorFill);
    SetSharedVector("geometry", EffectName::FillColor, 0.3f, 0.3f, 0.3f, 1.0f);
    // A hidden creature falls through to the object. Whether or not anything is drawn, the
    // techniques are restored below, so the colour fill does not reach later drawing.
    if (creature != nullptr && creature->hidden == 0)
        m_drawer->DrawCharacter(*creature);
    else if (object != nullptr && object->visible != 0)
        m_drawer->DrawObject(*object);
    RestoreTechniques(saved);
    ReleaseEffectRef(shared);
}
