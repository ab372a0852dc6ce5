// The scene's distant terrain step on the device.
#include "core/game_options.h"
#include "environment/sky/low_res_terrain.h"
#include "environment/water_effects.h"
#include "render/renderer.h"
#include "render/scene/device_scene_services.h"
#include "world/world.h"

#include <d3d9.h>

void DeviceSceneServices::DrawLowResTerrain(int32_t mode)
{
    if (m_world == nullptr || m_world->backdropTerrain == nullptr)
        return;
    // A world without snow or options leaves the matching fields at the defaults of
    // LowResSurroundings; the terrain is still drawn.
    LowResSurroundings around;
    if (m_world->snow != nullptr) {
        around.snowNoise = m_world->snow->noiseTexture;
        around.snowCoverage = m_world->snow->coverage;
    }
    if (m_world->options != nullptr) {
        around.seasonOverride = m_world->options->terrainDebugIndex;
        around.bloom = m_world->options->bloom;
    }
    around.wind = m_world->windStrength;
    // Only mode 1 turns the flag on; 0, 2 or another value all pass false. The wind and the
    // player's sector are passed in either case.
    m_world->backdropTerrain->Draw(m_view.playerSector, renderer.cubeTarget, mode == 1, around);
}
