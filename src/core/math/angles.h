#pragma once

// The circle's constants in radians.
constexpr float Pi = 3.14159265f;
constexpr float TwoPi = 6.28318531f;
constexpr float HalfPi = 1.57079633f;
constexpr double PiDouble = 3.14159265358979323846;
