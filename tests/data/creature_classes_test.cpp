/*
 * Checks that the three creature size getters return 0 for class ids from -1 to the largest
 * int32_t, with no database loaded.
 */
#include "data/game_data.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(CreatureClasses, SizesAreZeroForEveryClass)
{
    const auto data = std::make_unique<YorvuGameData>();
    for (int32_t classID : {50000, 0, -1, 1, INT32_MAX}) {
        EXPECT_EQ(data->GetCreatureSizeX(classID), 0.0f) << classID;
        EXPECT_EQ(data->GetCreatureSizeY(classID), 0.0f) << classID;
        EXPECT_EQ(data->GetCreatureSizeZ(classID), 0.0f) << classID;
    }
}

}  // namespace
