// The interface's images: the login windows' art and buttons, the
// backgrounds of every aspect, the crosshair, the drag icon and the plain
// art of windows whose subsystems are not built yet. Flat colours, so that
// the drawn interface can be checked pixel by pixel.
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

// A button's three states: normal, hovered ("_f") and pressed ("_s").
void AddButton(SamplePack& pack, const std::string& name, uint32_t width, uint32_t argb)
{
    pack.files.push_back(Flat(name, width, 32, argb, SampleButtonBorder));
    pack.files.push_back(Flat(name + "_f", width, 32, SampleButtonHovered, SampleButtonBorder));
    pack.files.push_back(Flat(name + "_s", width, 32, SampleButtonPressed, SampleButtonBorder));
}

} // namespace

SamplePack SampleInterfacePack()
{
    SamplePack pack;
    pack.name = "Interface";
    pack.files.push_back(Flat("panel_login_public", 256, 256, SampleLoginPanelColour, 0));
    pack.files.push_back(Flat("panel_login_steam", 256, 256, SampleLinkPanelColour, 0));
    AddButton(pack, "button_128", 128, SampleButtonColour);
    AddButton(pack, "button_220", 256, SampleButtonColour);
    // Clear: the windows of subsystems not built yet show nothing.
    pack.files.push_back(Flat("panel_blank", 128, 128, 0x00000000u, 0));
    ImageFixture crosshair(16, 16, 0x00000000u);
    crosshair.Fill(7, 0, 9, 16, 0xFFFFFFFFu);
    crosshair.Fill(0, 7, 16, 9, 0xFFFFFFFFu);
    pack.files.push_back({"crosshair.png", crosshair.Png()});
    for (const char* suffix : {"", "_f", "_s"})
        pack.files.push_back(Flat(std::string("icon_blank") + suffix, 32, 32, 0xFF202020u, 0));
    // The login background and the character screen's of each aspect, the
    // others in their own colours.
    pack.files.push_back(Flat("background", 64, 64, SampleLoginBackground, 0));
    pack.files.push_back(Flat("background_wide", 64, 64, SampleLoginBackground, 0));
    for (const char* suffix : {"_43", "_54", "_1610", "_169"})
        pack.files.push_back(Flat(std::string("background_char") + suffix, 64, 64, 0xFF402040u, 0));
    for (const char* name : {"background_loading", "background_teleport", "background_death"}) {
        pack.files.push_back(Flat(name, 64, 64, 0xFF101040u, 0));
        pack.files.push_back(Flat(std::string(name) + "_wide", 64, 64, 0xFF101040u, 0));
    }
    return pack;
}
