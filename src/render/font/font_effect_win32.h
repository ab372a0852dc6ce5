// The font's effects: the shared "Font.fx" record and the compiled-cache
// holder it draws with. Platform side of the font only.
#pragma once

#include <d3dx9.h>

#include "render/font/font.h"

// Opens both effects and looks up the holder's handles.
void LoadFontEffects(DXFont& font);
// Releases the holder's effect and frees it; drops the shared reference.
void ReleaseFontEffects(DXFont& font);
// The holder's effect; null when there is none.
ID3DXEffect* FontEffectInterface(const DXFont& font);
// A handle of the holder by FontEffectHandle index; null when missing.
D3DXHANDLE FontEffectHandleAt(const DXFont& font, int32_t index);
