// The local player (and the characters of the select screen).
#pragma once

#include "core/math/bounding_volume.h"
#include "core/text.h"
#include "data/item_record.h"
#include "data/scheme_record.h"
#include "data/skill_record.h"
#include "data/vendor_history.h"
#include "entities/player/player_list_records.h"
#include "world/position.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

class YorvuWorld;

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

    // --- the lists the server keeps (entities/player/player_lists.cpp and
    // player.cpp). The dispatcher and the windows' handlers call them under
    // the engine lock; the windows read the lists. Adds of a key that is
    // present are ignored, removal keeps the order of the rest. ---

    // Message 206: current values, maxima and use counts of the eight
    // stats, as the message orders them (current and maximum: stats 0 to 4,
    // 6, 7, 5; use counts: stats 0 to 7). The third value stays.
    void SetStats(const float values[24]);
    // Appends, without a duplicate check.
    void AddStartLocation(int32_t locationId, const YTextShort& locationName, const YTextLong& description,
                          const YPosition& where);
    // Kinds 1 and 3 to 7 empty a social list (6 also clears the party
    // flag), 2 the rank names, 8 the tribe members, 9 the text entries, 10
    // the names; false for any other kind.
    bool ClearList(int32_t kind);
    // Kinds 1 and 3 to 7: true, nothing added, when the key is present; the
    // new entry is online (1) when the key is the player's own id. False for
    // another kind.
    bool AddSocialEntry(int32_t kind, int32_t key, const YTextShort& entryName, const YTextShort& text2,
                        const YTextShort& text3, int32_t value1, int32_t value2, int32_t value3, int32_t value4,
                        int32_t online);
    // The first entry with the key; false when none.
    bool RemoveSocialEntry(int32_t kind, int32_t key);
    // Message 67: the online value of the entry with the key (1 for the
    // player's own id in kinds 1 to 4); false for an unknown kind or key.
    bool SetSocialOnline(int32_t kind, int32_t key, int32_t value);
    // Message 63: the party member's four vital values; true also when the
    // key is not in the party.
    bool UpdatePartyMember(int32_t key, int32_t a, int32_t b, int32_t c, int32_t d);
    // The first of kinds 1, 3, 4, 5, 6 whose list holds the key; 0 when none.
    int32_t FindSocialKind(int32_t key) const;
    // The list of a social kind; null for other kinds.
    std::vector<YSocialListEntry>* SocialList(int32_t kind);
    bool AddRankName(int32_t key, const YTextShort& entryName, int32_t value);
    bool RemoveRankName(int32_t key);
    void ClearRankNames();
    // Copies the name of the rank with the key (64 characters); false, the
    // buffer untouched, when there is none.
    bool FindRankName(int32_t key, char* out) const;
    bool AddTribeMember(int32_t key, const YTextShort& entryName, int32_t value);
    bool RemoveTribeMember(int32_t key);
    void ClearTribeMembers();
    bool AddTextEntry(int32_t key, const YTextShort& title, const YTextLong& text);
    bool RemoveTextEntry(int32_t key);
    bool AddName(int32_t key, const YTextShort& entryName);
    bool RemoveName(int32_t key);
    // List '&' is the first tribe name list, '\'' the second; false for
    // another list character.
    bool AddTribeName(int32_t key, const YTextShort& entryName, char list);
    // Empties the pet list and the current pet.
    void ClearPets();
    // Appends the entry; one with state 2 or more (unsigned) that is not
    // stabled also becomes the current pet.
    void AddPet(int32_t petId, int32_t classId, int32_t stabled, int32_t homeStable, uint8_t flag, int32_t state,
                uint8_t unconscious, const YTextShort& name1, const YTextShort& name2, const YTextShort& name3);
    // Message 166: the state of the current pet (when it is that pet) and of
    // the first pet with the id; false when no pet in the list has the id.
    bool SetPetState(int32_t petId, int32_t state);
    // 2 + floor(skill 101 x 8 x 0.01).
    int32_t StableCapacity() const;
    // A copy, unless a scheme with the same id is known (false).
    bool AddScheme(const SchemeRecord& scheme);
    // The first scheme with the id; false when none.
    bool RemoveScheme(int32_t schemeId);
    // Every scheme of the group; true.
    bool RemoveSchemeGroup(int32_t group);
    // Whether the schemes hold the current construction's scheme.
    bool KnowsConstructionScheme() const;
    // False, nothing added, when a recipe with the record's first value is
    // known already.
    bool AddRecipe(const uint8_t (&record)[YRecipe::RecordSize], const YTextShort& recipeName);
    // Once per quest id each.
    bool AddTribeQuest(const YQuestEntry& quest);
    bool AddBoardQuest(const YQuestEntry& quest);
    // The vendor's lists: at most 500 sales and 5000 search results, each
    // item once (further items ignored, true); at most 500 history entries,
    // each key once (false when refused).
    bool AddSaleListing(const ItemRecord& item);
    bool AddMarketListing(const ItemRecord& item);
    bool AddHistoryEntry(const VendorHistoryEntry& entry);
    // Empties the use menu's target; false.
    bool ClearUseTarget();
    // Clears the first open-container record with the id; false when none.
    bool ForgetOpenContainer(int32_t containerId);
    // Whether an item of a present carried container (its id not 0) has the
    // id; false for 0.
    bool HasItemInPacks(int32_t itemId) const;

    // --- area scans (entities/player/area_scans.cpp): the square of half
    // size h around the player over the nine grid sectors, in slot order,
    // under the world's read lock and one sector lock at a time. ---

    // False at the first cell of plowed ground (surface 4); surface gets the
    // last value read.
    bool HasNoPlowedCell(YorvuWorld& world, float h, int32_t* surface);
    // False at the first cell the mode refuses (0 plow, 1 change the ground,
    // 2 surface 2); surface gets that cell's value.
    bool ScanSurfaceArea(YorvuWorld& world, float h, int32_t mode, int32_t* surface);
    // True when an object blocks a terrain edit in the box: a sector object
    // other than kinds 6, 13 and 14, or any item object; name (64 bytes) and
    // id of the first.
    bool IsTerrainEditBlocked(YorvuWorld& world, float h, char* objectName, int32_t* objectId);
    // True when any object stands in the box; name and id of the first.
    bool IsAreaBlocked(YorvuWorld& world, float h, char* objectName, int32_t* objectId);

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
    std::vector<YStartLocation> startLocations;
    // The social lists by kind 1, 3, 4, 5, 6 (the party) and 7.
    std::vector<YSocialListEntry> socialLists[SocialListCount];
    uint8_t partyFlag = 0;
    std::vector<YNamedEntry> rankNames;
    std::vector<YNamedEntry> tribeMembers;
    std::vector<YTextEntry> textEntries;
    std::vector<YNameEntry> names;
    std::vector<YPetEntry> pets;
    // The pet out with the player; petId 0 when none.
    YPetEntry activePet;
    std::vector<YQuestEntry> tribeQuests;
    std::vector<YNameEntry> tribeNames[2];
    std::vector<SchemeRecord> schemes;
    // The scheme of the construction the player works on; -1 none.
    int32_t constructionScheme = -1;
    std::vector<YRecipe> recipes;
    std::vector<YQuestEntry> boardQuests;
    YVendorItemList vendorSales{500};
    YVendorItemList vendorSearch{5000};
    std::vector<VendorHistoryEntry> salesHistory;
    YUseTarget useTarget;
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
