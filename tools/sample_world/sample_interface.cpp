// The interface's images: the login windows' art and buttons, the generic
// dialogs' art and buttons, the selection circle, the backgrounds of every
// aspect, the crosshair, the drag icon and the plain art of windows whose
// subsystems are not built yet. Flat colours, so that
// the drawn interface can be checked pixel by pixel.
#include "sample_world/sample_world.h"

#include "formats/image_writer.h"
#include "sample_world/sample_art.h"

#include <string>

namespace {

// A button's three states: normal, hovered ("_f") and pressed ("_s").
void AddButton(SamplePack& pack, const std::string& name, uint32_t width, uint32_t argb)
{
    AddImageStates(pack.files, name, width, 32, argb, SampleButtonHovered, SampleButtonPressed, SampleButtonBorder);
}

// An icon's three states: normal, hovered ("_f") and pressed ("_s").
void AddIcon(std::vector<PackFixtureFile>& files, const std::string& name, uint32_t argb)
{
    AddImageStates(files, name, 32, 32, argb, argb, argb, SampleButtonBorder);
}

// The heads-up display's and the inventory's art (sample_world.h lists it).
void AddHudItemArt(std::vector<PackFixtureFile>& files)
{
    for (const char* base : {"switch_help", "switch_tribe", "switch_social", "switch_pets", "switch_actions",
                             "switch_inventory", "switch_skills", "switch_stats"}) {
        const std::string name(base);
        files.push_back(FlatImage(name + "_off", 32, 32, SampleControlSwitchColour, SampleButtonBorder));
        files.push_back(FlatImage(name + "_off_f", 32, 32, SampleButtonHovered, SampleButtonBorder));
        files.push_back(FlatImage(name + "_on", 32, 32, SampleSwitchOnColour, SampleButtonBorder));
        files.push_back(FlatImage(name + "_on_f", 32, 32, SampleButtonHovered, SampleButtonBorder));
    }
    AddIcon(files, "button_level_up", SampleButtonColour);
    // The control bar's long bar ("slider_green" is with the heads-up art).
    const std::string bar = "slider_green_256";
    files.push_back(FlatImage(bar, 64, 16, 0xFF202020u, 0));
    files.push_back(FlatImage(bar + "_slide_00", 16, 16, 0xFF30C030u, 0));
    files.push_back(FlatImage(bar + "_head_00", 16, 16, 0xFF30C030u, 0));
    files.push_back(FlatImage(bar + "_overlay", 64, 16, 0x00000000u, 0));
    for (const char* panel : {"panel_action_combat_hor", "panel_action_combat_ver", "panel_action_skills_hor",
                              "panel_action_skills_ver", "panel_action_packs_hor", "panel_action_packs_ver"})
        files.push_back(FlatImage(panel, 64, 64, SampleActionBarColour, 0));
    files.push_back(FlatImage("panel_inventory", 128, 128, SampleInventoryColour, SampleButtonBorder));
    // A clear icon (empty slots show the bar behind them) and the slot frame.
    for (const char* suffix : {"", "_f", "_s"})
        files.push_back(FlatImage(std::string("icon_invis") + suffix, 32, 32, 0x00000000u, 0));
    files.push_back(FlatImage("icon_frame_overlay", 32, 32, 0x00000000u, 0));
    for (const char* skill : {"icon_skill_hiding", "icon_skill_scavenging", "icon_skill_foraging"})
        AddIcon(files, skill, 0xFF806040u);
    for (const char* arrow : {"arrow_player_up", "arrow_player_down", "arrow_player_left", "arrow_player_right",
                              "arrow_player_center"})
        files.push_back(FlatImage(arrow, 16, 16, SampleArrowColour, 0));
    // The items' icons: "icon_" + the class's client name.
    AddIcon(files, "icon_sample_axe", SampleAxeIconColour);
    AddIcon(files, "icon_sample_lantern", SampleLanternIconColour);
    AddIcon(files, "icon_sample_rock", 0xFF707070u);
    AddIcon(files, "icon_sample_crate", 0xFF8C6428u);
    // The container and loot windows: a background per capacity, the Stack
    // and permits buttons.
    for (int32_t capacity = 5; capacity <= 50; capacity += 5) {
        const std::string digits = (capacity < 10 ? "0" : "") + std::to_string(capacity);
        files.push_back(FlatImage("panel_container_" + digits, 64, 128, SampleContainerColour, SampleButtonBorder));
    }
    files.push_back(FlatImage("panel_looting", 64, 128, SampleLootColour, SampleButtonBorder));
    for (const char* button : {"button_bar_40", "button_bar_perm"})
        AddIcon(files, button, SampleButtonColour);
}

} // namespace

SamplePack SampleInterfacePack()
{
    SamplePack pack;
    pack.name = "Interface";
    pack.files.push_back(FlatImage("panel_login_public", 256, 256, SampleLoginPanelColour, 0));
    pack.files.push_back(FlatImage("panel_login_steam", 256, 256, SampleLinkPanelColour, 0));
    AddButton(pack, "button_128", 128, SampleButtonColour);
    AddButton(pack, "button_220", 256, SampleButtonColour);
    // The character screen's switch, off and on, each also hovered.
    pack.files.push_back(FlatImage("switch_128_off", 128, 32, SampleButtonColour, SampleButtonBorder));
    pack.files.push_back(FlatImage("switch_128_off_f", 128, 32, SampleButtonHovered, SampleButtonBorder));
    pack.files.push_back(FlatImage("switch_128_on", 128, 32, SampleSwitchOnColour, SampleButtonBorder));
    pack.files.push_back(FlatImage("switch_128_on_f", 128, 32, SampleButtonHovered, SampleButtonBorder));
    // The player dialog, the confirm dialog and their buttons.
    pack.files.push_back(FlatImage("panel_dialog", 256, 128, SampleLinkPanelColour, SampleButtonBorder));
    pack.files.push_back(FlatImage("panel_confirm", 256, 128, SampleLinkPanelColour, SampleButtonBorder));
    pack.files.push_back(FlatImage("input_frame", 128, 32, 0xFF101010u, SampleButtonBorder));
    AddButton(pack, "button_64", 64, SampleButtonColour);
    AddButton(pack, "button_yes", 64, SampleButtonColour);
    // The selection circle: a bright ring on clear.
    ImageFixture ring(64, 64, 0x00000000u);
    for (int32_t y = 0; y < 64; ++y) {
        for (int32_t x = 0; x < 64; ++x) {
            const int32_t dx = 2 * x - 63, dy = 2 * y - 63, d = dx * dx + dy * dy;
            if (d >= 52 * 52 && d <= 62 * 62)
                ring.Set(static_cast<uint32_t>(x), static_cast<uint32_t>(y), 0xFF40FF40u);
        }
    }
    pack.files.push_back({"selection.dds", ring.Dds()});
    // Clear: the windows of subsystems not built yet show nothing.
    pack.files.push_back(FlatImage("panel_blank", 128, 128, 0x00000000u, 0));
    ImageFixture crosshair(16, 16, 0x00000000u);
    crosshair.Fill(7, 0, 9, 16, 0xFFFFFFFFu);
    crosshair.Fill(0, 7, 16, 9, 0xFFFFFFFFu);
    pack.files.push_back({"crosshair.png", crosshair.Png()});
    for (const char* suffix : {"", "_f", "_s"})
        pack.files.push_back(FlatImage(std::string("icon_blank") + suffix, 32, 32, 0xFF202020u, 0));
    // The login background and the character screen's of each aspect, the
    // others in their own colours.
    pack.files.push_back(FlatImage("background", 64, 64, SampleLoginBackground, 0));
    pack.files.push_back(FlatImage("background_wide", 64, 64, SampleLoginBackground, 0));
    for (const char* suffix : {"_43", "_54", "_1610", "_169"})
        pack.files.push_back(FlatImage(std::string("background_char") + suffix, 64, 64, SampleCharacterBackground, 0));
    for (const char* name : {"background_loading", "background_teleport", "background_death"}) {
        pack.files.push_back(FlatImage(name, 64, 64, 0xFF101040u, 0));
        pack.files.push_back(FlatImage(std::string(name) + "_wide", 64, 64, 0xFF101040u, 0));
    }
    AddHudItemArt(pack.files);
    AddSampleHudArt(pack.files);
    AddSampleSplitArt(pack.files);
    AddSampleSkillsArt(pack.files);
    // The options and key-binding windows, their arrows, boxes and buttons.
    pack.files.push_back(FlatImage("panel_options_new", 256, 128, SampleOptionsPanelColour, SampleButtonBorder));
    pack.files.push_back(FlatImage("panel_keybinds", 256, 128, SampleOptionsPanelColour, SampleButtonBorder));
    AddButton(pack, "button_arrow_left", 32, SampleButtonColour);
    AddButton(pack, "button_arrow_right", 32, SampleButtonColour);
    AddButton(pack, "button_exit", 128, SampleButtonColour);
    AddButton(pack, "button_keybinds", 128, SampleButtonColour);
    pack.files.push_back(FlatImage("switch_keybinds_off", 128, 32, SampleButtonColour, SampleButtonBorder));
    pack.files.push_back(FlatImage("switch_keybinds_off_f", 128, 32, SampleButtonHovered, SampleButtonBorder));
    pack.files.push_back(FlatImage("switch_keybinds_on", 128, 32, SampleSwitchOnColour, SampleButtonBorder));
    pack.files.push_back(FlatImage("switch_keybinds_on_f", 128, 32, SampleButtonHovered, SampleButtonBorder));
    AddSampleSocialArt(pack.files);
    // The exit and help windows.
    pack.files.push_back(FlatImage("panel_exit", 256, 256, SampleExitPanelColour, SampleButtonBorder));
    pack.files.push_back(FlatImage("panel_help", 256, 256, SampleHelpPanelColour, SampleButtonBorder));
    AddSampleChatArt(pack.files);
    return pack;
}
