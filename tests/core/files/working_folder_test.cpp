/*
 * Runs IsBinFolder over a table of paths: bin, BIN and Bin match after either slash, bin also
 * alone, while bin2, mybin and an empty path do not.
 */
#include "core/files/working_folder.h"

#include <gtest/gtest.h>

TEST(WorkingFolder, OnlyALastComponentNamedBinCounts)
{
    struct Case {
        const char* path;
        bool bin;
    } cases[] = {
        {"C:\\Games\\Yorvu\\bin", true}, {"C:\\Games\\Yorvu\\BIN", true},
        {"/opt/yorvu/Bin", true},        {"C:\\Games\\bin2", false},
        {"C:\\bin\\Yorvu", false},       {"bin", true},
        {"", false},                     {"C:\\Games\\mybin", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsBinFolder(c.path), c.bin) << c.path;
}
