// The selection circle, the glow pass and the screen transition of the
// frame.
#include "render/scene/device_scene_services.h"

#include "environment/glow/glow.h"
#include "environment/selection/selection.h"
#include "environment/transition/transition_effect.h"
#include "render/camera.h"
#include "world/world.h"

// The circle needs both camera and world to draw, so a missing one skips it silently.
void DeviceSceneServices::DrawSelection()
{
    if (circleSelection != nullptr && m_camera != nullptr && m_world != nullptr)
        circleSelection->Draw(*m_camera, *m_world);
}

// Tests the same pointer as GlowEnd, so the two stay paired as long as glow is not changed between
// them.
void DeviceSceneServices::GlowBegin()
{
    if (glow != nullptr)
        glow->Begin();
}

void DeviceSceneServices::DrawSelectionGlow()
{
    // Does not test glow, so it draws even when GlowBegin did nothing.
    if (circleSelection != nullptr && m_camera != nullptr && m_world != nullptr)
        circleSelection->DrawGlowPass(*m_camera, *m_world);
}

void DeviceSceneServices::GlowEnd()
{
    if (glow != nullptr)
        glow->End();
}

void DeviceSceneServices::CaptureScreen()
{
    if (transition != nullptr)
        transition->CaptureScreen();
}

void DeviceSceneServices::RenderTransition()
{
    // Advances by the frame's time in seconds.
    if (transition != nullptr)
        transition->Render(frameSeconds);
}
