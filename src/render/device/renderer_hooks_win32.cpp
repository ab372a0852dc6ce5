// The graphics object's calls into the parts of the renderer that keep
// their own objects: the occlusion-query pool, the depth pre-pass and the
// debug draw.
#include "render/renderer.h"
#include "render/scene/debug_shape_renderer.h"
#include "render/scene/scene_depth.h"

void DXRenderer::CreateDebugDraw()
{
    delete debugDraw;
    debugDraw = new DebugShapeRenderer(device);
}

void DXRenderer::CreateOcclusionQueries()
{
    delete occlusionQueries;
    occlusionQueries = new DXRegistered<DXOcclusionQueries>(device);
}

void DXRenderer::ReleaseSharedObjects()
{
    delete sceneDepth;
    sceneDepth = nullptr;
    delete occlusionQueries;
    occlusionQueries = nullptr;
    delete debugDraw;
    debugDraw = nullptr;
}
