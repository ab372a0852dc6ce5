// The frame's scene render.
#include "core/engine.h"
#include "render/renderer.h"

void YorvuEngine::RenderScene()
{
    // Steam call results arrive here, on the main thread.
    SteamAPI_RunCallbacks();
    if (alertList != nullptr && frameTimer != nullptr)
        alertList->Update(frameTimer->frameMilliseconds);
    if (renderer == nullptr || !renderer->BeginFrame(false))
        return;
    renderer->EndFrame();
}

bool YorvuEngine::RenderLoadingFrame()
{
    if (renderer == nullptr || !renderer->BeginFrame(false))
        return false;
    renderer->EndFrame();
    return true;
}

void YorvuEngine::SortSectorObjectLists() {}
