/*
 * Checks typed amounts by arithmetic alone: one function falls back to the maximum, the other
 * searches for a part of the listing whose cost divides the amount's cost.
 */
#include "panels/hud/split_amounts.h"

#include <algorithm>
#include <cmath>

StackSplitAmount CheckStackSplit(int32_t typed, int32_t maximum)
{
    if (typed >= 0 && typed <= maximum)
        return {typed, false};
    return {maximum, true};
}

VendorSplitAmount CheckVendorSplit(int32_t typed, int32_t count, float price)
{
    const int32_t amount = std::min(typed, count);
    if (count <= 0)
        return {amount, false, 0.0f};
    const float ratio = price / static_cast<float>(count);
    const float total = static_cast<float>(amount) * ratio;
    const float cost = static_cast<float>(amount) / static_cast<float>(count) * price;
    if (amount <= 0 || total != std::floor(total))
        return {amount, false, cost};
    const int64_t whole = static_cast<int64_t>(total);
    // An amount below count with a whole, nonzero cost passes at i = amount at the latest, so the
    // search really decides only for the full count: 2 units for 5 fail, because 1 unit costs 2.5.
    for (int32_t i = 1; i < count; ++i) {
        const float step = static_cast<float>(i) * ratio;
        const int64_t stepWhole = static_cast<int64_t>(step);
        // A zero step (a free listing) divides nothing.
        if (step != std::floor(step) || stepWhole == 0)
            continue;
        if (whole % stepWhole == 0)
            return {amount, true, cost};
    }
    return {amount, false, cost};
}
