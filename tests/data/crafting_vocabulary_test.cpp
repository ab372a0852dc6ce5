/*
 * Checks the lookups that turn numeric codes for skill bonuses, recipe levels, cooking, item
 * categories and equipment sets into display texts or yes/no answers. Most cases are tables that
 * pair valid codes with the first invalid ones on either side, so a shifted range shows up at
 * once. Output texts are filled beforehand, because the lookups differ in what they do to them:
 * some replace the text, some add to it, and a refused code may leave it as it was.
 */
#include "data/game_data.h"

#include <gtest/gtest.h>

#include <string>

// One bonus type with what the lookup must give for it. A type can be known and still have no
// firstLine, as 11 is, and then nothing is added to the description.
struct BonusRow {
    int32_t type;
    const char* name;
    const char* icon;
    bool known;
    const char* firstLine;  // the type's own description line, or null for none
};

class SkillBonuses : public ::testing::TestWithParam<BonusRow> {};

TEST_P(SkillBonuses, NameIconAndDescription)
{
    const BonusRow& row = GetParam();
    // The starting texts show how each output is treated. Name and icon are replaced even when the
    // type is refused, so type 0 returns false but still writes "No Bonus", while the description
    // is only added to.
    YTextShort name("n");
    YTextShort icon("i");
    // The description already holds a percent sign, which must come through the append unchanged.
    YTextLong description("Tribe bonuses at 50.00 %");
    EXPECT_EQ(row.known, YorvuGameData::GetSkillBonusInfo(row.type, name, icon, 12.5f,
                                                          description));
    EXPECT_STREQ(row.name, name);
    EXPECT_STREQ(row.icon, icon);
    std::string expected = "Tribe bonuses at 50.00 %";
    // Each added line brings its own leading line break, and 12.5 is written with two decimals.
    // Type 2 therefore adds "Toolcraft skill increased by 12.50 %." and two more lines below the
    // existing one.
    if (row.firstLine != nullptr) {
        expected += std::string("\n") + row.firstLine + " by 12.50 %.";
        // Type 1 shares the success line with the others, but its last line speaks of XP gain
        // instead of skill gain rate.
        if (row.type == 1) {
            expected += "\nSuccess rate increased by 12.50 %.\nXP gain increased by 12.50 %.";
        } else {
            expected += "\nSuccess rate increased by 12.50 %.\nSkill gain rate increased by "
                        "12.50 %.";
        }
    }
    EXPECT_EQ(expected, description.c_str());
}

INSTANTIATE_TEST_SUITE_P(
    Types, SkillBonuses,
    ::testing::Values(
        BonusRow{1, "Scholarship", "icon_skill_architecture", true, "Inspiration increased"},
        BonusRow{2, "Tool Mastery", "icon_skill_toolcraft", true, "Toolcraft skill increased"},
        BonusRow{3, "Weapon Mastery", "icon_skill_weaponcraft", true,
                 "Weaponcraft skill increased"},
        BonusRow{4, "Basket Mastery", "icon_skill_basketry", true, "Basketry skill increased"},
        BonusRow{5, "Cloth Mastery", "icon_skill_tailoring", true, "Tailoring skill increased"},
        BonusRow{6, "Leather Mastery", "icon_skill_leathercraft", true,
                 "Leathercraft skill increased"},
        BonusRow{7, "Bone Mastery", "icon_skill_bonecraft", true, "Bonecraft skill increased"},
        BonusRow{11, "Hunting", "icon_skill_hunting", true, nullptr},
        BonusRow{12, "Gathering", "icon_skill_foraging", true, nullptr},
        BonusRow{13, "Forestry", "icon_skill_logging", true, nullptr},
        BonusRow{14, "Scavenging", "icon_skill_scavenging", true, nullptr},
        BonusRow{15, "Building", "icon_skill_masonry", true, nullptr},
        BonusRow{22, "Cooking", "icon_skill_cooking", true, nullptr},
        BonusRow{0, "No Bonus", "icon_skill_none", false, nullptr},
        BonusRow{8, "No Bonus", "icon_skill_none", false, nullptr},
        BonusRow{16, "No Bonus", "icon_skill_none", false, nullptr},
        BonusRow{21, "No Bonus", "icon_skill_none", false, nullptr},
        BonusRow{-1, "No Bonus", "icon_skill_none", false, nullptr}));

TEST(SkillBonuses, NoAmountUnlessThePercentIsAboveZero)
{
    // Zero and a negative percent both drop the " by ... %" part and keep the full stop. The line
    // break still comes first, even though the description starts out empty.
    for (float percent : {0.0f, -3.0f}) {
        YTextLong description;
        YorvuGameData::GetSkillBonusText(2, percent, description);
        EXPECT_STREQ("\nToolcraft skill increased.\nSuccess rate increased.\nSkill gain rate "
                     "increased.",
                     description)
            << percent;
    }
    // Type 11 has no description lines, so even a percent above zero adds nothing.
    YTextLong none("kept");
    YorvuGameData::GetSkillBonusText(11, 50.0f, none);
    EXPECT_STREQ("kept", none);
}

TEST(RecipeLevels, ThresholdsAndNames)
{
    struct Row {
        int32_t value;
        const char* name;
    };
    // A name holds from its threshold up to the next one: 14 is still "Minimal Recipe" and 15 is
    // "Simple Recipe". Values below the first threshold, negative ones included, share the lowest
    // name, and 100 and above share the highest, so no value is refused.
    for (const Row& row : {Row{-10, "Minimal Recipe"}, Row{0, "Minimal Recipe"},
                           Row{4, "Minimal Recipe"}, Row{5, "Minimal Recipe"},
                           Row{14, "Minimal Recipe"}, Row{15, "Simple Recipe"},
                           Row{25, "Novice Recipe"}, Row{35, "Apprentice Recipe"},
                           Row{49, "Craftsman Recipe"}, Row{50, "Sous Recipe"},
                           Row{55, "Artisan Recipe"}, Row{65, "Adept Recipe"},
                           Row{75, "Mentor Recipe"}, Row{85, "Executive Recipe"},
                           Row{95, "Master Recipe"}, Row{99, "Master Recipe"},
                           Row{100, "GrandMaster Recipe"}, Row{150, "GrandMaster Recipe"}}) {
        YTextShort text;
        EXPECT_TRUE(YorvuGameData::GetRecipeLevelName(row.value, text));
        EXPECT_STREQ(row.name, text) << row.value;
    }
    struct ThresholdRow {
        int32_t value, offset, threshold;
    };
    // The offset counts steps on the threshold ladder from the step the value stands on. 49 stands
    // on 45, so two steps up pass 50 and reach 55, and one step down gives 35. A value below 5
    // stands one step under the ladder: 4 gives 5 with offset 0 or 1 and 15 with offset 2. Results
    // stop at 5 and 100, and the extreme offsets must not overflow on the way there.
    for (const ThresholdRow& row :
         {ThresholdRow{49, 2, 55}, ThresholdRow{49, 0, 45}, ThresholdRow{49, -1, 35},
          ThresholdRow{4, 0, 5}, ThresholdRow{4, 1, 5}, ThresholdRow{4, 2, 15},
          ThresholdRow{5, 1, 15}, ThresholdRow{100, 0, 100}, ThresholdRow{100, 1, 100},
          ThresholdRow{50, -20, 5}, ThresholdRow{50, 2147483647, 100},
          ThresholdRow{-2147483647 - 1, -2147483647 - 1, 5}}) {
        EXPECT_EQ(row.threshold, YorvuGameData::GetRecipeThreshold(row.value, row.offset))
            << row.value << " " << row.offset;
    }
}

TEST(CookingVocabulary, MethodsGenderAndIngredientSlots)
{
    struct Row {
        int32_t code;
        const char* text;
    };
    // The valid codes run from 70 to 76; 69 and 77 are the first ones outside.
    for (const Row& row : {Row{70, "Roast"}, Row{71, "Grill"}, Row{72, "Boil"}, Row{73, "Smoke"},
                           Row{74, "Bake"}, Row{75, "Fry"}, Row{76, "Deep Fry"},
                           Row{69, nullptr}, Row{77, nullptr}}) {
        YTextShort text("unchanged");
        // A null text in the row stands for a code that must be refused, and a refused code leaves
        // the output as it was.
        EXPECT_EQ(row.text != nullptr, YorvuGameData::GetCookingMethodName(row.code, text));
        EXPECT_STREQ(row.text ? row.text : "unchanged", text) << row.code;
    }
    // The spaces around the brackets belong to the text and are compared too.
    for (const Row& row : {Row{1, " (Female Only) "}, Row{2, " (Male Only) "}, Row{0, nullptr},
                           Row{3, nullptr}}) {
        YTextShort text("unchanged");
        EXPECT_EQ(row.text != nullptr, YorvuGameData::GetGenderRestrictionText(row.code, text));
        EXPECT_STREQ(row.text ? row.text : "unchanged", text) << row.code;
    }
    struct SlotRow {
        int32_t kind, slot;
        bool allowed;
    };
    // Kinds 615 and 616 share slot 24, and 616 and 617 share slot 25, while 21, 22 and 23 are each
    // accepted by just one of the three. Kinds 614 and 618 are tried with slots that a
    // neighbouring kind accepts, so only the kind can be the reason for the refusal.
    for (const SlotRow& row :
         {SlotRow{615, 21, true}, SlotRow{615, 24, true}, SlotRow{615, 22, false},
          SlotRow{616, 22, true}, SlotRow{616, 24, true}, SlotRow{616, 25, true},
          SlotRow{616, 21, false}, SlotRow{617, 23, true}, SlotRow{617, 25, true},
          SlotRow{617, 24, false}, SlotRow{614, 21, false}, SlotRow{618, 25, false}}) {
        EXPECT_EQ(row.allowed, YorvuGameData::IsIngredientSlotAllowed(row.kind, row.slot))
            << row.kind << " " << row.slot;
    }
}

TEST(ItemCategories, RunsAndBoundaries)
{
    struct Row {
        int32_t code;
        const char* text;
    };
    // The codes form separate runs, and the rows test both ends of each and the codes just
    // outside: 8 is named and 9 is not, 138 is named and 139 is not. Code 210 stands alone between
    // 209 and 211.
    for (const Row& row :
         {Row{1, "Material"}, Row{8, "Barrel"}, Row{20, "Calf"}, Row{30, "Upper Arm"},
          Row{34, "Legs"}, Row{51, "Axe"}, Row{59, "Staff"}, Row{101, "Awl"},
          Row{106, "Paintbrush"}, Row{116, "Measure"}, Row{131, "Seam Roll"},
          Row{138, "Fishing Rod"}, Row{201, "Cart Frame"}, Row{206, "Cart Axle"},
          Row{210, "Cart"}, Row{0, nullptr}, Row{9, nullptr}, Row{19, nullptr}, Row{35, nullptr},
          Row{50, nullptr}, Row{60, nullptr}, Row{100, nullptr}, Row{139, nullptr},
          Row{200, nullptr}, Row{207, nullptr}, Row{209, nullptr}, Row{211, nullptr},
          Row{-1, nullptr}}) {
        YTextLong text("unchanged");
        EXPECT_EQ(row.text != nullptr, YorvuGameData::GetItemCategoryName(row.code, text));
        EXPECT_STREQ(row.text ? row.text : "unchanged", text) << row.code;
    }
    // Counting the named codes catches a gap or an extra name that the rows above do not touch.
    // The runs 1-8, 20-34, 51-59, 101-138, 201-206 and 210 give 8 + 15 + 9 + 38 + 6 + 1 = 77.
    int known = 0;
    for (int32_t code = -5; code < 300; ++code) {
        YTextLong text;
        known += YorvuGameData::GetItemCategoryName(code, text) ? 1 : 0;
    }
    EXPECT_EQ(77, known);
}

TEST(EquipmentSets, GroupsAndSets)
{
    struct Row {
        int32_t group, set;
        const char* text;
    };
    // Set 99 is "Craft Helm" in groups 127, 129, 135 and 140 but is refused in 141 and 147. Group
    // 142 gives the same name for 0 and -7. Group 147 goes by tens with a last digit up to 3, so
    // 13 is named and 14 is not, while 141 takes 10 and refuses 11. The space at the end of
    // "Edgewood " is part of the expected name.
    for (const Row& row :
         {Row{127, 0, "Grass"}, Row{127, 9, "Timme"}, Row{127, 10, nullptr},
          Row{127, 99, "Craft Helm"}, Row{129, 0, "Bone"}, Row{129, 10, "Tallac"},
          Row{129, 11, nullptr}, Row{129, 99, "Craft Helm"}, Row{135, 0, "Leather"},
          Row{135, 1, "Heyburn"}, Row{135, 9, "Lo-om"}, Row{135, 14, "Edgewood "},
          Row{135, 21, "Thorny Rose"}, Row{135, 28, "Quelmira"}, Row{135, 29, nullptr},
          Row{135, 50, nullptr}, Row{135, 51, "Magoyota"}, Row{135, 54, "South Camp"},
          Row{135, 55, nullptr}, Row{135, 61, "Celcel"}, Row{135, 64, "Castle Rock"},
          Row{135, 65, nullptr}, Row{135, 99, "Craft Helm"}, Row{140, 0, "Cloth"},
          Row{140, 1, "Cloth"}, Row{140, 2, nullptr}, Row{140, 3, "Freel"},
          Row{140, 15, "Parkhurst"}, Row{140, 16, nullptr}, Row{140, 99, "Craft Helm"},
          Row{141, 10, "Forager"}, Row{141, 40, "Scrapper"}, Row{141, 11, nullptr},
          Row{141, 99, nullptr}, Row{142, 0, "Weapon"}, Row{142, -7, "Weapon"},
          Row{143, 500, "Wood"}, Row{144, 3, "Masonry"}, Row{147, 10, "Forager"},
          Row{147, 13, "Forager"}, Row{147, 14, nullptr}, Row{147, 23, "Trapper"},
          Row{147, 30, "Pioneer"}, Row{147, 43, "Scrapper"}, Row{147, 44, nullptr},
          Row{147, 9, nullptr}, Row{147, 50, nullptr}, Row{147, 99, nullptr},
          Row{128, 0, nullptr}, Row{145, 0, nullptr}, Row{0, 0, nullptr}}) {
        YTextShort text("unchanged");
        EXPECT_EQ(row.text != nullptr, YorvuGameData::GetEquipmentSetName(row.group, row.set, text))
            << row.group << " " << row.set;
        EXPECT_STREQ(row.text ? row.text : "unchanged", text) << row.group << " " << row.set;
    }
}
