// A stats window row as its labels print it: the second value coloured
// against the first, then the first value, each with two decimals.
#include "panels/hud/world/stat_row_labels.h"

#include "entities/player.h"
#include "ui/widgets/label.h"

#include <gtest/gtest.h>

TEST(StatRowLabels, TheSecondValueIsColouredAgainstTheFirstAndBothPrintTwoDecimals)
{
    // Opaque colours with alpha in the top byte. Plain is expected for equal values and, in each
    // row, for the first value's own label.
    constexpr uint32_t Higher = 0xFF228B22u;
    constexpr uint32_t Lower = 0xFFDC143Cu;
    constexpr uint32_t Plain = 0xFFFFFFFFu;
    const struct {
        float first, second;
        const char* both;
        uint32_t colour;
        const char* alone;
    } rows[] = {
        {12.5f, 14.25f, "14.25", Higher, "12.50"},
        {20.0f, 15.0f, "15.00", Lower, "20.00"},
        {10.0f, 10.0f, "10.00", Plain, "10.00"},
        {0.0f, 999.99f, "999.99", Higher, "0.00"},
    };
    for (const auto& r : rows) {
        DXLabel both;
        DXLabel first;
        // Both labels start with another text, so a fill that left one untouched would show. The
        // last row expects 999.99 in this label, so there its colour tells.
        both.text = "999.99";
        first.text = "999.99";
        YStatRecord stat;
        // The first value is the record's current field and the second its maximum.
        stat.current = r.first;
        stat.maximum = r.second;
        FillStatRowLabels(stat, &both, &first);
        EXPECT_STREQ(both.BuildShownText().c_str(), r.both) << r.first;
        EXPECT_EQ(both.DrawColour(), r.colour) << r.first;
        EXPECT_STREQ(first.BuildShownText().c_str(), r.alone) << r.first;
        EXPECT_EQ(first.DrawColour(), Plain) << r.first;
    }
    // A record left at its defaults prints as 0.00, and the null label must not stop the other
    // from being filled.
    YStatRecord stat;
    DXLabel alone;
    FillStatRowLabels(stat, nullptr, &alone);
    EXPECT_STREQ(alone.BuildShownText().c_str(), "0.00") << "a missing first label is skipped";
}
