// The scene's terrain steps on the world's nine sectors.
#include "render/scene/device_scene_services.h"

#include "render/camera.h"
#include "render/scene/passes/object_passes.h"
#include "terrain/patches/terrain_draw.h"
#include "terrain/patches/terrain_sector.h"
#include "world/world.h"

void DeviceSceneServices::ProcessTerrainChanges(int32_t slot)
{
    if (m_world == nullptr || slot < 0 || slot >= GridSlotCount || m_world->sectors[slot] == nullptr)
        return;
    YorvuSector& sector = *m_world->sectors[slot];
    // At least 1, because the index arithmetic below divides by it.
    const int32_t width = m_world->worldWidth > 0 ? m_world->worldWidth : 1;
    const float s = static_cast<float>(m_world->cellsPerSector);
    // A sector index is row * width + column. With width 10, player sector 44 and this sector 35,
    // the column is 5 - 4 = 1 and the row 3 - 4 = -1; with 64 cells per sector the origin becomes
    // (64, 0, -64).
    const int32_t column = sector.sectorIndex % width - m_view.playerSector % width;
    const int32_t row = sector.sectorIndex / width - m_view.playerSector / width;
    sector.terrain->origin = YVector3(static_cast<float>(column) * s, 0.0f, static_cast<float>(row) * s);
    sector.terrain->ProcessChangeRequests();
}

void DeviceSceneServices::CollectTerrainPatches()
{
    // Cleared before the check, so a frame without world or camera draws no patches instead of
    // those of the frame before.
    terrainList.records.clear();
    if (m_world == nullptr || m_camera == nullptr)
        return;
    for (YorvuSector* sector : m_world->sectors)
        if (sector != nullptr)
            CollectVisiblePatches(*sector->terrain, m_camera->frustum, m_camera->eye,
                                  static_cast<float>(terrainDistance), terrainList);
}

void DeviceSceneServices::ComputeTerrainPatchSortKeys()
{
    ::ComputeTerrainPatchSortKeys(terrainList);
}

void DeviceSceneServices::SortTerrainPatches()
{
    ::SortTerrainPatches(terrainList);
}

void DeviceSceneServices::FreeTerrainPatches()
{
    terrainList.records.clear();
}

void DeviceSceneServices::DrawTerrainPatches(TerrainTechnique technique)
{
    TerrainDrawInputs inputs;
    // Without a world the inputs keep their defaults and the draw call below is still made.
    if (m_world != nullptr) {
        inputs.textures = &m_world->textures;
        inputs.surfaceTextures = m_world->surfaceTextures;
        inputs.snow = m_world->snow;
    }
    // Both -1 and 0 leave winter possible; any other value, such as 2, sets the flag. The frame's
    // snow pass tests the same two values, so change them together.
    inputs.nonWinterForced = forcedSeason != -1 && forcedSeason != 0;
    inputs.bloom = bloom;
    // Lets the terrain draw choose lights for each box it passes in, relative to the player's
    // sector.
    inputs.setLocalLights = [this](const YBoundingVolume& box) {
        Objects().SetLocalLights(box, m_view.playerSector, YMatrix4(), nullptr);
    };
    ::DrawTerrainPatches(m_device, static_cast<int32_t>(technique), terrainList, inputs);
}

void DeviceSceneServices::DrawTerrainPatchesTextured()
{
    ::ApplyTerrainTexturedStates(m_device, terrainList);
}
