#include "render/scene/device_scene_services.h"

#include "core/alert_list.h"
#include "core/math/projection.h"
#include "data/game_data.h"
#include "platform/steam_api.h"
#include "render/camera.h"
#include "render/effects/effect_names.h"
#include "render/meshes/mesh.h"
#include "render/renderer.h"
#include "core/material.h"
#include "core/time/frame_timer.h"
#include "entities/animation/character.h"
#include "entities/creature.h"
#include "entities/player.h"
#include "render/scene/character_pass.h"
#include "render/scene/character_placement.h"
#include "render/scene/debug_shape_renderer.h"
#include "render/skinned/skin_mesh.h"
#include "render/scene/scene_depth.h"
#include "render/textures/texture_pack.h"
#include "world/world.h"
#include "world/world_object.h"

#include <d3d9.h>

namespace {

D3DMATRIX ToDevice(const YMatrix4& m)
{
    D3DMATRIX out;
    for (int i = 0; i < 16; ++i)
        out.m[i / 4][i % 4] = m.m[i];
    return out;
}

uint8_t ConstructionMode(int32_t classId) { return GameData().GetObjectClientConMode(classId); }

} // namespace

DeviceSceneServices::DeviceSceneServices(IDirect3DDevice9* device, YorvuWorld* world, DXCamera* camera,
                                         SectorCullState& cull, int32_t playerSector)
    : objectPasses(device, world, playerSector), m_device(device), m_world(world), m_camera(camera), m_cull(cull)
{
    m_view.playerSector = playerSector;
}

void DeviceSceneServices::RunSteamCallbacks() { SteamAPI_RunCallbacks(); }

bool DeviceSceneServices::BeginFrame(bool wireframe)
{
    if (renderer != nullptr)
        return renderer->BeginFrame(true);
    if (m_device == nullptr || m_device->TestCooperativeLevel() != D3D_OK)
        return false;
    IDirect3DSurface9* depth = nullptr;
    DWORD clear = D3DCLEAR_TARGET;
    if (SUCCEEDED(m_device->GetDepthStencilSurface(&depth)) && depth != nullptr) {
        clear |= D3DCLEAR_ZBUFFER;
        depth->Release();
    }
    m_device->Clear(0, nullptr, clear, clearColour, 1.0f, 0);
    return SUCCEEDED(m_device->BeginScene());
}

void DeviceSceneServices::SetSceneStates()
{
    m_device->SetRenderState(D3DRS_LIGHTING, FALSE);
    m_device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    m_device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
}

void DeviceSceneServices::SetCamera(SceneCamera camera, float nearPlane, float farPlane)
{
    if (m_camera == nullptr || camera != SceneCamera::Main)
        return;
    if (renderer != nullptr) {
        renderer->SetCamera(*m_camera, YVector3(0.0f, 0.0f, 0.0f), farPlane, nearPlane);
    } else {
        const D3DMATRIX v = ToDevice(LookAtLH(m_camera->eye, m_camera->lookAt, YVector3(0.0f, 1.0f, 0.0f)));
        const D3DMATRIX p = ToDevice(PerspectiveFovLH(m_camera->verticalFov, m_camera->aspect, nearPlane, farPlane));
        m_device->SetTransform(D3DTS_VIEW, &v);
        m_device->SetTransform(D3DTS_PROJECTION, &p);
    }
    // The culling works with what the device now holds.
    D3DMATRIX view, projection;
    m_device->GetTransform(D3DTS_VIEW, &view);
    m_device->GetTransform(D3DTS_PROJECTION, &projection);
    YMatrix4 v, p;
    for (int i = 0; i < 16; ++i) {
        v.m[i] = view.m[i / 4][i % 4];
        p.m[i] = projection.m[i / 4][i % 4];
    }
    m_view.eye = m_camera->eye;
    m_view.frustum.Build(MatrixProduct(v, p));
    m_cameraSet = true;
}

void DeviceSceneServices::SetWireframe(bool on)
{
    m_device->SetRenderState(D3DRS_FILLMODE, on ? D3DFILL_WIREFRAME : D3DFILL_SOLID);
}

void DeviceSceneServices::WorldIdentity()
{
    D3DMATRIX identity = ToDevice(YMatrix4());
    m_device->SetTransform(D3DTS_WORLD, &identity);
}

void DeviceSceneServices::AlphaStates(bool blending)
{
    m_device->SetRenderState(D3DRS_ALPHABLENDENABLE, blending ? TRUE : FALSE);
    if (blending) {
        m_device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        m_device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    }
}

void DeviceSceneServices::CountSectorObjects()
{
    for (uint32_t& statistic : m_cull.statistics)
        statistic = 0;
    if (m_world != nullptr)
        ::CountSectorObjects(*m_world, m_cull);
}

void DeviceSceneServices::CollectSectorObjects()
{
    if (m_world == nullptr || !m_cameraSet)
        return;
    ++m_cull.frameCounter;
    m_view.showConstructionObjects = showConstructionObjects;
    m_view.constructionMode = ConstructionMode;
    ::CollectSectorObjects(*m_world, m_cull, m_view);
}

void DeviceSceneServices::DrawCharacters(int32_t allOpaque, int32_t depthPass, int32_t mainView, int32_t shadowPass,
                                         int32_t useShadowLists)
{
    if (m_world == nullptr)
        return;
    CharacterPassFlags flags;
    flags.allOpaque = allOpaque != 0;
    flags.depthPass = depthPass != 0;
    flags.mainView = mainView != 0;
    flags.shadowPass = shadowPass != 0;
    flags.useShadowLists = useShadowLists != 0;
    m_world->CopyCharacterTables(m_characterMeshes, m_characterTextures);
    ::DrawCharacters(*m_world, *this, flags);
}

void DeviceSceneServices::DrawPlayer(bool depthPass, bool opaqueOnly, bool translucent)
{
    if (m_world == nullptr || renderer == nullptr || m_device == nullptr || player == nullptr)
        return;
    // The creature's own model (the player's model link is the movement's).
    YorvuCreature& p = *player;
    PlayerDrawInput in;
    in.playerSwitch = playerSwitch;
    in.freeCamera = freeCamera;
    in.depthPass = depthPass;
    in.opaqueOnly = opaqueOnly;
    in.translucentPass = translucent;
    in.dead = p.unconscious != 0;
    in.deathTimer = p.countdowns[0];
    in.skinOpacity = p.skinMaterial.material.Diffuse.a;
    in.hasModel = p.model != nullptr;
    in.cameraMode = cameraMode;
    in.bodySwitch = bodySwitch;
    const PlayerDrawPlan plan = PlanPlayerDraw(in);
    if (plan.nothing || !plan.drawModel)
        return;
    Character& model = *p.model;

    YVector3 position(p.position.x, p.position.y, p.position.z);
    if (p.mountId != 0 && p.mountKind != 0) {
        const YorvuCreature* mount = m_world->GetCharacterById(p.mountId);
        if (mount != nullptr && mount->model != nullptr) {
            const YVector3 seat = SeatOffset(&mount->model->bones, SeatBone(mount->classId, true), mount->classId,
                                             mount->scale, p.position.yaw, p.scale);
            position = YVector3(position.x + seat.x, position.y + seat.y, position.z + seat.z);
        }
    }
    model.ComputePose();
    const float scale = p.scale * plan.sizeFactor;
    const D3DMATRIX world = ToDevice(CharacterWorldMatrix(scale, p.position.yaw, p.position.pitch, position));
    m_device->SetTransform(D3DTS_WORLD, &world);
    const YColorValue& skin = p.skinMaterial.material.Diffuse;
    const float skinColour[4] = {skin.r, skin.g, skin.b, plan.opacity};
    const YMaterial material;
    const uint32_t stamp =
        m_world->characterAssets.frameTimer != nullptr ? m_world->characterAssets.frameTimer->totalMilliseconds : 0;
    m_world->CopyCharacterTables(m_characterMeshes, m_characterTextures);
    renderer->DrawCharacter(plan.drawParts, model, position, YVector3(p.position.pitch, p.position.yaw, p.position.roll),
                            scale, m_characterMeshes, {}, {}, m_characterTextures, {}, material, skinColour,
                            plan.hairStates, nullptr, stamp, plan.skipHead);
}

bool DeviceSceneServices::DrawWorldCharacter(YorvuCreature* character, bool translucentPass, bool issueQuery,
                                             bool useQueries, bool opaqueOnly)
{
    if (m_world == nullptr || renderer == nullptr || m_device == nullptr || character == nullptr)
        return false;
    YorvuCreature& c = *character;
    YPosition playerFrame;
    playerFrame.sector = m_view.playerSector;

    WorldCharacterCull cull;
    cull.modelReady = c.modelLoaded;
    cull.visible = c.hidden == 0;
    cull.dead = c.unconscious != 0;
    cull.deathTimer = c.countdowns[0];
    cull.hasModel = c.model != nullptr;
    cull.opacity = c.skinMaterial.material.Diffuse.a;
    cull.issueQuery = issueQuery;
    cull.opaqueOnly = opaqueOnly;
    cull.useQueries = useQueries;
    cull.playersMount = playerMountId != 0 && c.id == playerMountId;
    cull.playerInWorld = playerInWorld;
    if (m_camera != nullptr) {
        YPosition eye;
        eye.Set(m_view.playerSector, m_camera->eye);
        cull.horizontalDistance = eye.HorizontalDistance(c.position);
    }
    bool clearVisible = false;
    if (CullWorldCharacter(cull, clearVisible) != CharacterSkip::None)
        return false;
    Character& model = *c.model;

    YVector3 seat(0.0f, 0.0f, 0.0f);
    if (c.mountId != 0) {
        const YorvuCreature* mount = m_world->GetCharacterById(c.mountId);
        if (mount != nullptr && mount->model != nullptr)
            seat = SeatOffset(&mount->model->bones, SeatBone(mount->classId, false), mount->classId, mount->scale,
                              c.position.yaw, c.scale);
    }
    const YVector3 offset = playerFrame.SectorOffset(c.position);
    YVector3 position(c.position.x + offset.x, c.position.y + offset.y, c.position.z + offset.z);
    if (c.mountKind != 0)
        position = YVector3(position.x + seat.x, position.y + seat.y, position.z + seat.z);

    model.ComputePose();
    ++drawnCharacters;
    const D3DMATRIX world = ToDevice(CharacterWorldMatrix(c.scale, c.position.yaw, c.position.pitch, position));
    m_device->SetTransform(D3DTS_WORLD, &world);

    YMaterial material;
    material.material.Diffuse.a = 1.0f;
    material.material.Ambient.a = 1.0f;
    const YColorValue& skin = c.skinMaterial.material.Diffuse;
    const float skinColour[4] = {skin.r, skin.g, skin.b, translucentPass ? skin.a : 1.0f};
    const uint32_t stamp =
        m_world->characterAssets.frameTimer != nullptr ? m_world->characterAssets.frameTimer->totalMilliseconds : 0;
    renderer->DrawCharacter(true, model, position, YVector3(c.position.pitch, c.position.yaw, c.position.roll),
                            c.scale, m_characterMeshes, {}, {}, m_characterTextures, {}, material, skinColour,
                            !opaqueOnly, nullptr, stamp, false);
    return true;
}

void DeviceSceneServices::QueueCharacterDebugShapes(const DebugBody& body, bool collision, bool box)
{
    if (renderer == nullptr || renderer->debugDraw == nullptr)
        return;
    YScopedLock hold(renderer->debugDraw->lock);
    QueueBodyDebugShapes(body, collision, box, renderer->debugDraw->shapes);
}

void DeviceSceneServices::SetupSunShadowCamera()
{
    if (shadowMap == nullptr || m_camera == nullptr)
        return;
    D3DMATRIX view, projection;
    m_device->GetTransform(D3DTS_VIEW, &view);
    m_device->GetTransform(D3DTS_PROJECTION, &projection);
    YMatrix4 v, p;
    for (int i = 0; i < 16; ++i) {
        v.m[i] = view.m[i / 4][i % 4];
        p.m[i] = projection.m[i / 4][i % 4];
    }
    D3DLIGHT9 light = {};
    m_device->GetLight(0, &light);
    SunShadowPass pass(*this, *m_camera);
    pass.settings = casterSettings;
    pass.Setup(shadowMap, v, p, YVector3(light.Direction.x, light.Direction.y, light.Direction.z), terrainDistance);
}

// Queued for one frame; drawn by RenderDebugShapes of the same frame.
void DeviceSceneServices::QueuePlayerDebugShapes(bool collision, bool box)
{
    if (renderer == nullptr || renderer->debugDraw == nullptr || playerBody == nullptr)
        return;
    YScopedLock hold(renderer->debugDraw->lock);
    QueueBodyDebugShapes(*playerBody, collision, box, renderer->debugDraw->shapes);
}

void DeviceSceneServices::RenderDebugShapes()
{
    if (renderer != nullptr && renderer->debugDraw != nullptr)
        renderer->debugDraw->Render();
}

void DeviceSceneServices::AgeAndDrawAlerts()
{
    if (alerts != nullptr)
        alerts->Update(frameMilliseconds);
}

void DeviceSceneServices::StartOcclusionFrame()
{
    if (renderer != nullptr && renderer->occlusionQueries != nullptr)
        renderer->occlusionQueries->StartFrame();
}

void DeviceSceneServices::EndScene()
{
    if (renderer == nullptr)
        m_device->EndScene();
}

// The graphics object's end of frame presents and marks a failed present
// itself.
bool DeviceSceneServices::Present()
{
    if (renderer != nullptr) {
        renderer->EndFrame();
        return true;
    }
    return SUCCEEDED(m_device->Present(nullptr, nullptr, nullptr, nullptr));
}
