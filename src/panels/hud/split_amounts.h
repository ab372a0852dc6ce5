// The typed amounts of the stack split and vendor split windows, checked
// while the player types.
#pragma once

#include <cstdint>

// The stack split's amount: the typed number when 0 <= amount <= maximum;
// else the maximum, which replaces the text (replaced set).
struct StackSplitAmount {
    int32_t amount;
    bool replaced;
};
StackSplitAmount CheckStackSplit(int32_t typed, int32_t maximum);

// The vendor split of a listing of count units for a total price: the
// amount is the smaller of typed and count; it is valid when it is above 0,
// its cost (amount x price / count, in 32-bit floats) is whole, and some
// part of i units (1 <= i < count) costs a whole, nonzero sum that divides
// it. A count or price of 0 leaves every amount invalid. cost is the
// amount's share of the price.
struct VendorSplitAmount {
    int32_t amount;
    bool valid;
    float cost;
};
VendorSplitAmount CheckVendorSplit(int32_t typed, int32_t count, float price);
