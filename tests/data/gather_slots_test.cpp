/*
 * Checks which resources the gather slots offer for a given ground value, season, tree, contact
 * and water. FilledSlotNames lets FillGatherSlots fill an array and returns the names of the slots
 * in use, checking the empty ones on the way. The test compares these lists, order included.
 */
#include "data/game_data.h"

#include "data/gather/gather_slot.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

std::vector<std::string> FilledSlotNames(int32_t ground, int32_t season, int32_t tree, bool contact, uint8_t water)
{
    const YorvuGameData data;
    GatherSlot slots[GatherSlotCount];
    data.FillGatherSlots(ground, slots, 0, season, tree, contact, water);
    std::vector<std::string> names;
    bool ended = false;
    for (const GatherSlot& slot : slots) {
        // A negative resource marks an empty slot. Once one was seen, a later filled slot fails
        // the check below, so a gap cannot pass.
        if (slot.resource < 0) {
            ended = true;
            EXPECT_STREQ(slot.name.c_str(), "");
            continue;
        }
        EXPECT_FALSE(ended) << "filled slots come first";
        // rfind from position 0 can match only there, so the icon must start with the prefix.
        EXPECT_NE(std::string(slot.icon.c_str()).rfind("icon_resource_", 0), std::string::npos);
        names.push_back(slot.name.c_str());
    }
    return names;
}

using SlotNames = std::vector<std::string>;

} // namespace

TEST(GatherSlots, TheSpotDecidesWhatTheSlotsOffer)
{
    EXPECT_EQ(FilledSlotNames(3, 0, -1, false, 0), (SlotNames{"Dirt"})) << "winter ground";
    EXPECT_EQ(FilledSlotNames(3, 2, -1, false, 0), (SlotNames{"Dirt", "Grass"})) << "summer ground";
    EXPECT_EQ(FilledSlotNames(124, 2, -1, false, 0), SlotNames{}) << "above 123 no ground";
    EXPECT_EQ(FilledSlotNames(150, 1, -1, false, 1), (SlotNames{"Water", "Reeds"}));
    EXPECT_EQ(FilledSlotNames(3, 1, 7, false, 0), (SlotNames{"Branches", "Twigs", "Dirt", "Grass"}));
    EXPECT_EQ(FilledSlotNames(3, 1, 7, true, 1), (SlotNames{"Water", "Reeds", "Branches", "Twigs", "Sap"})) << "five at most";
    EXPECT_EQ(FilledSlotNames(-1, 1, -1, false, 0), SlotNames{}) << "no ground value";
}
