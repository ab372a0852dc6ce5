// World entry, the loader and reload.
#include "core/engine.h"
#include "world/world.h"

void YorvuEngine::DestroyWorld()
{
    delete world;
    world = nullptr;
    clientState.SetWorldReady(false);
}

bool YorvuEngine::StartWorldLoader() { return clientState.IsWorldLoaded(); }

void YorvuEngine::FinishEnteringWorld() { clientState.RequestScreenMode(1); }

void YorvuEngine::ReloadWorldBegin() { clientState.SetReloadUnderWay(); }

void YorvuEngine::ReloadWorldEnd() { clientState.ClearWorldLoadRequest(); }

uint32_t SectorMoveThread(void*)
{
    if (Engine().world != nullptr)
        Engine().world->MoveSectors();
    return 0;
}
