/*
 * Does the grid arithmetic and mode choices for plowing and terraforming, using only its arguments
 * and keeping no state. The checks and the brushes both take their corner from GetBrushOrigin, so
 * they place a square the same way. A raise or lower is first tested against the height limit;
 * when the countdown ends, PlanTerraformCompletion turns the mode into a plan that the world
 * carries out.
 */
#include "actions/timed/use/ground_rules.h"

#include <cmath>

void GetBrushOrigin(float x, float z, int32_t size, int32_t& firstX, int32_t& firstZ)
{
    const int32_t half = size / 2;
    // An odd brush centres on the nearest grid point, an even one straddles the position: x = 10.6
    // gives 11 - 1 = 10 for size 3 and 10 - 1 + 1 = 10 for size 2. Using floor keeps negative
    // coordinates rounding down, where a bare cast would round towards zero.
    if (size % 2 != 0) {
        firstX = static_cast<int32_t>(std::floor(x + 0.5f)) - half;
        firstZ = static_cast<int32_t>(std::floor(z + 0.5f)) - half;
    } else {
        firstX = static_cast<int32_t>(std::floor(x)) - half + 1;
        firstZ = static_cast<int32_t>(std::floor(z)) - half + 1;
    }
}

int32_t TerraformAnimation(int32_t mode)
{
    if (mode == TerraformMode::Road)
        return 3061;
    if (mode == TerraformMode::Lower)
        return 3004;
    return 3060;
}

TerraformCompletion PlanTerraformCompletion(int32_t mode, bool wading, const TerraformSettings& settings)
{
    TerraformCompletion plan;
    switch (mode) {
    case TerraformMode::Clear:
        plan.surfaceSize = settings.brushSize;
        plan.surface = GroomedDirtSurface;
        return plan;
    case TerraformMode::Road:
        plan.surfaceSize = settings.brushSize;
        plan.surface = settings.roadSurface;
        return plan;
    case TerraformMode::Level:
    case TerraformMode::LevelUp:
    case TerraformMode::LevelDown:
    case TerraformMode::Raise:
    case TerraformMode::Lower:
        break;
    // An unlisted mode keeps the default plan: nothing is painted or reshaped, yet onlyWhenChanged
    // stays false, so the request is still sent.
    default:
        return plan;
    }
    // The paint reaches one cell past the reshaped square on each side: at x = 10.6, size 2 covers
    // 10 to 11 and size 4 covers 9 to 12. Nothing is painted while wading.
    if (!wading) {
        plan.surfaceSize = settings.brushSize + 2;
        plan.surface = GroomedDirtSurface;
    }
    plan.reshape = true;
    plan.onlyWhenChanged = true;
    plan.requestValue = mode == TerraformMode::Level ? 0 : mode;
    if (mode == TerraformMode::LevelUp)
        plan.targetKind = 2;
    else if (mode == TerraformMode::LevelDown)
        plan.targetKind = 1;
    if (mode == TerraformMode::Raise)
        plan.amount = settings.step;
    else if (mode == TerraformMode::Lower)
        plan.amount = -settings.step;
    return plan;
}

bool TerraformAtItsLimit(int32_t mode, float brushMean, float ringMean, float heightLimit)
{
    // With a ring mean of 10 and a limit of 4, a brush mean of 13.95 counts as at the limit for
    // raising, and 6.05 for lowering.
    if (mode == TerraformMode::Raise)
        return std::fabs(brushMean - (ringMean + heightLimit)) < 0.1f;
    if (mode == TerraformMode::Lower)
        return std::fabs(brushMean - (ringMean - heightLimit)) < 0.1f;
    return false;
}
