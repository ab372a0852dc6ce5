// The chat console's channels: the channel a line type goes to, and which
// console tabs show it by their filters.
#pragma once

#include <cstdint>

// Channels in filter order.
enum ChatChannel : int32_t {
    ChatLocal = 0,
    ChatGlobal = 1,
    ChatTribe = 2,
    ChatPrivate = 3,
    ChatAnnounce = 4,
    ChatSystem = 5,
    ChatCombat = 6,
    ChatHelp = 7,
};
constexpr int32_t ChatChannelCount = 8;
constexpr int32_t ChatTabCount = 4;

// 1, 2 Tribe; 4, 10 Help; 5 Global; 6 Announce; 7, 8 System; 9 Private;
// 11-14 Combat; every other type Local.
ChatChannel ChatChannelOfLineType(uint32_t lineType);

// Whether tab shows lineType under the filters (tab-major, one byte per
// channel, nonzero shown).
bool ChatTabShows(const uint8_t (&filters)[ChatTabCount][ChatChannelCount], int32_t tab, uint32_t lineType);

// The line type whose lines also go to the alert list.
constexpr uint32_t AlertChatType = 7;
