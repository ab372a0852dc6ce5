// Without a device library a record has no effect: no handles, nothing to set.
#include "render/effects/effect_registry.h"

// Leaves a record as the Direct3D build does when its effect is null, so code that tests handles
// for null works the same in both builds.
void DXShaderEffect::ResolveHandles()
{
    for (DXEffectHandle& h : handles)
        h = nullptr;
    for (DXEffectHandle& h : semanticHandles)
        h = nullptr;
    for (auto& light : lightHandles) {
        for (DXEffectHandle& h : light)
            h = nullptr;
    }
    ambientHandle = nullptr;
    lightCount = 0;
}

// The setters never touch the device pointer, so it may be null here.
void DXShaderEffect::SetMatrices(IDirect3DDevice9*) {}
void DXShaderEffect::SetMaterialParameters(IDirect3DDevice9*) {}
void DXShaderEffect::SetTransformParameters(IDirect3DDevice9*) {}
void DXShaderEffect::SetLightParameters(IDirect3DDevice9*) {}
void DXShaderEffect::SetMaterialPart(IDirect3DDevice9*) {}
void DXShaderEffect::SetTransformPart(IDirect3DDevice9*) {}
void DXShaderEffect::SetFarPlanePart(IDirect3DDevice9*) {}
void DXShaderEffect::SetAmbientPart(IDirect3DDevice9*) {}
void DXShaderEffect::SetLightPart(IDirect3DDevice9*) {}
