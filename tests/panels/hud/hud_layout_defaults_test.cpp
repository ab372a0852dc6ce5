// The HUD's default layout: the corners of worked examples, the
// gauge stack, and every window's corner on screen at the common desktop
// sizes and scales.
#include "panels/hud/hud_layout_defaults.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(HudLayoutDefaults, CornersFollowTheScreenSizeAndScale)
{
    // The corners come out as fixed distances from an edge or the centre, multiplied by scale /
    // 100. Slot 0 at 1920x1080 lies 480 from the right and 128 from the bottom, so 1920 - 480 =
    // 1440 and 1080 - 128 = 952. At 150% the distances are 720 and 192, which gives 1200 and 888.
    struct Case {
        int32_t width, height;
        float scale;
        int32_t slot;
        float left, top;
    } cases[] = {
        {1920, 1080, 100.0f, 0, 1440.0f, 952.0f},  // control bar
        {1920, 1080, 100.0f, 1, 0.0f, 812.0f},     // chat console
        {1920, 1080, 150.0f, 0, 1200.0f, 888.0f},
        {1920, 1080, 150.0f, 1, 0.0f, 678.0f},
        {1024, 768, 100.0f, 13, 680.0f, 32.0f},    // minimap
        {1024, 768, 100.0f, 14, 256.0f, 0.0f},     // target frame
        {1024, 768, 100.0f, 33, 384.0f, 256.0f},   // cook, centred
        {1024, 768, 100.0f, 50, 576.0f, 384.0f},   // pet feeding
        {1024, 768, 100.0f, 25, 0.0f, 592.0f},     // carried container 4
        {2560, 1440, 100.0f, 49, 997.0f, 1312.0f},  // pet control
        {1280, 1024, 150.0f, 39, 0.0f, 96.0f},     // vendor: W/2 - 768 brought to the edge
    };
    for (const Case& c : cases) {
        HudLayout layout;
        SetHudLayoutDefaults(layout, c.width, c.height, c.scale);
        EXPECT_FLOAT_EQ(layout.slotX[c.slot], c.left) << c.width << "x" << c.height << " " << c.scale << "% slot " << c.slot;
        EXPECT_FLOAT_EQ(layout.slotY[c.slot], c.top) << c.width << "x" << c.height << " " << c.scale << "% slot " << c.slot;
    }
}

TEST(HudLayoutDefaults, GaugesStackAboveTheConsoleHorizontallyAndTheChatSettingsAreTheFirstStart)
{
    // above[g] is the distance of gauge g from the bottom edge. Rows lie 22 apart at 100% and 44
    // at 200%; gauges 1 and 2 share a row, and so do 6 and 7. Gauge 0 at 200% is expected at 1080
    // - 800 = 280.
    const struct {
        float scale;
        float above[8];
    } cases[] = {
        {100.0f, {400, 422, 422, 444, 466, 488, 510, 510}},
        {200.0f, {800, 844, 844, 888, 932, 976, 1020, 1020}},
    };
    for (const auto& c : cases) {
        HudLayout layout;
        // A flag set beforehand shows that the call clears the open flags; without it the last
        // loop could pass on flags that merely started out as zero.
        layout.openFlags[3] = 1;
        SetHudLayoutDefaults(layout, 1920, 1080, c.scale);
        for (int32_t g = 0; g < HudLayout::GaugeCount; ++g) {
            EXPECT_FLOAT_EQ(layout.gaugeY[g], 1080.0f - c.above[g]) << c.scale << "% gauge " << g;
            EXPECT_FLOAT_EQ(layout.gaugeX[g], 0.0f);
            EXPECT_EQ(layout.gaugeLayout[g], 2) << "\"h\"";
        }
        const uint8_t filters[4][8] = {
            {1, 1, 1, 1, 1, 0, 0, 1}, {0, 1, 0, 0, 1, 1, 0, 0}, {0, 0, 0, 0, 0, 0, 1, 0}, {0, 0, 0, 0, 0, 1, 0, 1}};
        // The comparison runs over 32 bytes in row order, so chatFilters has to stay four rows of
        // eight one-byte entries for it to mean anything.
        EXPECT_EQ(0, std::memcmp(layout.chatFilters, filters, sizeof filters));
        EXPECT_FLOAT_EQ(layout.chatOpacity, 1.0f);
        for (uint8_t flag : layout.openFlags)
            EXPECT_EQ(flag, 0);
    }
}

TEST(HudLayoutDefaults, EveryCornerIsOnScreenAtCommonSizesAndScales)
{
    const int32_t sizes[][2] = {{1280, 1024}, {1920, 1080}, {2560, 1440}};
    for (const auto& size : sizes) {
        for (float scale : {100.0f, 150.0f}) {
            HudLayout layout;
            SetHudLayoutDefaults(layout, size[0], size[1], scale);
            const float w = static_cast<float>(size[0]);
            const float h = static_cast<float>(size[1]);
            for (int32_t i = 0; i < HudLayout::SlotCount; ++i) {
                // Lower bounds are inclusive and upper ones exclusive: a corner at 0 is on screen,
                // one at exactly w or h is not. Only the corner is tested, so a window may still
                // reach past the far edge.
                EXPECT_GE(layout.slotX[i], 0.0f) << size[0] << "x" << size[1] << " " << scale << "% slot " << i;
                EXPECT_LT(layout.slotX[i], w) << size[0] << "x" << size[1] << " " << scale << "% slot " << i;
                EXPECT_GE(layout.slotY[i], 0.0f) << size[0] << "x" << size[1] << " " << scale << "% slot " << i;
                EXPECT_LT(layout.slotY[i], h) << size[0] << "x" << size[1] << " " << scale << "% slot " << i;
            }
            for (int32_t g = 0; g < HudLayout::GaugeCount; ++g) {
                EXPECT_GE(layout.gaugeY[g], 0.0f);
                EXPECT_LT(layout.gaugeY[g], h);
            }
        }
    }
}
