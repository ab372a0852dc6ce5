// The stack split window's rules: where it opens beside the slot and how
// its amount steps and is kept within the stack.
#pragma once

#include <cstdint>

struct SplitWindowCorner {
    float left = 0.0f;
    float top = 0.0f;
};

// The window's top left corner for a slot whose top left corner is (x, y),
// in screen pixels: 8 right of the slot in the left half, 112 left of it in
// the right half; 8 below its top in the upper half, 46 above it in the
// lower half. A point on a half line belongs to the right or lower half.
SplitWindowCorner SplitWindowPlace(float x, float y, float halfWidth, float halfHeight);

// The number a text begins with: an optional '-' and the decimal digits
// after it; 0 when it does not begin with a number; saturated to 32 bits.
int32_t LeadingAmount(const char* text);

// The amount brought into 1..maximum (1 when the maximum is below 1).
int32_t ClampSplitAmount(int32_t amount, int32_t maximum);

// An arrow press: more adds 1 while the amount is below the maximum, less
// takes 1 while it is above 1; the result is kept within 1..maximum.
int32_t StepSplitAmount(int32_t amount, int32_t maximum, bool more);
