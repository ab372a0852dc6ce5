/*
 * Runs HasCommandSwitch over a table of command lines: the switch is found in either letter case,
 * but only as a whole word, and a null line holds no switch.
 */
#include "core/command_line.h"

#include <gtest/gtest.h>

TEST(CommandLine, SwitchIsOneWholeWordOfTheLine)
{
    struct Case {
        const char* line;
        bool found;
    };
    const Case cases[] = {
        {"-offline", true},           {"  -OFFLINE\t", true},      {"-windowed -offline", true},
        {"-offline -windowed", true}, {"", false},                 {"-offline2", false},
        {"x-offline", false},         {"-offlin", false},          {nullptr, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HasCommandSwitch(c.line, OfflineSwitch), c.found) << (c.line != nullptr ? c.line : "null");
}
