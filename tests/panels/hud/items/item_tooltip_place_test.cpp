/*
 * Checks the placement of item tooltips, status tooltips and the split window on one fixed screen
 * size, then the arithmetic on the split amount. Placement cases sit on and just beside each
 * dividing line, because a point exactly on a line belongs to the right or lower side. Amount
 * cases cover typed text, arrow steps and clamping, including values at the limits of int32_t.
 */
#include "panels/hud/items/item_tooltip_place.h"
#include "panels/hud/items/split_window_rules.h"

#include <gtest/gtest.h>

// A 1024 x 768 screen: halves 512 and 384, the bottom quarter from 576.
constexpr float HalfWidth = 512.0f;
// Tooltip quadrants divide at 1.5 times this value, 576, whereas the split window divides at 384
// itself.
constexpr float HalfHeight = 384.0f;

TEST(ItemToolTipPlace, TheQuadrantPicksTheSideAwayFromTheNearerEdges)
{
    const struct {
        float x, y;
        // The right half adds 1 and the bottom quarter adds 2, so 3 is the bottom right.
        int32_t quadrant;
        float left, top;
        uint32_t align;
    } cases[] = {
        {100, 100, 0, 148, 148, ToolTipAlignLeft},
        {700, 100, 1, 700, 148, ToolTipAlignRight},
        {100, 600, 2, 148, 552, ToolTipAlignLeft},
        {700, 600, 3, 700, 552, ToolTipAlignRight},
        {512, 0, 1, 512, 48, ToolTipAlignRight},     // the half width is the right half
        {511.5f, 0, 0, 559.5f, 48, ToolTipAlignLeft},
        {0, 576, 2, 48, 528, ToolTipAlignLeft},      // the bottom quarter starts at 1.5 halves
        {0, 575.5f, 0, 48, 623.5f, ToolTipAlignLeft},
        {0, 384, 0, 48, 432, ToolTipAlignLeft},      // the lower half above it counts as upper
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetScreenQuadrant(c.x, c.y, HalfWidth, HalfHeight), c.quadrant) << c.x << "," << c.y;
        // With a size of 48, the left half gives x + 48 and the right half keeps x; the top is y +
        // 48, or y - 48 in the bottom quarter. For (700, 600) that is 700 and 552.
        const ToolTipPlace place = ItemToolTipPlace(c.x, c.y, 48.0f, HalfWidth, HalfHeight);
        EXPECT_FLOAT_EQ(place.left, c.left) << c.x << "," << c.y;
        EXPECT_FLOAT_EQ(place.top, c.top) << c.x << "," << c.y;
        EXPECT_EQ(place.align, c.align) << c.x << "," << c.y;
    }
}

TEST(ItemToolTipPlace, AStatusTooltipKeepsTheImagesBottomEdgeAsItsTop)
{
    const struct {
        float x, y, left;
        uint32_t align;
    } cases[] = {
        {100, 32, 148, ToolTipAlignLeft},
        {990, 32, 990, ToolTipAlignRight},
        {100, 700, 148, ToolTipAlignLeft},
        {990, 700, 990, ToolTipAlignRight},
    };
    for (const auto& c : cases) {
        const ToolTipPlace place = StatusToolTipPlace(c.x, c.y, 48.0f, HalfWidth, HalfHeight);
        EXPECT_FLOAT_EQ(place.left, c.left) << c.x << "," << c.y;
        // The top is y unchanged even at 700, where an item tooltip would move up by 48; only the
        // horizontal side depends on the position.
        EXPECT_FLOAT_EQ(place.top, c.y) << c.x << "," << c.y;
        EXPECT_EQ(place.align, c.align) << c.x << "," << c.y;
    }
}

TEST(SplitWindowRules, TheWindowOpensBesideTheSlotByHalves)
{
    const struct {
        float x, y, left, top;
    } cases[] = {
        {100, 100, 108, 108},
        {700, 100, 588, 108},
        {100, 500, 108, 454},
        {700, 500, 588, 454},
        {512, 384, 400, 338},  // on both half lines: right and lower
        {511, 383, 519, 391},
    };
    for (const auto& c : cases) {
        // The corner is 8 past the point in the left or upper half, 112 to its left in the right
        // half and 46 above it in the lower half. So (700, 500) gives 588 and 454.
        const SplitWindowCorner corner = SplitWindowPlace(c.x, c.y, HalfWidth, HalfHeight);
        EXPECT_FLOAT_EQ(corner.left, c.left) << c.x << "," << c.y;
        EXPECT_FLOAT_EQ(corner.top, c.top) << c.x << "," << c.y;
    }
}

TEST(SplitWindowRules, TheArrowsStepWithinOneToTheStack)
{
    const struct {
        int32_t amount, maximum;
        bool more;
        int32_t result;
    } cases[] = {
        {2, 2, false, 1}, {1, 2, false, 1}, {2, 2, true, 2}, {1, 2, true, 2},
        {0, 5, true, 1},   // a typed 0 steps up from it
        {0, 5, false, 1},  // and is brought to 1 going down
        {9, 5, true, 5},   // a typed amount past the stack comes back to it
        {9, 5, false, 5},
        {-3, 5, false, 1},
        {INT32_MAX, 5, true, 5},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StepSplitAmount(c.amount, c.maximum, c.more), c.result) << c.amount << (c.more ? " more" : " less");
}

TEST(SplitWindowRules, ATypedAmountIsReadFromItsLeadingNumberAndClampedToTheStack)
{
    const struct {
        // Reading stops at the first character that is not part of the number, and text without
        // leading digits gives 0. Numbers too large for int32_t stop at its limits instead of
        // wrapping.
        const char* text;
        int32_t amount;
    } read[] = {{"", 0},    {"12", 12},  {"0012", 12},     {"12ab", 12},       {"ab12", 0},
                {"-5", -5}, {"-", 0},    {"9999", 9999},   {"99999999999", INT32_MAX},
                {"-99999999999", INT32_MIN}};
    for (const auto& c : read)
        EXPECT_EQ(LeadingAmount(c.text), c.amount) << c.text;
    EXPECT_EQ(LeadingAmount(nullptr), 0);

    const struct {
        int32_t amount, maximum, clamped;
    } clamp[] = {{3, 5, 3}, {0, 5, 1}, {-7, 5, 1}, {6, 5, 5}, {1, 1, 1}, {INT32_MIN, 2, 1}, {4, 0, 1}};
    for (const auto& c : clamp)
        EXPECT_EQ(ClampSplitAmount(c.amount, c.maximum), c.clamped) << c.amount << " of " << c.maximum;
}
