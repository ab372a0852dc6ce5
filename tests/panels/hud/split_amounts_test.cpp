// The split windows' amount checks as tables.
#include "panels/hud/split_amounts.h"

#include <gtest/gtest.h>

TEST(SplitAmounts, StackSplitKeepsAnAmountWithinTheMaximum)
{
    // Anything outside 0 to the maximum becomes the maximum, so -3 gives 20 and not 0. A typed 0
    // is inside the range and is kept without the replaced mark.
    const struct {
        int32_t typed, maximum, amount;
        bool replaced;
    } cases[] = {
        {0, 20, 0, false}, {20, 20, 20, false}, {21, 20, 20, true}, {-3, 20, 20, true}, {7, 20, 7, false},
    };
    for (const auto& c : cases) {
        const StackSplitAmount a = CheckStackSplit(c.typed, c.maximum);
        EXPECT_EQ(a.amount, c.amount) << c.typed;
        EXPECT_EQ(a.replaced, c.replaced) << c.typed;
    }
}

TEST(SplitAmounts, VendorSplitNeedsAWholeCostDividedByAWholePart)
{
    // The cost is the price times the amount over the count: 10 * 2 / 4 = 5. The amount is first
    // limited to the count, so 9 of 4 costs the full 10. An invalid split still reports its cost,
    // as 2.5 shows; with nothing typed or an empty listing it is 0.
    const struct {
        const char* what;
        int32_t typed, count;
        float price;
        int32_t amount;
        bool valid;
        float cost;
    } cases[] = {
        {"2 of 4 for 10: 5, divided by the part of 2", 2, 4, 10.0f, 2, true, 5.0f},
        {"1 of 4 for 10: 2.5 is not whole", 1, 4, 10.0f, 1, false, 2.5f},
        {"more than the listing holds: the unit count", 9, 4, 10.0f, 4, true, 10.0f},
        {"a single unit has no part", 1, 1, 10.0f, 1, false, 10.0f},
        {"nothing typed", 0, 4, 10.0f, 0, false, 0.0f},
        {"a free listing divides by no zero part", 2, 4, 0.0f, 2, false, 0.0f},
        {"an empty listing", 2, 0, 10.0f, 0, false, 0.0f},
        {"3 of 6 for 12", 3, 6, 12.0f, 3, true, 6.0f},
    };
    for (const auto& c : cases) {
        const VendorSplitAmount a = CheckVendorSplit(c.typed, c.count, c.price);
        EXPECT_EQ(a.amount, c.amount) << c.what;
        EXPECT_EQ(a.valid, c.valid) << c.what;
        EXPECT_FLOAT_EQ(a.cost, c.cost) << c.what;
    }
}
