// Skill bonuses, recipes and cooking, item categories, equipment sets and
// gender restrictions.
#include "data/game_data.h"

#include "data/vocabulary/vocabulary_table.h"

namespace {

// One row per bonus type. The type numbers have gaps (8 to 10 and 16 to 21), so rows are found by
// searching for the type and not by position.
struct SkillBonus {
    int32_t type;
    const char* name;
    const char* icon;
    const char* skillLine;  // types 2 to 7: the first description line
};

const SkillBonus SkillBonuses[] = {
    {1, "Scholarship", "icon_skill_architecture", nullptr},
    {2, "Tool Mastery", "icon_skill_toolcraft", "\nToolcraft skill increased"},
    {3, "Weapon Mastery", "icon_skill_weaponcraft", "\nWeaponcraft skill increased"},
    {4, "Basket Mastery", "icon_skill_basketry", "\nBasketry skill increased"},
    {5, "Cloth Mastery", "icon_skill_tailoring", "\nTailoring skill increased"},
    {6, "Leather Mastery", "icon_skill_leathercraft", "\nLeathercraft skill increased"},
    {7, "Bone Mastery", "icon_skill_bonecraft", "\nBonecraft skill increased"},
    {11, "Hunting", "icon_skill_hunting", nullptr},
    {12, "Gathering", "icon_skill_foraging", nullptr},
    {13, "Forestry", "icon_skill_logging", nullptr},
    {14, "Scavenging", "icon_skill_scavenging", nullptr},
    {15, "Building", "icon_skill_masonry", nullptr},
    {22, "Cooking", "icon_skill_cooking", nullptr},
};

// Returns a pointer into the static table, which the caller must not free, or null for a type
// without a row, such as 9.
const SkillBonus* FindSkillBonus(int32_t type)
{
    for (const SkillBonus& bonus : SkillBonuses) {
        if (bonus.type == type) {
            return &bonus;
        }
    }
    return nullptr;
}

// Ascending, and parallel to RecipeLevelNames: entry i of one belongs to entry i of the other.
// Both the search and the clamp count on 12 entries.
const int32_t RecipeThresholds[12] = {5, 15, 25, 35, 45, 50, 55, 65, 75, 85, 95, 100};
const char* const RecipeLevelNames[12] = {
    "Minimal Recipe", "Simple Recipe", "Novice Recipe", "Apprentice Recipe",
    "Craftsman Recipe", "Sous Recipe", "Artisan Recipe", "Adept Recipe",
    "Mentor Recipe", "Executive Recipe", "Master Recipe", "GrandMaster Recipe",
};

// Index of the highest threshold not above value; -1 below the first.
int32_t RecipeLevelIndex(int32_t value)
{
    // The scan has no early exit. Because the thresholds ascend, the last one that passes is the
    // highest: 52 passes 5, 15, 25, 35, 45 and 50 and ends at index 5, while 4 passes none and
    // stays at -1.
    int32_t index = -1;
    for (int32_t i = 0; i < 12; ++i) {
        if (RecipeThresholds[i] <= value) {
            index = i;
        }
    }
    return index;
}

// Takes 64 bits so that an index plus a caller's offset arrives without overflow and is only then
// cut to 0 to 11.
int32_t ClampRecipeIndex(int64_t index)
{
    return index < 0 ? 0 : index > 11 ? 11 : static_cast<int32_t>(index);
}

// The same codes and words stand in the ItemActions table of the object vocabulary, so a change to
// one list needs the same change in the other.
const CodeText CookingMethods[] = {
    {70, "Roast"}, {71, "Grill"}, {72, "Boil"}, {73, "Smoke"},
    {74, "Bake"}, {75, "Fry"}, {76, "Deep Fry"},
};

// The codes agree with CheckWearGender, where 1 admits females only and 2 males only. The texts
// carry their own spaces on both sides, so they can be joined to other words as they are.
const CodeText GenderRestrictions[] = {
    {1, " (Female Only) "}, {2, " (Male Only) "},
};

// Item categories: consecutive runs of codes.
struct CodeRun {
    // Code first + i has the name names[i], so a name inserted in the middle of a list renumbers
    // those after it.
    int32_t first;
    const char* const* names;
    int32_t count;
};

const char* const ContainerCategories[] = {
    "Material", "Component", "Pack", "Pouch", "Bowl", "Basket", "Bin", "Barrel",
};
const char* const WornCategories[] = {
    "Calf", "Chest", "Elbow", "Foot", "Forearm", "Hand", "Head", "Knee", "Shoulder", "Thigh",
    "Upper Arm", "Waist", "Neck", "Torso", "Legs",
};
const char* const WeaponCategories[] = {
    "Axe", "Bow", "Arrow", "Club", "Knife", "Pick", "Polearm", "Shovel", "Staff",
};
const char* const CraftToolCategories[] = {
    "Awl", "Bevel", "Bone File", "Bone Graver", "Bone Saw", "Paintbrush", "Bucket", "Chalk",
    "Chisel", "Stone Chisel", "Craft Knife", "Drill", "Hammer", "Lasher", "Leather Tool",
    "Measure", "Mill Needle", "Mortar", "Needle", "Paddle", "Pins", "Planer", "Pliers",
    "Press Board", "Punch", "Saw", "Scraper", "Screwdriver", "Shears", "Slicer", "Seam Roll",
    "Tongs", "Trowel", "Waterskin", "Weaver", "Wrench", "Skewer", "Fishing Rod",
};
const char* const CartCategories[] = {
    "Cart Frame", "Cart Cover", "Cart Handle", "Cart Hull", "Cart Wheel", "Cart Axle",
};
const char* const CartCategory[] = {"Cart"};

// Takes the array by reference so that the length comes from its type. A run's count thus follows
// its list when names are added, and a plain pointer does not compile.
template <size_t N>
constexpr int32_t CountOf(const char* const (&)[N])
{
    return static_cast<int32_t>(N);
}

// The runs cover 1 to 8, 20 to 34, 51 to 59, 101 to 138, 201 to 206 and 210. They must not
// overlap, since the lookup stops at the first run that holds the code; "Cart" has its own run
// because 207 to 209 are unused.
const CodeRun ItemCategories[] = {
    {1, ContainerCategories, CountOf(ContainerCategories)},
    {20, WornCategories, CountOf(WornCategories)},
    {51, WeaponCategories, CountOf(WeaponCategories)},
    {101, CraftToolCategories, CountOf(CraftToolCategories)},
    {201, CartCategories, CountOf(CartCategories)},
    {210, CartCategory, CountOf(CartCategory)},
};

// Equipment sets: (group, set) rows, and groups whose every set has one name.
struct EquipmentSet {
    // Group and set form the key together: set 1 is "Hugaleti" in group 127 but "Heyburn" in group
    // 135.
    int32_t group;
    int32_t set;
    const char* name;
};

// Set numbers are not continuous within a group (135 goes from 28 to 51, 140 has no 2), which is
// why each row spells out its number.
const EquipmentSet EquipmentSets[] = {
    {127, 0, "Grass"}, {127, 1, "Hugaleti"}, {127, 2, "Welmeti"}, {127, 3, "Pauwalu"},
    {127, 4, "Washoe"}, {127, 5, "Daogwa"}, {127, 6, "Gatherer"}, {127, 7, "Assault"},
    {127, 8, "Tibe"}, {127, 9, "Timme"}, {127, 99, "Craft Helm"},
    {129, 0, "Bone"}, {129, 1, "Hugaleti"}, {129, 2, "Welmeti"}, {129, 3, "Crag"},
    {129, 4, "Pauwalu"}, {129, 5, "Washoe"}, {129, 6, "Ponderosa"}, {129, 7, "Zephyr"},
    {129, 8, "Hellhole"}, {129, 9, "Carson"}, {129, 10, "Tallac"}, {129, 99, "Craft Helm"},
    {135, 0, "Leather"}, {135, 1, "Heyburn"}, {135, 2, "Cedarrat"}, {135, 3, "Malka"},
    {135, 4, "Dagasli"}, {135, 5, "Suina"}, {135, 6, "Desolation"}, {135, 7, "Minden"},
    {135, 8, "Squaw"}, {135, 9, "Lo-om"}, {135, 10, "Tahoe"}, {135, 11, "Lakeridge"},
    {135, 12, "Homewood"}, {135, 13, "Glendale"}, {135, 14, "Edgewood "}, {135, 15, "Jacks"},
    {135, 16, "Spooner"}, {135, 17, "Genoa"}, {135, 18, "Tholvek"}, {135, 19, "Oakley"},
    {135, 20, "Sawtak"}, {135, 21, "Thorny Rose"}, {135, 22, "Semuk"}, {135, 23, "Ostrane"},
    {135, 24, "Anza"}, {135, 25, "Vellacor"}, {135, 26, "Calamity"}, {135, 27, "Dustbowl"},
    {135, 28, "Quelmira"}, {135, 51, "Magoyota"}, {135, 52, "Dawgot"}, {135, 53, "Aloha"},
    {135, 54, "South Camp"}, {135, 61, "Celcel"}, {135, 62, "Hoga"}, {135, 63, "Angora"},
    {135, 64, "Castle Rock"}, {135, 99, "Craft Helm"},
    {140, 0, "Cloth"}, {140, 1, "Cloth"}, {140, 3, "Freel"}, {140, 4, "Ringmaster"},
    {140, 5, "Yuba"}, {140, 6, "Truckee"}, {140, 7, "Mugawlu"}, {140, 8, "Rubicon"},
    {140, 9, "Bransford"}, {140, 10, "Cimarron"}, {140, 11, "Marlette"}, {140, 12, "Daverin"},
    {140, 13, "Sugil"}, {140, 14, "Natuk"}, {140, 15, "Parkhurst"}, {140, 99, "Craft Helm"},
    {141, 10, "Forager"}, {141, 20, "Trapper"}, {141, 30, "Pioneer"}, {141, 40, "Scrapper"},
};

const CodeText WholeGroupSets[] = {
    {142, "Weapon"}, {143, "Wood"}, {144, "Masonry"},
};

// Group 147: sets 10 to 13, 20 to 23, 30 to 33 and 40 to 43.
const char* const StarterSets[4] = {"Forager", "Trapper", "Pioneer", "Scrapper"};

}  // namespace

// Fills name and icon by replacing them, but only appends to description, so text the caller
// already has there stays in front. For an unknown type the description is left alone and the
// result is false.
bool YorvuGameData::GetSkillBonusInfo(int32_t type, YTextShort& name, YTextShort& icon,
                                      float percent, YTextLong& description)
{
    const SkillBonus* bonus = FindSkillBonus(type);
    if (bonus == nullptr) {
        name = "No Bonus";
        icon = "icon_skill_none";
        return false;
    }
    name = bonus->name;
    icon = bonus->icon;
    // Adds nothing for types 11 and up. They still return true with a name and an icon.
    GetSkillBonusText(type, percent, description);
    return true;
}

void YorvuGameData::GetSkillBonusText(int32_t type, float percent, YTextLong& description)
{
    // Also protects the lookup below: every type from 2 to 7 has a row with a skillLine, so the
    // pointer can be used there without a null test.
    if (type < 1 || type > 7) {
        return;
    }
    YTextShort amount;
    // With zero or a negative percent the amount stays empty, and the sentences read "increased."
    // with no figure.
    if (percent > 0.0f) {
        amount = " by ";
        amount.AppendFloat2(percent);
        amount.Append(" %");
    }
    // Each line is text, amount and full stop. The texts bring their own leading line break, so
    // the first line also starts on a new line after whatever the description held.
    const auto line = [&](const char* text) {
        description.Append(text);
        description.Append(amount);
        description.Append(".");
    };
    if (type == 1) {
        line("\nInspiration increased");
        line("\nSuccess rate increased");
        line("\nXP gain increased");
        return;
    }
    line(FindSkillBonus(type)->skillLine);
    line("\nSuccess rate increased");
    line("\nSkill gain rate increased");
}

// Gives the threshold of the level that lies offset steps from the level of value. With value 47
// the index is 4 (threshold 45), so offset 1 gives 50 and offset -1 gives 35. Steps past either
// end stay at 5 or 100.
int32_t YorvuGameData::GetRecipeThreshold(int32_t value, int32_t offset)
{
    // Widened before the addition, as a large offset could overflow 32 bits. A value below 5
    // starts from -1, so offsets 0 and 1 both give 5.
    const int64_t index = static_cast<int64_t>(RecipeLevelIndex(value)) + offset;
    return RecipeThresholds[ClampRecipeIndex(index)];
}

bool YorvuGameData::GetRecipeLevelName(int32_t value, YTextShort& text)
{
    // A value below 5 has index -1 and is clamped to 0, so it reads "Minimal Recipe" just like 5
    // to 14, and the method has no failing case.
    text = RecipeLevelNames[ClampRecipeIndex(RecipeLevelIndex(value))];
    return true;
}

bool YorvuGameData::GetCookingMethodName(int32_t method, YTextShort& text)
{
    return WriteCodeText(CookingMethods, method, text);
}

bool YorvuGameData::GetGenderRestrictionText(int32_t restriction, YTextShort& text)
{
    return WriteCodeText(GenderRestrictions, restriction, text);
}

// Slots 21, 22 and 23 belong to one kind each, while 24 is shared by 615 and 616, and 25 by 616
// and 617. An unknown kind is allowed no slot.
bool YorvuGameData::IsIngredientSlotAllowed(int32_t kind, int32_t slot)
{
    switch (kind) {
    case 615:
        return slot == 21 || slot == 24;
    case 616:
        return slot == 22 || slot == 24 || slot == 25;
    case 617:
        return slot == 23 || slot == 25;
    default:
        return false;
    }
}

bool YorvuGameData::GetItemCategoryName(int32_t category, YTextLong& text)
{
    for (const CodeRun& run : ItemCategories) {
        // The upper bound is exclusive. Category 52 falls in the run from 51 and takes entry 1,
        // "Bow"; category 9 lies between two runs, so text keeps its old content and the result is
        // false.
        if (category >= run.first && category < run.first + run.count) {
            text = run.names[category - run.first];
            return true;
        }
    }
    return false;
}

// Tries the exact (group, set) rows first, then the groups where the set does not matter, then the
// pattern of group 147. These three sources share no group, so their order does not change a
// result.
bool YorvuGameData::GetEquipmentSetName(int32_t group, int32_t set, YTextShort& text)
{
    for (const EquipmentSet& row : EquipmentSets) {
        if (row.group == group && row.set == set) {
            text = row.name;
            return true;
        }
    }
    if (WriteCodeText(WholeGroupSets, group, text)) {
        return true;
    }
    // The outer limits keep the index below within 0 to 3, and the last digit must be 0 to 3: 32
    // passes, 14 does not.
    if (group == 147 && set >= 10 && set <= 43 && set % 10 <= 3) {
        // The tens digit picks the name: 32 / 10 - 1 is 2, "Pioneer". The last digit has no effect
        // on the name.
        text = StarterSets[set / 10 - 1];
        return true;
    }
    return false;
}
