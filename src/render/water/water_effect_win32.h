// The water's effects seen through their name-table handles (the water,
// simulation and waterfall draws).
#pragma once

#include "render/effects/effect_names.h"
#include "render/effects/effect_registry.h"

#include <d3dx9.h>

// Null without an effect.
inline ID3DXEffect* Fx(DXShaderEffect* record)
{
    return record != nullptr ? record->effect : nullptr;
}

inline void SetFxVector(DXShaderEffect* record, int32_t name, float x, float y, float z, float w)
{
    if (Fx(record) != nullptr && record->handles[name] != nullptr) {
        const D3DXVECTOR4 v(x, y, z, w);
        record->effect->SetVector(record->handles[name], &v);
    }
}

inline void SetFxFloat(DXShaderEffect* record, int32_t name, float value)
{
    if (Fx(record) != nullptr && record->handles[name] != nullptr)
        record->effect->SetFloat(record->handles[name], value);
}

inline void SetFxTexture(DXShaderEffect* record, int32_t name, IDirect3DBaseTexture9* texture)
{
    if (Fx(record) != nullptr && record->handles[name] != nullptr)
        record->effect->SetTexture(record->handles[name], texture);
}

inline void SetFxTechnique(DXShaderEffect* record, int32_t name)
{
    if (Fx(record) != nullptr && record->handles[name] != nullptr)
        record->effect->SetTechnique(record->handles[name]);
}

// The camera's eye: the translation of the inverse view.
inline D3DXVECTOR4 EyeOfView(const D3DXMATRIX& view)
{
    D3DXMATRIX inverse;
    if (D3DXMatrixInverse(&inverse, nullptr, &view) == nullptr)
        return D3DXVECTOR4(0, 0, 0, 1);
    return D3DXVECTOR4(inverse._41, inverse._42, inverse._43, 1.0f);
}

// Draws through every pass of the effect's current technique.
template <typename Draw>
void ForEachPass(ID3DXEffect* effect, Draw draw)
{
    UINT passes = 0;
    if (FAILED(effect->Begin(&passes, 0)))
        return;
    for (UINT pass = 0; pass < passes; ++pass) {
        if (FAILED(effect->BeginPass(pass)))
            continue;
        draw(passes);
        effect->EndPass();
    }
    effect->End();
}
