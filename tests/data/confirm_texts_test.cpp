/*
 * Checks the question a confirmation shows for a kind number, an extra number, the caller's text
 * and an access number. The table case passes "Brann" as the text, so each expected string shows
 * whether a kind has a fixed question, builds the text into a sentence or hands it back alone. The
 * second case checks that the result is held to 1023 characters.
 */
#include "data/game_data.h"

#include <gtest/gtest.h>

#include <string>

TEST(ConfirmTexts, EachKindShowsItsQuestion)
{
    const struct {
        int32_t kind;
        // Kind 73 is the one tried with several extra values: 128 asks about dismantling a
        // building, 156 about removing a totem, and 4 has no question, so the text comes back.
        int32_t extra;
        // Kind 66 is the one tried with several access values, and 2 and 3 give different
        // warnings.
        uint32_t access;
        const char* shown;
    } cases[] = {
        {1, 0, 0, "Do you want to permanently delete this character?"},
        {6, 0, 0, "Do you want to discard this item?"},
        {11, 0, 0, "Brann requests a trade.\n\nDo you accept?"},
        {31, 0, 0, "Would you like to join\nBrann's party?"},
        {40, 0, 0, "Will you ally with the Brann tribe?"},
        {50, 0, 0, "Would you like to join the Brann tribe?"},
        {62, 0, 0, "Do you want to place\na Trade Totem here?"},
        {63, 0, 0, "Do you want to place\na Quest Totem here?"},
        {64, 0, 0, "Do you want to place\na Control Totem here?"},
        {66, 0, 2,
         "All buildings, their contents, quests and trade items will be lost.\n\nAre you sure you\n want to "
         "abandon this tribe?"},
        {66, 0, 3, "Uncollected quests and trade items will be lost. Are you sure you want to abandon this tribe?"},
        {70, 0, 0, "Brann"},
        {71, 0, 0, "Do you want to promote\nthis member?\n\nYou will lose your\nTribe Leader status!"},
        {73, 3, 0, "Do you want to destroy this?"},
        {73, 86, 0, "Do you want to destroy this?"},
        {73, 128, 0, "Do you want to dismantle this building?"},
        {73, 156, 0, "Do you want to remove this totem?"},
        {73, 4, 0, "Brann"},
        {77, 0, 0, "Quality levels will merge. Do you want to stack items?"},
        {74, 0, 0, "Brann"},
        {0, 0, 0, "Brann"},
        {-5, 0, 0, "Brann"},
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(c.shown, YorvuGameData::GetConfirmText(c.kind, c.extra, "Brann", c.access).c_str())
            << "kind " << c.kind << " extra " << c.extra << " access " << c.access;
    }
    // A fixed question ignores the caller's text; an empty text stays empty.
    EXPECT_STREQ("Do you want to discard this item?", YorvuGameData::GetConfirmText(6, 0, "ignored", 0).c_str());
    EXPECT_STREQ("", YorvuGameData::GetConfirmText(19, 0, "", 0).c_str());
}

TEST(ConfirmTexts, ALongTextIsCutAt1023Characters)
{
    const std::string name(1100, 'x');
    // Kind 11 starts with the name, so 1023 of its 1100 characters use up the room and " requests
    // a trade." never appears.
    const std::string framed = YorvuGameData::GetConfirmText(11, 0, name.c_str(), 0).c_str();
    EXPECT_EQ(1023u, framed.size());
    EXPECT_EQ(std::string(1023, 'x'), framed) << "the name fills it before the question's end";
    // Kind 19 returns the text without a sentence around it, and the same limit holds.
    EXPECT_EQ(1023u, std::string(YorvuGameData::GetConfirmText(19, 0, name.c_str(), 0).c_str()).size());
}
