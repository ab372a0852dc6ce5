/*
 * Builds inside a static's initialiser, so a failure is reported in whichever test calls first.
 */
#include "support/sample_set.h"

#include <gtest/gtest.h>

#include <string>

const SampleSet& BuiltSampleSet()
{
    static const SampleSet set = [] {
        SampleSet built;
        std::string error;
        EXPECT_TRUE(BuildSampleSet(built, error)) << error;
        return built;
    }();
    return set;
}
