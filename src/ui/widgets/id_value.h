// An id with a float value: the pairs the level-up windows copy their ten
// records into.
#pragma once

#include <cstdint>

struct IdValue {
    int32_t id = 0;
    float value = 0.0f;

    void Set(int32_t newId, float newValue)
    {
        id = newId;
        value = newValue;
    }
};
