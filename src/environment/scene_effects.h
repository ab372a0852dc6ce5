// Shadow maps, blob shadows, the screen transition, glow and the selection
// circle: created at start-up, deleted at shutdown.
#pragma once

#include "environment/blob_shadows/simple_shadows.h"
#include "environment/glow/glow.h"
#include "environment/selection/selection.h"
#include "environment/transition/transition_effect.h"
#include "render/shadows/shadow_map.h"

#include <cstdint>

struct IDirect3DDevice9;

class YorvuEngine;

// Parallel-split shadow map; the engine draws the casters.
class DXShadowMapPSSM : public DXShadowMap {
public:
    DXShadowMapPSSM(IDirect3DDevice9* device, YorvuEngine* casters, uint32_t size);
};

// Soft shadows over a parallel-split map, which it owns.
class DXSoftShadowMap : public DXShadowMap {
public:
    DXSoftShadowMap(IDirect3DDevice9* device, DXShadowMap* shadowMap);
    ~DXSoftShadowMap() override;
    bool IsReady() override;
    // The parallel-split map renders the casters through this map's
    // callback.
    void RenderShadows(DXCamera* camera, const YMatrix4& view, const YMatrix4& projection,
                       const YMatrix4& lightView, const YMatrix4& lightProjection) override;

private:
    DXShadowMap* m_inner;
};
