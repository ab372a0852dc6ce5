// The local player (and the characters of the select screen).
#pragma once

#include "actions/timed/combat/combat_state.h"
#include "actions/timed/crafting/crafting_state.h"
#include "actions/timed/player_action_record.h"
#include "core/math/bounding_volume.h"
#include "core/text.h"
#include "data/records/item_record.h"
#include "data/records/scheme_record.h"
#include "data/records/skill_record.h"
#include "data/records/vendor_history.h"
#include "entities/character_appearance.h"
#include "entities/creature.h"
#include "entities/death_marker.h"
#include "entities/player/player_links.h"
#include "entities/player/player_list_records.h"
#include "world/position.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

class YorvuWorld;

// The movement keys. The key commands set a byte while its key is held and
// the frame clears all but the toggles (auto-move, walk toggle, auto-sprint)
// at its start, so each byte reads as "held this frame".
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
    // The auto-walk key's toggle.
    uint8_t walkToggle = 0;
    uint8_t autoSprint = 0;
    // The free camera's keys.
    uint8_t cameraUp = 0;
    uint8_t cameraDown = 0;
    uint8_t cameraRotateLeft = 0;
    uint8_t cameraRotateRight = 0;
    uint8_t cameraTiltLeft = 0;
    uint8_t cameraTiltRight = 0;

    void ClearPerFrame()
    {
        const uint8_t keepAuto = autoMove;
        const uint8_t keepToggle = walkToggle;
        const uint8_t keepSprint = autoSprint;
        *this = YMovementRequests();
        autoMove = keepAuto;
        walkToggle = keepToggle;
        autoSprint = keepSprint;
    }
};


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
//
// The local player is the engine's one player object; the characters of the
// select screen are objects of the same class that never move. Main thread,
// or a message handler under the engine lock: the player has no lock of its
// own. Its behaviour lives in entities/player/: the state tests and small
// operations (player_state.cpp), the movement update (player_movement.cpp),
// the collision probes (player_probes.cpp), the reports to the server
// (player_reports.cpp) and the engine's per-frame steps (player_control.cpp,
// camera_follow.cpp).
class alignas(16) YorvuPlayer : public YorvuCreature {
public:
    explicit YorvuPlayer(uint32_t entityId);
    // Inline, so every user (also the portable world code) has the type's
    // run-time information.
    ~YorvuPlayer() override = default;

    YTextShort modelClass;
    YMovementRequests requests;
    // The movement mode byte the state report carries: 0 idle, 1 walk,
    // 2 run, 3 sprint, 30 immobilised, 40 seated, 50 asleep; 10 more while
    // swimming (UpdateMoveMode).
    int32_t actionState = 0;
    bool mouseLookLock = false;
    // The model tows an object.
    bool towing = false;
    // Set while the player stands in a town (the ambient sounds play the
    // town bed). Characters subsystem: the server's player-state field that
    // sets it is not read yet.
    uint8_t inTown = 0;
    // Keeps the crosshair hidden in the world while set; nothing sets it yet.
    uint8_t hideCrosshair = 0;
    // Placed when the death timer ran out (it shows the body where the
    // player died); deleted by revival. Null while none.
    std::unique_ptr<DeathMarker> deathMarker;

    // --- movement, probes, reports and control (entities/player/) ---
    // Set by the engine before the player moves; the player moves only in a
    // world with its services. Main thread.
    YPlayerLinks links;

    // Movement update (player_movement.cpp): mouseDx steers (0 when the
    // mouse does not), cameraPitch is the camera's pitch, dt the frame
    // seconds. *completed is false after an early return.
    void Update(int32_t mouseDx, float cameraPitch, float dt, bool* completed);

    // Collision probes (player_probes.cpp). Each takes the world's read hold
    // and one sector lock at a time; the caller holds neither.
    bool CollideAndSlide(const YPosition& from, YPosition& to);
    bool ProbeGround(float& drop, bool& onObject);
    bool ProbeSlope(bool& canLand);
    bool ProbeSupport(YVector3& normal);
    void ProbeTouchedObjects();
    // Ray from the chest ahead (target sector below 1) or to the target; hit
    // is in the frame of the sector it was found in, with the player's
    // sector index.
    bool PickObjectAhead(float length, const YPosition& target, YPosition& hit);

    // The creature's animation update (UpdateAnimation) in the player's
    // world: a new animation starts on the model and sets animationChanged.
    void RunAnimationUpdate();

    // Reports (player_reports.cpp): false when nothing could be sent.
    bool SyncToServer(float dt);

    // State tests (player_state.cpp); read-only but IsCombatBlocked, which
    // shows "Combat Blocked!" under condition 61.
    bool IsMoveKeyActive() const;
    bool IsCombatBlocked();
    bool IsBusyForClick() const;
    bool IsBusyForUse() const;
    bool IsBusyForAction() const;
    bool IsBusyForEmote() const;
    bool CannotEmoteHere() const;

    // The hand slots 32 and 33 of the inventory: the slot type (the
    // equipment slot the item is carried in) of the item in one, 0 when the
    // slot is empty; the larger of the two; whether either holds an item.
    int32_t HandSlotType(int32_t slot) const;
    int32_t LargerHandSlotType() const;
    bool HoldsHandItem() const;

    // Appearance adjusters of the character creator.
    void ClampBirthDay();
    void AdjustHeight(int32_t delta);
    void AdjustWeight(int32_t delta);
    void AdjustSkinTone(int32_t delta);
    void AdjustMelanin(int32_t delta);
    // Weight / (height / 100)^2 of the appearance.
    float BodyMassValue() const;

    // Message 149: names cut at 63 characters.
    void SetTerritory(const char* territoryName, const char* tribeName, uint32_t danger, uint32_t warning,
                      uint32_t relation);
    // Stops a differing action animation, sends request 146 and refreshes the
    // hand items when the timed action is active; clears the record always.
    void CancelPendingAction();
    void AdvanceUseTimer(float dt);
    void UpdateMoveMode();
    void ClearAnimationFlags();
    // Back to the state of a new player (death record, animations,
    // creator values, timers).
    void Reset();

    // Territory of message 149 (the minimap shows it).
    struct Territory {
        YTextShort name;
        YTextShort tribeName;
        uint32_t danger = 0;
        uint32_t warning = 0;
        uint32_t relation = 0;
    };
    Territory territory;
    // The last object the player stands in (ProbeTouchedObjects).
    YTextShort touchedName;
    // Mouse-combat hand selector (0 or 1).
    int32_t combatHand = 1;
    // Set when the world moved the player into another sector; the next
    // state report sends it once.
    uint8_t sectorCrossed = 0;
    // The head's pitch: the camera's pitch less 10 degrees in combat mode,
    // else 0 (the position report carries it).
    float headPitch = 0.0f;
    // The camera's yaw, which the player turns toward in combat mode (set by
    // the control step).
    float cameraYaw = 0.0f;
    // The ground probe's last answer: the player stands on an object.
    bool standingOnObject = false;
    // The point the camera follows (UpdatePlayerModel).
    YVector3 eyePoint;
    // Movement not yet handed on: fractions of x, y, z, and whole units of x
    // and z for the world's streaming.
    float travelFraction[3] = {};
    float travelCounterX = 0.0f;
    float travelCounterZ = 0.0f;
    // Seconds since the last position and state reports.
    float positionReportTime = 0.0f;
    float stateReportTime = 0.0f;
    float gatherProgress = 0.0f;
    // Derived movement keys: run (neither walk key nor walk toggle) and
    // sprint (the sprint key, cleared by the gait limits).
    uint8_t running = 0;
    uint8_t sprinting = 0;
    // Jump and fall state (the creature's movementState drives it).
    float jumpStartHeight = 0.0f;
    float jumpTimer = 0.0f;
    YVector3 launchVelocity;
    uint8_t movedInWorld = 0;
    // Seconds until the logout request; -1 when idle.
    float logoutTimer = -1.0f;
    // Seconds of the unstuck cool-down; -1 at construction, 180 after an
    // attack.
    float unstuckCooldown = -1.0f;
    // Action-animation percent left and revive seconds (the control bar).
    int32_t actionAnimationPercent = 0;
    int32_t reviveSeconds = 0;
    // Character creator.
    int32_t characterValue = 0;
    int32_t statPoints = 100;
    int32_t creatorChoices[12] = {};
    int32_t startLocationIndex = 0;
    // Terraform tool settings.
    uint8_t terraformMode = 0;
    int32_t brushSize = 2;
    float terraformValues[3] = {0.5f, 1.0f, 4.0f};
    int32_t terraformSteps = 3;
    // The timed action the player runs, and the action animation when it
    // started.
    PlayerActionRecord actionRecord;
    int32_t actionStartAnimation = 0;
    // Follow-on phases the stance animation player adds (to/loop/from).
    int32_t animationSequenceCount = 0;
    // The resource of the running gather.
    int32_t gatheredResource = 0;
    // Set to 1 by the stand-up before a jump.
    int32_t poseOverride = 0;
    // The timed action's animation now playing (0 when none).
    int32_t currentActionAnimation = 0;
    // Deferred starts of the crafting and cooking actions.
    uint8_t craftStart = 0;
    uint8_t cookStart = 0;
    int32_t chosenScheme = -1;
    // Attack state (player_control.cpp).
    YPlayerAttack attack;
    // The hand items' swing times in milliseconds and the left hand's grip
    // (3: the weapon is held in both hands), which the actions subsystem
    // sets when it refreshes the hand items; 0 until then.
    uint32_t handSwingMs[2] = {};
    int32_t leftHandGrip = 0;
    // The value of the last loop stop asked while an action or attack loop
    // played; 0 when none is pending.
    int32_t pendingLoopStop = 0;
    // The windows' construction, crafting and cooking choices and the
    // swing state (actions/timed/crafting/, actions/timed/combat/).
    YCraftingState crafting;
    YCombatState combat;

    // --- records the server keeps up to date ---
    // Written by the dispatcher (reader, worker and main threads, mostly
    // under the engine lock) and read by the windows on the main thread.
    static constexpr int32_t SkillCount = 250;
    // The inventory's two hand slots.
    static constexpr int32_t HandSlotA = 32;
    static constexpr int32_t HandSlotB = 33;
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
    // size h around the player over the nine grid sectors of links.world, in
    // slot order, under the world's read lock and one sector lock at a time.
    // Without a world nothing is found. ---

    // False at the first cell of plowed ground (surface 4); surface gets the
    // last value read.
    bool HasNoPlowedCell(float h, int32_t* surface);
    // False at the first cell the mode refuses (0 plow, 1 change the ground,
    // 2 surface 2); surface gets that cell's value.
    bool ScanSurfaceArea(float h, int32_t mode, int32_t* surface);
    // True when an object blocks a terrain edit in the box: a sector object
    // other than kinds 6, 13 and 14, or any item object; name (64 bytes) and
    // id of the first.
    bool IsTerrainEditBlocked(float h, char* objectName, int32_t* objectId);
    // True when any object stands in the box; name and id of the first.
    bool IsAreaBlocked(float h, char* objectName, int32_t* objectId);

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
    // Set by the console's "*godmode" (objects of kind 14 become pickable).
    bool godMode = false;
    // From the control-state message: the level (below 1 the tutorial opens
    // at world entry), the experience and the level-up flag.
    int32_t level = 0;
    int32_t experience = 0;
    int32_t levelUpFlag = 0;
    // The ground value the gather slots were last filled for; -1 at start.
    int32_t gatherGround = -1;

    // From the world-entry record.
    int32_t birthDay = 0;
    int32_t birthMonth = 0;
    YStatRecord stats[StatCount];
    SkillRecord skills[SkillCount];
    int32_t toolSlotItems[ToolSlotCount] = {};
    // The tool belt's object classes (0: no tool), beside their item ids.
    int32_t toolSlotClasses[ToolSlotCount] = {};
    // The record's four closing values, in record order.
    int32_t entryValues[4] = {};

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
    // The player flag of the gauges message (60).
    uint8_t playerFlag = 0;
    // Set by the server to end the current action; the player's update ends
    // it and clears the flag.
    uint8_t endAction = 0;
    // Set when a craft or cook request is sent, cleared by its answer.
    uint8_t craftRequestPending = 0;

private:
    std::unique_ptr<YPlayerItems> m_items;
};
