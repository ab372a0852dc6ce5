// The game data: the databases loaded at start-up and the id-to-text
// vocabularies of the game.
//
// Filled once at start-up on the main thread; read from every thread after.
// The class is declared here in sections, one per group of tables; each
// group's definitions live in files of their own in this folder.
#pragma once

#include "core/critical_section.h"
#include "core/text.h"
#include "core/math/vector3.h"
#include "data/animation/animation_entry.h"
#include "data/database_records.h"
#include "data/id_table.h"

#include <cstdint>

class YorvuGameData {
public:
    // --- game-data object, databases and id tables ---
    // The pack the databases are read from.
    static constexpr const char* SourcePack = "Source";

    // Loads the object classes, builds the built-in tables, then loads the
    // other databases, stopping at the first that fails; false when one
    // failed (already reported). The built-in tables are built either way.
    bool Load(const char* packName = SourcePack);
    // Registers the ids of the id-text table.
    void RegisterIdTexts();

    // Each loader reports its own warning and returns false when its file
    // cannot be read; rows are stored as read, a later row of an id
    // replacing an earlier one.
    bool LoadObjectClasses(const char* packName = SourcePack);
    bool LoadAttachedObjects(const char* packName = SourcePack);
    bool LoadSignPlacements(const char* packName = SourcePack);
    // The four equipment files through one pack; stops at the first that
    // fails, the tables before it staying filled.
    bool LoadEquipment(const char* packName = SourcePack);
    // One row of 86 cells; always true.
    static bool ParseEquipmentRow(const std::vector<YTextLong>& row, EquipmentRecord& record);

    // The class's attachments in file order, or null.
    const AttachmentList* FindAttached(int32_t classID) const;
    // True with the outputs set when the class has a sign placement; else
    // false and the outputs unchanged.
    bool GetSignPlacement(int32_t classID, YVector3& offset, float& yawOffset) const;
    // The board class of sign styles 1 to 4 (11844 to 11847), else 0.
    static int32_t GetSignBoardClassID(int32_t style);
    // Equipment slots 20 to 34; another slot leaves the outputs unchanged. A
    // class missing from the chosen table gives zero position and rotation.
    void GetEquipmentInfo(int32_t classID, int32_t slot, YVector3& position, YVector3& rotation,
                          bool female, bool action) const;

    // Object class accessors. An id above the largest loaded class id is
    // refused with two warnings; a class not in the table gives 0 or false
    // (ConMode and RClassID also warn). Name accessors leave out unchanged
    // when they return false.
    bool CheckClassID(int32_t classID) const;
    int32_t GetObjectClientCatID(int32_t classID) const;
    uint8_t GetObjectClientConMode(int32_t classID) const;
    int32_t GetObjectClientRClassID(int32_t classID) const;
    bool GetObjectClientClassName(int32_t classID, YTextShort& out) const;
    bool GetObjectClientDisplayName(int32_t classID, YTextShort& out) const;
    bool GetObjectClientColName(int32_t classID, YTextShort& out) const;
    bool GetObjectClientVolName(int32_t classID, YTextShort& out) const;
    bool GetObjectClientRooName(int32_t classID, YTextShort& out) const;
    bool GetObjectClientPlaceName(int32_t classID, YTextShort& out) const;
    bool GetObjectClientMatchName(int32_t classID, YTextShort& out) const;
    bool GetObjectClientSupportName(int32_t classID, YTextShort& out) const;
    bool GetObjectClientTrussName(int32_t classID, YTextShort& out) const;

    // Restriction 1: females only (gender 1); 2: males only (gender 0); any
    // other: everyone. message is set only when the result is false.
    static bool CheckWearGender(int32_t restriction, int32_t gender, YTextLong& message);
    // Town facility types 1 to 8; "No Use" for any other.
    // The emote of a chat word: every '/' removed (the word cut at 63
    // characters), compared with the emote names ignoring case; false with
    // id -1 when none matches (emote_names.cpp).
    static bool FindEmote(const char* word, int32_t& id);
    static YTextShort GetFacilityName(int32_t type);
    static YTextLong GetFacilityDescription(int32_t type);
    // The use menu's label of an item action; false, out unchanged, for an
    // unknown code.
    static bool GetItemActionName(int32_t code, YTextShort& out);
    // The confirm dialog's text of a question kind: a fixed question, the
    // caller's text inside one, or the caller's text for kinds without one
    // (kind 73 by the extra value: the target's class; kind 66 by the
    // account's access level). Cut at 1023 characters (confirm_texts.cpp).
    static YTextLong GetConfirmText(int32_t kind, int32_t extra, const char* text, uint32_t accessLevel);
    // value == a, or b != 0 and value == b, or c != 0 and value == c.
    static bool MatchesAnyOf(int32_t value, int32_t a, int32_t b, int32_t c);
    // Range tests on the value taken as unsigned, bounds included.
    static bool IsClassId4330To4382(int32_t classID);
    static bool IsFoodType(int32_t type);
    static bool IsDamageItemType(int32_t type);
    // 435, 436, 437, 439, 440 or 441.
    static bool IsId435To441(int32_t id);
    // Appends the eight built-in tree species in id order; always true.
    bool BuildTreeSpecies();
    // --- end of game-data object, databases and id tables ---

    // --- creature classes, pet commands, skills, animations ---
    // Creature class sizes along x, y (height) and z. The client keeps no
    // creature class records, so every class gives 0.
    float GetCreatureSizeX(int32_t classID) const;
    float GetCreatureSizeY(int32_t classID) const;
    float GetCreatureSizeZ(int32_t classID) const;

    // Name of a pet command (the order a pet follows) and of a creature
    // reaction; false, out unchanged, for an unknown code.
    bool GetPetCommandName(int32_t code, YTextShort& out) const;
    bool GetPetReactionName(int32_t code, YTextShort& out) const;
    // Command code of a pet window command letter ('d', 'e', 'f', 'g'); 0 for
    // any other character.
    int32_t GetPetCommandFromKey(char letter) const;

    // Fills the skill table with the 250 built-in definitions, element n
    // being skill n. Part of Load; always true.
    bool BuildSkillTable();
    // Name of skill 0 to 249; false, out unchanged, for any other id.
    bool GetSkillName(int32_t id, YTextShort& out) const;
    // Group of a skill in the table; -1 for an id without a definition.
    int32_t GetSkillGroup(int32_t id) const;
    // How many skills of the skill's group may be locked at once: 2 for the
    // groups Combat to Construction, 0 for Lore, Magic and unknown skills.
    int32_t GetSkillLockLimit(int32_t id) const;
    // Stores id in out.id, then copies the definition of skill id into out;
    // false when the table has none.
    bool GetSkillInfo(struct SkillDefinition& out, int32_t id) const;

    // File name of an animation ("0001_idle_1"); false, name unchanged, for
    // an id without one.
    bool GetAnimationName(int32_t id, YTextShort& name) const;
    // In-air animation that follows a jump start (21 for any other id).
    int32_t GetJumpInAirAnimation(int32_t start) const;
    // Landing animation that follows an in-air animation (22 for any other).
    int32_t GetJumpLandAnimation(int32_t inAir) const;
    // Ids 3000 to 3100 map to their action_mob_ variant (id + 500) and give
    // false. Otherwise the riding families: mount types 50016 and 50017 give
    // id + 6000, 50024 and 50025 id + 7000, and true; any other mount type
    // gives false and leaves outId unchanged.
    bool GetMountedAnimation(int32_t id, int32_t mountType, int32_t& outId) const;
    // Express and unarmed attack animations, which play with a second set of
    // animation parameters.
    bool IsExpressOrUnarmedAttackAnimation(int32_t id) const;

    // The animation table, key = model set x 10000 + animation id. Add
    // stores a new entry under the key (name cut at 63 characters),
    // replacing one stored before; always true. The lookups give 0 for a
    // key without an entry.
    bool AddAnimation(int32_t key, int32_t frameCount, int32_t value, float duration, const char* name);
    int32_t GetAnimationFrameCount(int32_t key) const;
    // The entry's value: the stop frame the world's table loading enters.
    int32_t GetAnimationValue(int32_t key) const;
    float GetAnimationDuration(int32_t key) const;
    int32_t AnimationCount() const;
    // Frees every entry (a world built again fills the table again).
    void ClearAnimations();
    // --- end of creature classes, pet commands, skills, animations ---

    // --- items, materials, surfaces, colours, conditions ---
    // Durability, quality and condition in words. The integer steps compare
    // the value unsigned, so a negative value gives the top text. All true.
    bool GetDurabilityText(uint32_t value, YTextShort& text) const;
    bool GetQualityText(uint32_t value, YTextShort& text) const;
    bool GetQualityWord(uint32_t value, YTextShort& text) const;
    // fraction 0 to 1.
    bool GetConditionWord(float fraction, YTextShort& text) const;
    // False, text unchanged, when maximum is 0 or less; "Broken" at exactly 0.
    bool GetConditionText(float current, float maximum, YTextShort& text) const;

    // Display prefix of a resource type with a trailing blank ("Ash ");
    // "None" and false for an unknown type.
    bool GetResourceName(int32_t type, YTextShort& text) const;

    // Lower-cases name in place, then looks the material word up; id is the
    // material id, or 0 (and false) for an unknown word.
    bool GetMaterialId(YTextShort& name, int32_t& id) const;
    // Icon name suffix ("_wool") of the fabric and metal variants of item
    // types 959 and 966; false for anything else.
    bool GetMaterialSuffix(int32_t itemType, int32_t material, YTextShort& text) const;
    // Held-item word of animation sound names ("branches", "scrap_wood").
    bool GetHeldItemWord(int32_t itemType, YTextShort& text) const;
    // Dye colour (ARGB) as a display prefix ("Cobalt ") or, with display
    // clear, as a word ("blue"). With display set undyed colours (0 and
    // 0xFFFFFFFF) write nothing and others outside the table give "Tinted ";
    // with display clear a colour outside the table writes nothing and
    // gives false.
    bool GetDyeColorName(uint32_t colour, YTextShort& text, bool display) const;

    // Plans gathering an item: the down animation, how many loops (fewer
    // with more skill, each skill capped at 99) and the total seconds, with
    // the animation durations that duration gives (none: 0 seconds). Types
    // 8, 20 and 190 leave the outputs as they were; other unknown types set
    // them to 0.
    void GetGatherTiming(int32_t itemType, float skillA, float skillB, float skillC, float skillD,
                         int32_t& animation, int32_t& count, float& seconds,
                         float (*duration)(int32_t animationId)) const;
    // Object types a character can sit on.
    bool IsSeatType(int32_t type) const;

    // Terrain surfaces (one byte per cell of a sector's surface map).
    bool IsKnownSurface(int32_t id) const;
    // Writes "Dirt" and gives false for an unknown id.
    bool GetSurfaceName(int32_t id, YTextShort& text) const;
    bool IsPlowedSurface(int32_t id) const;
    bool AcceptsTrees(int32_t id) const;
    // Not rock, wasteland or scrap; unknown ids are workable.
    bool IsWorkableSurface(int32_t id) const;
    // Also not under water.
    bool IsWorkableDrySurface(int32_t id) const;
    // Surface word class of animation sounds: 100 in water, 20 for unknown
    // ids; scrap and charred earth give 121 on one draw in four of the
    // program's random generator (or of generator), else 0.
    int32_t GetSurfaceSoundNumber(int32_t id, bool inWater) const;
    int32_t GetSurfaceSoundNumber(int32_t id, bool inWater, class YRandomGenerator& generator) const;
    // Movement speed factor; 1.0 for unknown ids.
    float GetSurfaceSpeedFactor(int32_t id) const;
    // Whether ground of the surface may be plowed (not 60 to 65, 120 to
    // 122) and changed (not 60 to 65, 100 to 102, 120 to 122).
    static bool IsSurfacePlowable(int32_t id);
    static bool IsSurfaceChangeable(int32_t id);
    // Scale range of grass blades on a surface; 0 to 0 where no grass grows
    // (any id outside the grass table included).
    void GetGrassScaleRange(int32_t id, float& minimum, float& maximum) const;

    // Display priority of a condition (higher first); 0 for unlisted ids.
    int32_t GetConditionPriority(int32_t id) const;

    // Tree species, numbered from 1; null, false or 0 for an unknown species.
    const struct TreeSpecies* GetTreeSpecies(int32_t species) const;
    bool GetTreeBaseOffset(int32_t species, float& out) const;
    // The trunk radius converted from feet (x 0.3048).
    bool GetTreeTrunkRadius(int32_t species, float& out) const;
    float GetTreeReach(int32_t species) const;
    // --- end of items, materials, surfaces, colours, conditions ---

    // --- records, character, society and crafting vocabularies, resources ---
    // Common form: write the text and give true; false, text unchanged, for an
    // unknown code unless said otherwise.
    // 1 "Free" to 5 "Expired".
    static bool GetQuestStateName(int32_t state, YTextLong& text);
    // 0 "None " to 8 "Patrol ", each with a trailing blank.
    static bool GetQuestTypeName(int32_t type, YTextLong& text);
    // The eight starting tribes, 1 to 8.
    static bool GetTribeName(int32_t tribe, YTextShort& text);
    // 0, 2 "Transient"; 3 to 5, 11 "Citizen"; 6 to 10 "Guide"; any other code
    // writes "None" and gives false.
    static bool GetCitizenshipName(int32_t code, YTextShort& text);
    // 1 "Strength" to 8 "Charm".
    static bool GetStatName(int32_t stat, YTextLong& text);
    // Stat 1 to 8 whose name equals word ignoring case; 0 for none.
    static int32_t FindStatByName(const char* word);
    // First skill 0 to 249 whose name without blanks equals word ignoring
    // case ("firebuilding"); -1 for none.
    int32_t FindSkillByName(const char* word) const;

    // Name and icon of a bonus type, then its description appended. An
    // unknown type writes "No Bonus" and "icon_skill_none", appends nothing
    // and gives false.
    static bool GetSkillBonusInfo(int32_t type, YTextShort& name, YTextShort& icon, float percent,
                                  YTextLong& description);
    // Appends the description lines of types 1 to 7, each with " by " and the
    // percent when it is above 0; other types append nothing.
    static void GetSkillBonusText(int32_t type, float percent, YTextLong& description);

    // Turns the confirm dialog's text into the question it asks; a kind or
    // kind 73 subkind without a question keeps the text.
    static void GetConfirmText(int32_t kind, int32_t subkind, YTextLong& text, int32_t value);
    // Subkinds 3, 128 and 156.
    static bool IsDestroyKind(int32_t subkind);
    // Appends the words of a permission code and a lock code, one per decimal
    // digit from the least significant; digit 7 is name1 or name2.
    static void DescribePermissions(int32_t permissionCode, int32_t lockCode, YTextLong& text,
                                    const char* name1, const char* name2);

    // Recipe thresholds 5, 15, ... 100: the one offset places above the
    // highest not above value, the index clamped to the table.
    static int32_t GetRecipeThreshold(int32_t value, int32_t offset);
    // Name of the value's threshold; below 5 "Minimal Recipe". Always true.
    static bool GetRecipeLevelName(int32_t value, YTextShort& text);
    // 70 "Roast" to 76 "Deep Fry".
    static bool GetCookingMethodName(int32_t method, YTextShort& text);
    // 1 " (Female Only) ", 2 " (Male Only) ".
    static bool GetGenderRestrictionText(int32_t restriction, YTextShort& text);
    // Cooking ingredient kinds 615 to 617 and the slots they fit.
    static bool IsIngredientSlotAllowed(int32_t kind, int32_t slot);
    static bool GetItemCategoryName(int32_t category, YTextLong& text);
    static bool GetEquipmentSetName(int32_t group, int32_t set, YTextShort& text);
    static bool GetStatusEffectName(int32_t kind, YTextShort& text);
    // Replaces text with the effect's description; kinds 71 to 77 append the
    // bonus description of type kind - 70 instead.
    static bool GetStatusEffectText(int32_t kind, float value, int32_t flag, YTextLong& text);
    // Pet window key of a pet state: 2 'e', 3 'd', 4 'f', 6 'g'; 0 otherwise.
    static char GetPetCommandKey(int32_t state);
    // value + step kept in the category's range: 0 [1, 7], 1 [11, 15],
    // 2 [21, 21], any other [0, 0].
    static int32_t StepTownBonusType(int32_t category, int32_t value, int32_t step);

    // Name and icon of entry.resource; false, texts unchanged, for an
    // unknown id.
    static bool GetResourceInfo(struct GatherYield& entry);
    // Fills entries (GatherYieldCount of them) from the first on with what
    // workKind can yield; species is a tree species or NoTree. The scrap
    // count is drawn on the first call; a reroll draws it and the scrap
    // slots again. Always true.
    bool BuildGatherYields(int32_t workKind, struct GatherYield* entries, bool reroll,
                           int32_t spare, int32_t species, bool bonus, bool water,
                           class YRandomGenerator& generator);
    // The same with the program's generator.
    bool BuildGatherYields(int32_t workKind, struct GatherYield* entries, bool reroll,
                           int32_t spare, int32_t species, bool bonus, bool water);
    // Targets whose completed gathering re-rolls the rare extras.
    static bool IsRerollTarget(int32_t kind);
    // Fills up to five gather slots (GatherSlotCount, each made empty) with
    // what the spot offers: water and reeds in water, branches and twigs of
    // a tree in reach (sap when touching it), dirt on ground up to 123 (and
    // grass in spring and summer); the others stay -1. The picks are fixed:
    // the refresh flag draws nothing new.
    void FillGatherSlots(int32_t ground, struct GatherSlot* slots, uint8_t refresh, int32_t season, int32_t tree,
                         bool contact, uint8_t water) const;
    // --- end of records, character, society and crafting vocabularies, resources ---

private:
    // --- data: game-data object, databases and id tables ---
    // The tables built in code; they need no file and cannot fail.
    void BuildBuiltInTables();
    // Shared steps of the object class accessors.
    const ObjectClassRecord* FindCheckedClass(int32_t classID, const char* accessor) const;
    bool GetObjectClientName(int32_t classID, YTextShort ObjectClassRecord::*field,
                             const char* accessor, YTextShort& out) const;

    uint32_t largestClassID = 0;  // largest class id loaded, compared unsigned
    YIdTable<ObjectClassRecord> objectClasses;
    YIdTable<EquipmentRecord> equipment;
    YIdTable<EquipmentRecord> equipmentFemale;
    YIdTable<EquipmentRecord> equipmentAction;
    YIdTable<EquipmentRecord> equipmentFemaleAction;
    YIdTable<std::unique_ptr<AttachmentList>> attachedObjects;
    YIdTable<SignPlacement> signPlacements;
    // Species n at element n - 1; built-in constants shared by every object.
    const struct TreeSpecies* treeSpecies[8] = {};
    int32_t treeSpeciesCount = 0;
    // --- end of data: game-data object, databases and id tables ---
    // --- data: creature classes, pet commands, skills, animations ---
    // Skill n's definition at element n, null until BuildSkillTable. The
    // definitions are built-in constants shared by every game-data object.
    const struct SkillDefinition* skills[250] = {};
    // Filled on the world loader thread or at login while the main thread
    // and the reader threads look durations and stop frames up: under
    // animationsCS, a leaf lock (nothing is taken while it is held).
    mutable YCriticalSection animationsCS;
    YIdTable<std::unique_ptr<AnimationEntry>> animations;  // guarded by animationsCS
    // --- end of data: creature classes, pet commands, skills, animations ---
    // --- data: items, materials, surfaces, colours, conditions ---
    // --- end of data: items, materials, surfaces, colours, conditions ---
    // --- data: records, character, society and crafting vocabularies, resources ---
    // Draws the four scrap slots of scavenging.
    void DrawScrapSlots(class YRandomGenerator& generator);

    // The scrap slots: four resource ids in drawn order and a fifth that
    // stays 0. Main thread only, like the gather window that uses them.
    int32_t selectionIds[5] = {};
    // Scrap slots scavenging shows, 1 to 4; 0 until first drawn.
    int32_t scrapCount = 0;
    // --- end of data: records, character, society and crafting vocabularies, resources ---
};

// The process's game-data object.
YorvuGameData& GameData();

// Seconds of the animation stored under key in the game data's animation
// table (plain ids are keys of model set 0); 0 when there is none.
float GetAnimationDuration(int32_t key);
