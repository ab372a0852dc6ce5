// The skinned meshes' draws on the device.
#include "render/skinned/skin_mesh.h"

#include "render/effects/effect_registry.h"
#include "render/skinned/bone_palette.h"

#include <d3d9.h>
#include <d3dx9.h>

namespace {

// The palette's first bone-count matrices as "WorldArray", no more than the
// palette and the effect's array hold (the device refuses a longer array
// whole).
void SetPalette(DXShaderEffect& effect, const YMatrix4* palette, size_t boneCount)
{
    // A null palette or a mesh without bones leaves the effect's array as it was last set.
    if (palette == nullptr || boneCount == 0)
        return;
    UINT count = static_cast<UINT>(boneCount < BonePaletteSize ? boneCount : BonePaletteSize);
    D3DXPARAMETER_DESC desc = {};
    // If the description cannot be read, the palette limit alone applies. With 60 bones, a palette
    // at least that large and an effect array of 50, 50 matrices are sent.
    if (SUCCEEDED(effect.effect->GetParameterDesc(effect.handles[EffectName::WorldArray], &desc)) &&
        desc.Elements > 0 && desc.Elements < count)
        count = desc.Elements;
    // The cast below reads the palette as D3DXMATRIX, so with unequal sizes each matrix after the
    // first would start at the wrong place.
    static_assert(sizeof(YMatrix4) == sizeof(D3DXMATRIX), "palette matrices");
    effect.effect->SetMatrixArray(effect.handles[EffectName::WorldArray], reinterpret_cast<const D3DXMATRIX*>(palette),
                                  count);
}

void SetTint(DXShaderEffect& effect, const float* tint, IDirect3DBaseTexture9* mask)
{
    // x, y and z are the tint, white when none is given, and w is the mask flag. A null mask
    // leaves the last mask texture in the effect, so the 0 in w is what marks it as unused.
    const D3DXVECTOR4 value(tint != nullptr ? tint[0] : 1.0f, tint != nullptr ? tint[1] : 1.0f,
                            tint != nullptr ? tint[2] : 1.0f, mask != nullptr ? 1.0f : 0.0f);
    effect.effect->SetVector(effect.handles[EffectName::Tint], &value);
    if (mask != nullptr)
        effect.effect->SetTexture(effect.handles[EffectName::Mask], mask);
}

void DrawTriangles(IDirect3DDevice9* device, DXShaderEffect& effect, const DXMesh& mesh, bool keepStates, bool alpha,
                   bool blendFactors)
{
    UINT passes = 0;
    // Begin saves nothing, so End restores no device state and changes made here outlast the draw.
    // Callers set the effect parameters before this point; a change after BeginPass would need
    // CommitChanges to reach the device.
    effect.effect->Begin(&passes, D3DXFX_DONOTSAVESTATE);
    effect.effect->BeginPass(0);
    // Comes after BeginPass so that these values override those the pass sets.
    if (!keepStates) {
        device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        if (alpha) {
            device->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
            device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
            // The plain mesh passes false and blends with the factors already in force.
            if (blendFactors) {
                device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
                device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
            }
        }
    }
    if (mesh.vertexBuffer != nullptr && mesh.indexBuffer != nullptr)
        device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, mesh.vertexCount, 0, mesh.faceCount);
    // These go to fixed values, test on and blend off, not to what was set before; culling and
    // blend factors stay as changed.
    if (!keepStates && alpha) {
        device->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
        device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    }
    effect.effect->EndPass();
    effect.effect->End();
}

} // namespace

void DXSkinMesh::ApplyVertexDeclaration()
{
    if (device != nullptr)
        device->SetVertexDeclaration(vertexDeclaration);
}

void DXSkinMesh::Draw(const YMatrix4* palette, IDirect3DBaseTexture9* const* textures, IDirect3DBaseTexture9* mask,
                      float, float, const float* tint, bool keepStates, bool alpha)
{
    if (effect == nullptr || effect->effect == nullptr || device == nullptr)
        return;
    IDirect3DBaseTexture9* colour = nullptr;
    if (textures != nullptr)
        colour = textures[0] != nullptr ? textures[0] : textures[1];
    effect->effect->SetTexture(effect->handles[EffectName::Tex], colour);
    device->SetStreamSource(0, vertexBuffer, 0, vertexStride);
    device->SetIndices(indexBuffer);
    effect->SetMatrices(device);
    SetPalette(*effect, palette, boneIds.size());
    SetTint(*effect, tint, mask);
    // This applies a declaration only when the class changes, while each mesh has its own, hence
    // the explicit call after it. When a tween mesh draws plain, that call also replaces the tween
    // declaration its virtual ApplyVertexDeclaration may have set.
    SetCurrentSkinMesh(this);
    device->SetVertexDeclaration(vertexDeclaration);
    DrawTriangles(device, *effect, *this, keepStates, alpha, false);
}

void DXSkinTweenMesh::ApplyVertexDeclaration()
{
    if (device != nullptr)
        device->SetVertexDeclaration(tweenDeclaration);
}

void DXSkinTweenMesh::SetTexture(const char* handle, IDirect3DBaseTexture9* texture)
{
    // Both effects get the texture, because Draw may use either, depending on the shapes chosen.
    for (DXShaderEffect* e : {effect, tweenEffect})
        if (e != nullptr && e->effect != nullptr)
            e->effect->SetTexture(handle, texture);
}

void DXSkinTweenMesh::Draw(const YMatrix4* palette, IDirect3DBaseTexture9* const* textures,
                           IDirect3DBaseTexture9* mask, float tween, float muscle, const float* tint, bool keepStates,
                           bool alpha)
{
    if (tweenEffect == nullptr || tweenEffect->effect == nullptr || device == nullptr)
        return;
    bool present[TweenShapeCount];
    for (int32_t k = 0; k < TweenShapeCount; ++k)
        present[k] = shapes[k] != nullptr;
    // The base is this object, so it counts as present whatever its slot holds.
    present[TweenBaseShape] = true;
    const TweenShapeChoice choice = ChooseTweenShapes(tween, muscle, present);
    if (choice.plain) {
        DXSkinMesh::Draw(palette, textures, mask, tween, muscle, tint, keepStates, alpha);
        return;
    }
    for (UINT stream = 0; stream < 3; ++stream) {
        const int32_t k = choice.shapes[stream];
        DXSkinMesh* shape = k == TweenBaseShape ? this : shapes[k];
        // All streams use the base's stride and share its index buffer, which works because Load
        // drops variants whose vertex count or stride differs.
        device->SetStreamSource(stream, shape->vertexBuffer, 0, vertexStride);
    }
    device->SetIndices(indexBuffer);
    ID3DXEffect* fx = tweenEffect->effect;
    tweenEffect->SetMatrices(device);
    const D3DXVECTOR4 factor(choice.factor, choice.muscle, 0.0f, 0.0f);
    fx->SetVector(tweenEffect->handles[EffectName::TweenFactor], &factor);
    SetPalette(*tweenEffect, palette, boneIds.size());
    if (textureBlend) {
        const int32_t names[3] = {EffectName::Tex0, EffectName::Tex1, EffectName::Tex2};
        // The list is indexed by shape, not by stream, so it needs four entries here. At tween
        // 0.25 with all shapes present the choice is {1, 0, 3}, and Tex0, Tex1 and Tex2 take
        // textures[1], [0] and [3].
        for (int32_t i = 0; i < 3; ++i)
            fx->SetTexture(tweenEffect->handles[names[i]], textures != nullptr ? textures[choice.shapes[i]] : nullptr);
    } else {
        fx->SetTexture(tweenEffect->handles[EffectName::Tex], textures != nullptr ? textures[0] : nullptr);
    }
    SetTint(*tweenEffect, tint, mask);
    SetCurrentSkinMesh(this);
    DrawTriangles(device, *tweenEffect, *this, keepStates, alpha, true);
}
