// The graphics object's calls into the parts of the renderer that keep
// their own objects: the occlusion-query pool, the depth pre-pass and the
// debug draw.
// Each keeps its least body here until its own part fills it.
#include "render/renderer.h"
#include "render/scene/scene_depth.h"

void DXRenderer::CreateDebugDraw() {}

void DXRenderer::CreateOcclusionQueries()
{
    delete occlusionQueries;
    occlusionQueries = new DXOcclusionQueries(device);
}

void DXRenderer::ReleaseSharedObjects()
{
    delete sceneDepth;
    sceneDepth = nullptr;
    delete occlusionQueries;
    occlusionQueries = nullptr;
    debugDraw = nullptr;
}
