// Values of an effect set through its name-table handles: nothing happens
// without the effect or the parameter.
#pragma once

#include "render/effects/effect_names.h"
#include "render/effects/effect_registry.h"

#include <d3dx9.h>

#include <vector>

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

// A vector by the parameter's name or handle; nothing without one.
inline void SetEffectVector(ID3DXEffect* effect, D3DXHANDLE parameter, float x, float y, float z, float w)
{
    if (effect == nullptr || parameter == nullptr)
        return;
    const D3DXVECTOR4 v(x, y, z, w);
    effect->SetVector(parameter, &v);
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

// The list the shared setters fill, kept on each thread from call to call:
// no allocation per frame once it has grown. The setters never nest.
inline std::vector<DXShaderEffect*>& SharedSetterList()
{
    static thread_local std::vector<DXShaderEffect*> list;
    return list;
}

// The same on a pool's parameter (the "geometry" pool's parameters are
// seen by every effect of the pool), set through each effect that declares it.
template <typename Set>
void SetShared(const char* pool, int32_t name, Set set)
{
    std::vector<DXShaderEffect*>& found = SharedSetterList();
    GetPoolEffectsFor(pool, name, found);
    for (DXShaderEffect* record : found) {
        if (record->effect != nullptr)
            set(record->effect, record->handles[name]);
        ReleaseEffectRef(record);
    }
}

inline void SetSharedFloat(const char* pool, int32_t name, float value)
{
    SetShared(pool, name, [&](ID3DXEffect* fx, DXEffectHandle h) { fx->SetFloat(h, value); });
}

inline void SetSharedVector(const char* pool, int32_t name, float x, float y, float z, float w)
{
    const D3DXVECTOR4 v(x, y, z, w);
    SetShared(pool, name, [&](ID3DXEffect* fx, DXEffectHandle h) { fx->SetVector(h, &v); });
}

inline void SetSharedTexture(const char* pool, int32_t name, IDirect3DBaseTexture9* texture)
{
    SetShared(pool, name, [&](ID3DXEffect* fx, DXEffectHandle h) { fx->SetTexture(h, texture); });
}
