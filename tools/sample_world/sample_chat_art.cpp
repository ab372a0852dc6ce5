// The chat console's and the channel filter's art: flat colours, each tab's
// background its own, so a drawing test sees which tab shows.
#include "sample_world/sample_world.h"

#include "formats/image_writer.h"
#include "sample_world/sample_art.h"

#include <string>

void AddSampleChatArt(std::vector<PackFixtureFile>& files)
{
    // The backgrounds leave the window's bottom quarter clear: the emote and
    // action bars below the chat line show through.
    ImageFixture clear(64, 64, 0x00000000u);
    clear.Fill(0, 0, 64, 48, SampleChatPanelColour);
    files.push_back({"panel_chat.png", clear.Png()});
    for (int32_t tab = 0; tab < 4; ++tab) {
        ImageFixture background(64, 64, 0x00000000u);
        background.Fill(0, 0, 64, 48, SampleChatTabColours[tab]);
        files.push_back({"panel_chat_t" + std::to_string(tab + 1) + ".png", background.Png()});
    }
    AddFlatImage(files, "panel_chat_input", 64, 16, SampleChatInputColour);
    AddFlatImage(files, "switch_tab_80_off", 128, 32, SampleChatTabShownColour, SampleButtonBorder);
    AddFlatImage(files, "switch_tab_80_off_f", 128, 32, SampleChatTabShownColour, SampleButtonBorder);
    AddFlatImage(files, "switch_tab_80_on", 128, 32, SampleChatTabOtherColour, SampleButtonBorder);
    AddFlatImage(files, "switch_tab_80_on_f", 128, 32, SampleChatTabOtherColour, SampleButtonBorder);
    AddImageStates(files, "button_dot", 16, 16, SampleChatDotColour, SampleChatDotColour, SampleChatDotColour);
    AddFlatImage(files, "switch_checkbox_off", 32, 32, 0xFF404040u, SampleButtonBorder);
    AddFlatImage(files, "switch_checkbox_off_f", 32, 32, 0xFF404040u, SampleButtonBorder);
    AddFlatImage(files, "switch_checkbox_on", 32, 32, SampleSwitchOnColour, SampleButtonBorder);
    AddFlatImage(files, "switch_checkbox_on_f", 32, 32, SampleSwitchOnColour, SampleButtonBorder);
}
