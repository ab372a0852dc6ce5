// The tree model's device half: its buffers and its draws.
#include "terrain/trees/dx_arbor.h"
#include "platform/com_release.h"

#include "core/engine.h"
#include "render/effects/effect_values_win32.h"
#include "render/textures/texture_pack.h"

#include <d3d9.h>
#include <d3dx9.h>

#include <cstring>

// Uploads one kind's vertices, then its indices. Nothing is returned: a failed step leaves that
// kind's pointer unset by this call, and DrawKind skips a kind whose buffer pointer is null.
void DXArbor::CreateKindBuffers(TreeGeometryKind kind, const TreeKindData& data)
{
    if (device == nullptr || data.vertices.empty())
        return;
    // The wait for the device lock is bounded, so a busy device holds up the caller no longer than
    // that. On a timeout buffersWaiting is set and the next DrawKind builds the buffers instead.
    YBoundedLock hold(DeviceLock(), DeviceLockWait());
    if (!hold.IsHeld()) {
        buffersWaiting = true;
        return;
    }
    IDirect3DVertexBuffer9* vertices = nullptr;
    const UINT vertexBytes = static_cast<UINT>(data.vertices.size());
    // The managed pool keeps a system-memory copy, so Direct3D can restore the buffer after a
    // device reset without a new upload from here.
    if (FAILED(device->CreateVertexBuffer(vertexBytes, D3DUSAGE_WRITEONLY, TreeKindFvf(kind), D3DPOOL_MANAGED,
                                          &vertices, nullptr)))
        return;
    void* locked = nullptr;
    if (FAILED(vertices->Lock(0, vertexBytes, &locked, 0))) {
        // The buffer is not stored in the member yet, so it has to be released here or it would
        // leak.
        vertices->Release();
        return;
    }
    std::memcpy(locked, data.vertices.data(), vertexBytes);
    vertices->Unlock();
    vertexBuffers[kind] = vertices;
    // Leaf cards are drawn without indices. Any other kind that has none keeps its vertex buffer,
    // but DrawKind will not draw it.
    if (kind == TreeLeafCards || data.indices.empty())
        return;
    IDirect3DIndexBuffer9* indices = nullptr;
    // The vertex size above is already in bytes, while indices are counted as elements of 4 bytes
    // to match D3DFMT_INDEX32: 300 indices take 1200 bytes.
    const UINT indexBytes = static_cast<UINT>(data.indices.size() * 4);
    if (FAILED(device->CreateIndexBuffer(indexBytes, D3DUSAGE_WRITEONLY, D3DFMT_INDEX32, D3DPOOL_MANAGED, &indices,
                                         nullptr)))
        return;
    if (FAILED(indices->Lock(0, indexBytes, &locked, 0))) {
        indices->Release();
        return;
    }
    std::memcpy(locked, data.indices.data(), indexBytes);
    indices->Unlock();
    indexBuffers[kind] = indices;
}

void DXArbor::ReleaseBuffers()
{
    // Table ranges are offsets into these buffers, so the tables and vertex counts are reset
    // together with them.
    for (int32_t k = 0; k < 4; ++k) {
        ReleaseCom(vertexBuffers[k]);
        ReleaseCom(indexBuffers[k]);
        tables[k] = TreeDrawTable();
        vertexCounts[k] = 0;
    }
}

void DXArbor::SetModelConstants(DXShaderEffect* effect)
{
    SetFxVector(effect, EffectName::LodProfile, lodDistances[0], lodDistances[1], lodDistances[2], lodDistances[3]);
    for (int32_t v = 0; v < WindVectorCount; ++v) {
        float values[4];
        wind.GetVector(static_cast<TreeWindVector>(v), values);
        // WindDir + v relies on the effect names after WindDir standing in the same order as
        // TreeWindVector.
        SetFxVector(effect, EffectName::WindDir + v, values[0], values[1], values[2], values[3]);
    }
}

void DXArbor::SetMaterial(DXShaderEffect* effect, int32_t material)
{
    if (material < 0 || material >= geometry.MaterialCount() || Fx(effect) == nullptr)
        return;
    const TreeMaterial& m = geometry.materials[static_cast<size_t>(material)];
    const float* c1 = m.colours[0];
    const float* c2 = m.colours[1];
    const float* c3 = m.colours[2];
    const float* c4 = m.colours[3];
    const float v2 = m.values[1];
    // One colour per row, scaled: the first by 2, the second by values[1], the third not at all,
    // the fourth by 3. A first-colour component of 0.4 goes out as 0.8.
    const D3DXMATRIX rows(2 * c1[0], 2 * c1[1], 2 * c1[2], 2 * c1[3], c2[0] * v2, c2[1] * v2, c2[2] * v2,
                          c2[3] * v2, c3[0], c3[1], c3[2], c3[3], 3 * c4[0], 3 * c4[1], 3 * c4[2], 3 * c4[3]);
    if (effect->handles[EffectName::Material] != nullptr)
        effect->effect->SetMatrixTranspose(effect->handles[EffectName::Material], &rows);
    SetFxVector(effect, EffectName::MaterialTransmission, m.values[4], m.values[5], 0.0f, 0.0f);
    // The order differs from the material's own, and the last value is inverted: a values[3] of
    // 0.25 is sent as 0.75.
    SetFxVector(effect, EffectName::MaterialExtras, m.values[1], m.values[2], m.values[0], 1.0f - m.values[3]);
    const size_t index = static_cast<size_t>(material);
    // An index of -1 or past the end of the list sets no texture, and the effect keeps the one it
    // had.
    if (index < textureIndices.size() && textureIndices[index] != -1 && textureList != nullptr &&
        textureIndices[index] < static_cast<int32_t>(textureList->size()))
        SetFxTexture(effect, EffectName::DiffuseTexture, (*textureList)[static_cast<size_t>(textureIndices[index])]
                                                             ->GetCurrentTexture());
}

void DXArbor::DrawKind(TreeGeometryKind kind, DXShaderEffect* effect, const std::vector<Arbor::SInstanceLod>& instances)
{
    ID3DXEffect* fx = Fx(effect);
    if (fx == nullptr || instances.empty() || device == nullptr)
        return;
    // The flag is cleared before building, because another lock timeout sets it again and the next
    // draw then retries. Clearing it afterwards would lose that request.
    if (buffersWaiting.exchange(false))
        BuildBuffers();
    if (vertexBuffers[kind] == nullptr)
        return;
    const bool indexed = kind != TreeLeafCards;
    if (indexed && indexBuffers[kind] == nullptr)
        return;
    SetModelConstants(effect);
    device->SetStreamSource(0, vertexBuffers[kind], 0, TreeKindStride(kind));
    if (indexed)
        device->SetIndices(indexBuffers[kind]);
    const TreeDrawTable& table = tables[kind];
    // Materials are the outer loop so that their constants are not sent again for each instance,
    // and materialSet delays sending them until an instance has something to draw.
    for (int32_t material : table.materialsUsed) {
        bool materialSet = false;
        for (const Arbor::SInstanceLod& lod : instances) {
            const int32_t level = lod.levels[kind];
            if (level >= table.levelCount)
                continue;
            const TreeDrawEntry entry = table.At(level, material);
            if (entry.material == -1 || entry.count < 3)
                continue;
            if (!materialSet) {
                SetMaterial(effect, material);
                materialSet = true;
            }
            const Arbor::CInstance& i = *lod.instance;
            SetFxVector(effect, EffectName::TreePosAndScale, i.position.x, i.position.y, i.position.z, i.scale);
            SetFxVector(effect, EffectName::TreeRotation, i.rotationTrig[0], i.rotationTrig[1], lod.fades[kind],
                        lod.lodValue);
            // Parameters changed while an effect pass is open reach the device only through
            // CommitChanges; without it a tree would be drawn with the previous tree's position
            // and fade.
            fx->CommitChanges();
            // entry.start counts indices for the indexed kinds and vertices for leaf cards. A
            // count of 300 gives 100 triangles.
            if (indexed)
                device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, static_cast<UINT>(vertexCounts[kind]),
                                             static_cast<UINT>(entry.start), static_cast<UINT>(entry.count / 3));
            else
                device->DrawPrimitive(D3DPT_TRIANGLELIST, static_cast<UINT>(entry.start),
                                      static_cast<UINT>(entry.count / 3));
        }
    }
}

void DXArbor::DrawBranches(DXShaderEffect* effect, const std::vector<Arbor::SInstanceLod>& instances)
{
    DrawKind(TreeBranches, effect, instances);
}

void DXArbor::DrawFronds(DXShaderEffect* effect, const std::vector<Arbor::SInstanceLod>& instances)
{
    DrawKind(TreeFronds, effect, instances);
}

void DXArbor::DrawLeafCards(DXShaderEffect* effect, const std::vector<Arbor::SInstanceLod>& instances)
{
    DrawKind(TreeLeafCards, effect, instances);
}

void DXArbor::DrawLeafMeshes(DXShaderEffect* effect, const std::vector<Arbor::SInstanceLod>& instances)
{
    DrawKind(TreeLeafMeshes, effect, instances);
}
