// The rules of felling, plowing and terraforming over plain values: where
// a square brush starts on the terrain grid, which animation a terraform
// mode plays and what its completion paints, levels and reports.
#pragma once

#include <cstdint>

// The first (lowest) cell of a square brush of the size centred on a local
// position: floor(x + 0.5) - size / 2 for an odd size, floor(x) - size / 2
// + 1 for an even one (likewise z).
void GetBrushOrigin(float x, float z, int32_t size, int32_t& firstX, int32_t& firstZ);

// The terraform modes (the record's value and the window's parameter).
namespace TerraformMode {
constexpr int32_t Clear = 1;
constexpr int32_t Road = 2;
constexpr int32_t Level = 3;
constexpr int32_t LevelUp = 4;
constexpr int32_t LevelDown = 5;
constexpr int32_t Raise = 6;
constexpr int32_t Lower = 7;
} // namespace TerraformMode

// 3061 for a road, 3004 for lowering, else 3060.
int32_t TerraformAnimation(int32_t mode);

// What a terraform completion does for a mode.
struct TerraformCompletion {
    // Side of the surface brush (0: none) and the surface it paints.
    int32_t surfaceSize = 0;
    int32_t surface = 0;
    // The terraform brush: whether it runs, its amount and target kind.
    bool reshape = false;
    float amount = 0.0f;
    int32_t targetKind = 0;
    // Request 111's value; whether it goes out only when the ground changed.
    int32_t requestValue = 0;
    bool onlyWhenChanged = false;
};

// The player's terraform settings (fixed when the player is made).
struct TerraformSettings {
    bool roundBrush = false;
    int32_t brushSize = 2;
    float step = 0.5f;
    float blend = 1.0f;
    float heightLimit = 4.0f;
    int32_t roadSurface = 3;
};

TerraformCompletion PlanTerraformCompletion(int32_t mode, bool wading, const TerraformSettings& settings);

// Raise Terrain refuses once the brushed mean is within 0.1 of the ring's
// mean plus the height limit, Lower Terrain of the ring's mean minus it.
bool TerraformAtItsLimit(int32_t mode, float brushMean, float ringMean, float heightLimit);

// Surface ids the checks name.
constexpr int32_t GroomedDirtSurface = 2;
constexpr int32_t PlowedDirtSurface = 4;
// The player's ground surface when not standing on terrain.
constexpr uint32_t OffTerrainSurface = 150;
