// The local player (and the characters of the select screen).
#pragma once

#include "core/math/bounding_volume.h"
#include "core/text.h"
#include "data/item_record.h"
#include "data/scheme_record.h"
#include "data/skill_record.h"
#include "world/position.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

// The per-frame movement requests that the key commands set while their
// keys are held; the frame clears all but auto-move at its start.
struct YMovementRequests {
    uint8_t forward = 0;
    uint8_t backward = 0;
    uint8_t strafeLeft = 0;
    uint8_t strafeRight = 0;
    uint8_t turnLeft = 0;
    uint8_t turnRight = 0;
    uint8_t walk = 0;
    uint8_t sprint = 0;
    uint8_t autoMove = 0;

    void ClearPerFrame()
    {
        uint8_t keep = autoMove;
        *this = YMovementRequests();
        autoMove = keep;
    }
};

// A character's looks: 21 values (skin, hair, face, height ...).
struct CharacterAppearance {
    static constexpr int32_t ValueCount = 21;
    int32_t values[ValueCount] = {};

    CharacterAppearance() { Reset(); }
    // Hair and beard colour 1, value 13 1, height 176 cm, weight 68 kg, skin
    // hue 0.0, tone 10.0 and melanin 75.0 (the last three floats); the rest 0.
    void Reset()
    {
        for (int32_t& value : values)
            value = 0;
        values[9] = 1;
        values[11] = 1;
        values[13] = 1;
        values[16] = 176;
        values[17] = 68;
        SetFloat(18, 0.0f);
        SetFloat(19, 10.0f);
        SetFloat(20, 75.0f);
    }
    float Float(int32_t index) const
    {
        float value;
        std::memcpy(&value, &values[index], sizeof value);
        return value;
    }
    void SetFloat(int32_t index, float value) { std::memcpy(&values[index], &value, sizeof value); }
};

static_assert(sizeof(CharacterAppearance) == 84, "the appearance is 84 bytes");

// One of the eight stats: the current and the largest value, then two
// values of the character's own.
struct YStatRecord {
    float current = 0.0f;
    float maximum = 0.0f;
    float extra[2] = {};
};

static_assert(sizeof(YStatRecord) == 16, "a stat record is 16 bytes");

// The 24 stat values of the stat message, as received.
struct YStatBlock {
    int32_t values[24] = {};
};

static_assert(sizeof(YStatBlock) == 96, "the stat block is 96 bytes");

// A place the character creator offers to start at.
struct YStartLocation {
    int32_t id = 0;
    YPosition position;
    YTextShort name;
    YTextLong description;
};

// One of the player's pets. A pet whose state is 2 or more and that is not
// stabled is the one out with the player (the active pet).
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

// A member of one of the social lists: its key (the member's id), its name,
// the online value and, in the party, four vital values.
struct YSocialListEntry {
    int32_t key = 0;
    YTextShort name;
    int32_t online = 0;
    int32_t values[4] = {};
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

// The local player's items: its slot records and their containers, the
// containers of other objects it has open (at most four at once) and the ids
// of the loot and construction-site containers it looks into.
struct YPlayerItems {
    static constexpr int32_t OpenContainerCount = 4;

    InventoryRecord inventory;
    // What the loot window shows: the items of the looted container by
    // their slots.
    InventoryRecord loot;
    ItemContainer openContainers[OpenContainerCount];
    int32_t externalContainerId = 0;
    int32_t lootContainerId = 0;
    int32_t siteContainerId = 0;
};

// Allocated 16-byte aligned (C++17 aligned new and delete).
class alignas(16) YorvuPlayer {
public:
    explicit YorvuPlayer(uint32_t entityId);
    // Inline, so every user (also the portable world code) has the type's
    // run-time information.
    virtual ~YorvuPlayer() = default;

    // The player's own per-frame update.
    virtual void Update() {}

    uint32_t id;
    YTextShort name;
    YTextShort modelClass;
    YPosition position;
    // Where the player was before the last move.
    YPosition previousPosition;
    float scale = 1.0f;
    // Collision box around the feet-centred position.
    YBoundingVolume box;
    float yaw = 0.0f;
    YMovementRequests requests;
    int32_t actionState = 0;
    bool mouseLookLock = false;
    bool towing = false;
    // Unconscious: the countdown (seconds) runs until the death state.
    uint8_t unconscious = 0;
    float countdown = 0.0f;
    // Set when the player entered the death state (its death record exists).
    bool deathRecord = false;

    // --- records the server keeps up to date ---
    // Written by the dispatcher (reader, worker and main threads, mostly
    // under the engine lock) and read by the windows on the main thread.
    static constexpr int32_t SkillCount = 250;
    static constexpr int32_t StatCount = 8;
    static constexpr int32_t ToolSlotCount = 5;
    // The social lists by list type 1, 3, 4, 5, 6 (the party) and 7.
    static constexpr int32_t SocialListCount = 6;
    static constexpr int32_t PartyListType = 6;

    // Skill index outside 0..249: false, nothing changes. Otherwise the value
    // (which resets the record's other run-time values), then the lock state,
    // level and use counts; true.
    bool SetSkill(int32_t index, float value, int32_t level, uint8_t lockState, int32_t recentUses,
                  int32_t totalUses);
    // The two names are cut at 63 characters.
    void SetAffiliation(const YTextShort& name1, const YTextShort& name2, int32_t a, int32_t b, int32_t c);
    void SetStatBlock(YStatBlock block);
    // Empties the pet list and the active pet.
    void ClearPets();
    // Appends the entry; an entry with state 2 or more (unsigned) that is not
    // stabled also becomes the active pet.
    void AddPet(int32_t petId, int32_t classId, int32_t stabled, int32_t homeStable, uint8_t flag, int32_t state,
                uint8_t unconscious, const YTextShort& name1, const YTextShort& name2, const YTextShort& name3);
    // The state of the first pet with the id, and of the active pet when it is
    // that pet; false when no pet in the list has the id.
    bool SetPetState(int32_t petId, int32_t state);
    // The online value of the entry with the key in list type 1, 3, 4, 5, 6
    // or 7; other types and unknown keys change nothing (false).
    bool SetSocialEntryState(int32_t listType, int32_t key, int32_t value);
    // The four vital values of the party member with the key; true also when
    // there is none.
    bool SetSocialEntryValues(int32_t key, int32_t a, int32_t b, int32_t c, int32_t d);
    // The list of a list type; null for types without one.
    std::vector<YSocialListEntry>* SocialList(int32_t listType);
    // False, nothing added, when a recipe with the record's first value is
    // known already.
    bool AddRecipe(const uint8_t (&record)[YRecipe::RecordSize], const YTextShort& name);
    // A copy, unless a scheme with the same id is known (false).
    bool AddScheme(const SchemeRecord& scheme);
    // The first scheme with the id; false when none.
    bool RemoveScheme(int32_t schemeId);
    // Every scheme of the category; true.
    bool RemoveSchemeCategory(int32_t category);
    void AddStartLocation(int32_t locationId, const YTextShort& locationName, const YTextLong& description,
                          const YPosition& where);

    // The item records, made on first use (about 1.5 MB; the select-screen
    // players never need them).
    YPlayerItems& Items()
    {
        if (!m_items)
            m_items = std::make_unique<YPlayerItems>();
        return *m_items;
    }
    bool HasItems() const { return m_items != nullptr; }

    // From the login reply: the account's access level and a second account
    // value.
    uint32_t accessLevel = 0;
    uint32_t accountValue = 1;
    // From the control-state message: the level (below 1 the tutorial opens
    // at world entry), the experience and the level-up flag.
    int32_t level = 0;
    int32_t experience = 0;
    int32_t levelUpFlag = 0;

    // From the world-entry record.
    int32_t birthDay = 0;
    int32_t birthMonth = 0;
    CharacterAppearance appearance;
    YStatRecord stats[StatCount];
    uint8_t mode = 0;
    int32_t groupId = 0;
    SkillRecord skills[SkillCount];
    int32_t toolSlotItems[ToolSlotCount] = {};
    // The record's four closing values, in record order.
    int32_t entryValues[4] = {};

    YTextShort affiliationNames[2];
    int32_t affiliationValues[3] = {};
    int32_t statValues[24] = {};
    std::vector<YPetEntry> pets;
    // The pet out with the player; petId 0 when none.
    YPetEntry activePet;
    std::vector<YSocialListEntry> socialLists[SocialListCount];
    std::vector<YRecipe> recipes;
    std::vector<SchemeRecord> schemes;
    std::vector<YStartLocation> startLocations;
    // Who whispered to the player last; the reply command answers them.
    YTextShort lastWhisperer;
    // Set by the server to end the current action; the player's update ends
    // it and clears the flag.
    uint8_t endAction = 0;
    // Set when a craft or cook request is sent, cleared by its answer.
    uint8_t craftRequestPending = 0;

private:
    std::unique_ptr<YPlayerItems> m_items;
};
