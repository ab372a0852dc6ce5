/*
 * Checks that tree species lookups by id work only once the table is built, and that unknown ids
 * are refused without touching the caller's output.
 */
#include "data/game_data.h"
#include "data/tree_species.h"

#include <gtest/gtest.h>

TEST(TreeSpecies, LookupsNeedTheBuiltTableAndBoundTheId)
{
    YorvuGameData data;
    EXPECT_EQ(data.GetTreeSpecies(1), nullptr) << "nothing before the table is built";
    ASSERT_TRUE(data.BuildTreeSpecies());

    struct Case {
        int32_t id;
        const char* name;
        float baseOffset;
        float trunkFeet;
        float reach;
    } cases[] = {
        {1, "Aspen", 0.325f, 0.5978f, 25.0f},
        {2, "DouglasFir", 4.0f, 4.2f, 100.0f},
        {8, "WhiteFir", 1.7f, 2.4304f, 81.0f},
    };
    for (const Case& c : cases) {
        const TreeSpecies* species = data.GetTreeSpecies(c.id);
        ASSERT_NE(species, nullptr) << c.id;
        EXPECT_EQ(species->id, c.id);
        EXPECT_STREQ(species->name, c.name);
        float value = 0.0f;
        ASSERT_TRUE(data.GetTreeBaseOffset(c.id, value));
        EXPECT_FLOAT_EQ(value, c.baseOffset);
        ASSERT_TRUE(data.GetTreeTrunkRadius(c.id, value));
        // The expected trunk sizes are in feet and the lookup answers in metres: 0.5978 x 0.3048
        // is about 0.1822 for id 1.
        EXPECT_FLOAT_EQ(value, c.trunkFeet * 0.3048f);
        EXPECT_FLOAT_EQ(data.GetTreeReach(c.id), c.reach);
    }

    for (int32_t unknown : {0, 9, -1, 1000}) {
        EXPECT_EQ(data.GetTreeSpecies(unknown), nullptr) << unknown;
        // The 42 is a marker that both failed lookups must leave in place. GetTreeReach has no
        // success flag, so 0 is its answer for an unknown id.
        float value = 42.0f;
        EXPECT_FALSE(data.GetTreeBaseOffset(unknown, value));
        EXPECT_FALSE(data.GetTreeTrunkRadius(unknown, value));
        EXPECT_EQ(value, 42.0f) << "output untouched";
        EXPECT_EQ(data.GetTreeReach(unknown), 0.0f);
    }
}
