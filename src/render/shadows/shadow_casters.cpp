/*
 * Runs the sun's shadow update and draws the casters when the map calls back. Setup starts the
 * map's update, which reaches DrawShadowCasters through the relay once for each split. Drawing
 * turns the shared camera to the light, so Setup sets the main camera afterwards.
 */
#include "render/shadows/shadow_casters.h"

#include "render/scene/scene_services.h"
#include "render/shadows/sun_shadow_camera.h"

#include <cmath>

void SunShadowPass::Setup(DXShadowMap* map, ShadowCasterRelay* relay, const YMatrix4& view,
                          const YMatrix4& projection, const YVector3& lightDirection, int32_t terrainDistance)
{
    if (map == nullptr)
        return;
    const SunShadowMatrices light = ComputeSunShadowMatrices(view, lightDirection);
    // The relay points here only while the map updates; a later call through it draws nothing.
    if (relay != nullptr)
        relay->target = this;
    map->Update(m_camera, view, projection, light.lightView, light.lightProjection);
    if (relay != nullptr)
        relay->target = nullptr;
    // A terrain distance of 1000 gives a far plane of about 1414.
    m_services.SetCamera(SceneCamera::Main, 0.1f, static_cast<float>(terrainDistance) * std::sqrt(2.0f));
}

void SunShadowPass::DrawShadowCasters(const YMatrix4& lightView, const YMatrix4& lightProjection, const YMatrix4&,
                                      const YMatrix4&, uint32_t)
{
    SceneServices& x = m_services;
    x.SetSpecialTarget(true);
    AimCameraAtLight(m_camera, lightView, lightProjection, renderOrigin);
    x.AlphaStates(false);
    if (settings.terrain) {
        x.CollectTerrainPatches();
        x.SortTerrainPatches();
        x.DrawTerrainPatches(TerrainTechnique::ShadowGenerate);
        x.FreeTerrainPatches();
    }
    if (settings.trees && settings.drawTrees)
        x.DrawTrees(2);
    if (settings.player)
        x.DrawPlayer(true, true, false);
    if (settings.characters)
        x.DrawCharacters(1, 0, 0, 1, 1);
    if (settings.objects)
        x.DrawSectorObjects(true, false, true, false);
    // Must follow the last draw, as the casters rely on the light's planes.
    RestoreCameraPlanes(m_camera);
    x.SetSpecialTarget(false);
}
