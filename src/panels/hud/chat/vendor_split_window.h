// What the dialog check reads and writes of the vendor split window (92,
// built by the trade windows): its builder words hold the chosen amount,
// the listing's unit count and its total price; its first text input is the
// amount box, its first label the cost and its fourth button "Ok".
#pragma once

#include <cstdint>

constexpr int32_t VendorSplitWindowId = 92;
constexpr int32_t VendorSplitAmountWord = 0;
constexpr int32_t VendorSplitCountWord = 1;
constexpr int32_t VendorSplitPriceWord = 2;
constexpr int32_t VendorSplitOkButton = 3;
// The new-listing window's price box: while it holds the keyboard the
// listing's unit price follows what is typed.
constexpr int32_t VendorPriceInputId = 34;
