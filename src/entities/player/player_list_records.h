// The records of the lists the server keeps for the local player: start
// locations, social lists, rank and tribe names, town texts, pets, quests,
// recipes and the vendor lists. The windows read them directly.
#pragma once

#include "core/math/bounding_volume.h"
#include "core/text.h"
#include "data/records/item_record.h"
#include "world/position.h"

#include <cstddef>
#include <cstdint>
#include <unordered_set>
#include <vector>

// A place the character creator offers to start at.
struct YStartLocation {
    int32_t id = 0;
    YPosition position;
    YTextShort name;
    YTextLong description;
};

// A member of one of the social lists (kinds 1 and 3 to 7): its key (the
// member's id), three texts, the online value, two ids (-1 none; message 62
// puts the days since last active and the class id there), a value (the
// leader flag of message 62) and, in the party, the four vital values
// (health maximum and current, energy maximum and current).
struct YSocialListEntry {
    int32_t values[3] = {};
    int32_t key = 0;
    YTextShort name;
    YTextShort text2;
    YTextShort text3;
    int32_t online = 0;
    int32_t ids[2] = {-1, -1};
    int32_t value = 0;
    int32_t vitals[4] = {};
};

// An entry of the rank-name list and of the tribe-member list.
struct YNamedEntry {
    int32_t key = 0;
    YTextShort name;
    int32_t value = 0;
};

// A town text: its title and its text.
struct YTextEntry {
    int32_t key = 0;
    YTextShort title;
    YTextLong text;
};

// A name with its key (the tribe window's lists).
struct YNameEntry {
    int32_t key = 0;
    YTextShort name;
};

// One of the player's pets, in the fields of the pet message. A pet whose
// state is 2 or more and that is not stabled is the one out with the
// player (the current pet).
struct YPetEntry {
    int32_t petId = 0;
    int32_t classId = 0;
    int32_t stabled = 0;
    int32_t homeStable = 0;
    uint8_t flag = 0;
    int32_t state = 0;
    uint8_t unconscious = 0;
    YTextShort names[3];
};

// A quest of the tribe's list or of the quest board: its id and the rest of
// its 80-byte record.
struct YQuestEntry {
    static constexpr size_t RecordSize = 80;
    int32_t id = 0;
    uint8_t data[RecordSize - sizeof(int32_t)] = {};
};

// A cooking recipe: the 80-byte record (its first value is the recipe's key)
// and its name.
struct YRecipe {
    static constexpr size_t RecordSize = 80;
    uint8_t record[RecordSize] = {};
    YTextShort name;

    int32_t Key() const
    {
        return static_cast<int32_t>(static_cast<uint32_t>(record[0]) | static_cast<uint32_t>(record[1]) << 8 |
                                    static_cast<uint32_t>(record[2]) << 16 | static_cast<uint32_t>(record[3]) << 24);
    }
};

// The target of the use menu: its bounds and its flags and ids.
struct YUseTarget {
    YBoundingVolume bounds;
    uint8_t flags[33] = {};
};

// A vendor list of items: at most `capacity`, each item id once. The ids
// are kept in a set beside the list, so the server's thousands of search
// results are added without a scan of the list each.
class YVendorItemList {
public:
    explicit YVendorItemList(size_t capacity_) : capacity(capacity_) {}

    // Appends the item unless the list is full or holds its id; true either
    // way (the capped list ignores further items).
    bool Add(const ItemRecord& item)
    {
        if (items.size() >= capacity || !ids.insert(item.itemId).second)
            return true;
        items.push_back(item);
        return true;
    }
    void Clear()
    {
        items.clear();
        ids.clear();
    }
    const std::vector<ItemRecord>& Items() const { return items; }
    size_t Size() const { return items.size(); }

    const size_t capacity;

private:
    std::vector<ItemRecord> items;
    std::unordered_set<int32_t> ids;
};
