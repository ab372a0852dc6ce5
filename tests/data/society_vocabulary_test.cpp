/*
 * Pins the words and codes YorvuGameData gives for quests, tribes, stats, skills, confirmations,
 * permissions, status effects, pet commands and town bonuses. The tests run tables of input and
 * expected result, often with a marker text put in first so that an untouched output shows. Only
 * the skill search runs on an object, whose table is built beforehand; the rest are static calls.
 * What happens to the given text differs: name lookups replace it, confirmations may weave it into
 * a question, and permissions and masteries append to it.
 */
#include "data/game_data.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

struct VocabularyRow {
    int32_t code;
    const char* text;  // null: unknown code
};

// Runs a name operation over rows; an unknown code must leave the text.
template <typename Text, typename Lookup>
void ExpectNames(Lookup lookup, std::initializer_list<VocabularyRow> rows)
{
    for (const VocabularyRow& row : rows) {
        // A fresh text for each row, so that a word left from the row before can't pass for an
        // answer.
        Text text("unchanged");
        const bool known = lookup(row.code, text);
        EXPECT_EQ(row.text != nullptr, known) << row.code;
        EXPECT_STREQ(row.text != nullptr ? row.text : "unchanged", text) << row.code;
    }
}

}  // namespace

TEST(QuestVocabulary, StatesAndTypes)
{
    // The text type is named here because ExpectNames can't deduce it from its arguments. It has
    // to be the type the lookup writes to.
    ExpectNames<YTextLong>(YorvuGameData::GetQuestStateName,
                           {{1, "Free"}, {2, "Active"}, {3, "Complete"}, {4, "Closed"},
                            {5, "Expired"}, {0, nullptr}, {6, nullptr}, {-1, nullptr}});
    // The blank at the end belongs to each type name, and the states above have none. Types also
    // start at 0, where states start at 1, so 0 is "None " here and unknown there.
    ExpectNames<YTextLong>(YorvuGameData::GetQuestTypeName,
                           {{0, "None "}, {1, "Collect "}, {2, "Hunt "}, {3, "Craft "},
                            {4, "Gather "}, {5, "Kill "}, {6, "Explore "}, {7, "Protect "},
                            {8, "Patrol "}, {9, nullptr}, {-1, nullptr}});
}

TEST(TribeVocabulary, StartingTribes)
{
    ExpectNames<YTextShort>(YorvuGameData::GetTribeName,
                            {{1, "Banaya Tribe"}, {2, "Bamati Tribe"}, {3, "Pioneer Tribe"},
                             {4, "Scrapper Tribe"}, {5, "Scavenger Tribe"}, {6, "Mason Tribe"},
                             {7, "Gadu Tribe"}, {8, "Decon Tribe"}, {0, nullptr}, {9, nullptr}});
}

TEST(TribeVocabulary, CitizenshipWritesNoneForUnknownCodes)
{
    struct Row {
        int32_t code;
        const char* text;
        bool known;
    };
    // The names don't follow the order of the codes: 1 is unknown between two Transient codes, and
    // 11 is Citizen again after the Guide code 10. An unknown code overwrites the marker with
    // "None", so a caller has to look at the result to tell it from a known one.
    for (const Row& row : {Row{0, "Transient", true}, Row{1, "None", false},
                           Row{2, "Transient", true}, Row{3, "Citizen", true},
                           Row{5, "Citizen", true}, Row{6, "Guide", true}, Row{10, "Guide", true},
                           Row{11, "Citizen", true}, Row{12, "None", false},
                           Row{-1, "None", false}}) {
        YTextShort text("unchanged");
        EXPECT_EQ(row.known, YorvuGameData::GetCitizenshipName(row.code, text)) << row.code;
        EXPECT_STREQ(row.text, text) << row.code;
    }
}

TEST(StatVocabulary, NamesAndReverseLookup)
{
    ExpectNames<YTextLong>(YorvuGameData::GetStatName,
                           {{1, "Strength"}, {2, "Fortitude"}, {3, "Agility"}, {4, "Dexterity"},
                            {5, "Intelligence"}, {6, "Spirit"}, {7, "Perception"}, {8, "Charm"},
                            {0, nullptr}, {9, nullptr}});
    struct Row {
        const char* word;
        int32_t stat;
    };
    // Case is ignored but the whole word must match, so both "str" and "strengths" fail. Failure
    // is 0, which no stat uses since they start at 1.
    for (const Row& row : {Row{"strength", 1}, Row{"CHARM", 8}, Row{"Perception", 7},
                           Row{"spirit", 6}, Row{"str", 0}, Row{"strengths", 0}, Row{"", 0},
                           Row{nullptr, 0}}) {
        EXPECT_EQ(row.stat, YorvuGameData::FindStatByName(row.word))
            << (row.word ? row.word : "(null)");
    }
}

TEST(SkillVocabulary, FindSkillByNameIgnoresBlanksAndCase)
{
    auto data = std::make_unique<YorvuGameData>();
    ASSERT_TRUE(data->BuildSkillTable());
    struct Row {
        const char* word;
        int32_t skill;
    };
    // Blanks are dropped from the skill's name but not from the word searched for: "firebuilding"
    // finds 132, while "Fire Building" finds nothing. Failure is -1 here, because 0 is the skill
    // Ranged.
    for (const Row& row : {Row{"ranged", 0}, Row{"firebuilding", 132}, Row{"FireBuilding", 132},
                           Row{"FIREBUILDING", 132}, Row{"Fire Building", -1},
                           Row{"animaltaming", 101}, Row{"resource12", 61},
                           Row{"explosives", 16}, Row{"combat33", 32}, Row{"magic25", 249},
                           Row{"nosuchskill", -1}, Row{"", -1}, Row{nullptr, -1}}) {
        EXPECT_EQ(row.skill, data->FindSkillByName(row.word)) << (row.word ? row.word : "(null)");
    }
}

// One confirmation case. The given text goes in and the shown text must come out of the same
// object. In this table the subkind matters only for kind 73 and the value only for kind 66, where
// 2 warns about losing buildings and 3 does not.
struct ConfirmRow {
    int32_t kind, subkind;
    const char* given;
    int32_t value;
    const char* shown;
};

// Adds nothing to the base; it only hands a row to the test. Each row runs as a test of its own,
// so one wrong question doesn't hide the others.
class ConfirmQuestions : public ::testing::TestWithParam<ConfirmRow> {};

TEST_P(ConfirmQuestions, Table)
{
    const ConfirmRow& row = GetParam();
    // Serves as input and output: it holds the name or sentence for the question and is then
    // overwritten with the result.
    YTextLong text(row.given);
    YorvuGameData::GetConfirmText(row.kind, row.subkind, text, row.value);
    EXPECT_STREQ(row.shown, text);
}

// Three outcomes are covered. Kinds such as 1 and 6 drop the given text, kinds 11, 31, 40 and 50
// build it into the question, and kinds 0, 28 and 70 show it as it came. Kind 73 words its
// question by subkind and keeps the text for a subkind it has no question for, such as 5.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ConfirmQuestions,
    ::testing::Values(
        ConfirmRow{1, 0, "x", 0, "Do you want to permanently delete this character?"},
        ConfirmRow{6, 0, "x", 0, "Do you want to discard this item?"},
        ConfirmRow{11, 0, "Ann", 0, "Ann requests a trade.\n\nDo you accept?"},
        ConfirmRow{31, 0, "Bo", 0, "Would you like to join\nBo's party?"},
        ConfirmRow{40, 0, "Gadu", 0, "Will you ally with the Gadu tribe?"},
        ConfirmRow{50, 0, "Decon", 0, "Would you like to join the Decon tribe?"},
        ConfirmRow{62, 0, "", 0, "Do you want to place\na Trade Totem here?"},
        ConfirmRow{63, 0, "", 0, "Do you want to place\na Quest Totem here?"},
        ConfirmRow{64, 0, "", 0, "Do you want to place\na Control Totem here?"},
        ConfirmRow{66, 0, "", 2,
                   "All buildings, their contents, quests and trade items will be lost.\n\n"
                   "Are you sure you\n want to abandon this tribe?"},
        ConfirmRow{66, 0, "", 3,
                   "Uncollected quests and trade items will be lost. Are you sure you want to "
                   "abandon this tribe?"},
        ConfirmRow{70, 0, "Say yes?", 0, "Say yes?"},
        ConfirmRow{71, 0, "", 0,
                   "Do you want to promote\nthis member?\n\nYou will lose your\nTribe Leader status!"},
        ConfirmRow{73, 3, "x", 0, "Do you want to destroy this?"},
        ConfirmRow{73, 86, "x", 0, "Do you want to destroy this?"},
        ConfirmRow{73, 128, "x", 0, "Do you want to dismantle this building?"},
        ConfirmRow{73, 156, "x", 0, "Do you want to remove this totem?"},
        ConfirmRow{73, 5, "kept", 0, "kept"},
        ConfirmRow{77, 0, "", 0, "Quality levels will merge. Do you want to stack items?"},
        ConfirmRow{28, 0, "As sent", 0, "As sent"},
        ConfirmRow{0, 0, "As sent", 0, "As sent"}));

// Plain tests can share this suite name, since the rows above are registered as
// Kinds/ConfirmQuestions.
TEST(ConfirmQuestions, LongGivenTextIsCut)
{
    // Longer than the 1023 characters a long text holds, so the question built around the name has
    // to be cut too.
    const std::string name(1100, 'n');
    YTextLong text(name.c_str());
    YorvuGameData::GetConfirmText(31, 0, text, 0);
    EXPECT_EQ(1023, text.Length());
    // Position 0 means the result begins with the question: the cut falls at the end and not on
    // the opening words.
    EXPECT_EQ(0, std::string(text).find("Would you like to join\nnnn"));
}

TEST(ConfirmQuestions, DestroyKinds)
{
    for (int32_t subkind : {3, 128, 156}) {
        EXPECT_TRUE(YorvuGameData::IsDestroyKind(subkind)) << subkind;
    }
    // 86 is left out although kind 73 asks the destroy question for it, so the two lists must not
    // be merged. 127 and 157 lie just outside 128 and 156, and -3 shows that the sign counts.
    for (int32_t subkind : {0, 86, 127, 157, -3}) {
        EXPECT_FALSE(YorvuGameData::IsDestroyKind(subkind)) << subkind;
    }
}

// One permission case. Both codes are read digit by digit, and a digit 7 stands for a name passed
// in: name1 in the permission, name2 in the lock. The last field is just what gets added behind
// the starting text.
struct PermissionRow {
    int32_t permission, lock;
    const char* name1;
    const char* name2;
    const char* appended;
};

class Permissions : public ::testing::TestWithParam<PermissionRow> {};

TEST_P(Permissions, AppendsOneWordPerDigit)
{
    const PermissionRow& row = GetParam();
    // Starts with text in place, to prove that the words are appended and the beginning is kept.
    YTextLong text("Property of Ann");
    YorvuGameData::DescribePermissions(row.permission, row.lock, text, row.name1, row.name2);
    EXPECT_EQ(std::string("Property of Ann") + row.appended, text.c_str());
}

// Digits are read from the lowest up: 21 gives Private for 1, then Public for 2. Digits without a
// word still take their place between the slashes, so 1089 reads 9, 8, 0, 1 and gives three blanks
// before Private. A code of 0 adds nothing, not even the colon. The sign is ignored, and the last
// row holds the smallest int32_t, which has no positive counterpart, so simply negating the code
// would overflow.
INSTANTIATE_TEST_SUITE_P(
    Codes, Permissions,
    ::testing::Values(PermissionRow{0, 0, "Guild", "Kin", ""},
                      PermissionRow{21, 1, "", "", " : Private / Public Use : Locked"},
                      PermissionRow{0, 53, "", "", " : Tribe / Friend Access"},
                      PermissionRow{7, 0, "", "", " :  Use"},
                      PermissionRow{7, 0, nullptr, nullptr, " :  Use"},
                      PermissionRow{7, 0, "Guild", "Kin", " : Guild Use"},
                      PermissionRow{0, 7, "Guild", "Kin", " : Kin Access"},
                      PermissionRow{0, 7, "Guild", "", " :  Access"},
                      PermissionRow{654321, 0, "", "", " : Private / Public / Tribal / Ally / "
                                                       "Friend / Family Use"},
                      PermissionRow{0, 654321, "", "", " : Locked / Unlocked / Tribe / Ally / "
                                                       "Friend / Family Access"},
                      PermissionRow{1089, 0, "", "", " :  /  /  / Private Use"},
                      PermissionRow{0, 12, "", "", " : Unlocked / Locked"},
                      PermissionRow{0, 3, "", "", " : Tribe Access"},
                      PermissionRow{0, 8, "", "", " : "},
                      PermissionRow{-21, 0, "", "", " : Private / Public Use"},
                      PermissionRow{-2147483647 - 1, 0, "", "",
                                    " :  / Ally / Family / Tribal /  / Ally /  / Ally / Private / "
                                    "Public Use"}));

TEST(Permissions, EveryAppendIsCut)
{
    // 1020 characters and the three of " : " fill the text to exactly 1023. Every later append
    // finds no room and must change nothing.
    YTextLong text(std::string(1020, 'x').c_str());
    YorvuGameData::DescribePermissions(21, 1, text, "", "");
    EXPECT_EQ(1023, text.Length());
    EXPECT_EQ(std::string(1020, 'x') + " : ", text.c_str());
}

struct EffectRow {
    int32_t kind;
    const char* name;  // null: unknown
};

TEST(StatusEffects, Names)
{
    // The known kinds come in runs, and the rows sit on their edges with the unknown neighbours,
    // such as 15 and 16. Kinds 46 to 48 are Perception, Charm and Spirit, while the stat codes 6
    // to 8 are Spirit, Perception and Charm, so a name can't be found by subtracting 40. Names are
    // not unique either: 20 and 35 are both "Hungry".
    const EffectRow rows[] = {
        {1, "Cold"}, {5, "Wind Chilled"}, {10, "Foggy"}, {11, "Health"}, {15, "Eating"},
        {20, "Hungry"}, {27, "Dying Of Thirst"}, {35, "Hungry"}, {30, "Drunk"}, {34, "Toxic"},
        {41, "Strength"}, {46, "Perception"}, {47, "Charm"}, {48, "Spirit"},
        {101, "Strength"}, {108, "Spirit"}, {50, "Dusk"}, {56, "Solstice"}, {60, "Blinded"},
        {65, "Unconscious"}, {71, "Scholarship"}, {77, "Bone Mastery"}, {90, "Home"},
        {93, "Tribal Lands"}, {94, "Represent"}, {96, "Tribe Member"},
        {0, nullptr}, {16, nullptr}, {19, nullptr}, {28, nullptr}, {36, nullptr}, {40, nullptr},
        {49, nullptr}, {57, nullptr}, {66, nullptr}, {70, nullptr}, {78, nullptr}, {89, nullptr},
        {97, nullptr}, {100, nullptr}, {109, nullptr}, {-1, nullptr},
    };
    int known = 0;
    for (int32_t kind = -5; kind < 200; ++kind) {
        YTextShort text;
        known += YorvuGameData::GetStatusEffectName(kind, text) ? 1 : 0;
    }
    // Counts known kinds over the whole span, so one added or lost between the sampled rows shows
    // too. The runs 1-15, 20-27, 30-35, 41-48, 50-56, 60-65, 71-77, 90-96 and 101-108 make 15 + 8
    // + 6 + 8 + 7 + 6 + 7 + 7 + 8 = 72.
    EXPECT_EQ(72, known);
    for (const EffectRow& row : rows) {
        YTextShort text("unchanged");
        EXPECT_EQ(row.name != nullptr, YorvuGameData::GetStatusEffectName(row.kind, text))
            << row.kind;
        EXPECT_STREQ(row.name != nullptr ? row.name : "unchanged", text) << row.kind;
    }
}

// One effect text case. An empty expected text is not the same as null: kinds 8 and 10 are known
// and clear the text, whereas an unknown kind leaves it.
struct EffectTextRow {
    int32_t kind;
    float value;
    int32_t flag;
    const char* text;  // null: unknown, text unchanged
};

class StatusEffectTexts : public ::testing::TestWithParam<EffectTextRow> {};

TEST_P(StatusEffectTexts, ReplaceTheText)
{
    const EffectTextRow& row = GetParam();
    // These kinds replace the text, so "before" may survive only where the kind is unknown.
    YTextLong text("before");
    EXPECT_EQ(row.text != nullptr, YorvuGameData::GetStatusEffectText(row.kind, row.value,
                                                                      row.flag, text));
    EXPECT_STREQ(row.text != nullptr ? row.text : "before", text);
}

// Kinds 12 and 14 show a quarter of the value as a percentage: 40 becomes 10.00% and 3 becomes
// 0.75%. Kinds 41, 48, 94, 96, 101 and 108 show the value itself, rounded to two decimals, so
// 0.126 reads 0.13.
INSTANTIATE_TEST_SUITE_P(
    Kinds, StatusEffectTexts,
    ::testing::Values(EffectTextRow{1, 0, 0, "Comfort level reduced."},
                      EffectTextRow{5, 0, 0, "Comfort level reduced."},
                      EffectTextRow{6, 0, 0, "Rain Rain Go Away!"},
                      EffectTextRow{7, 0, 0, "It's Snowing"},
                      EffectTextRow{8, 0, 0, ""}, EffectTextRow{10, 0, 0, ""},
                      EffectTextRow{11, 0, 0, "Gaining Health"},
                      EffectTextRow{12, 40.0f, 0, "Health Rate Increased By 10.00%"},
                      EffectTextRow{13, 0, 0, "Gaining Energy"},
                      EffectTextRow{14, 3.0f, 0, "Energy Rate Increased By 0.75%"},
                      EffectTextRow{15, 0, 0, "Gaining Nourishment"},
                      EffectTextRow{20, 0, 0, "Life and Energy Gain Reduced"},
                      EffectTextRow{23, 0, 0, "Energy Gain Slighty Reduced"},
                      EffectTextRow{25, 0, 0, "Life and Energy Gain Optimal"},
                      EffectTextRow{26, 0, 0, "(Life drain prevented for new players)"},
                      EffectTextRow{27, 0, 1, "Life dwindling away"},
                      EffectTextRow{30, 0, 0, "ToolTip"}, EffectTextRow{35, 0, 0, "ToolTip"},
                      EffectTextRow{34, 0, 0, "Health drains quickly."},
                      EffectTextRow{41, 2.5f, 0, "Increased By 2.50"},
                      EffectTextRow{48, 1.0f, 0, "Increased By 1.00"},
                      EffectTextRow{50, 0, 0, "ToolTip"}, EffectTextRow{56, 0, 0, "ToolTip"},
                      EffectTextRow{61, 0, 0, "ToolTip"},
                      EffectTextRow{62, 0, 0, "Unable to move until energy recovers."},
                      EffectTextRow{65, 0, 0, "ToolTip"},
                      EffectTextRow{90, 0, 0, "Welcome Home!"},
                      EffectTextRow{91, 0, 0, "You are protected from the elements."},
                      EffectTextRow{92, 0, 0, "Regeneration increased."},
                      EffectTextRow{93, 0, 0, "Safe from combat"},
                      EffectTextRow{94, 5.0f, 0, "Stats increased by 5.00"},
                      EffectTextRow{96, 0.126f, 0, "Stats increased by 0.13"},
                      EffectTextRow{101, 3.0f, 0, "Reduced By 3.00"},
                      EffectTextRow{108, 0.0f, 0, "Reduced By 0.00"},
                      EffectTextRow{0, 0, 0, nullptr}, EffectTextRow{16, 0, 0, nullptr},
                      EffectTextRow{36, 0, 0, nullptr}, EffectTextRow{70, 0, 0, nullptr},
                      EffectTextRow{78, 0, 0, nullptr}, EffectTextRow{97, 0, 0, nullptr},
                      EffectTextRow{109, 0, 0, nullptr}));

// Mastery effects append their bonus lines to the text.
TEST(StatusEffectTexts, MasteriesAppendTheBonusDescription)
{
    // The caller's text stays as the first line, and each bonus line brings its own line break in
    // front.
    YTextLong text("Mastery");
    EXPECT_TRUE(YorvuGameData::GetStatusEffectText(73, 5.0f, 0, text));
    EXPECT_STREQ("Mastery\nWeaponcraft skill increased by 5.00 %.\nSuccess rate increased by "
                 "5.00 %.\nSkill gain rate increased by 5.00 %.",
                 text);
    // With value 0 the lines name no amount. As the text starts empty, the result begins with the
    // line break of the first bonus.
    YTextLong scholar;
    EXPECT_TRUE(YorvuGameData::GetStatusEffectText(71, 0.0f, 0, scholar));
    EXPECT_STREQ("\nInspiration increased.\nSuccess rate increased.\nXP gain increased.", scholar);
}

TEST(PetVocabulary, CommandKeys)
{
    struct Row {
        int32_t state;
        char key;
    };
    // A key of 0 means the state has no command. The states with a key are not in one run: 5 has
    // none between 4 and 6.
    for (const Row& row : {Row{2, 'e'}, Row{3, 'd'}, Row{4, 'f'}, Row{6, 'g'}, Row{0, 0},
                           Row{1, 0}, Row{5, 0}, Row{7, 0}, Row{-1, 0}}) {
        EXPECT_EQ(row.key, YorvuGameData::GetPetCommandKey(row.state)) << row.state;
    }
}

TEST(StepTownBonusType, StaysInTheCategorysRange)
{
    // Each category has its own range: 1 to 7 for 0, 11 to 15 for 1, and 21 alone for 2. The sum
    // is held within it, so 15 + 3 = 18 gives 15 and 1 - 1 = 0 gives 1. A value from outside is
    // pulled in even with step 0, and an unknown category gives 0.
    const struct {
        int32_t category, value, step, expected;
    } cases[] = {
        {0, 7, 1, 7}, {0, 3, 1, 4}, {0, 1, -1, 1}, {0, 0, 0, 1},
        {1, 11, -1, 11}, {1, 14, 1, 15}, {1, 15, 3, 15},
        {2, 21, 1, 21}, {2, 0, 0, 21},
        {3, 5, 1, 0}, {-1, 0, 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(YorvuGameData::StepTownBonusType(c.category, c.value, c.step), c.expected)
            << c.category << ": " << c.value << " + " << c.step;
}
