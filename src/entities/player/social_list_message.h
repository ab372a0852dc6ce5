// Message 62: one change of the player's lists (an entry added or removed,
// or a list emptied), read apart from the windows that show the lists.
#pragma once

#include "core/text.h"

#include <cstdint>

class YorvuPlayer;

// Field table (72 bytes):
//   +0   header    id 62, total length 72
//   +12  u32       character id
//   +16  u32       list kind
//   +20  s32       class id
//   +24  s32       days since last active
//   +28  char[16]  name
//   +44  char[16]  second name (the rank's name for kinds 2 and 8)
//   +60  u32       rank id (kinds 2 and 8)
//   +64  u32       rank power level (kinds 2 and 8)
//   +68  u8        leader flag
//   +69  u8        add
//   +70  u8        clear
//   +71  u8        online flag
struct SocialListChange {
    static constexpr uint32_t MessageSize = 72;

    uint32_t characterId = 0;
    uint32_t kind = 0;
    int32_t classId = -1;
    int32_t days = -1;
    YTextShort name;
    YTextShort secondName;
    uint32_t rankId = 0;
    uint32_t rankPower = 0;
    uint8_t leader = 0;
    uint8_t add = 0;
    uint8_t clear = 0;
    uint8_t online = 0;
};

// False, out untouched, for a message shorter than its 72 bytes.
bool ReadSocialListChange(const uint8_t* message, uint32_t size, SocialListChange& out);

// Clear empties the list of the kind; else add enters a member of kinds 1
// and 3 to 7 (days, class id and leader flag kept; an id already there is
// ignored), or the member with the id is removed. The rank lists and the
// town's lists are their windows' own. True when the kind names a social
// list (1, 3 to 7) or a cleared list.
bool ApplySocialListChange(YorvuPlayer& player, const SocialListChange& change);
