// The soft-shadow mask's blur: 9 taps of a Gaussian of deviation 2 texels
// along one axis. Tap 0 is the centre; taps 2k - 1 and 2k are +k and -k
// texels (k = 1 to 4), each weighing exp(-k^2 / 8) / sqrt(8 pi); the centre
// takes what is left of 1.
#pragma once

#include <cstdint>

constexpr uint32_t ShadowBlurTaps = 9;

struct ShadowBlurKernel {
    float offsets[ShadowBlurTaps][4]; // (dx, dy, 0, 1)
    float weights[ShadowBlurTaps][4]; // the weight in x (the rest 0)
};

// texelX, texelY: one full-resolution texel; horizontal blurs along x.
ShadowBlurKernel MakeShadowBlurKernel(bool horizontal, float texelX, float texelY);
