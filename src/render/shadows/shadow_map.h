// The shadow map as the render sees it: it renders its splits from the
// light and asks its callback to draw the casters of each. Created at
// start-up when shadows are on; null otherwise.
#pragma once

#include "core/math/matrix4.h"

#include <cstdint>

class DXCamera;

class DXShadowMap {
public:
    // Draws the shadow casters of one split.
    class Callback {
    public:
        virtual ~Callback() = default;
        // lightView x lightProjection takes a point to the light's clip
        // space; the split's own matrices and the last word are not used by
        // the caster pass.
        virtual void DrawShadowCasters(const YMatrix4& lightView, const YMatrix4& lightProjection,
                                       const YMatrix4& splitView, const YMatrix4& splitProjection,
                                       uint32_t split) = 0;
    };

    virtual ~DXShadowMap();
    // Whether the shadow map's resources were created.
    virtual bool IsReady();
    // Saves the render target and depth surface, renders the splits through
    // the callback and restores them. Without split targets of its own yet
    // it asks for one split of the whole light box.
    virtual void RenderShadows(DXCamera* camera, const YMatrix4& view, const YMatrix4& projection,
                               const YMatrix4& lightView, const YMatrix4& lightProjection);

    // The caster pass (the engine); null draws nothing.
    Callback* callback = nullptr;
};
