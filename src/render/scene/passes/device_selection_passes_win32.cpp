// The object picker's id pass, the selection circle, the glow pass and the
// screen transition of the frame.
#include "render/scene/device_scene_services.h"

#include "actions/object_scan.h"
#include "environment/glow/glow.h"
#include "environment/selection/selection.h"
#include "environment/transition/transition_effect.h"
#include "render/camera.h"
#include "world/world.h"

namespace {

// The picker draws through the frame's own services (no set made per draw).
class PickDrawer final : public SelectionTargetDrawer {
public:
    // The drawer only borrows the services, so it must not outlive them; ObjectScanPick keeps it
    // to a single call.
    explicit PickDrawer(DeviceSceneServices& services) : m_services(services) {}
    void DrawCharacter(YorvuCreature& creature) override { m_services.DrawCharacter(creature); }
    void DrawObject(YObject& object) override { m_services.DrawObject(object); }

private:
    DeviceSceneServices& m_services;
};

} // namespace

void DeviceSceneServices::ObjectScanPick()
{
    if (objectScan == nullptr)
        return;
    // The drawer lives on this call's stack. The scan gets its address just for the picking pass,
    // and the pointer is cleared below so that it is not left pointing at a dead object.
    PickDrawer drawer(*this);
    objectScan->drawer = &drawer;
    objectScan->RenderPickingPass();
    objectScan->drawer = nullptr;
}

void DeviceSceneServices::DrawSelection()
{
    // The circle is drawn from the camera and the world, both passed by reference, so a null for
    // either one skips the draw just as a missing circle does.
    if (circleSelection != nullptr && m_camera != nullptr && m_world != nullptr)
        circleSelection->Draw(*m_camera, *m_world);
}

void DeviceSceneServices::GlowBegin()
{
    if (glow != nullptr)
        glow->Begin();
}

void DeviceSceneServices::DrawSelectionGlow()
{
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
    // The transition is advanced by the frame's seconds, so rendering it more than once in a frame
    // would hand it the same time again.
    if (transition != nullptr)
        transition->Render(frameSeconds);
}
