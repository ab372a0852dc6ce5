// The art of the control bar, the action bars, the combat arrows and the
// inventory window, and the item icons of the sample's object classes:
// flat colours a drawing test can look for.
#include "sample_world/sample_world.h"

#include "formats/image_writer.h"

#include <string>

namespace {

PackFixtureFile Flat(const std::string& name, uint32_t width, uint32_t height, uint32_t argb, uint32_t border)
{
    ImageFixture image(width, height, argb);
    if (border != 0) {
        image.Fill(0, 0, width, 2, border);
        image.Fill(0, height - 2, width, height, border);
        image.Fill(0, 0, 2, height, border);
        image.Fill(width - 2, 0, width, height, border);
    }
    return {name + ".png", image.Png()};
}

// An icon's three states: normal, hovered ("_f") and pressed ("_s").
void AddIcon(std::vector<PackFixtureFile>& files, const std::string& name, uint32_t argb)
{
    for (const char* suffix : {"", "_f", "_s"})
        files.push_back(Flat(name + suffix, 32, 32, argb, SampleButtonBorder));
}

} // namespace

std::vector<PackFixtureFile> SampleHudItemArt()
{
    std::vector<PackFixtureFile> files;
    for (const char* base : {"switch_help", "switch_tribe", "switch_social", "switch_pets", "switch_actions",
                             "switch_inventory", "switch_skills", "switch_stats"}) {
        const std::string name(base);
        files.push_back(Flat(name + "_off", 32, 32, SampleControlSwitchColour, SampleButtonBorder));
        files.push_back(Flat(name + "_off_f", 32, 32, SampleButtonHovered, SampleButtonBorder));
        files.push_back(Flat(name + "_on", 32, 32, SampleSwitchOnColour, SampleButtonBorder));
        files.push_back(Flat(name + "_on_f", 32, 32, SampleButtonHovered, SampleButtonBorder));
    }
    AddIcon(files, "button_level_up", SampleButtonColour);
    for (const char* bar : {"slider_green_256", "slider_green"}) {
        const std::string name(bar);
        files.push_back(Flat(name, 64, 16, 0xFF202020u, 0));
        files.push_back(Flat(name + "_slide_00", 16, 16, 0xFF30C030u, 0));
        files.push_back(Flat(name + "_head_00", 16, 16, 0xFF30C030u, 0));
        files.push_back(Flat(name + "_overlay", 64, 16, 0x00000000u, 0));
    }
    for (const char* panel : {"panel_action_combat_hor", "panel_action_combat_ver", "panel_action_skills_hor",
                              "panel_action_skills_ver", "panel_action_packs_hor", "panel_action_packs_ver"})
        files.push_back(Flat(panel, 64, 64, SampleActionBarColour, 0));
    files.push_back(Flat("panel_inventory", 128, 128, SampleInventoryColour, SampleButtonBorder));
    // A clear icon (empty slots show the bar behind them) and the slot frame.
    for (const char* suffix : {"", "_f", "_s"})
        files.push_back(Flat(std::string("icon_invis") + suffix, 32, 32, 0x00000000u, 0));
    files.push_back(Flat("icon_frame_overlay", 32, 32, 0x00000000u, 0));
    for (const char* skill : {"icon_skill_hiding", "icon_skill_scavenging", "icon_skill_foraging"})
        AddIcon(files, skill, 0xFF806040u);
    for (const char* arrow : {"arrow_player_up", "arrow_player_down", "arrow_player_left", "arrow_player_right",
                              "arrow_player_center"})
        files.push_back(Flat(arrow, 16, 16, SampleArrowColour, 0));
    // The items' icons: "icon_" + the class's client name.
    AddIcon(files, "icon_sample_axe", SampleAxeIconColour);
    AddIcon(files, "icon_sample_lantern", SampleLanternIconColour);
    AddIcon(files, "icon_sample_rock", 0xFF707070u);
    AddIcon(files, "icon_sample_crate", 0xFF8C6428u);
    return files;
}
