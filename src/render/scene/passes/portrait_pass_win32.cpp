// The character picture of the inventory window: the local player's model
// drawn into the picture's render target with a camera of its own, in every
// frame in which the window is open.
#include "render/scene/device_scene_services.h"

#include "core/material.h"
#include "core/time/frame_timer.h"
#include "entities/animation/character.h"
#include "entities/player.h"
#include "render/camera.h"
#include "render/renderer.h"
#include "render/scene/character_placement.h"
#include "ui/widgets/render_target_overlay.h"
#include "world/world.h"

#include <d3d9.h>

#include <cmath>

namespace {

// Together these fix the framing: at a camera distance of 10 and a field of view of 0.27 radians,
// the picture spans 2 * 10 * tan(0.135), about 2.72 world units, at the focus.
constexpr float PortraitFocusDistance = 10.0f;
constexpr float PortraitVerticalFov = 0.27f;
constexpr float PortraitModelScale = 0.85f;

} // namespace

void DeviceSceneServices::DrawPortrait()
{
    // Leaving here is harmless to the device state, since nothing has been bound yet. The height
    // check that follows also keeps the aspect division below from dividing by zero.
    if (portrait == nullptr || player == nullptr || m_world == nullptr || m_device == nullptr)
        return;
    YorvuPlayer& p = *player;
    if (p.model == nullptr || portrait->height <= 0)
        return;
    // Past this point no path returns early, so EndRender is reached whenever BeginRender
    // succeeded. A new early return would have to call it too.
    if (!portrait->BeginRender())
        return;
    m_device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
    SetSceneStates();
    m_device->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
    m_device->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
    m_device->SetRenderState(D3DRS_LIGHTING, TRUE);
    SetFogEnabled(false);

    // In front of the player, turned towards it, looking at a point a little
    // above its middle.
    DXCamera camera;
    camera.distance = PortraitFocusDistance;
    camera.aspect = static_cast<float>(portrait->width) / static_cast<float>(portrait->height);
    camera.SetFieldOfView(PortraitVerticalFov);
    // Widens or narrows the tangent, not the angle, by the aspect ratio. A picture half as wide as
    // it is high gives 2 * atan(0.1358 * 0.5), about 0.136 radians.
    camera.horizontalFov = 2.0f * std::atan(std::tan(PortraitVerticalFov / 2.0f) * camera.aspect);
    const YVector3 feet(p.position.x, p.position.y, p.position.z);
    // A player of scale 1 is looked at 0.75 above the feet. Only the 0.25 part grows with the
    // scale.
    const YVector3 lookAt(feet.x, feet.y + 0.25f * p.scale + 0.5f, feet.z);
    camera.UpdatePosition(lookAt, YVector3(0.0f, p.position.yaw + 3.14159265f, 0.0f), 1.0f);
    renderer.SetCamera(camera, YVector3(0.0f, 0.0f, 0.0f), 100.0f, 0.1f);

    SceneLight light;
    light.diffuse = SceneColour{0.5f, 0.5f, 0.5f, 1.0f};
    light.specular = SceneColour{1.0f, 1.0f, 1.0f, 1.0f};
    light.ambient = SceneColour{0.7f, 0.7f, 0.7f, 1.0f};
    light.direction = YVector3(-camera.direction.x, -camera.direction.y, -camera.direction.z);
    SetLight0(light);

    const bool inWater = p.swimming != 0 || p.wasSwimming != 0;
    // In water the model is lifted by 1.25 instead of 0.1, while the camera still aims from the
    // unlifted feet, so the figure stands 1.15 higher in the picture.
    const YVector3 position(feet.x, feet.y + (inWater ? 1.25f : 0.1f), feet.z);
    const float scale = PortraitModelScale * p.scale;
    const YVector3 angles(0.0f, p.position.yaw, 0.0f);
    const YMatrix4 world = CharacterWorldMatrix(scale, p.position.yaw, 0.0f, position);
    m_device->SetTransform(D3DTS_WORLD, reinterpret_cast<const D3DMATRIX*>(world.m));
    const YMaterial material;
    const YColorValue& skin = p.skinMaterial.material.Diffuse;
    const float skinColour[4] = {skin.r, skin.g, skin.b, 1.0f};
    const uint32_t stamp =
        m_world->characterAssets.frameTimer != nullptr ? m_world->characterAssets.frameTimer->totalMilliseconds : 0;
    // Fills the two tables handed to DrawCharacter below, so it has to come first.
    m_world->CopyCharacterTables(m_characterMeshes, m_characterTextures);
    p.CopyShapeWeights();
    renderer.DrawCharacter(true, *p.model, position, angles, scale, m_characterMeshes, m_world->meshLists.namedSets,
                           m_world->meshLists.namedMeshes, m_characterTextures, m_world->textures, material,
                           skinColour, false, nullptr, stamp, false);
    portrait->EndRender();
}
