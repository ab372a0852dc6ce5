/*
 * Fills the taps outward from the centre in plus and minus pairs, summing the side weights so that
 * the centre can be set last.
 */
#include "render/shadows/shadow_blur_kernel.h"

#include <cmath>

ShadowBlurKernel MakeShadowBlurKernel(bool horizontal, float texelX, float texelY)
{
    ShadowBlurKernel kernel = {};
    const float norm = 1.0f / std::sqrt(8.0f * 3.14159265358979f);
    float sides = 0.0f;
    for (uint32_t i = 0; i < ShadowBlurTaps; ++i) {
        kernel.offsets[i][3] = 1.0f;
        if (i == 0)
            continue;
        // Taps 5 and 6 both give k = 3; the odd one steps +3, the even one -3.
        const int32_t k = static_cast<int32_t>((i + 1) / 2);
        const float step = (i % 2 == 1 ? 1.0f : -1.0f) * static_cast<float>(k);
        if (horizontal)
            kernel.offsets[i][0] = step * texelX;
        else
            kernel.offsets[i][1] = step * texelY;
        const float weight = std::exp(-static_cast<float>(k * k) / 8.0f) * norm;
        kernel.weights[i][0] = weight;
        sides += weight;
    }
    // The sides add up to about 0.778, leaving about 0.222 for the centre, so the blur keeps
    // overall brightness.
    kernel.weights[0][0] = 1.0f - sides;
    return kernel;
}
