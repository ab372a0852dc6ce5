// The water's effects seen through their name-table handles (the water,
// simulation and waterfall draws).
#pragma once

#include "render/effects/effect_values_win32.h"

#include <d3dx9.h>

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
