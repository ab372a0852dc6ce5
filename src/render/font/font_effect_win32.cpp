/*
 * Opens "Font.fx" twice for a font: as a shared reference that is only held, and as an owned
 * holder whose effect does the drawing. Loading fills the holder's handle table by name, and the
 * two accessors read from that holder, giving null while there is none. Releasing leaves both
 * pointers null, so it may be repeated.
 */
#include "render/font/font_effect_win32.h"

#include "render/effects/compiled_effect.h"
#include "render/effects/effect_registry.h"

namespace {

const char* const kFontEffectFile = "Font.fx";

// The holder's handles in FontEffectHandle order: ten parameters, then two
// techniques.
const char* const kHandleNames[FontHandleCount] = {
    "charPosition", "charTexCoord",  "color",    "selection",   "selectionColor", "cursorColor",
    "worldViewProj", "textureFilter", "cullMode", "fontTexture", "DrawText2D",     "DrawText3D"};
constexpr int32_t kFirstTechnique = FontHandleDrawText2D;

} // namespace

void LoadFontEffects(DXFont& font)
{
    DXShaderEffect* shared = nullptr;
    OpenEffect(&shared, kFontEffectFile, font.device, nullptr, nullptr);
    // The new reference is taken before the old one is given up, so a reload does not pass through
    // a moment without one.
    if (font.sharedEffect != nullptr)
        ReleaseEffectRef(font.sharedEffect);
    font.sharedEffect = shared;

    delete font.effect;
    font.effect = new DXCompiledEffect(font.device, kFontEffectFile, 0, nullptr);
    ID3DXEffect* fx = font.effect->effect;
    if (fx == nullptr)
        return;
    // Indices 0 to 9 are looked up as parameters, 10 and 11 as techniques.
    for (int32_t i = 0; i < FontHandleCount; ++i)
        font.effect->handles[i] = i < kFirstTechnique ? fx->GetParameterByName(nullptr, kHandleNames[i])
                                                      : fx->GetTechniqueByName(kHandleNames[i]);
}

void ReleaseFontEffects(DXFont& font)
{
    delete font.effect;
    font.effect = nullptr;
    if (font.sharedEffect != nullptr)
        ReleaseEffectRef(font.sharedEffect);
    font.sharedEffect = nullptr;
}

ID3DXEffect* FontEffectInterface(const DXFont& font)
{
    return font.effect != nullptr ? font.effect->effect : nullptr;
}

D3DXHANDLE FontEffectHandleAt(const DXFont& font, int32_t index)
{
    if (font.effect == nullptr || index < 0 || index >= FontHandleCount)
        return nullptr;
    return font.effect->handles[index];
}
