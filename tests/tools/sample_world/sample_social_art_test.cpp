// The sample's art of the party window, the emote bar and the entity label
// window, and its wave as the client's animation reader takes it.
#include "sample_world/sample_world.h"
#include "support/sample_set.h"

#include "data/game_data.h"
#include "entities/animation/animation_file.h"
#include "entities/animation/bone_names.h"
#include "entities/animation/character_animation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>

namespace {

// Gathers the file names of the pack called pack into a set, so the test can ask for a picture by
// name without minding the order in the pack. An unknown pack name gives an empty set, and each
// lookup then counts 0.
std::set<std::string> SocialPackNames(const char* pack)
{
    std::set<std::string> names;
    for (const SamplePack& p : BuiltSampleSet().packs) {
        if (p.name == pack) {
            for (const PackFixtureFile& file : p.files)
                names.insert(file.name);
        }
    }
    return names;
}

} // namespace

TEST(SampleSocialArt, EveryPieceOfTheThreeWindowsHasItsPicture)
{
    const std::set<std::string> names = SocialPackNames("Interface");
    for (const char* name : {"underlay_portrait", "underlay_portrait_leader", "panel_label", "button_100",
                             "button_100_f", "button_100_s", "panel_emote_horizontal_new", "panel_emote_vertical_new",
                             "switch_panel_orient_off", "switch_panel_orient_on_f", "emote_arrow_right",
                             "emote_arrow_left_s", "slider_red_128_h", "slider_green_128_h_slide_00"})
        EXPECT_EQ(names.count(std::string(name) + ".png"), 1u) << name;
    // Animation ids 4001 to 4048, each with three button pictures, so 144 names are looked up.
    for (int32_t n = 1; n <= 48; ++n) {
        YTextShort word;
        ASSERT_TRUE(GameData().GetAnimationName(4000 + n, word)) << n;
        // Steps past the first five characters of the animation's name; the rest is the stem of
        // the button's file name. The name must be at least five characters long.
        const std::string button = static_cast<const char*>(word) + 5;
        for (const char* state : {"", "_f", "_s"})
            EXPECT_EQ(names.count(button + state + ".png"), 1u) << button << state;
    }
}

TEST(SampleSocialArt, TheWaveRaisesTheRightArmAndSwingsIt)
{
    std::map<std::string, std::vector<uint8_t>> files;
    for (const SamplePack& p : BuiltSampleSet().packs) {
        if (p.name == "Anim") {
            for (const PackFixtureFile& file : p.files)
                files[file.name] = file.data;
        }
    }
    const int32_t arm = BoneIdFromName("Bip01 R UpperArm");
    // Set 0 reads 4001_emote_wave under id 4001, set 1 reads 14001_emote_wave under id 14001.
    for (int32_t set = 0; set < 2; ++set) {
        const std::string name = (set == 0 ? "" : std::to_string(set)) + "4001_emote_wave";
        // Asserted before files[] is used, which would quietly add an empty entry for a missing
        // name.
        ASSERT_EQ(files.count(name + ".anim"), 1u) << name;
        CharacterAnimation animation;
        const std::vector<uint8_t>& bytes = files[name + ".anim"];
        ASSERT_TRUE(ParseAnimation(animation, bytes.data(), bytes.size(), name.c_str(), set * 10000 + 4001)) << name;
        const auto at = std::find(animation.boneIdList.begin(), animation.boneIdList.end(), arm);
        ASSERT_NE(at, animation.boneIdList.end()) << name;
        // GetBoneXForm is given the bone's place in this animation's own list, not the bone id.
        const int32_t k = static_cast<int32_t>(at - animation.boneIdList.begin());
        // Each starts at the opposite end, so the first frame replaces both. With no frames the
        // difference stays -2 and the swing check fails.
        float lowest = 1.0f, highest = -1.0f;
        for (int32_t f = 0; f < animation.frameCount; ++f) {
            const float upright = GetBoneXForm(animation, f, k).m[5];  // the arm's turn away from hanging
            lowest = std::min(lowest, upright);
            highest = std::max(highest, upright);
        }
        EXPECT_LT(highest, 0.0f) << name << ": raised above the shoulder in every frame";
        // An arm moving between -0.9 and -0.6 gives 0.3 and passes; one held still gives 0.
        EXPECT_GT(highest - lowest, 0.2f) << name << ": and swung";
    }
}
