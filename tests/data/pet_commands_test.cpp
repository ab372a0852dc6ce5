/*
 * Checks the pet command lookups of YorvuGameData on a new object with no tables loaded. The name
 * lookups return whether the code is known and leave the text alone when it is not. The letter
 * lookup returns the code itself, with 0 for an unknown letter.
 */
#include "data/game_data.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

struct NameRow {
    int32_t code;
    const char* name;  // null: unknown code
};

class PetCommands : public ::testing::Test {
protected:
    std::unique_ptr<YorvuGameData> data = std::make_unique<YorvuGameData>();
};

TEST_F(PetCommands, CommandNames)
{
    const NameRow rows[] = {
        {2, "Stay"}, {5, "Go Home"}, {7, "Mount"},
        {1, nullptr}, {8, nullptr}, {0, nullptr}, {-1, nullptr},
    };
    for (const NameRow& row : rows) {
        YTextShort out("unchanged");
        EXPECT_EQ(data->GetPetCommandName(row.code, out), row.name != nullptr) << row.code;
        EXPECT_STREQ(out, row.name != nullptr ? row.name : "unchanged") << row.code;
    }
}

TEST_F(PetCommands, ReactionNames)
{
    // Code 0 is a real reaction, while command code 0 is unknown, so 0 cannot serve as "none" in
    // both.
    const NameRow rows[] = {
        {0, "Ignore"}, {2, "Go Away"}, {5, "Go To Target"}, {6, "Run To Target"},
        {7, nullptr}, {-1, nullptr},
    };
    for (const NameRow& row : rows) {
        YTextShort out("unchanged");
        EXPECT_EQ(data->GetPetReactionName(row.code, out), row.name != nullptr) << row.code;
        EXPECT_STREQ(out, row.name != nullptr ? row.name : "unchanged") << row.code;
    }
}

TEST_F(PetCommands, CommandLetters)
{
    // Case matters: 'd' gives 3 but 'D' gives 0.
    const struct {
        char letter;
        int32_t code;
    } rows[] = {
        {'d', 3}, {'e', 2}, {'f', 4}, {'g', 6},
        {'D', 0}, {'c', 0}, {'h', 0}, {'\0', 0},
    };
    for (const auto& row : rows)
        EXPECT_EQ(data->GetPetCommandFromKey(row.letter), row.code) << row.letter;
}

}  // namespace
