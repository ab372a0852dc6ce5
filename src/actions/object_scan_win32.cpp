/*
 * Finds what is under the cursor by drawing, not by geometry tests: each pickable thing is filled
 * with its id as a colour, and the pixels are decoded back into a target. RenderPickingPass
 * borrows the device and camera, aims a very narrow projection at the cursor, paints through
 * DevicePainter and puts back the state it saved. Its result is the id surface and the drawn flag,
 * which a later Run turns into a change of the hover selection. The surfaces come and go with the
 * device, so both passes check for null before using them.
 */
#include "actions/object_scan.h"

#include "actions/picking/pick_ids.h"
#include "actions/picking/pick_resolver.h"
#include "core/critical_section.h"
#include "core/engine.h"
#include "entities/creature.h"
#include "entities/player.h"
#include "environment/selection/selection.h"
#include "render/camera.h"
#include "render/effects/effect_names.h"
#include "render/effects/effect_registry.h"
#include "render/effects/effect_values_win32.h"
#include "render/renderer.h"
#include "ui/input/dx_input.h"
#include "world/sectors/sector.h"
#include "world/world.h"
#include "world/world_object.h"

#include <d3d9.h>

namespace {

// The 1.5 in RenderPickingPass is half of this side, so the two change together.
constexpr int32_t Side = 3;
constexpr float CameraFar = 5000.0f;
constexpr float CameraNear = 0.1f;
constexpr float PickNear = 0.1f;
// The narrowed projection clips at this depth, so nothing farther from the camera can be picked.
constexpr float PickFar = 512.0f;

// Only reinterprets the pointer: m must hold sixteen floats in D3DMATRIX's row order, and the
// matrix must outlive the device call.
const D3DMATRIX* AsDevice(const YMatrix4& matrix) { return reinterpret_cast<const D3DMATRIX*>(matrix.m); }

// (x, y, 0, 1) x m, divided by w (row vectors, as the device).
void Unproject(const YMatrix4& m, float x, float y, float& outX, float& outY)
{
    const float* a = m.m;
    // Depth 0 is the near plane in Direct3D, so the third row drops out; z is not computed because
    // the caller needs only x and y there. A zero w gives 0 instead of a division by zero.
    const float rx = x * a[0] + y * a[4] + a[12];
    const float ry = x * a[1] + y * a[5] + a[13];
    const float rw = x * a[3] + y * a[7] + a[15];
    outX = rw != 0.0f ? rx / rw : 0.0f;
    outY = rw != 0.0f ? ry / rw : 0.0f;
}

// A left-handed off-centre perspective projection.
YMatrix4 PerspectiveOffCenterLH(float l, float r, float b, float t, float n, float f)
{
    YMatrix4 p;
    float* m = p.m;
    for (int i = 0; i < 16; ++i)
        m[i] = 0.0f;
    m[0] = 2.0f * n / (r - l);
    m[5] = 2.0f * n / (t - b);
    m[8] = (l + r) / (l - r);
    m[9] = (t + b) / (b - t);
    // With m[11] copying the view depth into w, these terms map depth n to 0 and depth f to 1
    // after the divide.
    m[10] = f / (f - n);
    m[11] = 1.0f;
    m[14] = n * f / (n - f);
    return p;
}

bool WorldReady(const YorvuEngine& engine)
{
    return engine.world != nullptr && engine.clientState.IsWorldReady();
}

void SetFill(uint32_t id)
{
    float rgba[4];
    PickIdColour(id, rgba);
    SetSharedVector("geometry", EffectName::FillColor, rgba[0], rgba[1], rgba[2], rgba[3]);
}

// Each id into the shared effect's fill colour (creatures with part index
// 0), each thing through the scene's drawing.
// The id is written whole: no blending (its alpha is part of the id), no
// alpha test, every channel.
void WriteIdsWhole(IDirect3DDevice9* device)
{
    // RenderPickingPass saves and restores exactly these three states; one added here must be
    // added to its list too.
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    device->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
    device->SetRenderState(D3DRS_COLORWRITEENABLE, 0xF);
}

// Lives only for one pass on the stack of RenderPickingPass, as it keeps a reference to the drawer
// and an unowned device pointer.
class DevicePainter final : public PickPainter {
public:
    DevicePainter(SelectionTargetDrawer& drawer, IDirect3DDevice9* device) : m_drawer(drawer), m_device(device) {}
    void Paint(uint32_t id, bool creature) override
    {
        SetFill(id);
        if (creature)
            SetSharedFloat("geometry", EffectName::PartIndex, 0.0f);
        // Set again for each id, so a state changed by an earlier draw does not spoil this one.
        WriteIdsWhole(m_device);
    }
    void DrawObject(YObject& object) override { m_drawer.DrawObject(object); }
    void DrawCreature(YorvuCreature& creature) override { m_drawer.DrawCharacter(creature); }

private:
    SelectionTargetDrawer& m_drawer;
    IDirect3DDevice9* m_device;
};

} // namespace

YorvuAction_ObjectScan::YorvuAction_ObjectScan(YorvuEngine& engine)
    : m_engine(engine), m_techniques(NewSavedTechniques())
{
    commandNumber = -1;
    trigger = TriggerOnce;
    CreateSurfaces();
}

YorvuAction_ObjectScan::~YorvuAction_ObjectScan()
{
    ReleaseSurfaces();
    DeleteSavedTechniques(m_techniques);
}

// Overwrites both pointers without releasing them, so it may run only when they are null. A
// missing device or a failed creation leaves null, which turns the passes off until the next
// reset.
void YorvuAction_ObjectScan::CreateSurfaces()
{
    IDirect3DDevice9* device = m_engine.renderer != nullptr ? m_engine.renderer->device : nullptr;
    if (device == nullptr)
        return;
    // The TRUE makes the target lockable, which Run's LockRect needs.
    if (FAILED(device->CreateRenderTarget(Side, Side, D3DFMT_A8R8G8B8, D3DMULTISAMPLE_NONE, 0, TRUE, &idTarget,
                                          nullptr)))
        idTarget = nullptr;
    if (FAILED(device->CreateDepthStencilSurface(Side, Side, D3DFMT_D16, D3DMULTISAMPLE_NONE, 0, TRUE,
                                                 &depthSurface, nullptr)))
        depthSurface = nullptr;
    // After a reset drawn may still be set from an earlier pass; the fill makes a readback before
    // the next pass find zeros.
    if (idTarget != nullptr)
        device->ColorFill(idTarget, nullptr, 0);
}

void YorvuAction_ObjectScan::ReleaseSurfaces()
{
    if (idTarget != nullptr)
        idTarget->Release();
    if (depthSurface != nullptr)
        depthSurface->Release();
    idTarget = nullptr;
    depthSurface = nullptr;
}

// Direct3D 9 refuses to reset a device while such default-pool surfaces exist.
void YorvuAction_ObjectScan::OnLostDevice() { ReleaseSurfaces(); }

void YorvuAction_ObjectScan::OnResetDevice() { CreateSurfaces(); }

bool YorvuAction_ObjectScan::RenderPickingPass()
{
    // Cleared before the early returns, so that a skipped pass does not let Run read old ids.
    drawn = 0;
    YorvuEngine& e = m_engine;
    if (!WorldReady(e))
        return false;
    DXRenderer* renderer = e.renderer;
    IDirect3DDevice9* device = renderer != nullptr ? renderer->device : nullptr;
    if (device == nullptr || idTarget == nullptr || depthSurface == nullptr || e.camera == nullptr)
        return true;

    IDirect3DSurface9* savedTarget = nullptr;
    IDirect3DSurface9* savedDepth = nullptr;
    // Both getters add a reference, released at the end of the pass.
    device->GetRenderTarget(0, &savedTarget);
    device->GetDepthStencilSurface(&savedDepth);
    D3DMATRIX savedView;
    D3DMATRIX savedProjection;
    device->GetTransform(D3DTS_VIEW, &savedView);
    device->GetTransform(D3DTS_PROJECTION, &savedProjection);
    D3DSURFACE_DESC desc = {};
    if (savedTarget != nullptr)
        savedTarget->GetDesc(&desc);
    // The cursor is measured against the scene's target, so its size is read before the switch; 1
    // stands in to avoid dividing by zero.
    const float width = desc.Width > 0 ? static_cast<float>(desc.Width) : 1.0f;
    const float height = desc.Height > 0 ? static_cast<float>(desc.Height) : 1.0f;

    // Setting a render target also resets the viewport to the whole of it: 3 x 3 here, the scene's
    // full size on restoring.
    device->SetRenderTarget(0, idTarget);
    device->SetDepthStencilSurface(depthSurface);
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
    DWORD savedStates[3] = {};
    const D3DRENDERSTATETYPE states[3] = {D3DRS_ALPHABLENDENABLE, D3DRS_ALPHATESTENABLE, D3DRS_COLORWRITEENABLE};
    for (int i = 0; i < 3; ++i)
        device->GetRenderState(states[i], &savedStates[i]);

    DXCamera& camera = *e.camera;
    // SetCamera and the narrowing below change the camera, so the scene's values are kept for the
    // end of the pass.
    const YFrustum savedFrustum = camera.frustum;
    const YMatrix4 savedViewProjection = camera.viewProjection;
    renderer->SetCamera(camera, YVector3(0.0f, 0.0f, 0.0f), CameraFar, CameraNear);

    // Clip coordinates of the cursor, (0, 0) being the centre used in screen mode 2 or without
    // input. On an 800 x 600 target, the cursor at (600, 150) gives ax = 0.5 and ay = 0.5; y is
    // negated because the mouse counts downward.
    float ax = 0.0f;
    float ay = 0.0f;
    if (e.clientState.GetScreenMode() != 2 && e.input != nullptr) {
        ax = static_cast<float>(e.input->mouse.x) / width * 2.0f - 1.0f;
        ay = -(static_cast<float>(e.input->mouse.y) / height * 2.0f - 1.0f);
    }
    YMatrix4 inverse = camera.projection;
    inverse.Invert();
    float left, bottom, right, top;
    // At width 800 the offset is 0.001875 to each side, while a screen pixel is 0.0025 wide in
    // clip space: the window covers 1.5 screen pixels, spread over the target's three.
    Unproject(inverse, ax - 1.5f / width, ay - 1.5f / height, left, bottom);
    Unproject(inverse, ax + 1.5f / width, ay + 1.5f / height, right, top);
    // The camera's unprojected points lie on its near plane; the narrowed
    // projection takes them at its own near plane.
    const float scale = PickNear / CameraNear;
    const YMatrix4 narrow =
        PerspectiveOffCenterLH(left * scale, right * scale, bottom * scale, top * scale, PickNear, PickFar);
    device->SetTransform(D3DTS_PROJECTION, AsDevice(narrow));
    const YMatrix4 view = camera.RolledView();
    YMatrix4 viewProjection;
    narrow.Multiply(viewProjection, view);
    // Whatever tests against the camera's frustum during the pass now sees the thin cone around
    // the cursor.
    camera.frustum.Build(viewProjection);
    camera.viewProjection = viewProjection;

    if (m_techniques != nullptr)
        SelectTechniqueForAll(EffectName::ColorFill, *m_techniques);
    // When disabled or without a drawer, drawn stays 0, but the restoring below must still run.
    if (enabled != 0 && drawer != nullptr) {
        // Kind 14 is painted only in the game master's god mode, which the
        // client does not have yet.
        DevicePainter painter(*drawer, device);
        drawn = PaintPickables(*e.world, e.options.gmMode, e.player != nullptr && e.player->godMode, painter) ? 1 : 0;
    }
    if (m_techniques != nullptr)
        RestoreTechniquesKeepingList(*m_techniques);

    for (int i = 0; i < 3; ++i)
        device->SetRenderState(states[i], savedStates[i]);
    camera.frustum = savedFrustum;
    camera.viewProjection = savedViewProjection;
    device->SetTransform(D3DTS_VIEW, &savedView);
    device->SetTransform(D3DTS_PROJECTION, &savedProjection);
    device->SetRenderTarget(0, savedTarget);
    device->SetDepthStencilSurface(savedDepth);
    if (savedTarget != nullptr)
        savedTarget->Release();
    if (savedDepth != nullptr)
        savedDepth->Release();
    return true;
}

bool YorvuAction_ObjectScan::Run()
{
    YorvuEngine& e = m_engine;
    YScopedLock hold(&e.frameInputLock);
    if (!WorldReady(e) || idTarget == nullptr)
        return false;
    YorvuGlowSelection* hover = e.hoverSelection;
    if (hover == nullptr)
        return false;
    if (drawn == 0) {
        hover->Clear();
        return true;
    }
    D3DLOCKED_RECT locked = {};
    // The lock waits until the GPU has finished the target. On failure the hover keeps its last
    // value.
    if (FAILED(idTarget->LockRect(&locked, nullptr, D3DLOCK_READONLY)))
        return true;
    // The pitch is passed along because a row may take more than its 12 bytes of pixels. The value
    // is taken before the unlock, after which pBits is no longer valid.
    const uint32_t value =
        ReadPickValue(static_cast<const uint8_t*>(locked.pBits), static_cast<size_t>(locked.Pitch));
    idTarget->UnlockRect();
    const PickTarget target = DecodePickValue(value);
    if (target.kind == PickTarget::Nothing) {
        hover->Clear();
        return true;
    }
    // The reach is measured from the player's position, so without a player the hover stays as it
    // is.
    if (e.player != nullptr)
        ApplyPick(*e.world, e.player->position, FreeCameraMode(e.options) != 0, target, *hover);
    return true;
}
