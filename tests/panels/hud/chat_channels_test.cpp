// The chat routing in one table: a line type's channel and the tabs that
// show it under the first start's filters.
#include "panels/hud/chat/chat_channels.h"
#include "panels/hud/hud_layout_defaults.h"

#include <gtest/gtest.h>

// Checks the way of a chat line from its type to its channel and from there to the tabs whose
// filter has that channel on. Each row of the table gives one type, the channel expected for it
// and the four tabs' answers under the default filters. Type 15 and the largest 32-bit value show
// that such types fall back to Local.
TEST(ChatChannels, LineTypeToChannelToTabs)
{
    struct Case {
        uint32_t type;
        ChatChannel channel;
        bool local, global, combat, system;
    } cases[] = {
        {0, ChatLocal, true, false, false, false},
        {1, ChatTribe, true, false, false, false},
        {2, ChatTribe, true, false, false, false},
        {3, ChatLocal, true, false, false, false},
        {4, ChatHelp, true, false, false, true},
        {5, ChatGlobal, true, true, false, false},
        {6, ChatAnnounce, true, true, false, false},
        {7, ChatSystem, false, true, false, true},
        {8, ChatSystem, false, true, false, true},
        {9, ChatPrivate, true, false, false, false},
        {10, ChatHelp, true, false, false, true},
        {11, ChatCombat, false, false, true, false},
        {12, ChatCombat, false, false, true, false},
        {13, ChatCombat, false, false, true, false},
        {14, ChatCombat, false, false, true, false},
        {15, ChatLocal, true, false, false, false},
        {0xFFFFFFFFu, ChatLocal, true, false, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ChatChannelOfLineType(c.type), c.channel) << "type " << c.type;
        // The columns are put in the order of the tab numbers, 0 Local to 3 System.
        const bool tabs[4] = {c.local, c.global, c.combat, c.system};
        for (int32_t tab = 0; tab < ChatTabCount; ++tab)
            EXPECT_EQ(ChatTabShows(DefaultChatFilters, tab, c.type), tabs[tab]) << "type " << c.type << " tab " << tab;
    }
    uint8_t none[ChatTabCount][ChatChannelCount] = {};
    // The range runs one past both ends, so -1 and ChatTabCount, which name no tab, must answer
    // false too.
    for (int32_t tab = -1; tab <= ChatTabCount; ++tab)
        EXPECT_FALSE(ChatTabShows(none, tab, 8)) << "a channel off in every filter, tab " << tab;
}
