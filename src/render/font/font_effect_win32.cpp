#include "render/font/font_effect_win32.h"

void LoadFontEffects(DXFont&) {}

void ReleaseFontEffects(DXFont&) {}

ID3DXEffect* FontEffectInterface(const DXFont&) { return nullptr; }

D3DXHANDLE FontEffectHandleAt(const DXFont&, int32_t) { return nullptr; }
