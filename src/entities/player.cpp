/*
 * Fills and edits the player's skill table and its vectors of pets, social entries, recipes,
 * schemes and start locations. Lookups are linear scans by id or key, and the adders for recipes
 * and schemes scan before they append, so those two lists gain no duplicates here. The social
 * calls reach their vector through SocialList, which maps a list kind to an array slot. The
 * current pet is a copy held beside the pet list, so pet changes have to reach both.
 */
#include "entities/player.h"

#include "core/engine.h"

#include <algorithm>
#include <cstring>

YorvuPlayer::YorvuPlayer(uint32_t entityId) : modelClass("human")
{
    id = entityId;
    name = "Player";
    birthDay = 1;
    birthMonth = 1;
    attack.Clear();
}

bool YorvuPlayer::SetSkill(int32_t index, float value, int32_t level, uint8_t lockState, int32_t recentUses,
                           int32_t totalUses)
{
    if (index < 0 || index >= SkillCount)
        return false;
    SkillRecord& skill = skills[index];
    // The value goes in first because setting it resets other fields of the record, which the
    // setters below then fill.
    skill.SetValue(value);
    skill.SetLockState(lockState);
    skill.SetLevel(level);
    skill.SetRecentUses(recentUses);
    skill.SetTotalUses(totalUses);
    return true;
}

void YorvuPlayer::ClearPets()
{
    pets.clear();
    activePet = YPetEntry();
}

void YorvuPlayer::AddPet(int32_t petId, int32_t petClass, int32_t stabled, int32_t homeStable, uint8_t flag,
                         int32_t state, uint8_t petUnconscious, const YTextShort& name1, const YTextShort& name2,
                         const YTextShort& name3)
{
    YPetEntry entry;
    entry.petId = petId;
    entry.classId = petClass;
    entry.stabled = stabled;
    entry.homeStable = homeStable;
    entry.flag = flag;
    entry.state = state;
    entry.unconscious = petUnconscious;
    entry.names[0] = name1;
    entry.names[1] = name2;
    entry.names[2] = name3;
    pets.push_back(entry);
    // The cast makes a negative state count as large: -1 becomes 4294967295 and passes, while 0
    // and 1 do not.
    if (static_cast<uint32_t>(state) >= 2 && stabled == 0) {
        // The current pet keeps its id, class, home, state, unconscious
        // flag and names.
        activePet = entry;
        activePet.flag = 0;
    }
}

bool YorvuPlayer::SetPetState(int32_t petId, int32_t state)
{
    // The id 0 marks an empty current pet, so a call with id 0 must not match it. The result
    // depends on the list alone, even if this copy was updated.
    if (activePet.petId != 0 && activePet.petId == petId)
        activePet.state = state;
    for (YPetEntry& pet : pets) {
        if (pet.petId == petId) {
            pet.state = state;
            return true;
        }
    }
    return false;
}

std::vector<YSocialListEntry>* YorvuPlayer::SocialList(int32_t listKind)
{
    switch (listKind) {
    case 1:
        return &socialLists[0];
    case 3:
    case 4:
    case 5:
    case 6:
    case 7:
        // Kind 2 has no social list, so the kinds after it move down by two: 3 gives slot 1 and 7
        // gives slot 5.
        return &socialLists[listKind - 2];
    default:
        return nullptr;
    }
}

bool YorvuPlayer::SetSocialOnline(int32_t listKind, int32_t key, int32_t value)
{
    std::vector<YSocialListEntry>* list = SocialList(listKind);
    if (list == nullptr)
        return false;
    // Only kinds 1, 3 and 4 get this far with a match, as SocialList has already refused the
    // others up to 4.
    if (listKind <= 4 && static_cast<uint32_t>(key) == id)
        value = 1;
    for (YSocialListEntry& entry : *list) {
        if (entry.key == key) {
            entry.online = value;
            return true;
        }
    }
    return false;
}

bool YorvuPlayer::UpdatePartyMember(int32_t key, int32_t a, int32_t b, int32_t c, int32_t d)
{
    // The dereference needs no null check because PartyListType is 6, which SocialList maps to
    // slot 4.
    for (YSocialListEntry& entry : *SocialList(PartyListType)) {
        if (entry.key == key) {
            entry.vitals[0] = a;
            entry.vitals[1] = b;
            entry.vitals[2] = c;
            entry.vitals[3] = d;
            break;
        }
    }
    return true;
}

bool YorvuPlayer::AddRecipe(const uint8_t (&record)[YRecipe::RecordSize], const YTextShort& recipeName)
{
    YRecipe recipe;
    std::memcpy(recipe.record, record, sizeof(recipe.record));
    recipe.name = recipeName;
    const int32_t key = recipe.Key();
    for (const YRecipe& known : recipes) {
        if (known.Key() == key)
            return false;
    }
    recipes.push_back(recipe);
    return true;
}

bool YorvuPlayer::AddScheme(const SchemeRecord& scheme)
{
    for (const SchemeRecord& known : schemes) {
        if (known.id == scheme.id)
            return false;
    }
    schemes.push_back(scheme);
    return true;
}

bool YorvuPlayer::RemoveScheme(int32_t schemeId)
{
    auto it = std::find_if(schemes.begin(), schemes.end(),
                           [schemeId](const SchemeRecord& s) { return s.id == schemeId; });
    if (it == schemes.end())
        return false;
    schemes.erase(it);
    return true;
}

bool YorvuPlayer::RemoveSchemeGroup(int32_t group)
{
    // remove_if moves the kept schemes to the front in their order, and erase then cuts off the
    // leftover tail; with no match the range is empty and nothing changes.
    schemes.erase(std::remove_if(schemes.begin(), schemes.end(),
                                 [group](const SchemeRecord& s) { return s.category == group; }),
                  schemes.end());
    return true;
}

void YorvuPlayer::AddStartLocation(int32_t locationId, const YTextShort& locationName,
                                   const YTextLong& description, const YPosition& where)
{
    YStartLocation location;
    location.id = locationId;
    location.position = where;
    location.name = locationName;
    location.description = description;
    startLocations.push_back(location);
}
