// Makes geometry glow: between Begin and End the scene draws the glowing
// geometry into a target of the back buffer's size; End shrinks it to half
// size, blurs it across and down with a 13-tap kernel and lays the result
// over the frame with glow.fx. Made once at start-up; the quads and
// kernels keep the back buffer's size of that moment. Render thread only.
#pragma once

#include "environment/glow/glow_tables.h"
#include "render/device_object.h"

struct IDirect3DDevice9;
struct IDirect3DSurface9;
struct IDirect3DTexture9;
struct IDirect3DVertexBuffer9;
class DXShaderEffect;

class DXGlow : public DXDeviceObject {
public:
    explicit DXGlow(IDirect3DDevice9* device);
    ~DXGlow() override;

    void OnLostDevice() override;
    void OnResetDevice() override;

    // Render target 0 becomes the glow surface, cleared to transparent
    // black; the depth surface stays bound.
    void Begin();
    // Downsample, blur across, blur down, combine onto the saved target;
    // leaves alpha blending and testing off and culling counter-clockwise.
    void End();

    IDirect3DDevice9* device = nullptr; // not owned
    IDirect3DSurface9* glowSurface = nullptr;
    IDirect3DTexture9* fullTexture = nullptr;
    IDirect3DTexture9* halfTexture = nullptr;
    IDirect3DVertexBuffer9* quads = nullptr;
    DXShaderEffect* effect = nullptr;
    float horizontalKernel[GlowKernelTaps][4] = {};
    float verticalKernel[GlowKernelTaps][4] = {};
    IDirect3DSurface9* savedTarget = nullptr;
    IDirect3DSurface9* savedDepth = nullptr;

private:
    void ReleaseTargets();
    void DrawStrip(const char* technique, int32_t firstVertex);
};
