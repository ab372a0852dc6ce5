// The heads-up windows' art: flat colours and simple shapes a drawing test
// can find in the pixels.
#include "sample_world/sample_world.h"

#include "formats/image_writer.h"
#include "sample_world/sample_art.h"

#include <string>

namespace {

// A bar: its track, fill, cap and a clear overlay.
void AddBar(std::vector<PackFixtureFile>& files, const std::string& name, uint32_t fill)
{
    // One bar needs four images under a shared base name: "slider_red" gives "slider_red",
    // "slider_red_slide_00", "slider_red_head_00" and "slider_red_overlay". The cap has the fill's
    // colour, so the two can't be told apart by pixel.
    AddFlatImage(files, name, 64, 8, SampleBarTrack);
    AddFlatImage(files, name + "_slide_00", 64, 8, fill);
    AddFlatImage(files, name + "_head_00", 8, 8, fill);
    AddFlatImage(files, name + "_overlay", 8, 8, 0x00000000u);
}

} // namespace

// Appends to the caller's list without looking for a name already in it, so each name must come
// from only one of the functions that fill the interface pack. "slider_green" is added here, for
// example, and "slider_green_256" by AddHudItemArt.
void AddSampleHudArt(std::vector<PackFixtureFile>& files)
{
    // Gauges.
    AddFlatImage(files, "panel_gauge_base", 32, 32, 0x00000000u);
    for (int32_t k = 1; k <= 8; ++k) {
        // Colours are ARGB with alpha in the top byte: 0xC0 is 192 of 255, a dark grey about three
        // quarters opaque.
        for (const char* layout : {"h_", "v_", "hr_", "vr_"})
            AddFlatImage(files, std::string("panel_gauge_") + layout + std::to_string(k), 32, 32, 0xC0101010u);
    }
    for (const char* suffix : {"", "_f", "_s"})
        AddFlatImage(files, std::string("button_mini_switch") + suffix, 16, 16, SampleButtonBorder);
    const std::pair<const char*, uint32_t> colours[] = {
        {"red", SampleBarRed},        {"blue", 0xFF2040E0u},  {"green", SampleBarGreen}, {"yellow", SampleBarYellow},
        {"white", 0xFFF0F0F0u},       {"purple", 0xFF9030C0u}, {"brown", 0xFF805030u},   {"orange", 0xFFF08020u},
        {"cyan", 0xFF20D0D0u}};
    // Nine colours in three forms make 27 bars, or 108 images.
    for (const auto& [colour, argb] : colours) {
        for (const char* form : {"_128_h", "_128_v", "_50"})
            AddBar(files, std::string("slider_") + colour + form, argb);
    }
    // The loop above always adds a form to the name, so these two bare names need their own calls.
    AddBar(files, "slider_red", SampleBarRed);
    AddBar(files, "slider_green", SampleBarGreen);
    // A window's close button.
    for (const char* suffix : {"", "_f", "_s"})
        AddFlatImage(files, std::string("button_close") + suffix, 16, 16, SampleButtonBorder);
    // Target frame, name plate, stats and plant windows.
    AddFlatImage(files, "panel_interact_2020", 64, 32, SampleTargetPanelColour);
    // All four states share one colour; a pixel shows that the switch is drawn, not its state.
    for (const char* suffix : {"_off", "_off_f", "_on", "_on_f"})
        AddFlatImage(files, std::string("switch_circle_tame") + suffix, 32, 32, SampleSwitchOnColour);
    AddFlatImage(files, "panel_char_interact", 64, 8, SamplePlatePanelColour);
    AddFlatImage(files, "panel_stats", 64, 64, SampleLinkPanelColour);
    AddFlatImage(files, "blank", 8, 8, 0x00000000u);
    AddFlatImage(files, "panel_interact_plant", 32, 32, SamplePlatePanelColour);
    // Buffs.
    AddFlatImage(files, "buff_blank", 32, 32, SampleBuffBlank);
    AddFlatImage(files, "buff_50", 32, 32, SampleBuffColour50);
    AddFlatImage(files, "buff_96", 32, 32, SampleBuffColour96);
    // Minimap: the mask's disc fills the map square's place in the window.
    ImageFixture mask(128, 64, 0x00000000u);
    for (uint32_t y = 0; y < 64; ++y) {
        for (uint32_t x = 0; x < 128; ++x) {
            // Doubled coordinates keep the half-pixel centre (60.5, 37.5) in whole numbers, and 60
            // is likewise twice the radius of 30. On row 37 dy is -1, so x from 31 (dx -59) to 90
            // (dx 59) turns white, while 30 and 91 stay clear.
            const int32_t dx = 2 * static_cast<int32_t>(x) - 121, dy = 2 * static_cast<int32_t>(y) - 75;
            if (dx * dx + dy * dy <= 60 * 60)
                mask.Set(x, y, 0xFFFFFFFFu);
        }
    }
    files.push_back({"minimap_mask.png", mask.Png()});
    ImageFixture arrow(32, 32, 0x00000000u);
    // The end coordinates are exclusive: columns 14 to 17, rows 2 to 15. The mark stays in the
    // upper half, so the image's top can be told from its bottom.
    arrow.Fill(14, 2, 18, 16, SampleMinimapArrow);
    files.push_back({"minimap_arrow.png", arrow.Png()});
    AddFlatImage(files, "minimap_dot", 4, 4, 0xFFFF2020u);
    AddFlatImage(files, "minimap", 64, 32, 0x00000000u);
    AddFlatImage(files, "minimap_mercury", 32, 32, 0x00000000u);
    AddFlatImage(files, "minimap_overlay", 32, 32, 0x00000000u);
    for (const char* season : {"winter", "spring", "summer", "fall"})
        AddFlatImage(files, std::string("minimap_season_") + season, 16, 16, 0xFF40A0FFu);
}

void AddSampleSplitArt(std::vector<PackFixtureFile>& files)
{
    AddFlatImage(files, "panel_split", 64, 32, SampleSplitPanelColour);
    // Its arrows are the interface's own "button_arrow_left" and "_right".
    for (const char* button : {"button_80"}) {
        // Each state is a lighter grey than the one before, so a pixel tells normal, hovered and
        // pressed apart.
        AddFlatImage(files, button, 32, 32, 0xFF606060u);
        AddFlatImage(files, std::string(button) + "_f", 32, 32, 0xFF808080u);
        AddFlatImage(files, std::string(button) + "_s", 32, 32, 0xFFA0A0A0u);
    }
}
