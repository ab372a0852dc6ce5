// How the parallel-split map is made on a device: the hardware mode probed
// from the depth-texture formats the device offers, and the targets each
// mode creates. Platform-free: the probe asks a query the device half
// answers.
#pragma once

#include <cstdint>

// 0: 16-bit depth texture, 1: "DF16" depth texture, 2: generic (R32F
// colour texture with a separate depth surface).
enum class ShadowHardwareMode : int32_t { DepthD16 = 0, DepthDF16 = 1, Generic = 2 };

// Format codes as the device numbers them.
namespace ShadowFormat {
constexpr uint32_t R5G6B5 = 23;
constexpr uint32_t D16 = 80;
constexpr uint32_t R32F = 114;
constexpr uint32_t DF16 = 0x36314644u; // FOURCC "DF16"
} // namespace ShadowFormat

// Whether the device takes a depth-stencil texture of a format.
class ShadowFormatQuery {
public:
    virtual ~ShadowFormatQuery() = default;
    virtual bool SupportsDepthTexture(uint32_t format) = 0;
};

// "DF16" first, then D16, else generic.
ShadowHardwareMode ProbeShadowHardwareMode(ShadowFormatQuery& query);

// The mode's macro, set to "1" beside "USE_PSSM_SHADOWS".
const char* ShadowHardwareMacro(ShadowHardwareMode mode);

// What OnResetDevice creates for a mode. The depth modes render into the
// shadow texture's level 0 as depth with a dummy colour target of the map's
// size (the split viewports lie inside it); the generic mode renders
// into the R32F texture against a separate D16 surface.
struct ShadowTargetPlan {
    uint32_t textureFormat = 0;
    bool textureIsDepth = false;      // usage depth-stencil, else render target
    bool dummyColourTarget = false;   // a separate colour target of colourSize
    uint32_t colourSize = 0;
    bool separateDepthSurface = false; // a D16 surface of the map's size
};
ShadowTargetPlan PlanShadowTargets(ShadowHardwareMode mode, uint32_t size, bool debugRuntime);
