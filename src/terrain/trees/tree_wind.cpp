/*
 * Turns a requested strength and direction into the 23 floats of the shader row, one Advance call
 * at a time. The setters only record a transition that begins at lastTime; Advance does the
 * moving. An enabled update runs the gust step first, on the strength left by the previous update,
 * then takes over the leader's targets, eases direction and strength, steps the clocks and refills
 * the row. GetVector then cuts four-float windows out of that row, some of which overlap.
 */
#include "terrain/trees/tree_wind.h"

#include <algorithm>
#include <cmath>

namespace {

// Where each vector starts in the row of shader values.
constexpr int32_t kVectorStart[WindVectorCount] = {0, 3, 7, 11, 14, 17, 20};

float Clamp01(float v) { return std::min(std::max(v, 0.0f), 1.0f); }

float Progress(float time, float start, float end)
{
    // Equal ends, as before the first transition, would divide by zero; 0 keeps the value the
    // transition starts from.
    if (start == end)
        return 0.0f;
    return Clamp01((time - start) / (end - start));
}

YVector3 Blend(const YVector3& a, const YVector3& b, float t)
{
    return YVector3(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t);
}

YVector3 Normalised(const YVector3& v)
{
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    // The halfway point of two opposite directions is the zero vector, which comes back unchanged
    // instead of as NaNs.
    if (length == 0.0f)
        return v;
    return YVector3(v.x / length, v.y / length, v.z / length);
}

bool Equal(const YVector3& a, const YVector3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

} // namespace

void TreeRandom::Seed(uint32_t seed)
{
    m_state[0] = seed;
    for (uint32_t i = 1; i < 624; ++i)
        m_state[i] = 1812433253u * (m_state[i - 1] ^ (m_state[i - 1] >> 30)) + i;
    // An index past the last word makes the next draw regenerate the block from the new seed.
    m_index = 624;
}

uint32_t TreeRandom::Next()
{
    if (m_index >= 624) {
        // The block is renewed in place and in rising order: the indices wrap, so later words mix
        // in words already renewed by this pass.
        for (int32_t i = 0; i < 624; ++i) {
            const uint32_t y = (m_state[i] & 0x80000000u) | (m_state[(i + 1) % 624] & 0x7fffffffu);
            m_state[i] = m_state[(i + 397) % 624] ^ (y >> 1) ^ ((y & 1u) != 0 ? 0x9908b0dfu : 0u);
        }
        m_index = 0;
    }
    uint32_t y = m_state[m_index++];
    y ^= y >> 11;
    y ^= (y << 7) & 0x9d2c5680u;
    y ^= (y << 15) & 0xefc60000u;
    y ^= y >> 18;
    return y;
}

float TreeRandom::Between(float a, float b)
{
    const float u = static_cast<float>(Next());
    // A draw close to 2^32 rounds up to it as a float, so the result can reach b itself.
    return a + (u + 0.5f) * 2.3283064e-10f * (b - a);
}

float SmoothBlend(float x, float k)
{
    // The curve does not quite meet its ends: x = 1 gives about 0.9975 with k = 0 and 0.9988 with
    // k = 0.5. A k of 1 would be a straight line.
    const float s = 1.0f / (std::exp(-(12.0f * x - 6.0f)) + 1.0f);
    return s + (x - s) * k;
}

void TreeWind::SetStrength(float s)
{
    s = Clamp01(s);
    if (s == strength)
        return;
    const float time = lastTime;
    strengthAtStart = strength;
    strengthTarget = s;
    strengthStart = time;
    // A larger change takes longer, from half the response time up to the whole: with 5 s, going
    // from 0.2 to 0.6 takes 5 x (0.5 + 0.2) = 3.5 s.
    strengthEnd = time + parameters.responseTime * (0.5f + 0.5f * std::fabs(s - strength));
}

void TreeWind::SetDirection(const YVector3& d)
{
    if (Equal(d, direction))
        return;
    const float dot = direction.x * d.x + direction.y * d.y + direction.z * d.z;
    directionAtStart = direction;
    directionTarget = d;
    directionHalfway = Normalised(YVector3((direction.x + d.x) * 0.5f, (direction.y + d.y) * 0.5f,
                                           (direction.z + d.z) * 0.5f));
    directionStart = lastTime;
    // For unit vectors the dot product maps to half the response time for almost no turn and the
    // whole for a reversal; a right angle at 2.5 s takes 2.5 x 0.75 = 1.875 s.
    directionEnd = lastTime + parameters.directionResponseTime * (0.5f + 0.5f * (1.0f - (dot + 1.0f) * 0.5f));
}

void TreeWind::SetRestValues()
{
    std::fill(shaderValues, shaderValues + 23, 0.0f);
    shaderValues[0] = 1.0f;           // direction (1, 0, 0)
    shaderValues[9] = 1.0f;           // distances (0, 0, 1, 1)
    shaderValues[10] = 1.0f;
    shaderValues[13] = 1.0f;          // leaves z
    shaderValues[19] = 1.0f;          // gust z
}

void TreeWind::UpdateGust(float t)
{
    const TreeWindParameters& p = parameters;
    // A gust may begin after the last one has died down or while it is holding, but not during its
    // rise or fall.
    const bool mayBegin = t > gustFallEnd || (t > gustRiseEnd && t < gustHoldEnd);
    if (mayBegin) {
        bool begins = false;
        float target = 0.0f;
        if (leader == nullptr) {
            // The draw spans the elapsed time, so the chance is gustFrequency percent per update,
            // however long the update was. With no time elapsed the comparison is 0 < 0 and no
            // gust begins.
            begins = random.Between(0.0f, elapsed) < elapsed * p.gustFrequency * 0.01f;
            if (begins)
                target = random.Between(p.gustStrengthMin, p.gustStrengthMax);
        } else if (!(t > leader->gustHoldEnd) && leader->gustTarget > 0.0f) {
            begins = true;
            target = leader->gustTarget;
        }
        if (begins) {
            gustStart = t;
            gustStartStrength = gustStrength;
            // Leaves room for the steady strength: at strength 0.7 a target of 0.5 becomes 0.3.
            gustTarget = std::min(target, 1.0f - strength);
            // With a response time of 5 s, strength 0.2 and target 0.6, d is 3.5 s: a rising gust
            // takes 1.75 to 7 s to build and 7 to 10.5 s to fade.
            const float d = p.responseTime * (0.5f + 0.5f * std::fabs(gustTarget - strength));
            if (gustTarget <= gustStrength)
                gustRiseEnd = t + random.Between(d, 2.0f * d);
            else
                gustRiseEnd = t + random.Between(d * 0.5f, 2.0f * d);
            gustHoldEnd = gustRiseEnd + random.Between(p.gustHoldMin, p.gustHoldMax);
            gustFallEnd = gustHoldEnd + random.Between(2.0f * d, 3.0f * d);
        }
    }
    // Between gustRiseEnd and gustHoldEnd neither branch runs, which is what holds the gust at its
    // last value.
    if (t < gustRiseEnd) {
        gustStrength = gustStartStrength +
                       (gustTarget - gustStartStrength) * SmoothBlend((t - gustStart) / (gustRiseEnd - gustStart), 0.0f);
    } else if (t > gustHoldEnd && gustFallEnd > 0.0f && gustHoldEnd < gustFallEnd) {
        gustStrength = gustTarget * (1.0f - SmoothBlend((t - gustHoldEnd) / (gustFallEnd - gustHoldEnd), 0.5f));
    }
    gustStrength = Clamp01(gustStrength);
}

void TreeWind::Advance(bool enabled, float time)
{
    // The first update counts as no time passed, so the -1 marker never enters the clocks.
    elapsed = lastTime == -1.0f ? 0.0f : time - lastTime;
    lastTime = time;
    // lastTime has already moved on, so time spent disabled is not added to the clocks later,
    // though transitions still run out by absolute time.
    if (!enabled) {
        SetRestValues();
        return;
    }
    UpdateGust(time);
    // lastTime already equals time here, so a transition taken from the leader begins at this
    // update.
    if (leader != nullptr) {
        SetStrength(leader->strengthTarget);
        SetDirection(leader->directionTarget);
    }

    const float u = SmoothBlend(Progress(time, directionStart, directionEnd), 0.5f);
    // The first half of u goes to the halfway direction and the second half on to the target: u =
    // 0.25 is midway through the first leg.
    direction = u < 0.5f ? Blend(directionAtStart, directionHalfway, 2.0f * u)
                         : Blend(directionHalfway, directionTarget, 2.0f * (u - 0.5f));
    direction = Normalised(direction);

    strength = strengthAtStart +
               (strengthTarget - strengthAtStart) * SmoothBlend(Progress(time, strengthStart, strengthEnd), 0.0f);
    effectiveStrength = std::min(strength + gustStrength, 1.0f);

    const TreeWindParameters& p = parameters;
    float amplitude[4];
    for (int32_t i = 0; i < 4; ++i) {
        scaled[i] = std::pow(effectiveStrength, p.exponents[i]);
        const float* o = p.oscillators[i];
        // The clocks add up rate x elapsed rather than multiplying the absolute time, so a change
        // of rate alters their speed without a jump.
        clocks[i] += (o[2] + (o[3] - o[2]) * scaled[i]) * elapsed;
        amplitude[i] = o[0] + (o[1] - o[0]) * scaled[i];
    }

    float* v = shaderValues;
    v[0] = direction.x;
    v[1] = direction.y;
    v[2] = direction.z;
    v[3] = clocks[0];
    v[4] = clocks[1];
    v[5] = clocks[2];
    v[6] = clocks[3];
    v[7] = amplitude[0];
    v[8] = amplitude[1];
    v[9] = p.distanceScale != 0.0f ? 1.0f / p.distanceScale : 0.0f;
    v[10] = p.distancesW;
    v[11] = amplitude[3];
    v[12] = p.leavesY;
    v[13] = p.leavesZ;
    v[14] = amplitude[2];
    v[15] = p.frondRippleY;
    v[16] = p.frondRippleZ;
    v[17] = effectiveStrength;
    v[18] = scaled[0] * p.gustY;
    v[19] = p.gustZ;
    v[20] = p.gustHintsX;
    v[21] = p.gustHintsY * effectiveStrength;
    v[22] = p.gustHintsZ * effectiveStrength;
}

void TreeWind::GetVector(TreeWindVector which, float out[4]) const
{
    const int32_t start = kVectorStart[which];
    // Vectors that start three apart share a float: index 3 ends WindDir and begins WindTimes.
    // WindGustHints starts at 20, so its fourth value would be index 23, past the row, and reads
    // as 0.
    for (int32_t i = 0; i < 4; ++i)
        out[i] = start + i < 23 ? shaderValues[start + i] : 0.0f;
}
