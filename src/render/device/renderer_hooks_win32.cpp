// The graphics object's calls into the parts of the renderer that keep
// their own objects: the compiled colour effect, the fonts, the
// occlusion-query pool, the depth pre-pass and the debug draw.
// Each keeps its least body here until its own part fills it.
#include "render/renderer.h"

#include "render/effects/compiled_effect.h"

void DXRenderer::CreateDebugDraw() {}

void DXRenderer::CreateOcclusionQueries() {}

// "color.fx" through the compiled cache: handle 0 the technique
// "DrawSprite", handle 1 the parameter "color".
void DXRenderer::OpenColorEffect()
{
    delete colorEffect;
    colorEffect = new DXCompiledEffect(device, "color.fx", 0, nullptr);
    if (colorEffect->effect == nullptr)
        return;
    colorEffect->handles[0] = colorEffect->effect->GetTechniqueByName("DrawSprite");
    colorEffect->handles[1] = colorEffect->effect->GetParameterByName(nullptr, "color");
}

bool DXRenderer::LoadFonts() { return true; }

void DXRenderer::ReleaseSharedObjects()
{
    fontNormal = nullptr;
    fontLarge = nullptr;
    sceneDepth = nullptr;
    occlusionQueries = nullptr;
    delete colorEffect;
    colorEffect = nullptr;
    debugDraw = nullptr;
}
