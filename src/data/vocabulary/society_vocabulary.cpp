// Quests, tribes, citizenship, stats, confirmation questions, object
// permissions, status effects and pet keys.
#include "data/game_data.h"

#include "data/vocabulary/vocabulary_table.h"

namespace {

const CodeText QuestStates[] = {
    {1, "Free"}, {2, "Active"}, {3, "Complete"}, {4, "Closed"}, {5, "Expired"},
};

// The names end in a space so that another word can follow directly. Type 0 is a listed entry, so
// it is found like the others.
const CodeText QuestTypes[] = {
    {0, "None "}, {1, "Collect "}, {2, "Hunt "}, {3, "Craft "}, {4, "Gather "},
    {5, "Kill "}, {6, "Explore "}, {7, "Protect "}, {8, "Patrol "},
};

const CodeText StartingTribes[] = {
    {1, "Banaya Tribe"}, {2, "Bamati Tribe"}, {3, "Pioneer Tribe"}, {4, "Scrapper Tribe"},
    {5, "Scavenger Tribe"}, {6, "Mason Tribe"}, {7, "Gadu Tribe"}, {8, "Decon Tribe"},
};

// Code 1 has no row and is therefore reported as "None". The titles do not rise with the code: 11
// is "Citizen" again, after the guides at 6 to 10.
const CodeText Citizenships[] = {
    {0, "Transient"}, {2, "Transient"}, {3, "Citizen"}, {4, "Citizen"}, {5, "Citizen"},
    {6, "Guide"}, {7, "Guide"}, {8, "Guide"}, {9, "Guide"}, {10, "Guide"}, {11, "Citizen"},
};

// The codes start at 1, which leaves 0 free as the "not found" result of FindStatByName.
const CodeText Stats[] = {
    {1, "Strength"}, {2, "Fortitude"}, {3, "Agility"}, {4, "Dexterity"},
    {5, "Intelligence"}, {6, "Spirit"}, {7, "Perception"}, {8, "Charm"},
};

// Stat raises (41 to 48) and drops (101 to 108) name the stats in this order.
const char* const StatChangeNames[8] = {
    "Strength", "Fortitude", "Agility", "Dexterity", "Intelligence", "Perception", "Charm",
    "Spirit",
};

// Kinds 41 to 48, 71 to 77 and 101 to 108 are absent because GetStatusEffectName works out their
// names from other tables before it looks here.
const CodeText StatusEffects[] = {
    {1, "Cold"}, {2, "Hot"}, {3, "Wet"}, {4, "Dry"}, {5, "Wind Chilled"}, {6, "Raining"},
    {7, "Snowing"}, {8, "Sleeting"}, {9, "Hailing"}, {10, "Foggy"},
    {11, "Health"}, {12, "Health Rate"}, {13, "Energy"}, {14, "Energy Rate"}, {15, "Eating"},
    {20, "Hungry"}, {21, "Thirsty"}, {22, "Over Stuffed"}, {23, "Over Satiated"},
    {24, "Well Nourished"}, {25, "Well Hydrated"}, {26, "Starving"}, {27, "Dying Of Thirst"},
    {35, "Hungry"},
    {30, "Drunk"}, {31, "Stoned"}, {32, "Drugged"}, {33, "Diseased"}, {34, "Toxic"},
    {50, "Dusk"}, {51, "Dawn"}, {52, "Midnight"}, {53, "Noon"}, {54, "Full Moon"},
    {55, "Equinox"}, {56, "Solstice"},
    {60, "Blinded"}, {61, "Dazed"}, {62, "Fatigued"}, {63, "Frenzied"}, {64, "Pumped"},
    {65, "Unconscious"},
    {90, "Home"}, {91, "Indoors"}, {92, "Hearth"}, {93, "Tribal Lands"},
    {94, "Represent"}, {95, "Leader"}, {96, "Tribe Member"},
};

// Descriptions that do not depend on the value.
const CodeText StatusEffectTexts[] = {
    {1, "Comfort level reduced."}, {2, "Comfort level reduced."}, {3, "Comfort level reduced."},
    {4, "Comfort level reduced."}, {5, "Comfort level reduced."},
    {6, "Rain Rain Go Away!"}, {7, "It's Snowing"}, {8, ""}, {9, ""}, {10, ""},
    {11, "Gaining Health"}, {13, "Gaining Energy"}, {15, "Gaining Nourishment"},
    {20, "Life and Energy Gain Reduced"}, {21, "Life and Energy Gain Reduced"},
    {22, "Energy Gain Slighty Reduced"}, {23, "Energy Gain Slighty Reduced"},
    {24, "Life and Energy Gain Optimal"}, {25, "Life and Energy Gain Optimal"},
    {30, "ToolTip"}, {31, "ToolTip"}, {32, "ToolTip"}, {33, "ToolTip"}, {35, "ToolTip"},
    {34, "Health drains quickly."},
    {50, "ToolTip"}, {51, "ToolTip"}, {52, "ToolTip"}, {53, "ToolTip"}, {54, "ToolTip"},
    {55, "ToolTip"}, {56, "ToolTip"},
    {60, "ToolTip"}, {61, "ToolTip"}, {62, "Unable to move until energy recovers."},
    {63, "ToolTip"}, {64, "ToolTip"}, {65, "ToolTip"},
    {90, "Welcome Home!"}, {91, "You are protected from the elements."},
    {92, "Regeneration increased."}, {93, "Safe from combat"},
};

// Kind 73 questions by subkind.
const CodeText DestroyQuestions[] = {
    {3, "Do you want to destroy this?"},
    {86, "Do you want to destroy this?"},
    {128, "Do you want to dismantle this building?"},
    {156, "Do you want to remove this totem?"},
};

// Indexed by a decimal digit, so all ten entries are needed. Null means that the digit adds no
// word; entry 7 is not read, because that digit stands for a name passed in.
const char* const PermissionWords[10] = {
    nullptr, "Private", "Public", "Tribal", "Ally", "Friend", "Family", nullptr, nullptr, nullptr,
};
const char* const LockWords[10] = {
    nullptr, "Locked", "Unlocked", "Tribe", "Ally", "Friend", "Family", nullptr, nullptr, nullptr,
};

// Appends one word per decimal digit of code, least significant first, with
// " / " before every digit but the first; digit 7 is name. True when a digit
// of 3 to 7 was met.
bool AppendDigitWords(int32_t code, const char* const (&words)[10], const char* name,
                      YTextLong& text)
{
    // Set by the digits that name a group or a person, not by 1 and 2. For 42 the digits come as
    // 2, then 4: the text is "Public / Ally" and the result true. For 21 it is "Private / Public"
    // and false.
    bool access = false;
    bool first = true;
    // Negative codes run on their magnitude.
    int64_t rest = code < 0 ? -static_cast<int64_t>(code) : code;
    while (rest != 0) {
        const int32_t digit = static_cast<int32_t>(rest % 10);
        rest /= 10;
        if (!first) {
            text.Append(" / ");
        }
        first = false;
        if (digit >= 3 && digit <= 7) {
            access = true;
        }
        // Handled before the word table, where entry 7 is null. A missing or empty name adds
        // nothing, though its separator has already been written.
        if (digit == 7) {
            if (HasText(name)) {
                text.Append(name);
            }
        } else if (words[digit] != nullptr) {
            text.Append(words[digit]);
        }
    }
    return access;
}

// Replaces the caller's text with before and then appends the rest, so nothing that text held
// survives.
void AppendValue2(YTextLong& text, const char* before, float value, const char* after)
{
    text = before;
    text.AppendFloat2(value);
    text.Append(after);
}

}  // namespace

bool YorvuGameData::GetQuestStateName(int32_t state, YTextLong& text)
{
    return WriteCodeText(QuestStates, state, text);
}

bool YorvuGameData::GetQuestTypeName(int32_t type, YTextLong& text)
{
    return WriteCodeText(QuestTypes, type, text);
}

bool YorvuGameData::GetTribeName(int32_t tribe, YTextShort& text)
{
    return WriteCodeText(StartingTribes, tribe, text);
}

// Writes a word in either case, so the result is needed to tell an unlisted code from a real
// title.
bool YorvuGameData::GetCitizenshipName(int32_t code, YTextShort& text)
{
    if (WriteCodeText(Citizenships, code, text)) {
        return true;
    }
    text = "None";
    return false;
}

bool YorvuGameData::GetStatName(int32_t stat, YTextLong& text)
{
    return WriteCodeText(Stats, stat, text);
}

// Goes by the names in Stats and returns that table's codes. These differ from the order of
// StatChangeNames, so a result must not be used as an index there.
int32_t YorvuGameData::FindStatByName(const char* word)
{
    for (const CodeText& stat : Stats) {
        if (TextEqualsNoCase(stat.text, word)) {
            return stat.code;
        }
    }
    return 0;
}

// Runs through ids 0 to 249, skips those without a name and compares the rest with their spaces
// removed. The word itself is not stripped, so it must be passed without spaces. Failure is -1
// here, since 0 is one of the ids tried.
int32_t YorvuGameData::FindSkillByName(const char* word) const
{
    if (word == nullptr) {
        return -1;
    }
    for (int32_t id = 0; id < 250; ++id) {
        // A fresh text for each id, because RemoveChar alters it in place.
        YTextShort name;
        if (!GetSkillName(id, name)) {
            continue;
        }
        name.RemoveChar(' ');
        if (TextEqualsNoCase(name, word)) {
            return id;
        }
    }
    return -1;
}

// The text serves as input and output: for kinds 11, 31, 40 and 50 the caller puts a name in it
// and gets back the question around it. With "Gadu", kind 40 gives "Will you ally with the Gadu
// tribe?".
void YorvuGameData::GetConfirmText(int32_t kind, int32_t subkind, YTextLong& text, int32_t value)
{
    // The copy must be taken before the switch, as the cases overwrite text while building a
    // question from the old content.
    const YTextLong given = text;
    switch (kind) {
    case 1:
        text = "Do you want to permanently delete this character?";
        break;
    case 6:
        text = "Do you want to discard this item?";
        break;
    case 11:
        text = given + " requests a trade.\n\nDo you accept?";
        break;
    case 31:
        text = YTextLong("Would you like to join\n") + given + "'s party?";
        break;
    case 40:
        text = YTextLong("Will you ally with the ") + given + " tribe?";
        break;
    case 50:
        text = YTextLong("Would you like to join the ") + given + " tribe?";
        break;
    case 62:
        text = "Do you want to place\na Trade Totem here?";
        break;
    case 63:
        text = "Do you want to place\na Quest Totem here?";
        break;
    case 64:
        text = "Do you want to place\na Control Totem here?";
        break;
    case 66:
        // The only use of value: below 3 the warning also names the buildings and their contents,
        // from 3 on only uncollected quests and trade items.
        if (value < 3) {
            text = "All buildings, their contents, quests and trade items will be lost.\n\n"
                   "Are you sure you\n want to abandon this tribe?";
        } else {
            text = "Uncollected quests and trade items will be lost. "
                   "Are you sure you want to abandon this tribe?";
        }
        break;
    case 71:
        text = "Do you want to promote\nthis member?\n\nYou will lose your\nTribe Leader status!";
        break;
    case 73:
        // Chooses by subkind, so a dismantled building (128) and a removed totem (156) get their
        // own wording.
        WriteCodeText(DestroyQuestions, subkind, text);
        break;
    case 77:
        text = "Quality levels will merge. Do you want to stack items?";
        break;
    default:  // 70 and kinds without a question show the text as given
        break;
    }
}

bool YorvuGameData::IsDestroyKind(int32_t subkind)
{
    return subkind == 3 || subkind == 128 || subkind == 156;
}

// Appends to text and skips a code of 0 entirely. Permission 42 with lock 1 adds " : Public / Ally
// Use : Locked". The name1 text fills digit 7 of the permission code, name2 that of the lock code.
void YorvuGameData::DescribePermissions(int32_t permissionCode, int32_t lockCode, YTextLong& text,
                                        const char* name1, const char* name2)
{
    if (permissionCode != 0) {
        text.Append(" : ");
        AppendDigitWords(permissionCode, PermissionWords, name1, text);
        text.Append(" Use");
    }
    if (lockCode != 0) {
        text.Append(" : ");
        // " Access" follows only when the lock code has a digit from 3 to 7: 3 reads "Tribe
        // Access", while 1 is plain "Locked". The permission part gets " Use" regardless.
        if (AppendDigitWords(lockCode, LockWords, name2, text)) {
            text.Append(" Access");
        }
    }
}

// Resolves the computed ranges first and leaves the other kinds to the table.
bool YorvuGameData::GetStatusEffectName(int32_t kind, YTextShort& text)
{
    if (kind >= 41 && kind <= 48) {
        // Raises and drops share one list: 46 and 106 are both entry 5, "Perception". The text
        // tells them apart in GetStatusEffectText, not the name.
        text = StatChangeNames[kind - 41];
        return true;
    }
    if (kind >= 101 && kind <= 108) {
        text = StatChangeNames[kind - 101];
        return true;
    }
    if (kind >= 71 && kind <= 77) {
        YTextShort icon;
        YTextShort name;
        YTextLong unused;
        // Kinds 71 to 77 are skill bonus types 1 to 7, so 73 becomes type 3, "Weapon Mastery".
        // Every one of these types has a row, so the result needs no test; the icon and the
        // description are filled only because the call requires them.
        GetSkillBonusInfo(kind - 70, name, icon, 0.0f, unused);
        text = name;
        return true;
    }
    return WriteCodeText(StatusEffects, kind, text);
}

// The fixed texts are tried first, so a row added there for a computed kind would hide the text
// built below. Value and flag matter only to the kinds handled after that lookup.
bool YorvuGameData::GetStatusEffectText(int32_t kind, float value, int32_t flag, YTextLong& text)
{
    if (WriteCodeText(StatusEffectTexts, kind, text)) {
        return true;
    }
    // Each point of value counts for a quarter of a percent: 40 gives 10. The product is formed in
    // double and narrowed to float once, at the end.
    const float ratePercent = static_cast<float>(static_cast<double>(value) * 0.0025 * 100.0);
    switch (kind) {
    case 12:
        AppendValue2(text, "Health Rate Increased By ", ratePercent, "%");
        return true;
    case 14:
        AppendValue2(text, "Energy Rate Increased By ", ratePercent, "%");
        return true;
    case 26:
    case 27:
        // The flag matters only for these two kinds, where 0 says that the drain is held off.
        text = flag == 0 ? "(Life drain prevented for new players)" : "Life dwindling away";
        return true;
    default:
        break;
    }
    if (kind >= 41 && kind <= 48) {
        AppendValue2(text, "Increased By ", value, "");
        return true;
    }
    if (kind >= 71 && kind <= 77) {
        // This branch appends, whereas the AppendValue2 branches replace, so a caller that wants
        // only the effect's text has to pass an empty one.
        GetSkillBonusText(kind - 70, value, text);
        return true;
    }
    if (kind >= 94 && kind <= 96) {
        AppendValue2(text, "Stats increased by ", value, "");
        return true;
    }
    if (kind >= 101 && kind <= 108) {
        AppendValue2(text, "Reduced By ", value, "");
        return true;
    }
    return false;
}

// The reverse of GetPetCommandFromKey. A state without a letter, such as 5 or 7, gives the
// character with code 0, not the digit '0'.
char YorvuGameData::GetPetCommandKey(int32_t state)
{
    switch (state) {
    case 2:
        return 'e';
    case 3:
        return 'd';
    case 4:
        return 'f';
    case 6:
        return 'g';
    default:
        return 0;
    }
}

// Moves value by step and holds it within the category's range without wrapping around: in
// category 0, 7 plus 1 stays 7. A value left over from another category is pulled in, so 3 in
// category 1 with step 0 becomes 11.
int32_t YorvuGameData::StepTownBonusType(int32_t category, int32_t value, int32_t step)
{
    int32_t low = 0;
    int32_t high = 0;
    switch (category) {
    case 0: low = 1; high = 7; break;
    case 1: low = 11; high = 15; break;
    case 2: low = 21; high = 21; break;
    // An unknown category keeps both limits at 0, so the result is 0 whatever the value and the
    // step.
    default: break;
    }
    const int32_t next = value + step;
    // The low limit is tested first. In category 2 both limits are 21, so each step ends on 21.
    return next < low ? low : (next > high ? high : next);
}
