#pragma once

// Single-precision wrappers of the C library's math functions, the rounding
// of a value to single precision, and the clear of one 16-byte record (an
// empty plane).

#include <cmath>
#include <cstring>

inline float SinF(float a) { return std::sin(a); }
inline float CosF(float a) { return std::cos(a); }
inline float TanFloat(float a) { return std::tan(a); }
inline float AtanF(float a) { return std::atan(a); }
inline float Atan2Float(float y, float x) { return std::atan2(y, x); }
inline float SqrtF(float a) { return std::sqrt(a); }
inline float PowF(float base, float exponent) { return std::pow(base, exponent); }
inline float FloorF(float a) { return std::floor(a); }
inline float CeilF(float a) { return std::ceil(a); }
inline float AbsF(float a) { return std::fabs(a); }

// The value as a float variable holds it. The x87 unit keeps intermediate
// results wider than float, and a threshold test or truncation of such a
// result can answer otherwise than where floats are computed at their own
// width; through this both agree.
inline float StoredF(float v)
{
    volatile float stored = v;
    return stored;
}

inline void ZeroFill16(void* record) { std::memset(record, 0, 16); }
