// Soft shadows: after the parallel-split map it wraps is rendered, the
// scene depth of the depth pre-pass is turned into a screen-space shadow
// mask ("RenderShadows.fx"), which is blurred at half resolution
// ("ShadowBlur.fx"); the scene's effects then read the blurred mask
// ("softShadow", "softShadowTransform") instead of the map. Main thread;
// the masks are made again under the device lock after a reset.
#pragma once

#include "render/shadows/shadow_map.h"

struct IDirect3DTexture9;
struct IDirect3DVertexBuffer9;
class DXSceneDepth;
class DXShadowMapPSSM;
class DXShaderEffect;

class DXSoftShadowMap : public DXShadowMap {
public:
    // Owns the map from here on. Makes the masks and quads at the scene
    // depth's size and opens both effects; when everything exists, sets
    // "USE_SOFT_SHADOWS".
    DXSoftShadowMap(IDirect3DDevice9* device, DXShadowMapPSSM* shadowMap, DXSceneDepth* sceneDepth);
    // Clears "USE_SOFT_SHADOWS" and deletes the wrapped map.
    ~DXSoftShadowMap() override;

    // The masks only: the wrapped map is a device object of its own.
    void OnLostDevice() override;
    void OnResetDevice() override;
    bool IsReady() override;
    bool Render(const YMatrix4& cameraView, const YMatrix4& cameraProjection, const YMatrix4& lightView,
                const YMatrix4& lightProjection) override;

    DXShadowMapPSSM* parallelSplitMap;
    IDirect3DTexture9* halfMaskA = nullptr;
    IDirect3DSurface9* halfSurfaceA = nullptr;
    IDirect3DTexture9* halfMaskB = nullptr;
    IDirect3DSurface9* halfSurfaceB = nullptr;
    IDirect3DTexture9* fullMask = nullptr;
    IDirect3DSurface9* fullSurface = nullptr;
    IDirect3DVertexBuffer9* fullQuad = nullptr;
    IDirect3DVertexBuffer9* halfQuad = nullptr;
    DXShaderEffect* blurEffect = nullptr;
    DXShaderEffect* maskEffect = nullptr;
    DXSceneDepth* sceneDepth;
    float texelWidth = 0.0f;
    float texelHeight = 0.0f;
};
