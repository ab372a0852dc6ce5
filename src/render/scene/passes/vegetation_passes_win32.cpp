// The scene's tree and grass steps on the device: the states the tree and
// grass runtimes draw with, then the world's forest and grass.
#include "render/camera.h"
#include "render/renderer.h"
#include "render/scene/device_scene_services.h"
#include "render/scene/passes/object_passes.h"
#include "render/scene/scene_depth.h"
#include "terrain/trees/forest_manager.h"
#include "terrain/grass/sector_grass.h"
#include "world/world.h"

#include <d3d9.h>

void DeviceSceneServices::DrawTrees(int32_t kind)
{
    if (m_device == nullptr)
        return;
    // These states and the identity matrix are set before the forest is looked up, so they are
    // left on the device even when there are no trees to draw.
    m_device->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP);
    m_device->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_WRAP);
    // A world matrix left by an earlier model draw would otherwise still apply to the trees.
    D3DMATRIX identity = {};
    identity._11 = identity._22 = identity._33 = identity._44 = 1.0f;
    m_device->SetTransform(D3DTS_WORLD, &identity);
    if (m_world == nullptr || m_world->forest == nullptr)
        return;
    m_world->forest->SetLodDistance(static_cast<float>(treeDistance));
    // Only kind 2 gets the camera's eye; other kinds, and kind 2 without a camera, get null.
    const YVector3* eye = kind == 2 && m_camera != nullptr ? &m_camera->eye : nullptr;
    m_world->forest->Render(kind, eye, m_view.playerSector);
}

void DeviceSceneServices::UpdateGrassVisibility()
{
    if (m_world != nullptr && m_world->grass != nullptr)
        m_world->grass->UpdateVisibility();
}

void DeviceSceneServices::DrawGrass(int32_t depthPass, int32_t mainView)
{
    if (m_world == nullptr || m_world->grass == nullptr)
        return;
    YorvuArborGrass& grass = *m_world->grass;
    // The frustum pointer and the callback refer to this object, so they are lent for one Render
    // call and cleared right after it.
    grass.viewFrustum = &m_view.frustum;
    grass.setLocalLights = [this](const YBoundingVolume& box, int32_t sector) {
        Objects().SetLocalLights(box, sector, YMatrix4(), nullptr);
    };
    OcclusionQueryPool* queries = renderer.occlusionQueries != nullptr ? &renderer.occlusionQueries->pool : nullptr;
    // Milliseconds become seconds: 2500 gives 2.5.
    grass.Render(static_cast<float>(totalMilliseconds) * 0.001f, queries, depthPass != 0, mainView != 0);
    grass.viewFrustum = nullptr;
    grass.setLocalLights = nullptr;
}
