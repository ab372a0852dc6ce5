// The scene render's precipitation steps on the world's precipitation
// object: the weather map around the camera target, and the rain or snow.
#include "render/scene/device_scene_services.h"

#include "environment/weather/precipitation.h"
#include "render/camera.h"
#include "world/world.h"

void DeviceSceneServices::BeginOcclusionMap()
{
    if (m_world != nullptr && m_world->precipitation != nullptr && m_camera != nullptr)
        m_world->precipitation->BeginWeatherMap(m_camera->lookAt);
}

void DeviceSceneServices::EndOcclusionMap()
{
    if (m_world != nullptr && m_world->precipitation != nullptr)
        m_world->precipitation->EndWeatherMap();
}

void DeviceSceneServices::RenderPrecipitation()
{
    if (m_world != nullptr && m_world->precipitation != nullptr)
        m_world->precipitation->Render();
}
