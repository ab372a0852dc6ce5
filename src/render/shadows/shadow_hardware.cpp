#include "render/shadows/shadow_hardware.h"

ShadowHardwareMode ProbeShadowHardwareMode(ShadowFormatQuery& query)
{
    if (query.SupportsDepthTexture(ShadowFormat::DF16))
        return ShadowHardwareMode::DepthDF16;
    if (query.SupportsDepthTexture(ShadowFormat::D16))
        return ShadowHardwareMode::DepthD16;
    return ShadowHardwareMode::Generic;
}

const char* ShadowHardwareMacro(ShadowHardwareMode mode)
{
    switch (mode) {
    case ShadowHardwareMode::DepthD16: return "SHADOW_HARDWARE_NVIDIA";
    case ShadowHardwareMode::DepthDF16: return "SHADOW_HARDWARE_ATI";
    case ShadowHardwareMode::Generic: break;
    }
    return "SHADOW_HARDWARE_GENERIC";
}

ShadowTargetPlan PlanShadowTargets(ShadowHardwareMode mode, uint32_t size, bool /*debugRuntime*/)
{
    ShadowTargetPlan plan;
    if (mode == ShadowHardwareMode::Generic) {
        plan.textureFormat = ShadowFormat::R32F;
        plan.separateDepthSurface = true;
        return plan;
    }
    plan.textureFormat = mode == ShadowHardwareMode::DepthDF16 ? ShadowFormat::DF16 : ShadowFormat::D16;
    plan.textureIsDepth = true;
    plan.dummyColourTarget = true;
    // Each split's viewport must lie inside render target 0, so the dummy
    // target is as large as the map: a smaller one would keep the casters
    // out of every texel beyond it, whatever the debug runtime says.
    plan.colourSize = size;
    return plan;
}
