#include "world/terrain/half_float.h"

#include <cstring>

namespace {

uint32_t Bits(float f)
{
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

float FromBits(uint32_t u)
{
    float f;
    std::memcpy(&f, &u, sizeof f);
    return f;
}

} // namespace

float HalfToFloat(uint16_t half)
{
    const uint32_t sign = static_cast<uint32_t>(half & 0x8000u) << 16;
    const uint32_t exponent = (half >> 10) & 0x1Fu;
    uint32_t mantissa = half & 0x3FFu;
    if (exponent == 0x1F)
        return FromBits(sign | 0x7F800000u | (mantissa << 13));
    if (exponent != 0)
        return FromBits(sign | ((exponent + 112u) << 23) | (mantissa << 13));
    if (mantissa == 0)
        return FromBits(sign);
    // Subnormal: mantissa x 2^-24, exact in single precision.
    const float magnitude = static_cast<float>(mantissa) * (1.0f / 16777216.0f);
    return (sign != 0) ? -magnitude : magnitude;
}

uint16_t FloatToHalf(float value)
{
    const uint32_t u = Bits(value);
    const uint16_t sign = static_cast<uint16_t>((u >> 16) & 0x8000u);
    const uint32_t exponent = (u >> 23) & 0xFFu;
    const uint32_t mantissa = u & 0x7FFFFFu;

    if (exponent == 0xFF) {
        if (mantissa == 0)
            return static_cast<uint16_t>(sign | 0x7C00u);
        return static_cast<uint16_t>(sign | 0x7E00u | (mantissa >> 13));
    }
    // Unbiased exponent, and the mantissa with its leading one.
    const int32_t e = static_cast<int32_t>(exponent) - 127;
    if (e > 15)
        return static_cast<uint16_t>(sign | 0x7C00u);
    if (e < -25)
        return sign;

    const uint32_t full = (exponent == 0) ? mantissa : (mantissa | 0x800000u);
    // Bits of full to drop: 13 for a normal half, more for a subnormal one.
    const int32_t shift = (e >= -14) ? 13 : 13 + (-14 - e);
    uint32_t kept = full >> shift;
    const uint32_t rest = full & ((1u << shift) - 1u);
    const uint32_t halfway = 1u << (shift - 1);
    if (rest > halfway || (rest == halfway && (kept & 1u)))
        ++kept;

    uint32_t result;
    if (e >= -14)
        // kept holds the leading one; a carry out of the mantissa moves the
        // exponent up, which the addition does by itself.
        result = (static_cast<uint32_t>(e + 15) << 10) + (kept - 0x400u);
    else
        result = kept;  // a carry into bit 10 makes the smallest normal
    if (result >= 0x7C00u)
        result = 0x7C00u;
    return static_cast<uint16_t>(sign | result);
}
