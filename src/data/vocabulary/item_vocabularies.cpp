// Item vocabularies: durability, quality and condition words, resource
// prefixes, material ids and suffixes, held-item words, dye colours, the
// gathering plan and seats.

#include "data/game_data.h"

#include "core/math/float_math.h"

#include <cctype>

namespace {

// Steps of 15 from 0 to 99, then 100 and above; compared unsigned.
int32_t StepOf(uint32_t value)
{
    // The test for 100 is needed for the table bounds: 99 / 15 is 6, but 120 / 15 would be 8, past
    // the eight entries. A negative number passed in turns into a huge unsigned one and so lands
    // on step 7.
    return value >= 100 ? 7 : static_cast<int32_t>(value / 15);
}

// Indexed by StepOf, so it needs exactly eight entries, the last of them for 100 and above.
const char* const kDurabilityTexts[8] = {
    "Very Low Durability",      "Low Durability",  "Moderate Low Durability",
    "Moderate Durability",      "Moderate High Durability", "High Durability",
    "Very High Durability",     "Infinite Durability",
};

const char* const kQualityTexts[8] = {
    "Junk Quality",      "Poor Quality",      "Low Quality",     "Moderate Quality",
    "High Quality",      "Very High Quality", "Premium Quality", "Supreme Quality",
};

// The words of kQualityTexts without "Quality", in the same order. Both are indexed by StepOf, so
// a changed word has to be changed twice.
const char* const kQualityWords[8] = {
    "Junk", "Poor", "Low", "Moderate", "High", "Very High", "Premium", "Supreme",
};

// Condition in percent: below each limit its word, from 90 on "Pristine".
struct ConditionStep {
    float below;
    const char* word;
};

// Must stay in ascending order, because the first limit above the percentage decides.
const ConditionStep kConditionSteps[] = {
    {15.0f, "Poor"}, {30.0f, "Worn"}, {45.0f, "Fair"}, {60.0f, "Normal"},
    {75.0f, "Good"}, {90.0f, "Excellent"},
};

// Limits are exclusive: 14.9 is "Poor", 15 is already "Worn". A negative percentage gives "Poor".
const char* ConditionWordOf(float percent)
{
    for (const ConditionStep& step : kConditionSteps) {
        if (percent < step.below)
            return step.word;
    }
    return "Pristine";
}

// Resource types 1 to 18.
const char* const kResourceNames[] = {
    "Ash ",  "Bleach ", "Chalk ", "Charcoal ", "Clay ", "Dirt ",  "Gasoline ", "Glass ", "Grass ",
    "Lime ", "Lye ",    "Mud ",   "Oil ",      "Reeds ", "Salt ", "Sand ",     "Shells ", "Tar ",
};

// Material words; ids count up from a group's first id.
const char* const kStoneWords[] = {
    "granite", "basalt", "quartz", "feldspar", "obsidian", "limestone", "flint",
};
// Same order of animals as kHideWords, so an animal's hide id is its bone id plus 2000:
// "coyotebone" is 3004 and "coyote" is 5004.
const char* const kBoneWords[] = {
    "humanbone",     "blackbearbone", "muledeerbone", "coyotebone",  "raccoonbone",
    "chickenbone",   "dsquirrelbone", "gsquirrelbone", "hamsterbone", "marmotbone",
    "pmartinbone",   "rabbitbone",    "ratbone",      "shorthairbone", "mainecoonbone",
    "manxbone",      "ragdollbone",   "retrieverbone", "labradorbone", "pitbullbone",
    "rottweilerbone",
};
const char* const kFabricWords[] = {
    "acrylic", "alginate", "aramid", "asbestos",  "cashmere", "cotton", "denim",
    "felt",    "grass",    "hemp",   "ingeo",     "linen",    "nylon",  "olefin",
    "polyester", "satin",  "silk",   "spandex",   "velvet",   "wool",
};
const char* const kHideWords[] = {
    "human",   "blackbear", "muledeer", "coyote",    "raccoon",   "chicken",   "dsquirrel",
    "gsquirrel", "hamster", "marmot",   "pmartin",   "rabbit",    "rat",       "shorthair",
    "mainecoon", "manx",    "ragdoll",  "retriever", "labrador",  "pitbull",   "rottweiler",
};
const char* const kWoodWords[] = {
    "aspen",         "douglasfir",     "jeffreypine",     "sugarpine",
    "weepingwillow", "westernjuniper", "westernredcedar", "whitefir",
};
// The order matters twice: it fixes the ids from 7001 up, and the first kSuffixMetalCount entries
// are the metals that get a suffix. A new metal belongs at the end.
const char* const kMetalWords[] = {
    "aluminum", "brass", "bronze",   "chrome", "gold",   "iron",     "silver", "stainless",
    "steel",    "titanium", "copper", "electrum", "lead", "nickel", "platinum", "tin",
};
const char* const kPlasticWords[] = {
    "acetate", "pacrylic", "bakelite", "fiberglass", "melamine", "polystyrene", "polythene", "vinyl",
};

// A word's id is firstId plus its position, so ids are never stored and reordering a list changes
// them.
struct MaterialGroup {
    int32_t firstId;
    const char* const* words;
    int32_t count;
};

// Deduces the count from the array, so a group cannot disagree with its word list.
template <size_t N>
constexpr MaterialGroup Group(int32_t firstId, const char* const (&words)[N])
{
    return {firstId, words, static_cast<int32_t>(N)};
}

const MaterialGroup kMaterialGroups[] = {
    Group(2001, kStoneWords), Group(3001, kBoneWords), Group(4001, kFabricWords),
    Group(5001, kHideWords),  Group(6001, kWoodWords), Group(7001, kMetalWords),
    Group(8001, kPlasticWords),
};

// Item types with fabric and metal variants, and how many of the metals.
const int32_t kSuffixItemTypes[] = {959, 966};
// Covers "aluminum" to "titanium", ids 7001 to 7010. The metals from "copper" (7011) on have an id
// but no suffix.
constexpr int32_t kSuffixMetalCount = 10;

// Held-item words of types 519 to 526, in type order.
const char* const kHeldScrapWords[] = {
    "scrap_ceramic", "scrap_cloth",   "scrap_glass",  "scrap_leather",
    "scrap_metal",   "scrap_plastic", "scrap_rubber", "scrap_wood",
};

// One colour has two texts: prefix, with a trailing space, goes before an item's name, and word is
// the plain lower-case form.
struct DyeColour {
    uint32_t colour;
    const char* prefix;
    const char* word;
};

// Matched as whole 32-bit values, including the leading FF byte, so a shade that is off by one is
// not found.
const DyeColour kDyeColours[] = {
    {0xFF0047ABu, "Cobalt ", "blue"},   {0xFF007BA7u, "Cerulean ", "cyan"},
    {0xFF228B22u, "Green ", "green"},   {0xFF505050u, "Black ", "black"},
    {0xFF909090u, "Grey ", "grey"},     {0xFF964B00u, "Brown ", "brown"},
    {0xFFDC143Cu, "Crimson ", "red"},   {0xFFE75480u, "Fandango ", "pink"},
    {0xFFEE82EEu, "Violet ", "violet"}, {0xFFF8F8FFu, "White ", "white"},
    {0xFFFADA5Eu, "Jonquil ", "yellow"}, {0xFFFF7F00u, "Orange ", "orange"},
};

// Which skill sets the number of gathering loops.
enum GatherSkill { SkillA, SkillB, SkillC, SkillD };

// Both ends are inclusive. Only the first animation is stored, because the looped one is found as
// downAnimation + 1.
struct GatherRange {
    int32_t first;
    int32_t last;
    int32_t downAnimation;
    GatherSkill skill;
};

// The ranges do not overlap, so the first match is the only one. They are grouped by animation and
// skill rather than by number, which is why 4, 10 and 15 stand apart from their neighbours.
const GatherRange kGatherRanges[] = {
    {2, 3, 3021, SkillC},     {5, 7, 3021, SkillC},     {9, 9, 3021, SkillC},
    {11, 14, 3021, SkillC},   {16, 19, 3021, SkillC},   {4, 4, 3015, SkillC},
    {22, 29, 3015, SkillC},   {10, 10, 3011, SkillA},   {15, 15, 3011, SkillA},
    {364, 372, 3013, SkillB}, {381, 389, 3013, SkillB}, {398, 406, 3021, SkillB},
    {415, 424, 3021, SkillB}, {433, 441, 3021, SkillB}, {450, 458, 3021, SkillB},
    {467, 475, 3021, SkillB}, {519, 526, 3013, SkillD},
};

// Types whose gathering is planned elsewhere: the outputs stay as they are.
const int32_t kGatherKeptTypes[] = {8, 20, 190};

constexpr int32_t kGatherUpAnimation = 3030;
constexpr float kGatherSkillCap = 99.0f;

}  // namespace

bool YorvuGameData::GetDurabilityText(uint32_t value, YTextShort& text) const
{
    text = kDurabilityTexts[StepOf(value)];
    return true;
}

bool YorvuGameData::GetQualityText(uint32_t value, YTextShort& text) const
{
    text = kQualityTexts[StepOf(value)];
    return true;
}

bool YorvuGameData::GetQualityWord(uint32_t value, YTextShort& text) const
{
    text = kQualityWords[StepOf(value)];
    return true;
}

// Takes a fraction, where 0.5 means 50 percent and gives "Normal". Unlike GetConditionText it has
// no "Broken": 0 gives "Poor".
bool YorvuGameData::GetConditionWord(float fraction, YTextShort& text) const
{
    text = ConditionWordOf(StoredF(fraction * 100.0f));
    return true;
}

bool YorvuGameData::GetConditionText(float current, float maximum, YTextShort& text) const
{
    // Written as a negation so that a NaN maximum is refused together with zero and negative ones.
    // This keeps the division below from a zero divisor, and text is left as it was.
    if (!(maximum > 0.0f))
        return false;
    const float percent = StoredF(StoredF(current / maximum) * 100.0f);
    // Exactly zero is set apart from the lowest step: 0 of 40 is "Broken", 1 of 40 is 2.5 percent
    // and "Poor". 30 of 40 is 75 percent, which is no longer below 75 and so reads "Excellent".
    text = percent == 0.0f ? "Broken" : ConditionWordOf(percent);
    return true;
}

bool YorvuGameData::GetResourceName(int32_t type, YTextShort& text) const
{
    constexpr int32_t count = sizeof(kResourceNames) / sizeof(kResourceNames[0]);
    // Types start at 1 and the table at 0, hence the - 1 below. A type outside the range still
    // writes "None", so a caller that ignores the result shows that word.
    if (type < 1 || type > count) {
        text = "None";
        return false;
    }
    text = kResourceNames[type - 1];
    return true;
}

// Searches the groups for a word equal to the whole name and derives the id from its place:
// "Basalt" is entry 1 of the group at 2001 and gives 2002. Without a match id becomes 0, which no
// group uses.
bool YorvuGameData::GetMaterialId(YTextShort& name, int32_t& id) const
{
    // Lower-cases the caller's text in place, and the change remains even when no material is
    // found. The comparison ignores case by itself, so this step matters only for what the caller
    // sees afterwards.
    char* c = name.Buffer();
    // The cast to unsigned char is required, since tolower is undefined for negative values other
    // than EOF and a plain char may be negative.
    for (int32_t i = 0; i < YTextShort::Capacity && c[i] != '\0'; ++i)
        c[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(c[i])));
    for (const MaterialGroup& group : kMaterialGroups) {
        for (int32_t i = 0; i < group.count; ++i) {
            if (TextEqualsNoCase(name, group.words[i])) {
                id = group.firstId + i;
                return true;
            }
        }
    }
    id = 0;
    return false;
}

// Needs both a listed item type and a fabric or one of the first ten metals. For type 959,
// material 4006 gives "_cotton" and 7010 gives "_titanium", but 7011 returns false and leaves text
// alone.
bool YorvuGameData::GetMaterialSuffix(int32_t itemType, int32_t material, YTextShort& text) const
{
    bool suffixed = false;
    for (int32_t type : kSuffixItemTypes)
        suffixed = suffixed || type == itemType;
    if (!suffixed)
        return false;
    const char* word = nullptr;
    constexpr int32_t fabricCount = sizeof(kFabricWords) / sizeof(kFabricWords[0]);
    if (material >= 4001 && material < 4001 + fabricCount)
        word = kFabricWords[material - 4001];
    else if (material >= 7001 && material < 7001 + kSuffixMetalCount)
        word = kMetalWords[material - 7001];
    if (word == nullptr)
        return false;
    text = "_";
    text.Append(word);
    return true;
}

// Types 364 to 372 and 381 to 389 share one word per range, while each scrap type has its own: 521
// is entry 2, "scrap_glass". The three ranges also appear in kGatherRanges.
bool YorvuGameData::GetHeldItemWord(int32_t itemType, YTextShort& text) const
{
    if (itemType >= 364 && itemType <= 372) {
        text = "branches";
        return true;
    }
    if (itemType >= 381 && itemType <= 389) {
        text = "twigs";
        return true;
    }
    constexpr int32_t scrapCount = sizeof(kHeldScrapWords) / sizeof(kHeldScrapWords[0]);
    if (itemType >= 519 && itemType < 519 + scrapCount) {
        text = kHeldScrapWords[itemType - 519];
        return true;
    }
    return false;
}

// The two modes treat an unlisted colour differently. With display false it is a failure; with
// display true the method returns true for every colour, so the result does not tell whether the
// table had it.
bool YorvuGameData::GetDyeColorName(uint32_t colour, YTextShort& text, bool display) const
{
    for (const DyeColour& dye : kDyeColours) {
        if (dye.colour == colour) {
            text = display ? dye.prefix : dye.word;
            return true;
        }
    }
    if (!display)
        return false;
    // 0 and full white count as no tint, so text keeps what the caller put there. Any other
    // unlisted colour reads "Tinted ".
    if (colour != 0 && colour != 0xFFFFFFFFu)
        text = "Tinted ";
    return true;
}

// Plans a gathering as one down animation, a number of loops and one up animation, and returns
// their total time. Listed kept types leave the three outputs untouched, while a type in no range
// sets them to zero, so callers should fill them beforehand.
void YorvuGameData::GetGatherTiming(int32_t itemType, float skillA, float skillB, float skillC,
                                    float skillD, int32_t& animation, int32_t& count,
                                    float& seconds, float (*duration)(int32_t animationId)) const
{
    for (int32_t kept : kGatherKeptTypes) {
        if (itemType == kept)
            return;
    }
    // The order must match the GatherSkill enum, whose values index this array.
    const float skills[4] = {skillA, skillB, skillC, skillD};
    for (const GatherRange& range : kGatherRanges) {
        if (itemType < range.first || itemType > range.last)
            continue;
        float skill = skills[range.skill];
        // The cap keeps the loop count at one or more: at 99 the quotient is 0.04 and rounds up to
        // 1, whereas at 100 it would be 0.
        if (skill > kGatherSkillCap)
            skill = kGatherSkillCap;
        const int32_t h = range.downAnimation;
        // One loop for each started 25 points short of 100: skill 0 gives 4 loops, and skill 40
        // gives 60 / 25 = 2.4, so 3.
        const int32_t loops = static_cast<int32_t>(CeilF(StoredF(StoredF(100.0f - skill) / 25.0f)));
        animation = h;
        count = loops;
        // Without a duration callback the animation and the count are still valid, and only the
        // time is reported as 0. With one, 3 loops of animation 3021 last 3 times the length of
        // 3022, plus 3021, plus 3030.
        if (duration == nullptr)
            seconds = 0.0f;
        else
            seconds = duration(h + 1) * static_cast<float>(loops) + duration(h) +
                      duration(kGatherUpAnimation);
        return;
    }
    animation = 0;
    count = 0;
    seconds = 0.0f;
}

bool YorvuGameData::IsSeatType(int32_t type) const
{
    return type >= 192 && type <= 199;
}
