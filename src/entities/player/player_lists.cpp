// The local player's lists that the server fills: social lists, rank and
// tribe names, town texts, quests, the vendor lists, the stats and the
// small records beside them.
#include "entities/player.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Index into the player's skills, read by StableCapacity.
constexpr int32_t StableSkill = 101;

// Scans from the front and returns the first match, or null. The pointer leads into the vector, so
// it is valid only until the list grows or loses an entry. Key is deduced from both the value and
// the member, so their types must be identical.
template <typename Entry, typename Key>
Entry* FindKey(std::vector<Entry>& list, Key key, Key Entry::*field)
{
    for (Entry& entry : list) {
        if (entry.*field == key)
            return &entry;
    }
    return nullptr;
}

// Removes the first entry with the key, keeping the order of the rest.
template <typename Entry>
bool RemoveKey(std::vector<Entry>& list, int32_t key, int32_t Entry::*field)
{
    const auto found = std::find_if(list.begin(), list.end(), [&](const Entry& e) { return e.*field == key; });
    if (found == list.end())
        return false;
    list.erase(found);
    return true;
}

// Adds to the rank-name and tribe-member lists. A known key is refused with false and the stored
// entry keeps its old name and value; to change one, remove it first.
bool AddNamed(std::vector<YNamedEntry>& list, int32_t key, const YTextShort& name, int32_t value)
{
    if (FindKey(list, key, &YNamedEntry::key) != nullptr)
        return false;
    YNamedEntry entry;
    entry.key = key;
    entry.name = name;
    entry.value = value;
    list.push_back(entry);
    return true;
}

bool AddNameEntry(std::vector<YNameEntry>& list, int32_t key, const YTextShort& name)
{
    if (FindKey(list, key, &YNameEntry::key) != nullptr)
        return false;
    YNameEntry entry;
    entry.key = key;
    entry.name = name;
    list.push_back(entry);
    return true;
}

bool AddQuest(std::vector<YQuestEntry>& list, const YQuestEntry& quest)
{
    if (FindKey(list, quest.id, &YQuestEntry::id) != nullptr)
        return false;
    list.push_back(quest);
    return true;
}

} // namespace

// Takes three runs of eight floats: current values, maxima and use counts. The first two go
// through statOf, the third does not. For k = 5, values[5] and values[13] become the current value
// and maximum of stat 6, while values[21] goes to extra[1] of stat 5.
void YorvuPlayer::SetStats(const float values[24])
{
    // Where the message's k-th current value and maximum go; the use counts
    // come in stat order.
    static const int32_t statOf[StatCount] = {0, 1, 2, 3, 4, 6, 7, 5};
    for (int32_t k = 0; k < StatCount; ++k) {
        stats[statOf[k]].current = values[k];
        stats[statOf[k]].maximum = values[StatCount + k];
        stats[k].extra[1] = values[2 * StatCount + k];
    }
}

bool YorvuPlayer::ClearList(int32_t listKind)
{
    // SocialList gives null for a kind that has no social list; those kinds go on to the switch
    // below.
    if (std::vector<YSocialListEntry>* list = SocialList(listKind)) {
        list->clear();
        // The party flag describes the party list, so it is reset along with it.
        if (listKind == PartyListType)
            partyFlag = 0;
        return true;
    }
    switch (listKind) {
    case 2:
        rankNames.clear();
        return true;
    case 8:
        tribeMembers.clear();
        return true;
    case 9:
        textEntries.clear();
        return true;
    case 10:
        names.clear();
        return true;
    default:
        return false;
    }
}

// False means the kind has no social list. A key already present returns true and leaves the
// stored entry unchanged, where AddRankName and AddTribeMember return false for a duplicate.
bool YorvuPlayer::AddSocialEntry(int32_t listKind, int32_t key, const YTextShort& entryName, const YTextShort& text2,
                                 const YTextShort& text3, int32_t value1, int32_t value2, int32_t value3,
                                 int32_t value4, int32_t online)
{
    std::vector<YSocialListEntry>* list = SocialList(listKind);
    if (list == nullptr)
        return false;
    if (FindKey(*list, key, &YSocialListEntry::key) != nullptr)
        return true;
    YSocialListEntry entry;
    entry.key = key;
    entry.name = entryName;
    entry.text2 = text2;
    entry.text3 = text3;
    entry.values[0] = value1;
    entry.values[1] = value2;
    entry.values[2] = value3;
    entry.value = value4;
    // The local player's own entry is marked online whatever the caller passed. The key is cast
    // because it is compared with the player's unsigned id. The entry's ids and vitals keep their
    // defaults, -1 and 0.
    entry.online = static_cast<uint32_t>(key) == id ? 1 : online;
    list->push_back(entry);
    return true;
}

bool YorvuPlayer::RemoveSocialEntry(int32_t listKind, int32_t key)
{
    std::vector<YSocialListEntry>* list = SocialList(listKind);
    return list != nullptr && RemoveKey(*list, key, &YSocialListEntry::key);
}

// Searches in the order 1, 3, 4, 5, 6, so a key held in several lists gives the first of these
// kinds. Kind 7 is not searched, and 0 means not found.
int32_t YorvuPlayer::FindSocialKind(int32_t key) const
{
    for (int32_t kind : {1, 3, 4, 5, 6}) {
        // Kind 2 is not a social list, so the indices close the gap: kind 1 is list 0, kind 3 is
        // list 1 and kind 6 is list 4.
        const std::vector<YSocialListEntry>& list = socialLists[kind == 1 ? 0 : kind - 2];
        for (const YSocialListEntry& entry : list) {
            if (entry.key == key)
                return kind;
        }
    }
    return 0;
}

bool YorvuPlayer::AddRankName(int32_t key, const YTextShort& entryName, int32_t value)
{
    return AddNamed(rankNames, key, entryName, value);
}

bool YorvuPlayer::RemoveRankName(int32_t key) { return RemoveKey(rankNames, key, &YNamedEntry::key); }

void YorvuPlayer::ClearRankNames() { rankNames.clear(); }

bool YorvuPlayer::FindRankName(int32_t key, char* out) const
{
    for (const YNamedEntry& entry : rankNames) {
        if (entry.key == key) {
            // Copies the full capacity, not just the text's length, so `out` must have room for
            // YTextShort::Capacity bytes. When the key is missing, `out` is left untouched.
            std::memcpy(out, entry.name.c_str(), YTextShort::Capacity);
            return true;
        }
    }
    return false;
}

bool YorvuPlayer::AddTribeMember(int32_t key, const YTextShort& entryName, int32_t value)
{
    return AddNamed(tribeMembers, key, entryName, value);
}

bool YorvuPlayer::RemoveTribeMember(int32_t key) { return RemoveKey(tribeMembers, key, &YNamedEntry::key); }

void YorvuPlayer::ClearTribeMembers() { tribeMembers.clear(); }

bool YorvuPlayer::AddTextEntry(int32_t key, const YTextShort& title, const YTextLong& text)
{
    if (FindKey(textEntries, key, &YTextEntry::key) != nullptr)
        return false;
    YTextEntry entry;
    entry.key = key;
    entry.title = title;
    entry.text = text;
    textEntries.push_back(entry);
    return true;
}

bool YorvuPlayer::RemoveTextEntry(int32_t key) { return RemoveKey(textEntries, key, &YTextEntry::key); }

bool YorvuPlayer::AddName(int32_t key, const YTextShort& entryName) { return AddNameEntry(names, key, entryName); }

bool YorvuPlayer::RemoveName(int32_t key) { return RemoveKey(names, key, &YNameEntry::key); }

// The character selects the list: an ampersand the first, an apostrophe the second. Another
// character adds nothing and returns false, the same result as a duplicate key.
bool YorvuPlayer::AddTribeName(int32_t key, const YTextShort& entryName, char list)
{
    if (list == '&')
        return AddNameEntry(tribeNames[0], key, entryName);
    if (list == '\'')
        return AddNameEntry(tribeNames[1], key, entryName);
    return false;
}

int32_t YorvuPlayer::StableCapacity() const
{
    // Two places, plus one for each full 12.5 points of the skill's raw value. A value of 30 gives
    // 2.4, floored to 2, so 4 places; 100 gives 10.
    return 2 + static_cast<int32_t>(std::floor(skills[StableSkill].value * 8.0f * 0.01f));
}

bool YorvuPlayer::KnowsConstructionScheme() const
{
    for (const SchemeRecord& scheme : schemes) {
        if (scheme.id == constructionScheme)
            return true;
    }
    return false;
}

bool YorvuPlayer::AddTribeQuest(const YQuestEntry& quest) { return AddQuest(tribeQuests, quest); }

bool YorvuPlayer::AddBoardQuest(const YQuestEntry& quest) { return AddQuest(boardQuests, quest); }

// The result is true even when the list is full or already holds the item, so it cannot tell
// whether the item was added. AddMarketListing behaves the same.
bool YorvuPlayer::AddSaleListing(const ItemRecord& item) { return vendorSales.Add(item); }

bool YorvuPlayer::AddMarketListing(const ItemRecord& item) { return vendorSearch.Add(item); }

bool YorvuPlayer::AddHistoryEntry(const VendorHistoryEntry& entry)
{
    // Once 500 entries are held new ones are refused; older ones are not pushed out.
    constexpr size_t HistoryCapacity = 500;
    if (salesHistory.size() >= HistoryCapacity)
        return false;
    for (const VendorHistoryEntry& known : salesHistory) {
        // The first value serves as the entry's key, so a repeated entry is not listed twice.
        if (known.values[0] == entry.values[0])
            return false;
    }
    salesHistory.push_back(entry);
    return true;
}

bool YorvuPlayer::ClearUseTarget()
{
    // Assigning a fresh value resets the bounds and the flags together. The result is false in
    // each case, so it says nothing about whether a target was set.
    useTarget = YUseTarget();
    return false;
}

bool YorvuPlayer::ForgetOpenContainer(int32_t containerId)
{
    if (!HasItems())
        return false;
    // Empties the first open container with this id, but leaves its slot in openContainers, so the
    // collection's size does not change.
    for (ItemContainer& container : Items().openContainers) {
        if (container.containerId == containerId) {
            container.Clear();
            return true;
        }
    }
    return false;
}

bool YorvuPlayer::HasItemInPacks(int32_t itemId) const
{
    // Id 0 is rejected at once, so an empty item record cannot count as a match. HasItems must
    // pass before m_items is followed below.
    if (itemId == 0 || !HasItems())
        return false;
    for (const ItemContainer& container : m_items->inventory.containers) {
        // A container with id 0 is skipped, whatever its records hold. Just the inventory's
        // containers are searched, not the open ones.
        if (container.containerId == 0)
            continue;
        for (const ItemRecord& item : container.items) {
            if (item.itemId == itemId)
                return true;
        }
    }
    return false;
}
