// The skills, level-up, stat-up and action windows' art, the crafts bars'
// skill icons and the gather slots' resource icons: flat colours.
#include "sample_world/sample_world.h"

#include "sample_world/sample_art.h"

#include <string>

namespace {

constexpr uint32_t SkillsPanelColour = 0xFF30303Cu;
constexpr uint32_t SkillsArrowColour = 0xFFA0A0A0u;
constexpr uint32_t SkillsIconColour = 0xFF806040u;
constexpr uint32_t SkillsResourceColour = 0xFF607040u;
constexpr uint32_t SkillsTerrainColour = 0xFF705030u;

// A button's or an icon's three states, all of one colour.
void AddSkillsStates(std::vector<PackFixtureFile>& files, const std::string& name, uint32_t size, uint32_t argb)
{
    AddImageStates(files, name, size, size, argb, argb, argb);
}

} // namespace

void AddSampleSkillsArt(std::vector<PackFixtureFile>& files)
{
    for (const char* panel : {"panel_skills", "panel_level_up", "panel_stat_up", "panel_skillaction",
                              "panel_skillaction2"})
        AddFlatImage(files, panel, 64, 64, SkillsPanelColour);
    // The arrows "button_arrow_left" and "_right" are the interface's own,
    // "button_100" the social windows'.
    for (const char* button : {"button_scroll", "button_arrow_small_up", "button_arrow_small_down"})
        AddSkillsStates(files, button, 16, SkillsArrowColour);
    for (const char* suffix : {"_off", "_off_f", "_on", "_on_f"})
        AddFlatImage(files, std::string("switch_skill_list") + suffix, 16, 16, 0x00000000u);
    for (const char* suffix : {"_0", "_1", "_2", "_3", "_0_f", "_1_f", "_2_f", "_3_f"})
        AddFlatImage(files, std::string("selector_lock") + suffix, 16, 16, SkillsArrowColour);
    for (const char* skill : {"basketry", "bonecraft", "firebuilding", "leathercraft", "tailoring", "toolcraft",
                              "weaponcraft", "woodcraft", "masonry", "wainwright", "architecture"})
        AddSkillsStates(files, std::string("icon_skill_") + skill, 32, SkillsIconColour);
    for (const char* resource : {"dirt", "grass", "water", "reeds", "branch_base", "twigs_base", "sap_base"})
        AddSkillsStates(files, std::string("icon_resource_") + resource, 32, SkillsResourceColour);
    for (const char* icon : {"icon_farming_plow", "icon_terrain_clear", "icon_terrain_road", "icon_terrain_raise",
                             "icon_terrain_lower", "icon_terrain_level", "icon_terrain_level_up",
                             "icon_terrain_level_down"})
        AddSkillsStates(files, icon, 32, SkillsTerrainColour);
}
