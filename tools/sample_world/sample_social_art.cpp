// The party window's, the emote bar's and the entity label window's art:
// flat colours a drawing test can find in the pixels.
#include "sample_world/sample_world.h"

#include "data/game_data.h"
#include "sample_world/sample_art.h"

#include <string>

namespace {

void AddSocialStates(std::vector<PackFixtureFile>& files, const std::string& name, uint32_t width, uint32_t height,
                     uint32_t argb)
{
    AddImageStates(files, name, width, height, argb, SampleButtonHovered, SampleButtonPressed);
}

} // namespace

void AddSampleSocialArt(std::vector<PackFixtureFile>& files)
{
    AddFlatImage(files, "underlay_portrait", 32, 32, SamplePortraitColour);
    AddFlatImage(files, "underlay_portrait_leader", 32, 32, SamplePortraitLeaderColour);
    AddFlatImage(files, "panel_label", 64, 64, SampleLabelPanelColour);
    AddSocialStates(files, "button_100", 100, 32, SampleButtonColour);
    AddFlatImage(files, "panel_emote_horizontal_new", 128, 8, SampleEmoteBarColour);
    AddFlatImage(files, "panel_emote_vertical_new", 8, 128, SampleEmoteBarColour);
    for (const char* state : {"_off", "_off_f", "_on", "_on_f"})
        AddFlatImage(files, std::string("switch_panel_orient") + state, 32, 32, SampleButtonBorder);
    AddSocialStates(files, "emote_arrow_right", 16, 16, SampleArrowColour);
    AddSocialStates(files, "emote_arrow_left", 16, 16, SampleArrowColour);
    // Each emote's button: its animation's name without the id.
    for (int32_t n = 1; n <= 48; ++n) {
        YTextShort name;
        if (GameData().GetAnimationName(4000 + n, name) && name.Length() > 5)
            AddSocialStates(files, name.c_str() + 5, 16, 16, SampleEmoteButtonColour);
    }
}
