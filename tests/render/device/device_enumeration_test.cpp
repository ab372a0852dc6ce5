// The adapter enumeration and the two device choices, against scripted
// adapters.
#include "render/device/device_enumeration.h"
#include "render/device/device_settings.h"
#include "render/device/scripted_adapters.h"
#include "support/recorders/report_capture.h"

#include <gtest/gtest.h>

namespace {

// Checks how scripted adapters become sorted mode lists, devices and format combinations, and how
// the fullscreen and windowed searches choose among them. A test fills the source of an
// Enumerated, adjusts limits if needed, and then calls Run, which must come before the lists are
// read. The settings tests pass the finished enumeration together with the same source to the
// searches, which write their choice into a DXDeviceSettings.
constexpr uint32_t X8 = dxf::X8R8G8B8;

// Keeps the source next to the enumeration that points to it. Members are destroyed in reverse
// order, so the enumeration goes first and its pointer stays valid for its whole life.
struct Enumerated {
    ScriptedAdapters source;
    DXDeviceEnumeration enumeration;

    int32_t Run()
    {
        enumeration.direct3d = &source;
        return enumeration.Enumerate();
    }
};

// Gives an adapter with the listed modes and HAL as its sole device type. The desktop mode keeps
// its default, so tests that depend on it set it themselves.
ScriptedAdapter OneHalAdapter(std::vector<YDisplayMode> modes)
{
    ScriptedAdapter adapter;
    adapter.modes = std::move(modes);
    adapter.deviceTypes = {ScriptedAdapters::Caps(dxf::Hal)};
    return adapter;
}

} // namespace

TEST(DeviceEnumeration, ModesBelowTheMinimumsAreLeftOutAndTheRestSorted)
{
    Enumerated e;
    e.source.adapters.push_back(OneHalAdapter({
        {1280, 1024, 75, X8},
        {1024, 768, 60, X8},
        {800, 600, 60, X8},     // narrower than 1024
        {1024, 576, 60, X8},    // lower than 600
        {1280, 1024, 60, X8},
        {1024, 768, 15, X8},    // below 20 Hz
        {1920, 1080, 60, X8},
        {1920, 1080, 0, X8},    // the default rate of a display that reports none
    }));
    ASSERT_EQ(e.Run(), 0);
    ASSERT_EQ(e.enumeration.adapters.size(), 1u);
    const std::vector<YDisplayMode>& modes = e.enumeration.adapters[0]->displayModes;
    // Sorted by width, then height, then refresh rate. The 0 Hz mode passes the 20 Hz minimum and
    // comes before the 60 Hz one of the same size.
    const YDisplayMode expected[] = {{1024, 768, 60, X8},  {1280, 1024, 60, X8}, {1280, 1024, 75, X8},
                                     {1920, 1080, 0, X8}, {1920, 1080, 60, X8}};
    ASSERT_EQ(modes.size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(modes[i].width, expected[i].width) << i;
        EXPECT_EQ(modes[i].height, expected[i].height) << i;
        EXPECT_EQ(modes[i].refreshRate, expected[i].refreshRate) << i;
    }
    EXPECT_EQ(e.enumeration.allowedAdapterFormats, std::vector<uint32_t>{X8});
}

TEST(DeviceEnumeration, LoweredMinimumsKeepModesDownToASmallDesktop)
{
    Enumerated e;
    e.source.adapters.push_back(OneHalAdapter({{800, 600, 60, X8}, {640, 480, 60, X8}}));
    // The minimums are inclusive: 800x600 just meets them and stays, while 640x480 is dropped.
    // They must be set before Run, which applies them.
    e.enumeration.minFullscreenWidth = 800;
    e.enumeration.minFullscreenHeight = 600;
    ASSERT_EQ(e.Run(), 0);
    ASSERT_EQ(e.enumeration.adapters[0]->displayModes.size(), 1u);
    EXPECT_EQ(e.enumeration.adapters[0]->displayModes[0].width, 800u);
}

TEST(DeviceEnumeration, MultisampleLevelsAreOfferedOnceInTheOrderMetWithoutOneAndNineUp)
{
    Enumerated e;
    e.source.adapters.push_back(OneHalAdapter({{1024, 768, 60, X8}}));
    e.source.multisampleTypes = {0, 1, 2, 4, 8, 9, 16};
    ASSERT_EQ(e.Run(), 0);
    // Of the seven scripted types, 1, 9 and 16 are not offered as levels, while 0 stays as the
    // choice without multisampling.
    EXPECT_EQ(e.enumeration.multisampleLevels, (std::vector<int32_t>{0, 2, 4, 8}));
    // Each combination keeps every accepted type with its quality count.
    const DXFormatCombination& c = *e.enumeration.adapters[0]->devices[0]->combinations[0];
    EXPECT_EQ(c.multisampleTypes, (std::vector<int32_t>{0, 1, 2, 4, 8, 9, 16}));
    EXPECT_EQ(c.multisampleQualities.size(), c.multisampleTypes.size());
}

TEST(DeviceEnumeration, CombinationsFollowTheAcceptedFormatsWithTheirLists)
{
    Enumerated e;
    e.source.adapters.push_back(OneHalAdapter({{1024, 768, 60, X8}}));
    e.enumeration.usesDepthBuffer = 1;
    e.source.multisampleTypes = {0, 2, 4};
    ASSERT_EQ(e.Run(), 0);
    const DXDeviceRecord& device = *e.enumeration.adapters[0]->devices[0];
    // A8R8G8B8 then X8R8G8B8 back buffers, each full screen then windowed.
    ASSERT_EQ(device.combinations.size(), 4u);
    const struct {
        uint32_t backBuffer;
        uint8_t windowed;
    } order[] = {{dxf::A8R8G8B8, 0}, {dxf::A8R8G8B8, 1}, {X8, 0}, {X8, 1}};
    for (size_t i = 0; i < 4; ++i) {
        const DXFormatCombination& c = *device.combinations[i];
        EXPECT_EQ(c.backBufferFormat, order[i].backBuffer) << i;
        EXPECT_EQ(c.windowed, order[i].windowed) << i;
        EXPECT_EQ(c.depthStencilFormats, (std::vector<uint32_t>{dxf::D16, dxf::D24S8})) << i;
        // D16 rejects type 4: one conflict.
        ASSERT_EQ(c.conflicts.size(), 1u) << i;
        EXPECT_EQ(c.conflicts[0].depthFormat, dxf::D16);
        EXPECT_EQ(c.conflicts[0].multisampleType, 4);
        EXPECT_EQ(c.vertexProcessingTypes, (std::vector<int32_t>{dxf::HardwareVp, dxf::SoftwareVp}));
    }
    // Windowed combinations never list TWO; DEFAULT always.
    EXPECT_EQ(device.combinations[0]->presentIntervals,
              (std::vector<uint32_t>{dxf::IntervalImmediate, dxf::IntervalDefault, dxf::IntervalOne,
                                     dxf::IntervalTwo}));
    EXPECT_EQ(device.combinations[1]->presentIntervals,
              (std::vector<uint32_t>{dxf::IntervalImmediate, dxf::IntervalDefault, dxf::IntervalOne}));
}

TEST(DeviceEnumeration, AdaptersAndDeviceTypesWithoutCombinationsAreDropped)
{
    Enumerated e;
    ScriptedAdapter none = OneHalAdapter({{1024, 768, 60, X8}});
    none.description = "no device types";
    none.deviceTypes.clear();
    ScriptedAdapter halAndRef = OneHalAdapter({{1024, 768, 60, X8}});
    halAndRef.description = "hal and reference";
    // The adapter now has two device types, but the predicate below refuses the second, so just
    // the HAL device may remain.
    halAndRef.deviceTypes.push_back(ScriptedAdapters::Caps(dxf::Reference, 0));
    e.source.adapters = {none, halAndRef};
    // The reference type accepts no format.
    e.source.acceptsType = [](uint32_t, uint32_t type, uint32_t, uint32_t, bool) {
        return type == dxf::Hal;
    };
    ASSERT_EQ(e.Run(), 0);
    ASSERT_EQ(e.enumeration.adapters.size(), 1u);
    // The ordinal is the position in the source, not in the filtered list: the kept adapter sits
    // at index 0 but still has ordinal 1.
    EXPECT_EQ(e.enumeration.adapters[0]->adapterOrdinal, 1u);
    ASSERT_EQ(e.enumeration.adapters[0]->devices.size(), 1u);
    EXPECT_EQ(e.enumeration.adapters[0]->devices[0]->deviceType, dxf::Hal);

    e.enumeration.Release();
    EXPECT_TRUE(e.enumeration.adapters.empty());
    EXPECT_TRUE(e.enumeration.multisampleLevels.empty());
}

TEST(DeviceEnumeration, NoSourceFails)
{
    DXDeviceEnumeration enumeration;
    // The direct3d pointer was never set here, which differs from a source without adapters: that
    // one enumerates successfully and gives empty lists.
    EXPECT_EQ(enumeration.Enumerate(), ResultFail);
}

TEST(DeviceSettings, FullScreenTakesTheDesktopModeWhenListed)
{
    Enumerated e;
    ScriptedAdapter adapter = OneHalAdapter(
        {{1024, 768, 60, X8}, {1280, 1024, 60, X8}, {1280, 1024, 75, X8}, {1600, 1200, 60, X8}});
    // The desktop matches the third mode exactly. The same size at 60 Hz comes earlier and a
    // larger mode comes later, so neither taking the first mode of that size nor taking the
    // largest would pass.
    adapter.desktop = {1280, 1024, 75, X8};
    e.source.adapters.push_back(adapter);
    e.source.multisampleTypes = {0, 2, 4};
    ASSERT_EQ(e.Run(), 0);

    DXDeviceSettings settings;
    ASSERT_TRUE(FindFullscreenSettings(e.enumeration, e.source, {}, true, settings));
    const DXDeviceChoice& c = settings.fullscreen;
    EXPECT_EQ(settings.isWindowed, 0);
    EXPECT_EQ(c.displayMode.width, 1280u);
    EXPECT_EQ(c.displayMode.refreshRate, 75u);
    // The HAL combination whose formats equal the desktop's ends the search.
    EXPECT_EQ(c.combination->backBufferFormat, X8);
    EXPECT_EQ(c.combination->windowed, 0);
    // The highest of the scripted types 0, 2 and 4 is chosen.
    EXPECT_EQ(c.multisampleType, 4);
    // Goes with the true passed to the search above; the mode scan test passes false and expects
    // IntervalImmediate.
    EXPECT_EQ(c.presentInterval, dxf::IntervalOne);
    EXPECT_EQ(c.vertexProcessing, dxf::HardwareVp);
}

TEST(DeviceSettings, FullScreenModeScanWhenTheDesktopModeIsMissing)
{
    const struct {
        const char* name;
        std::vector<YDisplayMode> modes;
        YDisplayMode desktop;
        uint32_t width, height, rate;
    } cases[] = {
        // The last mode of the desktop width.
        {"desktop width", {{1024, 768, 60, X8}, {1280, 960, 60, X8}, {1280, 1024, 60, X8}, {1600, 1200, 60, X8}},
         {1280, 1024, 85, X8}, 1280, 1024, 60},
        // No mode of that width: the first listed.
        {"first", {{1024, 768, 60, X8}, {1600, 1200, 60, X8}}, {1440, 900, 60, X8}, 1024, 768, 60},
    };
    // In the first case no mode has the desktop's 85 Hz, so the width decides: 1280x960 and
    // 1280x1024 both fit, and the later one wins with its own 60 Hz. In the second case no mode is
    // 1440 wide, so 1024x768 is taken.
    for (const auto& c : cases) {
        Enumerated e;
        ScriptedAdapter adapter = OneHalAdapter(c.modes);
        adapter.desktop = c.desktop;
        e.source.adapters.push_back(adapter);
        ASSERT_EQ(e.Run(), 0) << c.name;
        DXDeviceSettings settings;
        ASSERT_TRUE(FindFullscreenSettings(e.enumeration, e.source, {}, false, settings)) << c.name;
        EXPECT_EQ(settings.fullscreen.displayMode.width, c.width) << c.name;
        EXPECT_EQ(settings.fullscreen.displayMode.height, c.height) << c.name;
        EXPECT_EQ(settings.fullscreen.displayMode.refreshRate, c.rate) << c.name;
        EXPECT_EQ(settings.fullscreen.presentInterval, dxf::IntervalImmediate) << c.name;
    }
}

TEST(DeviceSettings, HalIsPreferredOverAnEarlierSoftwareType)
{
    Enumerated e;
    ScriptedAdapter software = OneHalAdapter({{1024, 768, 60, X8}});
    software.description = "software only";
    software.deviceTypes = {ScriptedAdapters::Caps(dxf::Software, 0)};
    ScriptedAdapter hal = OneHalAdapter({{1024, 768, 60, X8}});
    hal.description = "hal";
    // The software adapter comes first, so a search that stopped at the first usable device would
    // choose it.
    e.source.adapters = {software, hal};
    ASSERT_EQ(e.Run(), 0);

    DXDeviceSettings settings;
    // Both searches write to the same settings object. The second sets isWindowed to 1 but leaves
    // the fullscreen choice in place, so both can be checked afterwards.
    ASSERT_TRUE(FindFullscreenSettings(e.enumeration, e.source, {}, false, settings));
    ASSERT_TRUE(FindWindowedSettings(e.enumeration, e.source, {}, false, settings));
    EXPECT_EQ(settings.isWindowed, 1) << "the windowed choice is made last and stays current";
    EXPECT_EQ(settings.fullscreen.device->deviceType, dxf::Hal);
    EXPECT_EQ(settings.windowed.device->deviceType, dxf::Hal);
    EXPECT_EQ(settings.windowed.combination->adapterFormat,
              settings.windowed.combination->backBufferFormat);
    EXPECT_EQ(settings.windowed.displayMode.width, e.source.adapters[0].desktop.width)
        << "adapter 0's desktop mode";
    EXPECT_EQ(settings.windowed.vertexProcessing, dxf::HardwareVp);

    // Requiring the reference type leaves nothing to choose.
    ReportCapture reports;
    DXDeviceSettings none;
    EXPECT_FALSE(FindFullscreenSettings(e.enumeration, e.source, {false, true}, false, none));
    EXPECT_FALSE(FindWindowedSettings(e.enumeration, e.source, {false, true}, false, none));
    // Two searches failed but there is one report: the fullscreen search fails silently and the
    // windowed one reports.
    EXPECT_EQ(reports.Take(), std::vector<std::string>{"No Windowed Device Combo found"});
}

TEST(DeviceSettings, NoAdapterAtAllGivesNoChoice)
{
    Enumerated e;
    // An empty adapter list is no error for the enumeration; the failure shows only when a search
    // finds nothing to choose.
    ASSERT_EQ(e.Run(), 0);
    ReportCapture reports;
    DXDeviceSettings settings;
    EXPECT_FALSE(FindFullscreenSettings(e.enumeration, e.source, {}, false, settings));
    // Read between the two searches, so that the single report counted at the end can be tied to
    // the windowed one.
    EXPECT_TRUE(reports.Take().empty());
    EXPECT_FALSE(FindWindowedSettings(e.enumeration, e.source, {}, false, settings));
    EXPECT_EQ(reports.Take().size(), 1u);
}
