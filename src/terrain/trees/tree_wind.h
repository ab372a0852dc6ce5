// The wind of a tree model or a forest: a requested strength turned into a
// smoothly changing strength with random gusts, a smoothly turning
// direction, four oscillator clocks, and the seven four-float vectors the
// tree shaders read. A model's wind follows its forest's (the leader), so
// every tree of a forest changes strength and gusts together.
//
// Main thread only: advanced and read under the forest manager's lock.
#pragma once

#include "core/math/vector3.h"

#include <cstdint>

// The 152-byte block of a tree file (38 floats), with the defaults that stay
// when no file supplied it. Offsets in the file: 0, 4, 8, ... in this order.
struct TreeWindParameters {
    float responseTime = 5.0f;
    float directionResponseTime = 2.5f;
    float distanceScale = 50.0f;
    float distancesW = 2.0f;
    float gustHintsX = 0.1f;
    // Oscillator i: amplitude min, max, clock rate min, max (offset 20 + 16 i).
    float oscillators[4][4] = {};
    float gustFrequency = 0.0f;
    float gustY = 0.0f;
    float gustZ = 1.0f;
    float gustStrengthMin = 0.5f;
    float gustStrengthMax = 1.0f;
    float gustHoldMin = 1.0f;
    float gustHoldMax = 4.0f;
    float gustHintsY = 0.0f;
    float gustHintsZ = 0.85f;
    float frondRippleY = 0.5f;
    float frondRippleZ = 10.0f;
    float exponents[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float leavesY = 0.0f;
    float leavesZ = 1.0f;
};
static_assert(sizeof(TreeWindParameters) == 152, "the tree file's wind block is 38 floats");

// MT19937 seeded with 0 in every wind, so every wind draws the same
// sequence.
class TreeRandom {
public:
    TreeRandom() { Seed(0); }
    void Seed(uint32_t seed);
    uint32_t Next();
    // a + (u + 0.5) x 2^-32 x (b - a), u the next output as a float.
    float Between(float a, float b);

private:
    uint32_t m_state[624];
    int32_t m_index = 624;
};

// Shader vectors, as the tree effects read them.
enum TreeWindVector {
    WindDir,        // "g_vWindDir"
    WindTimes,      // "g_vWindTimes"
    WindDistances,  // "g_vWindDistances"
    WindLeaves,     // "g_vWindLeaves"
    WindFrondRipple,// "g_vWindFrondRipple"
    WindGust,       // "g_vWindGust"
    WindGustHints,  // "g_vWindGustHints"
    WindVectorCount
};

class TreeWind {
public:
    TreeWind() = default;

    // Clamped to [0, 1]; a new value starts a transition from the current
    // strength at the last time.
    void SetStrength(float strength);
    // A new direction starts a transition through the halfway direction.
    void SetDirection(const YVector3& direction);
    // One update at the absolute time in seconds.
    void Advance(bool enabled, float time);
    // The vector's four values.
    void GetVector(TreeWindVector which, float out[4]) const;

    TreeWindParameters parameters;
    float strength = 0.0f;
    YVector3 direction{1.0f, 0.0f, 0.0f};
    const TreeWind* leader = nullptr; // not owned
    TreeRandom random;
    float lastTime = -1.0f; // -1: never advanced
    float elapsed = 0.0f;

    float gustStrength = 0.0f;
    float gustTarget = 0.0f;
    float gustRiseEnd = 0.0f;
    float gustFallEnd = 0.0f;
    float gustStart = 0.0f;
    float gustStartStrength = 0.0f;
    float gustHoldEnd = 0.0f;

    float strengthTarget = 0.0f;
    float strengthStart = 0.0f;
    float strengthEnd = 0.0f;
    float strengthAtStart = 0.0f;

    YVector3 directionTarget{1.0f, 0.0f, 0.0f};
    YVector3 directionHalfway{1.0f, 0.0f, 0.0f};
    float directionStart = 0.0f;
    float directionEnd = 0.0f;
    YVector3 directionAtStart{1.0f, 0.0f, 0.0f};

    float scaled[4] = {};
    float clocks[4] = {};
    float effectiveStrength = 0.0f;
    // The seven vectors in one row: neighbouring vectors share values.
    float shaderValues[23] = {};

private:
    void UpdateGust(float time);
    void SetRestValues();
};

// s + (x - s) k, s the logistic curve through 0.5 at x = 0.5.
float SmoothBlend(float x, float k);
