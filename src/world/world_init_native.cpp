// Natively a world creates none of the device objects it owns on Windows.
#include "environment/weather/precipitation.h"
#include "world/world.h"

YorvuWorld::PostProcessManager::~PostProcessManager() {}
void YorvuWorld::PostProcessManager::OnLostDevice() {}
void YorvuWorld::PostProcessManager::OnResetDevice() {}

YorvuWorld::OwnedObjects::~OwnedObjects() {}

// No renderer natively: only the precipitation's effect.
void YorvuWorld::ReloadEffects()
{
    if (precipitation != nullptr)
        precipitation->LoadEffect();
}
