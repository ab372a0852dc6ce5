#include "render/shadows/shadow_map.h"

// The shadow map makes no resources yet, so it never reports ready and
// start-up drops it: the scene renders without shadows.
DXShadowMap::~DXShadowMap() = default;

bool DXShadowMap::IsReady()
{
    return false;
}

void DXShadowMap::RenderShadows(DXCamera*, const YMatrix4&, const YMatrix4&, const YMatrix4& lightView,
                                const YMatrix4& lightProjection)
{
    if (callback != nullptr)
        callback->DrawShadowCasters(lightView, lightProjection, lightView, lightProjection, 0);
}
