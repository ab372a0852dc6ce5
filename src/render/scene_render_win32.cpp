// The frame's scene render.
#include "core/engine.h"
#include "render/renderer.h"

void YorvuEngine::RenderScene()
{
    // Steam call results arrive here, on the main thread.
    SteamAPI_RunCallbacks();
    if (alertList != nullptr && frameTimer != nullptr)
        alertList->Age(frameTimer->frameMilliseconds);
    if (renderer == nullptr || !renderer->BeginScene())
        return;
    renderer->EndScene();
}

bool YorvuEngine::RenderLoadingFrame()
{
    if (renderer == nullptr || !renderer->BeginScene())
        return false;
    renderer->EndScene();
    return true;
}

void YorvuEngine::SortSectorObjectLists() {}
