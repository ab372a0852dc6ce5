// The scene's object passes, light culling and water step on the device
// services: each hands the frame's engine state to the object passes.
#include "render/scene/device_scene_services.h"

#include "core/math/projection.h"
#include "core/math/view_matrices.h"
#include "render/camera.h"
#include "render/renderer.h"
#include "render/water/water.h"
#include "terrain/patches/terrain_sector.h"
#include "world/world.h"

#include <d3d9.h>

ObjectPasses& DeviceSceneServices::Objects()
{
    objectPasses.renderer = &renderer;
    objectPasses.frame = m_cull.frameCounter;
    objectPasses.freeCameraPermitted = freeCamera != 0;
    objectPasses.freeCameraMode = freeCamera;
    objectPasses.frustum = m_view.frustum;
    return objectPasses;
}

void DeviceSceneServices::SetSpecialTarget(bool on) { objectPasses.skipLocalLights = on; }

// The water surfaces of the nine sectors' patches that the view frustum
// sees, each sector's moved by its offset from the player's (set with its
// change queue this frame).
void DeviceSceneServices::MarkVisiblePatches()
{
    visibleWater.clear();
    if (m_world == nullptr || m_device == nullptr || !m_cameraSet)
        return;
    YFrustum frustum;
    frustum.Build(DeviceViewProjection(m_device));
    for (YorvuSector* sector : m_world->sectors)
        if (sector != nullptr)
            sector->terrain->CollectVisibleWater(frustum, visibleWater);
}

void DeviceSceneServices::CullLights()
{
    if (m_device == nullptr)
        return;
    if (!m_cameraSet)
        TakeDeviceView();
    Objects().CullLights(m_view.frustum);
}

void DeviceSceneServices::DrawObjectsWithOcclusion() { Objects().DrawObjectsWithOcclusion(); }

void DeviceSceneServices::DrawSectorObjects(bool skipLights, bool useQueries, bool shadowCasters, bool count)
{
    Objects().DrawSectorObjects(skipLights, useQueries, shadowCasters, count);
}

void DeviceSceneServices::DrawTransparentObjects() { Objects().DrawTransparentObjects(); }

// The water line on the near plane of the view the device holds (in the
// player's sector frame), near plane 0.1 with the world camera's field of
// view and aspect.
void DeviceSceneServices::ComputeNearPlaneOutline()
{
    nearPlaneOutline.clear();
    if (m_world == nullptr || m_camera == nullptr)
        return;
    YMatrix4 view;
    m_device->GetTransform(D3DTS_VIEW, reinterpret_cast<D3DMATRIX*>(view.m));
    m_world->ComputeWaterLine(view, 0.1f, m_camera->verticalFov, m_camera->aspect, nearPlaneOutline);
}

void DeviceSceneServices::RenderWater()
{
    if (m_world == nullptr || m_world->water == nullptr)
        return;
    m_world->water->Render(visibleWater, *m_world, &renderer, nearPlaneOutline);
}

void DeviceSceneServices::FreeFrameLists()
{
    visibleWater.clear();
    nearPlaneOutline.clear();
}
