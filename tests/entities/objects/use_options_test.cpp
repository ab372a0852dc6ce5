/*
 * Checks UseOptionsWindow case by case: window 29 needs both the flag and class id 50004 or 90000;
 * 50003, 0 or a false flag give 117.
 */
#include "entities/objects/use_options.h"

#include <gtest/gtest.h>

TEST(UseOptions, CreaturesGoToTheInteractFrameOnlyWithTheActionMenuOnTop)
{
    struct Case {
        bool top;
        int32_t classId;
        int32_t window;
    } cases[] = {{true, 50004, 29}, {true, 90000, 29}, {true, 50003, 117}, {true, 0, 117},
                 {false, 50004, 117}, {false, 50003, 117}};
    for (const Case& c : cases)
        EXPECT_EQ(UseOptionsWindow(c.top, c.classId), c.window) << c.top << " " << c.classId;
}
