/*
 * Pure arithmetic for the split window: the engine's window methods pass in positions, typed text
 * and amounts, and use what comes back.
 */
#include "panels/hud/items/split_window_rules.h"

#include <algorithm>
#include <cstdint>

SplitWindowCorner SplitWindowPlace(float x, float y, float halfWidth, float halfHeight)
{
    SplitWindowCorner corner;
    corner.left = x < halfWidth ? x + 8.0f : x - 112.0f;
    corner.top = y < halfHeight ? y + 8.0f : y - 46.0f;
    return corner;
}

int32_t LeadingAmount(const char* text)
{
    if (text == nullptr)
        return 0;
    const bool negative = *text == '-';
    int64_t amount = 0;
    for (const char* c = negative ? text + 1 : text; *c >= '0' && *c <= '9'; ++c) {
        // Stopping at 2147483648 keeps the product within 64 bits and still lets "-2147483648"
        // come out exactly.
        amount = std::min<int64_t>(amount * 10 + (*c - '0'), int64_t{INT32_MAX} + 1);
    }
    amount = negative ? -amount : std::min<int64_t>(amount, INT32_MAX);
    return static_cast<int32_t>(amount);
}

int32_t ClampSplitAmount(int32_t amount, int32_t maximum)
{
    return std::max(1, std::min(amount, maximum));
}

int32_t StepSplitAmount(int32_t amount, int32_t maximum, bool more)
{
    if (more && amount < maximum)
        ++amount;
    else if (!more && amount > 1)
        --amount;
    // Typed 500 of a stack of 20: more adds nothing, and the clamp gives 20.
    return ClampSplitAmount(amount, maximum);
}
