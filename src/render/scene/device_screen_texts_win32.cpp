// The scene render's 2D part on the graphics object: the 2D mode, the
// interface lock and the window backgrounds, the alert lines and the screen
// texts, and the character preview drawn between the two interface passes.
#include "render/scene/device_scene_services.h"

#include "core/alert_list.h"
#include "core/engine.h"
#include "core/process_locks.h"
#include "entities/animation/character.h"
#include "entities/player.h"
#include "render/camera.h"
#include "render/renderer.h"
#include "ui/interface.h"
#include "ui/widgets/overlay.h"
#include "panels/hud/skills/skill_action_windows.h"

#include <d3d9.h>

#include "render/font/font.h"

namespace {

constexpr uint32_t White = 0xFFFFFFFFu;

} // namespace

void DeviceSceneServices::SetOrthoProjection() { renderer.SetOrthoProjection(); }

void DeviceSceneServices::Begin2D() { renderer.Begin2D(); }

void DeviceSceneServices::End2D() { renderer.End2D(); }

void DeviceSceneServices::LockInterface() { UiLock().Enter(); }

void DeviceSceneServices::UnlockInterface() { UiLock().Leave(); }

void DeviceSceneServices::DrawWindowBackgrounds()
{
    if (renderer.ui != nullptr)
        renderer.DrawWindowBackgrounds(*renderer.ui);
}

void DeviceSceneServices::DrawInterface()
{
    if (renderer.ui != nullptr)
        renderer.DrawInterface(*renderer.ui, totalMilliseconds);
}

void DeviceSceneServices::UpdateCrosshair(bool shown)
{
    DXInterface* ui = renderer.ui;
    if (ui == nullptr || ui->screenOverlays.empty())
        return;
    DXOverlay& crosshair = *ui->screenOverlays[0];
    crosshair.visible = shown ? 1 : 0;
    crosshair.state = OverlayNormal;
}

// The live lines from the top, centred on the list's x.
void DeviceSceneServices::AgeAndDrawAlerts()
{
    if (alerts == nullptr)
        return;
    alerts->Update(frameMilliseconds);
    AlertLine lines[AlertList::LineCount];
    const int32_t count = alerts->Snapshot(lines);
    for (int32_t i = 0; i < count; ++i) {
        const float y = alerts->y + static_cast<float>(i) * alerts->lineHeight;
        DrawScreenText(lines[i].text, alerts->x, y, TextAlign::Centred);
    }
}

void DeviceSceneServices::DrawScreenText(const std::string& text, float x, float y, TextAlign align)
{
    if (renderer.fontNormal == nullptr)
        return;
    renderer.fontNormal->DrawText(x, y, White, text.c_str(), 0, align == TextAlign::Centred ? FontAlignCentre : 0);
}

// The world camera turned to look back at the player standing at the
// origin, two units in front of it, lit by one light from above and behind
// the camera.
void DeviceSceneServices::DrawPreview()
{
    if (m_camera == nullptr || player == nullptr)
        return;
    YorvuCreature& body = *player;
    if (body.model == nullptr)
        return;
    SetSceneStates();
    m_device->SetRenderState(D3DRS_LIGHTING, TRUE);
    SetFogEnabled(false);
    SceneLight light;
    light.diffuse = SceneColour{0.5f, 0.5f, 0.5f, 1.0f};
    light.specular = SceneColour{1.0f, 1.0f, 1.0f, 1.0f};
    light.ambient = SceneColour{0.7f, 0.7f, 0.7f, 1.0f};
    light.direction = YVector3(0.0f, -0.7071f, 0.7071f);
    SetLight0(light);
    body.model->UpdateAnimations(static_cast<float>(frameMilliseconds) / 1000.0f, nullptr, nullptr, nullptr, false,
                                 nullptr, nullptr, true, 0.0f);

    DXCamera& camera = *m_camera;
    camera.scale = 1.0f;
    camera.distance = 3.0f;
    camera.aspect = renderer.aspect;
    camera.SetFieldOfView(previewFieldOfView);
    camera.UpdatePosition(YVector3(0.0f, 0.5f, 2.0f), YVector3(0.0f, 3.14159265f, 0.0f), 1.0f);
    SetWorldCamera(camera, YVector3(0.0f, 0.0f, 0.0f), 0.1f, 100.0f);
    body.position.x = 0.0f;
    body.position.y = -0.5f;
    body.position.z = 0.0f;
    DrawPlayer(false, false, false);
    SetFogEnabled(false);
}

void DeviceSceneServices::ShowZoneLine(const std::string& text) { ShowTerraformingPlace(renderer.ui, text.c_str()); }
