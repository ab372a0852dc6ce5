#include "ui/files/layout_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

void Put32(Bytes& bytes, size_t offset, uint32_t value)
{
    for (size_t i = 0; i < 4; ++i)
        bytes[offset + i] = static_cast<uint8_t>(value >> (8 * i));
}

void PutF32(Bytes& bytes, size_t offset, float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    Put32(bytes, offset, bits);
}

// The file spelled out from its offset table: version, slot i at (i, 1000 +
// i), gauge i at (2000 + i, 3000 + i) with layout i + 1, filter of tab t and
// channel c = t x 8 + c, opacity 0.5, open flags alternating from 1.
Bytes LayoutFixture()
{
    Bytes bytes(565, 0);
    Put32(bytes, 0, 20200904);
    for (uint32_t i = 0; i < 52; ++i) {
        PutF32(bytes, 4 + 8 * i, static_cast<float>(i));
        PutF32(bytes, 8 + 8 * i, 1000.0f + i);
    }
    for (uint32_t i = 0; i < 8; ++i) {
        PutF32(bytes, 420 + 12 * i, 2000.0f + i);
        PutF32(bytes, 424 + 12 * i, 3000.0f + i);
        Put32(bytes, 428 + 12 * i, i + 1);
    }
    for (uint32_t i = 0; i < 32; ++i)
        bytes[516 + i] = static_cast<uint8_t>(i);
    PutF32(bytes, 548, 0.5f);
    for (uint32_t i = 0; i < 13; ++i)
        bytes[552 + i] = static_cast<uint8_t>((i + 1) % 2);
    return bytes;
}

} // namespace

TEST(LayoutFile, FixtureReadsIntoEveryFieldAndWritesBackByteForByte)
{
    const Bytes fixture = LayoutFixture();
    HudLayout layout;
    ASSERT_EQ(ReadLayoutRecord(fixture.data(), fixture.size(), layout), LayoutReadResult::Read);
    EXPECT_FLOAT_EQ(layout.slotX[51], 51.0f);
    EXPECT_FLOAT_EQ(layout.slotY[51], 1051.0f);
    EXPECT_FLOAT_EQ(layout.gaugeX[7], 2007.0f);
    EXPECT_FLOAT_EQ(layout.gaugeY[0], 3000.0f);
    EXPECT_EQ(layout.gaugeLayout[7], 8);
    EXPECT_EQ(layout.chatFilters[3][7], 31);
    EXPECT_FLOAT_EQ(layout.chatOpacity, 0.5f);
    EXPECT_EQ(layout.openFlags[0], 1);
    EXPECT_EQ(layout.openFlags[12], 1);
    EXPECT_EQ(layout.openFlags[11], 0);

    const Bytes written = WriteLayoutRecord(layout);
    ASSERT_EQ(written.size(), 565u);
    EXPECT_EQ(written, fixture);
}

TEST(LayoutFile, ShortFileKeepsWhatItDoesNotHold)
{
    const Bytes fixture = LayoutFixture();
    HudLayout defaults;
    defaults.gaugeX[0] = -1.0f;
    defaults.gaugeY[0] = -2.0f;
    defaults.chatOpacity = 0.25f;
    struct Case {
        size_t length;
        float gaugeX;  // gauge 0's x after the read
        float gaugeY;
        float slotY51;
    };
    const Case cases[] = {
        {4, -1.0f, -2.0f, 0.0f},        // the version only
        {420, -1.0f, -2.0f, 1051.0f},   // every slot, no gauge
        {422, -1.0f, -2.0f, 1051.0f},   // a field cut in two is not taken
        {424, 2000.0f, -2.0f, 1051.0f}, // gauge 0's x, not its y
    };
    for (const Case& c : cases) {
        HudLayout layout = defaults;
        ASSERT_EQ(ReadLayoutRecord(fixture.data(), c.length, layout), LayoutReadResult::Read) << c.length;
        EXPECT_FLOAT_EQ(layout.gaugeX[0], c.gaugeX) << c.length;
        EXPECT_FLOAT_EQ(layout.gaugeY[0], c.gaugeY) << c.length;
        EXPECT_FLOAT_EQ(layout.slotY[51], c.slotY51) << c.length;
        EXPECT_FLOAT_EQ(layout.chatOpacity, 0.25f) << c.length;
    }
}

// A file cut inside a field: that field and every one after it keep their
// values; the one-byte fields after the cut never take its bytes.
TEST(LayoutFile, AFileCutInsideAFieldLeavesThatFieldAndTheRestAtTheirDefaults)
{
    const Bytes fixture = LayoutFixture();
    HudLayout defaults;
    defaults.gaugeX[7] = -1.0f;
    defaults.gaugeLayout[7] = -7;
    defaults.chatOpacity = 0.25f;
    for (auto& tab : defaults.chatFilters)
        std::memset(tab, 0xEE, sizeof tab);
    std::memset(defaults.openFlags, 0xEE, sizeof defaults.openFlags);
    struct Case {
        size_t length;
        float gauge7X;
        int32_t gauge7Layout;
        uint8_t filters[2];  // tab 0, channels 0 and 1
        uint8_t tab3Help;    // the last filter byte
        float opacity;
        uint8_t firstFlag;
    };
    const Case cases[] = {
        {422, -1.0f, -7, {0xEE, 0xEE}, 0xEE, 0.25f, 0xEE},    // inside gauge 0's x
        {507, -1.0f, -7, {0xEE, 0xEE}, 0xEE, 0.25f, 0xEE},    // inside gauge 7's x
        {513, 2007.0f, -7, {0xEE, 0xEE}, 0xEE, 0.25f, 0xEE},  // inside gauge 7's layout
        {517, 2007.0f, 8, {0, 0xEE}, 0xEE, 0.25f, 0xEE},      // one filter byte
        {550, 2007.0f, 8, {0, 1}, 31, 0.25f, 0xEE},           // inside the opacity
        {553, 2007.0f, 8, {0, 1}, 31, 0.5f, 1},               // one open flag
    };
    for (const Case& c : cases) {
        HudLayout layout = defaults;
        ASSERT_EQ(ReadLayoutRecord(fixture.data(), c.length, layout), LayoutReadResult::Read) << c.length;
        EXPECT_FLOAT_EQ(layout.gaugeX[7], c.gauge7X) << c.length;
        EXPECT_EQ(layout.gaugeLayout[7], c.gauge7Layout) << c.length;
        EXPECT_EQ(layout.chatFilters[0][0], c.filters[0]) << c.length;
        EXPECT_EQ(layout.chatFilters[0][1], c.filters[1]) << c.length;
        EXPECT_EQ(layout.chatFilters[3][7], c.tab3Help) << c.length;
        EXPECT_FLOAT_EQ(layout.chatOpacity, c.opacity) << c.length;
        EXPECT_EQ(layout.openFlags[0], c.firstFlag) << c.length;
        EXPECT_EQ(layout.openFlags[12], 0xEE) << c.length;
    }
}

TEST(LayoutFile, AnotherVersionOrNoVersionTakesNothing)
{
    Bytes other = LayoutFixture();
    Put32(other, 0, 20200903);
    for (size_t length : {size_t(0), size_t(3), other.size()}) {
        HudLayout layout;
        layout.slotX[0] = 7.0f;
        EXPECT_EQ(ReadLayoutRecord(length == 3 ? LayoutFixture().data() : other.data(), length, layout),
                  LayoutReadResult::WrongVersion)
            << length;
        EXPECT_FLOAT_EQ(layout.slotX[0], 7.0f);
    }
}

TEST(LayoutFile, SlotsWindowsAndName)
{
    EXPECT_EQ(LayoutSlotWindow[0], 6);
    EXPECT_EQ(LayoutSlotWindow[17], 26);
    EXPECT_EQ(LayoutSlotWindow[51], 105);
    for (int32_t none : {18, 46, 47})
        EXPECT_EQ(LayoutSlotWindow[none], -1) << none;
    EXPECT_EQ(LayoutSlotOfWindow(105), 51);
    EXPECT_EQ(LayoutSlotOfWindow(7), -1) << "the combat window has no slot";
    EXPECT_EQ(LayoutFileName(1920, 1080), "Save\\Iface_2020_1920x1080.sav");
}

TEST(LayoutFile, RescaleKeepsDistancesToTheNearerEdgeAndTheWindowsOnScreen)
{
    // 1920 x 1080, 100 % to 150 %.
    struct Case {
        int32_t slot;
        float x, y;         // stored
        LayoutExtent size;  // at the new scale
        float newX, newY;
    };
    const Case cases[] = {
        {17, 100.0f, 100.0f, {120.0f, 120.0f}, 150.0f, 150.0f},
        {17, 1800.0f, 900.0f, {120.0f, 120.0f}, 1740.0f, 810.0f},
        // The control bar grows from the corner, then comes back onto the
        // screen: 1350 would lie below it.
        {0, 400.0f, 900.0f, {384.0f, 96.0f}, 600.0f, 984.0f},
        // A window wider than the room left moves in by its width.
        {17, 1800.0f, 100.0f, {300.0f, 90.0f}, 1620.0f, 150.0f},
        // A slot never filled is rescaled too; of unknown size, its corner
        // stays on the screen.
        {18, 1919.5f, 10.0f, {}, 1919.0f, 15.0f},
    };
    for (const Case& c : cases) {
        HudLayout layout;
        layout.slotX[c.slot] = c.x;
        layout.slotY[c.slot] = c.y;
        LayoutExtent sizes[HudLayout::SlotCount];
        sizes[c.slot] = c.size;
        RescaleLayout(layout, 1.5f, 1920, 1080, sizes, nullptr);
        EXPECT_FLOAT_EQ(layout.slotX[c.slot], c.newX) << c.slot << " at " << c.x;
        EXPECT_FLOAT_EQ(layout.slotY[c.slot], c.newY) << c.slot << " at " << c.x;
    }

    // Gauges like the slots; layout modes, filters, opacity and flags stay.
    HudLayout layout;
    layout.gaugeX[2] = 1800.0f;
    layout.gaugeY[2] = 40.0f;
    layout.gaugeLayout[2] = 3;
    layout.chatFilters[1][1] = 1;
    layout.chatOpacity = 0.6f;
    layout.openFlags[4] = 1;
    LayoutExtent gauges[HudLayout::GaugeCount];
    gauges[2] = {64.0f, 16.0f};
    RescaleLayout(layout, 1.5f, 1920, 1080, nullptr, gauges);
    EXPECT_FLOAT_EQ(layout.gaugeX[2], 1740.0f);
    EXPECT_FLOAT_EQ(layout.gaugeY[2], 60.0f);
    EXPECT_EQ(layout.gaugeLayout[2], 3);
    EXPECT_EQ(layout.chatFilters[1][1], 1);
    EXPECT_FLOAT_EQ(layout.chatOpacity, 0.6f);
    EXPECT_EQ(layout.openFlags[4], 1);
}
