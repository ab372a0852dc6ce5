// The water's effects seen through their name-table handles (the water,
// simulation and waterfall draws).
#pragma once

#include "render/effects/effect_passes_win32.h"
#include "render/effects/effect_values_win32.h"

#include "core/math/matrix4.h"

#include <d3dx9.h>

// A D3DX matrix as the engine's own.
inline YMatrix4 ToMatrix(const D3DXMATRIX& m)
{
    YMatrix4 out;
    for (int i = 0; i < 16; ++i)
        out.m[i] = m[i];
    return out;
}

// The camera's eye: the translation of the inverse view.
inline D3DXVECTOR4 EyeOfView(const D3DXMATRIX& view)
{
    D3DXMATRIX inverse;
    if (D3DXMatrixInverse(&inverse, nullptr, &view) == nullptr)
        return D3DXVECTOR4(0, 0, 0, 1);
    return D3DXVECTOR4(inverse._41, inverse._42, inverse._43, 1.0f);
}
