// The scene render's frame and device states on the graphics object: the
// frame's begin and end, the cameras with the render origin, fog, ambient
// and light 0, the cube map's and the depth pre-pass's targets, viewport
// depth ranges, the pass state sets, technique switches and events.
#include "render/scene/device_scene_services.h"

#include "core/math/projection.h"
#include "core/math/view_matrices.h"
#include "platform/com_release.h"
#include "platform/steam_api.h"
#include "render/camera.h"
#include "render/effects/effect_names.h"
#include "render/effects/effect_registry.h"
#include "render/renderer.h"
#include "render/scene/scene_depth.h"
#include "world/position.h"
#include "world/world.h"
#include "world/world_constants.h"

#include <d3d9.h>

#include <cmath>

namespace {

// Reinterprets the floats in place without copying, so YMatrix4::m must keep the layout of
// D3DMATRIX and the pointer is good only while the matrix lives. A temporary passed straight into
// a device call lasts long enough.
const D3DMATRIX* AsDevice(const YMatrix4& matrix) { return reinterpret_cast<const D3DMATRIX*>(matrix.m); }

YMatrix4 Transform(IDirect3DDevice9* device, D3DTRANSFORMSTATETYPE which)
{
    YMatrix4 m;
    device->GetTransform(which, reinterpret_cast<D3DMATRIX*>(m.m));
    return m;
}

D3DCOLORVALUE DeviceColour(const SceneColour& c) { return D3DCOLORVALUE{c.r, c.g, c.b, c.a}; }

// The cube faces in the device's order (+X, -X, +Y, -Y, +Z, -Z): where each
// looks and its up direction.
struct CubeFace {
    YVector3 at;
    YVector3 up;
};
// The two y faces need an up direction along z, because an up vector parallel to the view
// direction leaves LookAtLH no sideways axis.
const CubeFace CubeFaces[6] = {
    {{1, 0, 0}, {0, 1, 0}},  {{-1, 0, 0}, {0, 1, 0}}, {{0, 1, 0}, {0, 0, -1}},
    {{0, -1, 0}, {0, 0, 1}}, {{0, 0, 1}, {0, 1, 0}},  {{0, 0, -1}, {0, 1, 0}},
};

} // namespace

void DeviceSceneServices::RunSteamCallbacks() { SteamAPI_RunCallbacks(); }

bool DeviceSceneServices::BeginFrame(bool wireframe) { return renderer.BeginFrame(wireframe); }

void DeviceSceneServices::StartOcclusionFrame()
{
    if (renderer.occlusionQueries != nullptr)
        renderer.occlusionQueries->StartFrame();
}

void DeviceSceneServices::SetSceneStates() { renderer.SetSceneStates(); }

// Geometry is kept in the player's sector frame, whose corner is the origin.
void DeviceSceneServices::ComputeRenderOrigin()
{
    renderOrigin = YVector3(0.0f, 0.0f, 0.0f);
}

// The device is set first and then read back by TakeDeviceView, so the order matters: reading
// earlier would cull with the previous camera.
void DeviceSceneServices::SetWorldCamera(DXCamera& camera, const YVector3& origin, float nearPlane, float farPlane)
{
    // The renderer takes the far plane before the near one, the reverse of this method's
    // parameters.
    renderer.SetCamera(camera, origin, farPlane, nearPlane);
    // The culling works with what the device now holds.
    TakeDeviceView();
    m_view.eye = camera.eye;
    m_cameraSet = true;
}

void DeviceSceneServices::SetCamera(SceneCamera which, float nearPlane, float farPlane)
{
    if (m_camera == nullptr)
        return;
    if (which != SceneCamera::Far) {
        SetWorldCamera(*m_camera, renderOrigin, nearPlane, farPlane);
        return;
    }
    // A copy of the world camera moved by the frame's seconds to its look-at
    // point shifted by the far origin, looking the same way; the culling
    // keeps the world camera's view.
    const YVector3 farOrigin = FarOrigin(renderOrigin, m_view.playerSector, WorldWidth, SectorSize);
    // UpdatePosition changes the camera it is called on, so it runs on a copy and the world camera
    // keeps its place.
    DXCamera farCamera = *m_camera;
    const YVector3& lookAt = m_camera->lookAt;
    const YVector3 direction(lookAt.x - m_camera->eye.x, lookAt.y - m_camera->eye.y, lookAt.z - m_camera->eye.z);
    // The step is in seconds: a frame of 16 milliseconds passes 0.016.
    farCamera.UpdatePosition(YVector3(lookAt.x + farOrigin.x, lookAt.y + farOrigin.y, lookAt.z + farOrigin.z),
                       AnglesFromDirection(direction), static_cast<float>(frameMilliseconds) / 1000.0f);
    renderer.SetCamera(farCamera, farOrigin, farPlane, nearPlane);
}

// Takes whatever the device holds at the moment, so it must run after the main camera is set and
// before the far camera or a cube face replaces it.
void DeviceSceneServices::StoreMainViewProjection()
{
    mainViewProjection = DeviceViewProjection(m_device);
    m_viewProjection = mainViewProjection;
}

void DeviceSceneServices::SetWireframe(bool on)
{
    m_device->SetRenderState(D3DRS_FILLMODE, on ? D3DFILL_WIREFRAME : D3DFILL_SOLID);
}

void DeviceSceneServices::SetFog(const SceneColour& colour, float start, float end)
{
    renderer.SetFog(colour.r, colour.g, colour.b, colour.a, start, end);
}

void DeviceSceneServices::SetFogEnabled(bool on) { m_device->SetRenderState(D3DRS_FOGENABLE, on ? TRUE : FALSE); }

void DeviceSceneServices::SetAmbient(uint32_t argb) { m_device->SetRenderState(D3DRS_AMBIENT, argb); }

void DeviceSceneServices::SetLight0(const SceneLight& body)
{
    // Zeroed first, since a directional light has no use for the position, range and attenuation
    // fields left unset here.
    D3DLIGHT9 light = {};
    light.Type = D3DLIGHT_DIRECTIONAL;
    light.Ambient = DeviceColour(body.ambient);
    light.Specular = DeviceColour(body.specular);
    light.Diffuse = DeviceColour(body.diffuse);
    light.Direction = D3DVECTOR{body.direction.x, body.direction.y, body.direction.z};
    m_device->SetLight(0, &light);
    m_device->LightEnable(0, TRUE);
}

void DeviceSceneServices::UnbindTextures()
{
    // Binding null also drops the device's reference to the texture that was in the stage.
    for (DWORD stage = 0; stage < renderer.caps.MaxSimultaneousTextures; ++stage)
        m_device->SetTexture(stage, nullptr);
}

// There is one saved pair, which BeginCubeMap also fills, so saves don't nest: a second save
// before the restore overwrites the first.
void DeviceSceneServices::SaveViewProjection()
{
    m_savedView = Transform(m_device, D3DTS_VIEW);
    m_savedProjection = Transform(m_device, D3DTS_PROJECTION);
}

void DeviceSceneServices::RestoreViewProjection()
{
    m_device->SetTransform(D3DTS_VIEW, AsDevice(m_savedView));
    m_device->SetTransform(D3DTS_PROJECTION, AsDevice(m_savedProjection));
}

void DeviceSceneServices::BeginCubeMap()
{
    // Surfaces still held from an earlier begin are released first, because the Get calls below
    // return new references over these pointers.
    ReleaseCom(m_savedTarget);
    ReleaseCom(m_savedDepth);
    m_device->GetRenderTarget(0, &m_savedTarget);
    m_device->GetDepthStencilSurface(&m_savedDepth);
    // The faces are drawn without a depth buffer; EndCubeMap binds the saved one again.
    m_device->SetDepthStencilSurface(nullptr);
    SaveViewProjection();
    // A 90 degree field of view with aspect 1 makes the six faces meet at their edges without gaps
    // or overlap.
    m_device->SetTransform(D3DTS_PROJECTION, AsDevice(PerspectiveFovLH(3.14159265f / 2.0f, 1.0f, 0.1f, 1000.0f)));
}

void DeviceSceneServices::SetCubeFace(int32_t face)
{
    // A face outside 0..5 or a missing cube target leaves the current target and view as they are.
    if (face < 0 || face >= 6 || renderer.cubeTarget == nullptr)
        return;
    IDirect3DSurface9* surface = nullptr;
    if (FAILED(renderer.cubeTarget->GetCubeMapSurface(static_cast<D3DCUBEMAP_FACES>(face), 0, &surface)))
        return;
    m_device->SetRenderTarget(0, surface);
    // The device holds its own reference to a bound target, so the one from GetCubeMapSurface can
    // go at once.
    surface->Release();
    const CubeFace& f = CubeFaces[face];
    m_device->SetTransform(D3DTS_VIEW, AsDevice(LookAtLH(YVector3(0.0f, 0.0f, 0.0f), f.at, f.up)));
}

void DeviceSceneServices::EndCubeMap()
{
    // Direct3D 9 does not accept null for render target 0, so it is skipped when nothing was
    // saved. A null depth surface is valid and simply means none.
    if (m_savedTarget != nullptr)
        m_device->SetRenderTarget(0, m_savedTarget);
    m_device->SetDepthStencilSurface(m_savedDepth);
    ReleaseCom(m_savedTarget);
    ReleaseCom(m_savedDepth);
    RestoreViewProjection();
}

void DeviceSceneServices::BeginDepthPass()
{
    DXSceneDepth* depth = renderer.sceneDepth;
    if (depth == nullptr)
        return;
    // Comes before the clear, which acts on the targets bound at that time.
    depth->BeginDepthPass();
    // Clear fails as a whole if depth or stencil is requested with no such surface bound, so those
    // flags depend on depthStencil.
    const DWORD flags = depth->depthStencil != nullptr ? D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL
                                                       : D3DCLEAR_TARGET;
    m_device->Clear(0, nullptr, flags, 0xFFFFFFFFu, 1.0f, 0);
}

void DeviceSceneServices::EndDepthPass()
{
    if (renderer.sceneDepth != nullptr)
        renderer.sceneDepth->EndDepthPass();
}

void DeviceSceneServices::SetViewportDepth(float minimum, float maximum)
{
    D3DVIEWPORT9 viewport = {};
    // Reads the current viewport first so that only the depth range changes and the rectangle
    // stays. Binding a new render target 0 resets the viewport, so the range has to be set after
    // that.
    m_device->GetViewport(&viewport);
    viewport.MinZ = minimum;
    viewport.MaxZ = maximum;
    m_device->SetViewport(&viewport);
}

void DeviceSceneServices::MainViewStates(bool multisampling)
{
    m_device->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
    m_device->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
    m_device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    m_device->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
    m_device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    m_device->SetRenderState(D3DRS_FOGENABLE, TRUE);
    // False leaves the state as it was; turning multisampling off takes SetMultisample(false).
    if (multisampling)
        m_device->SetRenderState(D3DRS_MULTISAMPLEANTIALIAS, TRUE);
}

void DeviceSceneServices::DepthPassStates()
{
    m_device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    m_device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    m_device->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
    m_device->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
    m_device->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
}

void DeviceSceneServices::SetMultisample(bool on)
{
    m_device->SetRenderState(D3DRS_MULTISAMPLEANTIALIAS, on ? TRUE : FALSE);
}

void DeviceSceneServices::WorldIdentity()
{
    const YMatrix4 identity;
    m_device->SetTransform(D3DTS_WORLD, AsDevice(identity));
}

// Blending weighs the source by its alpha and the target by the rest: alpha 0.25 gives a quarter
// source and three quarters target. Turning blending on leaves the alpha test alone; turning it
// off also ends the test.
void DeviceSceneServices::AlphaStates(bool blending)
{
    m_device->SetRenderState(D3DRS_ALPHABLENDENABLE, blending ? TRUE : FALSE);
    if (blending) {
        m_device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        m_device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    } else {
        m_device->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
    }
}

void DeviceSceneServices::SelectTechniqueForAll(SceneTechnique technique)
{
    // Indexed by the value of SceneTechnique, so the entries must stay in the enum's order.
    static const int32_t names[] = {EffectName::Depth, EffectName::ShadowGenerate, EffectName::Hidden};
    m_savedTechniques.push_back(::SelectTechniqueForAll(names[static_cast<int>(technique)]));
}

void DeviceSceneServices::RestoreTechniques()
{
    // A restore without a matching select does nothing. Otherwise the newest saved set is put back
    // and popped, which undoes nested switches from the inside out.
    if (m_savedTechniques.empty())
        return;
    ::RestoreTechniques(m_savedTechniques.back());
    m_savedTechniques.pop_back();
}

void DeviceSceneServices::BeginEvent(const char* name)
{
    // Holds at most 63 characters; longer names are cut, and the zero fill supplies the
    // terminator.
    wchar_t wide[64] = {};
    // Widening through unsigned char keeps bytes above 127 from being sign-extended: 0xE9 becomes
    // 0x00E9, not 0xFFE9. The name must not be null.
    for (size_t i = 0; i + 1 < sizeof wide / sizeof wide[0] && name[i] != '\0'; ++i)
        wide[i] = static_cast<wchar_t>(static_cast<unsigned char>(name[i]));
    D3DPERF_BeginEvent(0xFFFFFFFFu, wide);
}

void DeviceSceneServices::EndEvent() { D3DPERF_EndEvent(); }

void DeviceSceneServices::HoldSharedEffect()
{
    // Gives back an effect still held, so that holding twice does not lose the first reference.
    ReleaseSharedEffect();
    GetSharedEffect(&m_heldEffect, "geometry");
}

void DeviceSceneServices::ReleaseSharedEffect()
{
    if (m_heldEffect != nullptr)
        ReleaseEffectRef(m_heldEffect);
    // Cleared so that a repeated release finds nothing to give back.
    m_heldEffect = nullptr;
}

void DeviceSceneServices::EndScene() { m_device->EndScene(); }

bool DeviceSceneServices::Present()
{
    // A waiting screenshot is taken before the frame is presented, as the back buffer need not
    // keep its contents afterwards. Its outcome goes to pendingScreenshotSaved; the return value
    // tells only whether Present succeeded.
    if (!renderer.pendingScreenshot.IsEmpty()) {
        renderer.pendingScreenshotSaved = renderer.SaveScreenshot(renderer.pendingScreenshot.c_str());
        renderer.pendingScreenshot = "";
    }
    return SUCCEEDED(m_device->Present(nullptr, nullptr, nullptr, nullptr));
}

// Only raises the renderer's flag; no device call is made here.
void DeviceSceneServices::SetDeviceLost() { renderer.deviceLost = 1; }
