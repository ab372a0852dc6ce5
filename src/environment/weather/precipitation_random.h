// The precipitation's uniform values from the C runtime's rand: u in
// [0, 1] and s in [-0.5, 0.5] ((rand() - rand()) over twice the range).
#pragma once

#include <cstdlib>

inline float RandomUnit() { return static_cast<float>(std::rand()) / static_cast<float>(RAND_MAX); }
inline float RandomHalf()
{
    const float a = static_cast<float>(std::rand());
    const float b = static_cast<float>(std::rand());
    return (a - b) / (2.0f * static_cast<float>(RAND_MAX));
}
