/*
 * Sorts line types into channels with a switch, then uses the channel to index a tab's filter row.
 */
#include "panels/hud/chat/chat_channels.h"

ChatChannel ChatChannelOfLineType(uint32_t lineType)
{
    switch (lineType) {
    case 1:
    case 2: return ChatTribe;
    case 4:
    case 10: return ChatHelp;
    case 5: return ChatGlobal;
    case 6: return ChatAnnounce;
    case 7:
    case 8: return ChatSystem;
    case 9: return ChatPrivate;
    case 11:
    case 12:
    case 13:
    case 14: return ChatCombat;
    default: return ChatLocal;
    }
}

bool ChatTabShows(const uint8_t (&filters)[ChatTabCount][ChatChannelCount], int32_t tab, uint32_t lineType)
{
    // The tab is checked before indexing; the channel needs no check, since the switch yields only
    // 0 to 7.
    if (tab < 0 || tab >= ChatTabCount)
        return false;
    return filters[tab][ChatChannelOfLineType(lineType)] != 0;
}
