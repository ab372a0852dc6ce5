/*
 * Decodes one social list message and applies it to the player's lists. ReadSocialListChange turns
 * the bytes into a SocialListChange, and ApplySocialListChange then clears a list, removes an
 * entry or adds one.
 */
#include "entities/player/social_list_message.h"

#include "core/byte_reader.h"
#include "entities/player.h"

bool ReadSocialListChange(const uint8_t* message, uint32_t size, SocialListChange& out)
{
    ByteReader reader(message, size);
    // Filled locally and copied out only after the reader's check, so a short message leaves out
    // untouched.
    SocialListChange change;
    reader.Skip(12);
    change.characterId = reader.U32();
    change.kind = reader.U32();
    change.classId = reader.I32();
    change.days = reader.I32();
    reader.Text(change.name, 16);
    reader.Text(change.secondName, 16);
    change.rankId = reader.U32();
    change.rankPower = reader.U32();
    change.leader = reader.U8();
    change.add = reader.U8();
    change.clear = reader.U8();
    change.online = reader.U8();
    if (!reader.Ok())
        return false;
    out = change;
    return true;
}

bool ApplySocialListChange(YorvuPlayer& player, const SocialListChange& change)
{
    // Kinds above 10 become 0 before the signed cast, so a huge value cannot turn negative.
    const int32_t kind = change.kind <= 10 ? static_cast<int32_t>(change.kind) : 0;
    // Clear is tested first and wins over add.
    if (change.clear != 0)
        return player.ClearList(kind);
    std::vector<YSocialListEntry>* list = player.SocialList(kind);
    if (list == nullptr)
        return false;
    const int32_t key = static_cast<int32_t>(change.characterId);
    if (change.add == 0) {
        player.RemoveSocialEntry(kind, key);
        return true;
    }
    const size_t before = list->size();
    player.AddSocialEntry(kind, key, change.name, change.secondName, YTextShort(), static_cast<int32_t>(player.id),
                          0, 0, change.leader, change.online);
    // Only a grown list has the new entry at its back; for an id already present, back() would be
    // some other entry.
    if (list->size() > before) {
        YSocialListEntry& added = list->back();
        added.ids[0] = change.days;
        added.ids[1] = change.classId;
    }
    return true;
}
