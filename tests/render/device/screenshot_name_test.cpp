// Screenshot names: the command's name, the PNG extension and the next free
// name when a second shot falls in the same second.
#include "render/device/screenshot_name.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// Checks the three steps that turn a date and time into a screenshot's file name: building the
// name, changing the extension to .png and finding a name not yet in use. This set plays the part
// of the disk, and tests add names to it by hand.
std::set<std::string> g_taken;
// Passed as a plain function, which is why the set is global.
bool Taken(const char* name) { return g_taken.count(name) != 0; }

} // namespace

TEST(ScreenshotName, CommandNameHasTheDateAndTimeDigits)
{
    // Numbers are written without leading zeros, so March 15 gives 315.
    EXPECT_STREQ(ScreenshotFileName(2024, 3, 15, 9, 5, 7).c_str(), "Screenshots\\Screenshot_2024315_9_5_7.bmp");
    EXPECT_STREQ(ScreenshotFileName(2024, 11, 30, 23, 59, 0).c_str(), "Screenshots\\Screenshot_20241130_23_59_0.bmp");
}

TEST(ScreenshotName, ExtensionBecomesPng)
{
    // Just the last extension is replaced, and a name without one gets .png added.
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"Screenshots\\Screenshot_20240307_090502.bmp", "Screenshots\\Screenshot_20240307_090502.png"},
        {"C:\\shots.d\\a.b.bmp", "C:\\shots.d\\a.b.png"},
        {"noextension", "noextension.png"},
        {"folder/name.PNG", "folder/name.png"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(ScreenshotPngName(c.in).c_str(), c.out) << c.in;
}

TEST(ScreenshotName, SecondShotInTheSameSecondGetsTheNextFreeNumber)
{
    const char* name = "Screenshots\\Screenshot_20240307_090502.png";
    // The set outlives a single test, so it is emptied first.
    g_taken.clear();
    EXPECT_STREQ(FreeScreenshotName(name, Taken).c_str(), name);
    g_taken.insert(name);
    EXPECT_STREQ(FreeScreenshotName(name, Taken).c_str(),
                 "Screenshots\\Screenshot_20240307_090502_2.png");
    // Numbering starts at 2 and goes on until a name is free.
    g_taken.insert("Screenshots\\Screenshot_20240307_090502_2.png");
    EXPECT_STREQ(FreeScreenshotName(name, Taken).c_str(),
                 "Screenshots\\Screenshot_20240307_090502_3.png");
}
