// The parallel-split shadow map: four slices of the view, each rendered
// from the light into one quadrant of a square depth texture, and the
// shared "geometry" parameters the scene's effects read it by ("sm",
// "LightViewProj", "LightViewProjPP", "splits"). Main thread; the targets
// are made again under the device lock after a reset.
#pragma once

#include "render/shadows/shadow_hardware.h"
#include "render/shadows/shadow_map.h"
#include "render/shadows/shadow_splits.h"

struct IDirect3DTexture9;
struct IDirect3DVertexBuffer9;
class DXShaderEffect;

class DXShadowMapPSSM : public DXShadowMap {
public:
    // Probes the hardware mode, makes the targets (and in the generic mode
    // the clear quad), opens "ClearTarget.fx" and, with the targets made,
    // sets "USE_PSSM_SHADOWS" and the mode's macro.
    DXShadowMapPSSM(IDirect3DDevice9* device, DXShadowMap::Callback* casters, uint32_t size);
    // Clears "USE_PSSM_SHADOWS" (the mode's macro stays) and releases
    // everything.
    ~DXShadowMapPSSM() override;

    void OnLostDevice() override;
    void OnResetDevice() override;
    bool IsReady() override;
    bool Render(const YMatrix4& cameraView, const YMatrix4& cameraProjection, const YMatrix4& lightView,
                const YMatrix4& lightProjection) override;

    uint32_t size = 0;
    IDirect3DTexture9* shadowTexture = nullptr;
    IDirect3DSurface9* colourSurface = nullptr;
    float splitDistances[ShadowSplitCount + 1] = {};
    uint32_t splitCount = ShadowSplitCount;
    float farDistance = 0.0f;
    float nearDistance = 0.0f;
    IDirect3DVertexBuffer9* clearQuad = nullptr;
    DXShaderEffect* clearEffect = nullptr;
    uint32_t requestedSize;
    ShadowHardwareMode mode = ShadowHardwareMode::Generic;
    // The registry's debug-runtime switch as the last reset read it.
    bool debugRuntime = false;
    // World to each slice's texture coordinates, from the last render.
    YMatrix4 textureMatrices[ShadowSplitCount];
};

// The device's hardware mode: "DF16", else D16 depth textures on the
// display format, else generic. Evicts the managed resources first.
ShadowHardwareMode ProbeShadowHardware(IDirect3DDevice9* device);

// The registry's "LoadDebugRuntime" value under
// HKEY_LOCAL_MACHINE\SOFTWARE\Microsoft\Direct3D, read only; a missing key
// or value is off.
bool ReadDebugRuntimeSwitch();
