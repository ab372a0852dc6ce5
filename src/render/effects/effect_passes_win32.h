// The passes of an effect's current technique, each drawn by the caller.
#pragma once

#include <d3dx9.h>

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
