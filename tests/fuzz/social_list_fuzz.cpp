// Message 62 as its reader gets it (header included), then applied to a
// player's lists.
#include "entities/player.h"
#include "entities/player/social_list_message.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    YorvuPlayer player(42);
    SocialListChange change;
    if (ReadSocialListChange(data, static_cast<uint32_t>(size), change))
        ApplySocialListChange(player, change);
    return 0;
}
