// The options window's 41 rows: one table of presses, each with the value
// before, the value after, the text shown and the flags the press sets; the
// interface scale's steps; the texts of values no arrow produces.
#include "panels/options/option_rows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// Stands in for the device's list. The option's index points into it and the setting keeps the
// count found there: going right from index 2 gives index 3 and a count of 8.
const std::vector<int32_t> OptionSampleCounts = {0, 2, 4, 8};

// One press of an arrow: how the options are prepared, which field to read afterwards, and what
// must be found in it, in the label and in the flags.
struct OptionPress {
    int32_t id;
    int32_t direction;
    // Runs on options already filled with the display modes, so it sets only what its row needs to
    // differ from the defaults.
    std::function<void(GameOptions&)> before;
    // Returns every kind of field as an int32, with a bool as 0 or 1, so that one column can hold
    // all expected values.
    std::function<int32_t(const GameOptions&)> field;
    int32_t after;
    const char* text;  // null: the label is left as it was
    bool restart;
    bool worldRebuild;
};

// Three modes with the middle one current, so a press in either direction has an entry to go to.
// Width, height and rate repeat entry 1, which keeps the index and the separate fields in
// agreement.
GameOptions OptionsWithDisplayModes()
{
    GameOptions o;
    o.displayModes = {{800, 600, 60, 22}, {1024, 768, 60, 22}, {1920, 1080, 75, 22}};
    o.displayModeIndex = 1;
    o.width = 1024;
    o.height = 768;
    o.refreshRate = 60;
    return o;
}

} // namespace

TEST(OptionRows, EveryArrowStepsClampsAndFlagsItsSetting)
{
    using O = GameOptions;
    // These helpers turn a pointer to member into the functions a row stores. The pointer is
    // captured by value, because the returned function outlives the call that made it.
    auto b = [](bool O::*f) { return [f](const O& o) { return o.*f ? 1 : 0; }; };
    auto n = [](int32_t O::*f) { return [f](const O& o) { return o.*f; }; };
    // Generic over field and value, so the same helper prepares bools and integers; the value is
    // converted when it is assigned.
    auto set = [](auto f, auto v) { return [f, v](O& o) { o.*f = v; }; };
    auto none = [](O&) {};
    // Several rows watch a field other than the one pressed. Row 8 to the left lowers the terrain
    // distance from 376 to 360, and the trees' bound must follow to 360. Its next row starts from
    // 260 and ends at 256, the lower bound, instead of a full step of 16 below. Row 38 is absent
    // because its steps have a test of their own.
    const OptionPress presses[] = {
        // Display mode: an entry of the list, or a clamp that changes nothing else.
        {1, +1, none, n(&O::displayModeIndex), 2, "1920 x 1080 x 75 hz", true, false},
        {1, -1, set(&O::displayModeIndex, 0), n(&O::displayModeIndex), 0, nullptr, false, false},
        {1, +1, set(&O::displayModeIndex, 2), n(&O::displayModeIndex), 2, nullptr, false, false},
        // VSync restarts only when it changes.
        {2, -1, set(&O::vsync, false), b(&O::vsync), 0, "Off", false, false},
        {2, +1, set(&O::vsync, false), b(&O::vsync), 1, "On", true, false},
        // Mode: below Fullscreen wraps to Borderless, above stays; always a restart.
        {3, -1, set(&O::windowMode, 0), n(&O::windowMode), 2, "Borderless", true, false},
        {3, +1, set(&O::windowMode, 2), n(&O::windowMode), 2, "Borderless", true, false},
        {3, -1, set(&O::windowMode, 2), n(&O::windowMode), 1, "Windowed", true, false},
        {3, -1, set(&O::windowMode, 1), n(&O::windowMode), 0, "Fullscreen", true, false},
        // Antialiasing over the device's list, clamped.
        {4, +1, set(&O::antiAliasingIndex, 2), n(&O::antiAliasing), 8, "8 x", true, false},
        {4, +1, set(&O::antiAliasingIndex, 3), n(&O::antiAliasingIndex), 3, "8 x", true, false},
        {4, -1, set(&O::antiAliasingIndex, 0), n(&O::antiAliasing), 0, "0 x", true, false},
        // Texture detail and filter: clamped, the text then stays.
        {5, +1, set(&O::textureDetail, 2), n(&O::textureDetail), 2, nullptr, false, false},
        {5, -1, set(&O::textureDetail, 2), n(&O::textureDetail), 1, "Medium", false, false},
        {6, -1, set(&O::textureFilter, 0), n(&O::textureFilter), 0, nullptr, false, false},
        {6, +1, set(&O::textureFilter, 1), n(&O::textureFilter), 2, "Anisotropic", false, false},
        {6, -1, set(&O::textureFilter, 1), n(&O::textureFilter), 0, "Bilinear", false, false},
        {7, +1, none, b(&O::hdr), 1, "On", false, true},
        // Terrain distance: at its maximum it stays and still rebuilds.
        {8, +1, none, n(&O::terrainDistance), 376, "376 m", false, true},
        {8, -1, none, n(&O::treeDistanceMax), 360, "360 m", false, true},
        {8, -1, set(&O::terrainDistance, 260), n(&O::terrainDistance), 256, "256 m", false, true},
        // Tree detail never above the trees' bound, never below 32.
        {9, +1, set(&O::treeDistance, 384), n(&O::treeDistance), 376, "376 m", false, false},
        {9, -1, set(&O::treeDistance, 40), n(&O::treeDistance), 32, "32 m", false, false},
        {10, +1, set(&O::grassDistance, 124), n(&O::grassDistance), 128, "128 m", false, true},
        {10, -1, set(&O::grassDistance, 16), n(&O::grassDistance), 16, "16 m", false, true},
        {11, -1, none, b(&O::waterTransparency), 0, "Off", false, false},
        {12, -1, none, b(&O::waterInteraction), 0, "Off", false, false},
        {13, -1, none, b(&O::waterReflection), 0, "Off", false, false},
        {14, -1, none, b(&O::waterRefraction), 0, "Off", false, false},
        {15, -1, none, b(&O::rainRefraction), 0, "Off", false, false},
        {16, -1, none, b(&O::softShadows), 0, "Off", false, false},
        // Adv Shadows stores the inverse of what it shows.
        {17, -1, none, b(&O::advShadowsOff), 1, "Off", false, false},
        {17, +1, set(&O::advShadowsOff, true), b(&O::advShadowsOff), 0, "On", false, false},
        {18, -1, set(&O::shadowDetail, 1024), n(&O::shadowDetail), 1024, "Low", false, false},
        {18, +1, set(&O::shadowDetail, 8192), n(&O::shadowDetail), 8192, "Very High", false, false},
        {18, -1, set(&O::shadowDetail, 4096), n(&O::shadowDetail), 2048, "Medium", false, false},
        {18, +1, set(&O::shadowDetail, 2048), n(&O::shadowDetail), 4096, "High", false, false},
        {19, -1, none, b(&O::shadowsPlayer), 0, "Off", false, false},
        {20, -1, none, b(&O::shadowsCharacters), 0, "Off", false, false},
        {21, -1, none, b(&O::shadowsObjects), 0, "Off", false, false},
        {22, -1, none, b(&O::shadowsTrees), 0, "Off", false, false},
        {23, -1, none, b(&O::shadowsTerrain), 0, "Off", false, false},
        {24, -1, none, b(&O::depthOfField), 0, "Off", false, false},
        {25, -1, none, b(&O::bloom), 0, "Off", false, false},
        {26, +1, none, n(&O::masterVolume), 10, "10", false, false},
        {27, -1, none, n(&O::generalVolume), 9, "9", false, false},
        {28, -1, set(&O::ambientVolume, 0), n(&O::ambientVolume), 0, "0", false, false},
        {29, -1, none, n(&O::musicVolume), 9, "9", false, false},
        {30, -1, none, b(&O::actionMenuTop), 0, "Rt Click", false, false},
        {30, +1, set(&O::actionMenuTop, false), b(&O::actionMenuTop), 1, "Top", false, false},
        {31, +1, none, b(&O::invertMouse), 1, "On", false, false},
        {32, +1, none, n(&O::mouseCombat), 1, "On", false, false},
        {32, -1, set(&O::mouseCombat, 1), n(&O::mouseCombat), 0, "Off", false, false},
        // The bars: left shows "Hor" (the flag set), right "Ver".
        {33, +1, none, b(&O::combatBarVertical), 0, "Ver", false, false},
        {34, -1, none, b(&O::skillsBarVertical), 1, "Hor", false, false},
        {35, +1, none, b(&O::packsBarVertical), 0, "Ver", false, false},
        {36, -1, none, b(&O::resourceBarVertical), 1, "Hor", false, false},
        {37, -1, none, b(&O::craftsBarVertical), 1, "Hor", false, false},
        {39, +1, none, b(&O::showHealth), 1, "On", false, false},
        {40, +1, none, b(&O::showPing), 1, "On", false, false},
        {41, -1, none, b(&O::cameraOffset), 0, "Off", false, false},
    };
    for (const OptionPress& p : presses) {
        GameOptions o = OptionsWithDisplayModes();
        p.before(o);
        // Taken after the preparation and before the press: where no text is expected, this is the
        // text that must still apply.
        const std::string textBefore = OptionValueText(o, p.id);
        OptionStep step;
        // A false result means an unknown id, and the checks after it would then have no meaning.
        ASSERT_TRUE(StepOption(o, p.id, p.direction, OptionSampleCounts, step)) << p.id;
        const std::string where = "id " + std::to_string(p.id) + " direction " + std::to_string(p.direction);
        EXPECT_EQ(p.field(o), p.after) << where;
        EXPECT_EQ(step.writeText, p.text != nullptr) << where;
        // The text is worked out from the options again, so it shows the stored value whether or
        // not the press asked for the label to be written. A clamped press has to leave it as it
        // was.
        EXPECT_EQ(OptionValueText(o, p.id), p.text != nullptr ? p.text : textBefore.c_str()) << where;
        EXPECT_EQ(step.restart, p.restart) << where;
        EXPECT_EQ(step.worldRebuild, p.worldRebuild) << where;
    }
}

// Besides changing the setting, a press reports what must be applied at once. Options without such
// an effect, like 16 and 38, report None and no groups.
TEST(OptionRows, ImmediateEffectsNameTheWaterPrecipitationAndSoundGroups)
{
    struct Effect {
        int32_t id;
        OptionEffect effect;
        // The sound groups that one volume row controls; -1 marks an unused place. General covers
        // 5 and 2, ambient 4 and 1, master and music one group apiece.
        int32_t groups[2];
    } effects[] = {
        {11, OptionEffect::Water, {-1, -1}},         {12, OptionEffect::Water, {-1, -1}},
        {13, OptionEffect::Water, {-1, -1}},         {14, OptionEffect::Water, {-1, -1}},
        {15, OptionEffect::Precipitation, {-1, -1}}, {26, OptionEffect::Volume, {0, -1}},
        {27, OptionEffect::Volume, {5, 2}},          {28, OptionEffect::Volume, {4, 1}},
        {29, OptionEffect::Volume, {3, -1}},         {16, OptionEffect::None, {-1, -1}},
        {38, OptionEffect::None, {-1, -1}},
    };
    for (const Effect& e : effects) {
        GameOptions o;
        OptionStep step;
        // The left arrow does for all rows, since the effect belongs to the option and does not
        // depend on the direction.
        ASSERT_TRUE(StepOption(o, e.id, -1, OptionSampleCounts, step));
        EXPECT_EQ(step.effect, e.effect) << e.id;
        EXPECT_EQ(step.volumeGroups[0], e.groups[0]) << e.id;
        EXPECT_EQ(step.volumeGroups[1], e.groups[1]) << e.id;
    }
    // A volume at 10 with the right arrow sets 1.0 again.
    GameOptions o;
    OptionStep step;
    StepOption(o, 26, +1, OptionSampleCounts, step);
    // Ten steps make full volume, and 1.0 is exact in binary, so plain equality is enough. The
    // arrow at the end of its range still delivers a volume to apply.
    EXPECT_EQ(step.volume, 1.0f);
    o.ambientVolume = 3;
    // From 3 to 2, which is 2 / 10 = 0.2. That has no exact binary form, hence the comparison with
    // a tolerance.
    StepOption(o, 28, -1, OptionSampleCounts, step);
    EXPECT_FLOAT_EQ(step.volume, 0.2f);
}

// Six steps of about 16.67 lead from 100 to 200. The list of texts has a seventh press, which must
// be held at the upper bound.
TEST(OptionRows, TheInterfaceScaleStepsInDoubleAndIsStoredAsAFloat)
{
    GameOptions o;
    ASSERT_EQ(OptionValueText(o, 38), "100.00 %");
    const char* up[] = {"116.67 %", "133.33 %", "150.00 %", "166.67 %", "183.33 %", "200.00 %", "200.00 %"};
    double expected = 100.0;
    for (const char* text : up) {
        OptionStep step;
        StepOption(o, 38, +1, OptionSampleCounts, step);
        // Repeats the rounding of the code under test: the sum is formed in double, limited to
        // 200, and narrowed to float before the next step starts from it. Rounding at other places
        // could leave the last digit different, and the check two lines below compares exactly.
        expected = static_cast<float>(std::min(expected + static_cast<double>(16.666666f), 200.0));
        EXPECT_EQ(OptionValueText(o, 38), text);
        EXPECT_EQ(o.uiScale, static_cast<float>(expected));
        EXPECT_FALSE(step.restart);
    }
    // The seventh press makes this exact, since the limit removes any rounding error still left
    // after six.
    EXPECT_EQ(o.uiScale, 200.0f);
    // Eight presses, more than the way down needs, so the lower bound of 100 is reached and then
    // held.
    for (int i = 0; i < 8; ++i) {
        OptionStep step;
        StepOption(o, 38, -1, OptionSampleCounts, step);
    }
    EXPECT_EQ(OptionValueText(o, 38), "100.00 %");
}

// Valid ids run from 1 to 41. Outside them the caption is null and a press is refused, whereas row
// 1 is valid and has an empty caption, so callers must tell null from empty.
TEST(OptionRows, CaptionsIdsAndValuesNoArrowMakes)
{
    EXPECT_STREQ(OptionCaption(1), "");
    EXPECT_STREQ(OptionCaption(17), "Adv Shadows");
    EXPECT_STREQ(OptionCaption(41), "Camera Offset");
    EXPECT_EQ(OptionCaption(0), nullptr);
    EXPECT_EQ(OptionCaption(42), nullptr);
    GameOptions o;
    OptionStep step;
    EXPECT_FALSE(StepOption(o, 0, 1, OptionSampleCounts, step));
    EXPECT_FALSE(StepOption(o, 42, -1, OptionSampleCounts, step));
    // An empty list of sample counts: the Antialiasing arrows do nothing.
    o.antiAliasingIndex = 1;
    // The result is still true, because the row exists; it is the step that reports nothing to
    // write and nothing to restart for.
    EXPECT_TRUE(StepOption(o, 4, +1, {}, step));
    EXPECT_EQ(o.antiAliasingIndex, 1);
    EXPECT_FALSE(step.restart);
    EXPECT_FALSE(step.writeText);
    // Values only an edited options file holds show an empty text.
    o.shadowDetail = 3000;
    // 7 and -3 lie outside the lists of names, and 3000 lies between two known shadow details. The
    // text is found by exact match, so none of them is moved to a neighbour.
    o.textureFilter = 7;
    o.windowMode = -3;
    EXPECT_EQ(OptionValueText(o, 18), "");
    EXPECT_EQ(OptionValueText(o, 6), "");
    EXPECT_EQ(OptionValueText(o, 3), "");
    o.mouseCombat = 2;
    // Unlike the rows above, this one has a fallback: 1 shows "On", and 2 is treated like 0.
    EXPECT_EQ(OptionValueText(o, 32), "Off");
    // A stored tree distance above its bound shows unchanged until pressed.
    GameOptions fresh;
    // New options are needed because the others were altered above. The default of 384 exceeds the
    // bound of 376; as the table of presses shows, an arrow to the right then brings it down to
    // 376.
    EXPECT_EQ(OptionValueText(fresh, 9), "384 m");
}
