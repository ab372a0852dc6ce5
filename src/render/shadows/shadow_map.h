// The sun's shadow object as the engine and the render see it: a device
// object that renders its maps from the light once a frame and asks its
// caster callback to draw the casters of each split. The parallel-split map
// and the soft map that wraps it derive from it. Created at start-up when
// shadows are wanted and ready; null otherwise. Main thread.
#pragma once

#include "core/math/matrix4.h"
#include "render/camera.h"
#include "render/device_object.h"

#include <cstdint>

struct IDirect3DDevice9;
struct IDirect3DSurface9;

class DXShadowMap : public DXDeviceObject {
public:
    // Draws the shadow casters of one split.
    class Callback {
    public:
        virtual ~Callback() = default;
        // lightView x lightProjection takes a point to the light's clip
        // space; the camera's matrices and the split index come along.
        virtual void DrawShadowCasters(const YMatrix4& lightView, const YMatrix4& lightProjection,
                                       const YMatrix4& cameraView, const YMatrix4& cameraProjection,
                                       uint32_t split) = 0;
    };

    explicit DXShadowMap(IDirect3DDevice9* device);
    // Releases the depth surface; the registration goes with the base.
    ~DXShadowMap() override;

    void OnLostDevice() override = 0;
    void OnResetDevice() override = 0;
    // Every resource the object needs exists.
    virtual bool IsReady() = 0;
    // Renders the shadows with the camera's and the light's matrices.
    virtual bool Render(const YMatrix4& cameraView, const YMatrix4& cameraProjection, const YMatrix4& lightView,
                        const YMatrix4& lightProjection) = 0;

    // Copies the camera, saves render target 0 and the depth surface,
    // renders, puts both back; Render's result.
    bool Update(const DXCamera& sceneCamera, const YMatrix4& cameraView, const YMatrix4& cameraProjection,
                const YMatrix4& lightView, const YMatrix4& lightProjection);

    IDirect3DDevice9* device;
    // The depth-stencil surface the casters are drawn against.
    IDirect3DSurface9* depthSurface = nullptr;
    // The caster pass; not owned; null in a soft map.
    Callback* callback = nullptr;
    // The scene camera as the last update found it.
    DXCamera camera;
};

// The engine's caster callback: it hands each split to the frame's caster
// pass while one is set, and draws nothing otherwise.
class ShadowCasterRelay final : public DXShadowMap::Callback {
public:
    void DrawShadowCasters(const YMatrix4& lightView, const YMatrix4& lightProjection, const YMatrix4& cameraView,
                           const YMatrix4& cameraProjection, uint32_t split) override
    {
        if (target != nullptr)
            target->DrawShadowCasters(lightView, lightProjection, cameraView, cameraProjection, split);
    }
    DXShadowMap::Callback* target = nullptr;
};
