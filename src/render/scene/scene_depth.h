// The depth pre-pass target and the occlusion queries of the scene render:
// device objects of the renderer, their default-pool resources freed on a
// device loss and made again on reset. Main thread (resets under the
// device lock).
#pragma once

#include "render/device_object.h"
#include "render/scene/occlusion_query_pool.h"

#include <cstdint>

struct IDirect3DDevice9;
struct IDirect3DTexture9;
struct IDirect3DSurface9;

class DXSceneDepth : public DXDeviceObject {
public:
    // Registers and makes the resources.
    explicit DXSceneDepth(IDirect3DDevice9* device);
    ~DXSceneDepth() override;

    // Releases the depth texture, the depth-stencil surface, the depth
    // surface, the saved surfaces and the colour texture with its surface.
    void OnLostDevice() override;
    // Under the device lock: back-buffer-sized R32F depth target, D24S8
    // depth-stencil surface and A8R8G8B8 colour texture; the shader macro
    // PREZPASS removed. A failed creation leaves that resource null.
    void OnResetDevice() override;
    // Saves render target 0 (and the depth-stencil surface when this object
    // has one) for EndDepthPass. Fog is off while the depth is drawn: it
    // would blend the fog colour into the depth written as colour.
    void BeginDepthPass();
    // Restores and releases what BeginDepthPass saved, fog included.
    void EndDepthPass();
    // Copies render target 0 into the colour texture and returns it.
    IDirect3DTexture9* CopyFrameToTexture();

    IDirect3DDevice9* device;
    IDirect3DTexture9* depthTexture = nullptr;
    IDirect3DSurface9* depthSurface = nullptr;
    IDirect3DSurface9* depthStencil = nullptr;
    IDirect3DSurface9* savedDepthStencil = nullptr;
    IDirect3DSurface9* savedTarget = nullptr;
    uint32_t savedFog = 0;
    IDirect3DTexture9* colourTexture = nullptr;
    IDirect3DSurface9* colourSurface = nullptr;
};

class DXOcclusionQueries : public DXDeviceObject {
public:
    // Probes the device for occlusion queries; registers.
    explicit DXOcclusionQueries(IDirect3DDevice9* device);
    ~DXOcclusionQueries() override;

    void OnLostDevice() override { pool.OnLostDevice(); }

    void StartFrame() { pool.StartFrame(); }
    int32_t Begin() { return pool.Begin(); }
    void End(int32_t index) { pool.End(index); }
    bool IsVisible(int32_t index) { return pool.IsVisible(index); }

    class Direct3DQueries;
    Direct3DQueries* queries;
    OcclusionQueryPool pool;
};
