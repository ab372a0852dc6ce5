// The graphics object's interface fonts and its colour-fill effect, made
// under the device lock at creation.
#include "render/renderer.h"

#include "render/effects/compiled_effect.h"
#include "render/font/font.h"

#include <new>

bool DXRenderer::LoadFonts()
{
    // A font whose files are missing draws nothing; only an object that
    // cannot be made fails.
    fontNormal = new (std::nothrow) DXFont("Arial 16", 16, 1.0f);
    if (fontNormal == nullptr)
        return false;
    fontNormal->Load(device);
    fontLarge = new (std::nothrow) DXFont("Tempus 48", 48, 1.0f);
    if (fontLarge == nullptr)
        return false;
    fontLarge->Load(device);
    return true;
}

void DXRenderer::OpenColorEffect()
{
    colorEffect = new (std::nothrow) DXCompiledEffect(device, "color.fx", 0, nullptr);
    if (colorEffect == nullptr || colorEffect->effect == nullptr)
        return;
    colorEffect->handles[ColorEffectDrawSprite] = colorEffect->effect->GetTechniqueByName("DrawSprite");
    colorEffect->handles[ColorEffectColor] = colorEffect->effect->GetParameterByName(nullptr, "color");
}
