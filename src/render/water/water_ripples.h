// The ripple simulation's rules on the CPU: the anchor that follows the
// player in whole texels, the drops that disturb the water, and when a step
// runs. The steps themselves run on the device (YorvuWater::Simulate).
#pragma once

#include "core/math/vector3.h"
#include "world/position.h"

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

// A drop handed to the effect as one four-float vector: where in the
// simulation's texture space (0 to 1) and how strong and wide.
struct RippleDrop {
    float x;
    float y;
    float amplitude;
    float radius;
};
static_assert(sizeof(RippleDrop) == 16, "RippleDrop is four floats");

namespace Ripples {
constexpr int32_t TargetSize = 512;
// One texel of the anchor's grid: 10 units over 256 texels.
constexpr float TexelUnits = 0.0390625f;
// Characters closer than this to the anchor on both x and z disturb it.
constexpr float Reach = 10.0f;
constexpr size_t RainDropCount = 100;
constexpr size_t BatchSize = 200;
// The simulation stops this many seconds after the last drop.
constexpr float IdleLimit = 20.0f;
constexpr float InitialIdle = 100.0f;
} // namespace Ripples

// Where the simulation sits: a point in the player's sector frame, moved in
// whole texels.
struct RippleAnchor {
    float x = 0.0f;
    float z = 0.0f;
    // The player's sector at the last step.
    int32_t sector = 0;
    bool placed = false;
    // This step's texture shift and the shift summed over the steps (each in
    // 0 to 1), per axis.
    float shift[2] = {};
    float accumulated[2] = {};
};

// Moves the anchor into the player's new sector frame (extent units per
// row or column step), then snaps it towards (playerX, playerZ) by whole
// texels; the texel counts over 512 are the shift of this step. The first
// call places the anchor on the player.
void StepRippleAnchor(RippleAnchor& anchor, int32_t playerSector, float playerX, float playerZ,
                      int32_t worldWidth, float extent);

// A uniform value in 0..1 from the C random generator.
float RippleRandom();
// A drop at (x, y) of amplitude 0.02 + 0.03 r and radius 2 + 3 r.
RippleDrop RandomRippleDrop(float x, float y);
// The drop of a character at offset (dx, dz) from the anchor; false, with no
// drop, when it lies Reach or more away on either axis.
bool CharacterRippleDrop(float dx, float dz, RippleDrop& drop);
// Random rain drops (amplitude 0.1, radius 1) until there are 100.
void AddRainDrops(std::vector<RippleDrop>& drops);
// Zero when there are drops, else grows by the frame's seconds.
float NextRippleIdleTime(float idle, bool hasDrops, float frameSeconds);
// Whether the simulation steps this frame.
inline bool RippleStepRuns(float idle, bool resetRequested)
{
    return idle < Ripples::IdleLimit || resetRequested;
}

// Which characters moved between two ripple steps: each step compares a
// character with where it stood at the step before (the world's update has
// already overwritten its previous position by then).
class RippleMovers {
public:
    // True when the character stood elsewhere at the last step; one not
    // seen then has not moved. The position is kept for the next step.
    bool Moved(uint32_t id, const YPosition& position);
    // Ends a step: what it saw is what the next step compares with.
    void EndStep();

private:
    std::unordered_map<uint32_t, YPosition> m_last;
    std::unordered_map<uint32_t, YPosition> m_seen;
};
