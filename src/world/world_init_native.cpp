// Natively a world creates none of the device objects it owns on Windows.
#include "world/world.h"

YorvuWorld::PostProcessManager::~PostProcessManager() {}
void YorvuWorld::PostProcessManager::OnLostDevice() {}
void YorvuWorld::PostProcessManager::OnResetDevice() {}

YorvuWorld::OwnedObjects::~OwnedObjects() {}
