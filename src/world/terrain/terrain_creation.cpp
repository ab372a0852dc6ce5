// The world's terrain creation and release: the grass that grows over the
// nine sectors' ground (each sector builds its own ground and water when it
// loads).
#include "world/world.h"

#include "core/error_reporter.h"
#include "core/game_options.h"
#include "core/process_locks.h"
#include "terrain/grass/sector_grass.h"

bool YorvuWorld::CreateTerrain()
{
    YBoundedLock hold(DeviceLock(), DeviceLockWait());
    if (!hold.IsHeld()) {
        LogText("Device lock busy: the grass waits for a later frame");
        terrainWaiting = true;
        return false;
    }
    terrainWaiting = false;
    delete grass;
    grass = new YorvuArborGrass(this);
    const float distance = options != nullptr ? static_cast<float>(options->grassDistance) : 0.0f;
    grass->Create(device, "CompositeGrass.dds", 2, distance);
    return true;
}

bool YorvuWorld::ReleasePatches()
{
    delete grass;
    grass = nullptr;
    return true;
}
