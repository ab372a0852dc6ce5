/*
 * Draws an effect's emitters one after another. Draw culls an emitter, binds its geometry and sets
 * matrices, textures and blend values on its shader; then, inside pass 0, the batching functions
 * hand filled batches to a sink that uploads and draws them. The static geometry holds only slots,
 * and the particles themselves arrive as shader constants.
 */
#include "environment/particles/dx_effect.h"

#include "core/material.h"
#include "environment/particles/particle_batches.h"
#include "environment/particles/particle_geometry.h"
#include "render/effects/effect_values_win32.h"
#include "render/textures/texture_pack.h"

#include <d3d9.h>
#include <d3dx9.h>

namespace {

// Uploads each batch into the shader's arrays and draws its slots.
class ShaderBatchSink : public ParticleBatchSink {
public:
    ShaderBatchSink(IDirect3DDevice9* device, DXShaderEffect* shader, int32_t billboards)
        : m_device(device), m_shader(shader), m_billboards(billboards)
    {
    }

    // Must run between BeginPass and EndPass, as Draw arranges. The whole arrays are uploaded
    // whatever count is; count only limits how many slots are drawn, so stale entries behind it do
    // not show.
    void DrawBatch(const ParticleBatch& batch, int32_t count) override
    {
        ID3DXEffect* fx = m_shader->effect;
        const DXEffectHandle* h = m_shader->handles;
        if (h[EffectName::Positions] != nullptr)
            fx->SetVectorArray(h[EffectName::Positions], reinterpret_cast<const D3DXVECTOR4*>(batch.positions),
                               ParticleSlotCount);
        if (h[EffectName::Colors] != nullptr)
            fx->SetVectorArray(h[EffectName::Colors], reinterpret_cast<const D3DXVECTOR4*>(batch.colours),
                               ParticleSlotCount);
        // Values set after BeginPass reach the device only through this call; without it the draw
        // would use the previous constants.
        fx->CommitChanges();
        const UINT primitives = ParticleBatchPrimitives(m_billboards, count);
        m_device->DrawPrimitive(m_billboards != 0 ? D3DPT_TRIANGLELIST : D3DPT_POINTLIST, 0, primitives);
    }

private:
    IDirect3DDevice9* m_device;
    DXShaderEffect* m_shader;
    int32_t m_billboards;
};

// Null for a missing list, an index outside it (such as -1) or an empty entry, so callers can pass
// an emitter's index unchecked.
IDirect3DBaseTexture9* CurrentTexture(const std::vector<DXTexturePack*>* list, int32_t index)
{
    if (list == nullptr || index < 0 || index >= static_cast<int32_t>(list->size()) || (*list)[index] == nullptr)
        return nullptr;
    return (*list)[index]->GetCurrentTexture();
}

// The render target 0's size as "ViewPort" (width, height, 0, 0).
D3DXVECTOR4 TargetSize(IDirect3DDevice9* device)
{
    D3DXVECTOR4 size(0.0f, 0.0f, 0.0f, 0.0f);
    IDirect3DSurface9* target = nullptr;
    if (SUCCEEDED(device->GetRenderTarget(0, &target)) && target != nullptr) {
        D3DSURFACE_DESC desc = {};
        target->GetDesc(&desc);
        size.x = static_cast<float>(desc.Width);
        size.y = static_cast<float>(desc.Height);
        target->Release();
    }
    return size;
}

} // namespace

void DXEffect::Draw(const YFrustum* frustum, const YVector3* offset)
{
    if (device == nullptr)
        return;
    const YVector3 shift = offset != nullptr ? *offset : YVector3();
    const D3DXVECTOR4 viewport = TargetSize(device);
    const YMaterial material;
    // The cast needs YMaterial's material member to keep the memory layout of D3DMATERIAL9.
    device->SetMaterial(reinterpret_cast<const D3DMATERIAL9*>(&material.material));
    for (size_t i = 0; i < emitters.size(); ++i) {
        const YBaseEmitter& emitter = *emitters[i];
        if (frustum != nullptr) {
            // A copy is moved, so the emitter's own bounds stay put. The same shift goes to the
            // batching calls, which keeps the culling test in line with what is drawn.
            YBoundingVolume box = emitter.bounds;
            box.Translate(shift);
            if (!frustum->IntersectsBox(box))
                continue;
        }
        // The lists can be shorter than emitters, or hold nulls, when Create failed partway or a
        // shader did not open; such an emitter is skipped.
        ParticleGeometryEntry* entry = i < geometry.size() ? geometry[i] : nullptr;
        DXShaderEffect* shader = i < shaders.size() ? shaders[i] : nullptr;
        if (entry == nullptr || entry->vertexBuffer == nullptr || Fx(shader) == nullptr)
            continue;
        const bool flame = emitter.IsFlame();
        // The flame test comes first because only a non-flame may be cast to YEmitter.
        if (!flame && static_cast<const YEmitter&>(emitter).modelIndex >= 0)
            continue;
        device->SetVertexDeclaration(entry->declaration);
        // Billboard and point geometry differ in layout, so the stride follows the entry's own
        // billboards value.
        device->SetStreamSource(0, entry->vertexBuffer, 0, ParticleGeometryStride(entry->billboards));

        ID3DXEffect* fx = shader->effect;
        shader->SetMatrices(device);
        if (shader->handles[EffectName::ViewPort] != nullptr)
            fx->SetVector(shader->handles[EffectName::ViewPort], &viewport);
        // The textures and blend values before the pass, which applies them.
        if (flame) {
            const YFlameEmitter& flames = static_cast<const YFlameEmitter&>(emitter);
            if (textureList != nullptr) {
                SetFxTexture(shader, EffectName::ColorTexture, CurrentTexture(textureList, flames.flameTexture));
                SetFxTexture(shader, EffectName::BaseTexture, CurrentTexture(textureList, flames.baseTexture));
                SetFxTexture(shader, EffectName::NoiseTexture, CurrentTexture(textureList, flames.noiseTexture));
            }
        } else {
            const YEmitter& generic = static_cast<const YEmitter&>(emitter);
            if (generic.textureIndex != -1 && textureList != nullptr)
                SetFxTexture(shader, EffectName::ColorTexture, CurrentTexture(textureList, generic.textureIndex));
            if (shader->handles[EffectName::SrcBlendMode] != nullptr)
                fx->SetInt(shader->handles[EffectName::SrcBlendMode], generic.sourceBlend);
            if (shader->handles[EffectName::DestBlendMode] != nullptr)
                fx->SetInt(shader->handles[EffectName::DestBlendMode], generic.destBlend);
        }
        UINT passes = 0;
        // End must pair with a successful Begin, so a failure leaves before it.
        if (FAILED(fx->Begin(&passes, 0)))
            continue;
        // Point sprites take their size from the vertex shader.
        const bool sprites = entry->billboards == 0;
        // Zero billboards means one point per particle, drawn as a point list; otherwise the entry
        // is drawn as triangles and needs no sprite states.
        if (sprites) {
            device->SetRenderState(D3DRS_POINTSPRITEENABLE, TRUE);
            device->SetRenderState(D3DRS_POINTSCALEENABLE, FALSE);
        }
        // Only the first pass is drawn, however many the technique has. If BeginPass fails,
        // EndPass is skipped but End still runs to close Begin.
        if (passes > 0 && SUCCEEDED(fx->BeginPass(0))) {
            ShaderBatchSink sink(device, shader, entry->billboards);
            if (flame)
                BatchFlames(static_cast<const YFlameEmitter&>(emitter), shift, sink);
            else
                BatchParticles(static_cast<const YEmitter&>(emitter), shift, sink);
            fx->EndPass();
        }
        fx->End();
        // Switched off again so that later point lists are not drawn as sprites.
        if (sprites)
            device->SetRenderState(D3DRS_POINTSPRITEENABLE, FALSE);
    }
}
