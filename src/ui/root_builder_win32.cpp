// The root builder: the whole interface in one go, and its rebuild when the
// resolution or the interface scale changes.
#include "core/engine.h"

#include "audio/sound_manager.h"
#include "core/error_reporter.h"
#include "entities/player.h"
#include "panels/character/tutorial.h"
#include "panels/hud/hud_layout_defaults.h"
#include "render/renderer.h"
#include "ui/interface.h"
#include "ui/renderer_interface_graphics.h"
#include "ui/widgets/button.h"
#include "ui/widgets/overlay.h"
#include "ui/windows/hud_windows.h"
#include "ui/windows/panel.h"

#include <cmath>
#include <cstring>

namespace {

// One graphics object per process.
RendererInterfaceGraphics& InterfaceGraphics()
{
    // Static, because each interface keeps a pointer to it; BuildInterface points it at the
    // current renderer every time.
    static RendererInterfaceGraphics graphics;
    return graphics;
}

using Builder = bool (YorvuEngine::*)();

// Each must succeed, in this order.
const Builder FatalBuilders[] = {
    &YorvuEngine::BuildControlPanel,           &YorvuEngine::BuildActionBarPanels,
    &YorvuEngine::BuildCombatPanel,            &YorvuEngine::BuildGaugePanels,
    &YorvuEngine::BuildStatsPanel,             &YorvuEngine::BuildSkillsPanel,
    &YorvuEngine::BuildInventoryPanel,         &YorvuEngine::BuildContainerPanels,
    &YorvuEngine::BuildLootPanel,              &YorvuEngine::BuildExternalContainerPanel,
    &YorvuEngine::BuildSkillActionPanel,       &YorvuEngine::BuildTerraformingPanel,
    &YorvuEngine::BuildCraftPanel,             &YorvuEngine::BuildCraftPanel2021,
    &YorvuEngine::BuildConstructPanel,         &YorvuEngine::BuildConstructSitePanel,
    &YorvuEngine::BuildConstructMaterialsPanel, &YorvuEngine::BuildCookPanel,
    &YorvuEngine::BuildCookBookPanel,          &YorvuEngine::BuildRecipeNamePanel,
    &YorvuEngine::BuildStackSplitPanel,        &YorvuEngine::BuildCharInteractPanel,
    &YorvuEngine::BuildPlantInteractPanel,     &YorvuEngine::BuildMiniMapPanel,
    &YorvuEngine::BuildSocialPanel,            &YorvuEngine::BuildPartyPanel,
    &YorvuEngine::BuildTribePanel,             &YorvuEngine::BuildTribeNameSelectPanel,
    &YorvuEngine::BuildTownPanel,              &YorvuEngine::BuildQuestPanel,
    &YorvuEngine::BuildVendorPanel,            &YorvuEngine::BuildTradingPostTribesPanel,
    &YorvuEngine::BuildInfirmaryPanel,         &YorvuEngine::BuildRevivePanel,
    &YorvuEngine::BuildWelcomeStationPanel,    &YorvuEngine::BuildBuildingTipPanel,
    &YorvuEngine::BuildBuildingListPanel,      &YorvuEngine::BuildStablesPanel,
    &YorvuEngine::BuildPetsPanel,              &YorvuEngine::BuildPetRenamePanel,
    &YorvuEngine::BuildPetControlPanel,        &YorvuEngine::BuildPetFeedPanel,
    &YorvuEngine::BuildPetFoodSelectPanel,     &YorvuEngine::BuildCreatureRenamePanel,
    &YorvuEngine::BuildPermitsPanel,           &YorvuEngine::BuildLocksPanel,
    &YorvuEngine::BuildToolTipPanel,           &YorvuEngine::BuildBuffsPanel,
    &YorvuEngine::BuildInteractPanel,          &YorvuEngine::BuildTradePanel,
    &YorvuEngine::BuildSetUsePanel,            &YorvuEngine::BuildConsolePanel,
    &YorvuEngine::BuildConsoleChannelsPanel,   &YorvuEngine::BuildExitPanel,
    &YorvuEngine::BuildHelpPanel,
};
static_assert(sizeof FatalBuilders / sizeof FatalBuilders[0] == 55, "55 builders stop the build");

// Their results are not looked at.
const Builder OtherBuilders[] = {
    &YorvuEngine::BuildOptionsPanel,      &YorvuEngine::BuildKeybindPanel,       &YorvuEngine::BuildCharSelectPanel,
    &YorvuEngine::BuildLevelUpPanel,      &YorvuEngine::BuildStatUpPanel,        &YorvuEngine::BuildPlayerDialogPanel,
    &YorvuEngine::BuildConfirmPanel,      &YorvuEngine::BuildUseMenuPanel,       &YorvuEngine::BuildEmotesPanel,
    &YorvuEngine::BuildConstructMovePanel, &YorvuEngine::BuildConstructRotatePanel, &YorvuEngine::BuildEntityLabelPanel,
};
static_assert(sizeof OtherBuilders / sizeof OtherBuilders[0] == 12, "12 builders may fail");

void Hide(DXOverlay& overlay)
{
    overlay.state = 0;
    overlay.visible = 0;
}

// The backgrounds' suffix of the character screen by aspect ratio.
const char* CharacterSuffix(float ratio)
{
    // The tolerance lets near ratios match: 1366 by 768 is about 1.779 and gets "_169". The bands
    // do not overlap, so the order of the tests does not matter.
    if (std::fabs(ratio - 1.25f) < 0.05f)
        return "_54";
    if (std::fabs(ratio - 1.6f) < 0.05f)
        return "_1610";
    if (std::fabs(ratio - 1.7777778f) < 0.05f)
        return "_169";
    // Every other ratio ends here, not only 4:3; 2560 by 1080, about 2.37, does too.
    return "_43";
}

bool AddBackgrounds(DXInterface& ui, float width, float height)
{
    const float ratio = width / height;
    // Strictly wider than 4:3: 1280 by 1024 takes the plain pictures, 1920 by 1080 the wide ones.
    const bool wide = ratio > 1.3333334f;
    const YTextShort character = YTextShort("background_char") + CharacterSuffix(ratio);
    const char* names[] = {wide ? "background_wide" : "background", character.c_str(),
                           wide ? "background_loading_wide" : "background_loading",
                           wide ? "background_teleport_wide" : "background_teleport",
                           wide ? "background_death_wide" : "background_death"};
    const DXRect screen = MakeRect(0.0f, 0.0f, height, width);
    // Remembers where this call's backgrounds begin, so the loop below hides only new ones and
    // leaves the first of them showing.
    const size_t first = ui.backgrounds.size();
    for (const char* name : names) {
        if (ui.AddBackground(name, screen) < 0)
            return false;
    }
    for (size_t i = first + 1; i < ui.backgrounds.size(); ++i)
        Hide(*ui.backgrounds[i]);
    return true;
}

} // namespace

// Deletes any old interface and builds a new one. On false, the partly built interface stays in
// renderer->ui, and the next call deletes it. With reloadLayout false, the layout already in
// memory is used, which is how a rebuild keeps its rescaled positions.
bool YorvuEngine::BuildInterface(bool reloadLayout)
{
    if (renderer == nullptr)
        return false;
    if (renderer->ui != nullptr) {
        delete renderer->ui;
        renderer->ui = nullptr;
    }
    // The login inputs belonged to the interface just deleted, so their pointers must not outlive
    // it.
    for (DXTextInput*& input : loginInputs)
        input = nullptr;
    for (DXTextList*& list : consoleLists)
        list = nullptr;
    const int32_t width = renderer->window.width;
    const int32_t height = renderer->window.height;
    if (reloadLayout) {
        // Defaults go in before loading, so whatever the load does not set still has a value for
        // this window size and scale.
        SetHudLayoutDefaults(hudLayout, width, height, options.uiScale);
        LoadInterfaceLayout();
    }

    InterfaceGraphics().renderer = renderer;
    DXInterface* ui = new DXInterface(options.uiScale);
    // Stored before any builder runs, because builders such as BuildLoginPanels take the interface
    // from the renderer, not as an argument.
    renderer->ui = ui;
    // The graphics object is attached before Init and the builders, since adding render targets
    // reads the device and rectangle builder through it.
    ui->graphics = &InterfaceGraphics();
    if (!ui->Init("Interface", ".png"))
        return false;

    if (soundManager != nullptr) {
        // The returned indices are dropped here; builders that need one, such as BuildLoginPanels,
        // ask for it again by name.
        for (const char* name : {"button_thump", "button_shake", "button_pack"})
            soundManager->FindSound(2, name);
    }

    ui->CreateDragIcon("icon_blank", MakeRect(0.0f, 0.0f, 32.0f, 32.0f));
    // The drag icon starts hidden, as nothing is being dragged yet.
    if (ui->dragIcon != nullptr)
        Hide(*ui->dragIcon);

    // Stops at the first failure, so later builders can count on all the earlier windows being
    // there.
    for (Builder build : FatalBuilders) {
        if (!(this->*build)())
            return false;
    }
    // The login windows are as essential as the builders above: without them the build fails.
    if (!BuildLoginPanels())
        return false;
    for (Builder build : OtherBuilders)
        (this->*build)();

    const float w2 = renderer->window.halfWidth;
    const float h2 = renderer->window.halfHeight;
    // A 16 by 16 pixel square about the middle, not affected by the interface scale. At 1920 by
    // 1080 it spans 952 to 968 across and 532 to 548 down.
    const int32_t crosshair = ui->AddScreenOverlay("crosshair", MakeRect(h2 - 8.0f, w2 - 8.0f, h2 + 8.0f, w2 + 8.0f));
    if (crosshair < 0)
        return false;
    Hide(*ui->screenOverlays[static_cast<size_t>(crosshair)]);

    if (!AddBackgrounds(*ui, static_cast<float>(width), static_cast<float>(height)))
        return false;

    // The tutorial object is made once and survives rebuilds, but Create runs every time because
    // the interface under it is new.
    if (tutorial == nullptr)
        tutorial = new Tutorial();
    tutorial->Create(renderer, &options);
    return true;
}

// Saves the layout and chat, rebuilds, then puts the contents back. The saving must come first,
// since BuildInterface deletes the windows. On failure it reports the error and leaves
// savedOptions unchanged.
bool YorvuEngine::RebuildInterface(int32_t screenMode)
{
    SaveInterfaceLayout();
    SaveChatLines();
    // Scales the layout by the ratio of new to old: going from 100 to 125 gives 1.25. The test for
    // a positive old scale also prevents a division by zero.
    if (options.uiScale != savedOptions.uiScale && savedOptions.uiScale > 0.0f)
        RescaleInterfaceLayout(options.uiScale / savedOptions.uiScale);
    if (!BuildInterface(false)) {
        ReportError(nullptr, "Unable to create User Interface!");
        return false;
    }
    // The new windows are all closed: their positions are saved, the open
    // windows remembered before the rebuild are kept for the reopening.
    uint8_t remembered[HudLayout::RememberedCount];
    std::memcpy(remembered, hudLayout.openFlags, sizeof remembered);
    SaveInterfaceLayout();
    std::memcpy(hudLayout.openFlags, remembered, sizeof remembered);
    DXInterface* ui = renderer->ui;
    // Mode 3 shows only the login window; the other modes restore the game windows, and mode 5
    // also opens panel 3.
    if (screenMode == 3) {
        ShowLoginPanel();
    } else {
        ui->ShowBackground(-1);
        RefillInventoryIcons();
        RestoreContainerPanels();
        RefreshCarriedSlots();
        // The new skills bars show the tool belt the player keeps.
        if (player != nullptr) {
            // Each place is refreshed from the player's own item and class, as the new bars hold
            // nothing from before the rebuild.
            for (int32_t place = 0; place < YorvuPlayer::ToolSlotCount; ++place)
                RefreshToolSlots(player->toolSlotItems[place], player->toolSlotClasses[place], place);
        }
        RefreshPetsPanel();
        RefreshSocialPanel(-1);
        RefreshPetControlPanel();
        RestoreChatLines();
        ShowHudWindows(*ui, options);
        RefreshBuffsPanel();
        // Reopening comes after the panels above have been refilled, and relies on the open flags
        // put back after the second layout save.
        RestoreOpenPanels();
        RefreshStatsPanel();
        RefreshStatUses();
        if (screenMode == 5)
            ui->OpenPanel(3);
    }
    // Copied last, so the next rebuild measures its ratio from the scale now in use: after 100 to
    // 125, a change to 150 gives 1.2, not 1.5.
    savedOptions = options;
    return true;
}

// The inventory, container and carried-slot windows are the HUD's (not
// built yet): the restoring steps find their windows and go no further.
bool YorvuEngine::RefillInventoryIcons()
{
    // True only says that panel 26 exists; nothing is refilled, and RebuildInterface ignores the
    // result.
    return renderer != nullptr && renderer->ui != nullptr && renderer->ui->FindPanel(26) != nullptr;
}

bool YorvuEngine::RestoreContainerPanels()
{
    DXInterface* ui = renderer != nullptr ? renderer->ui : nullptr;
    if (ui == nullptr)
        return false;
    // All six panels, 40 to 45, must exist; the first missing one ends the check with false.
    for (int32_t id = 40; id <= 45; ++id) {
        if (ui->FindPanel(id) == nullptr)
            return false;
    }
    return true;
}

// Always returns true, whatever the inventory refresh finds.
bool YorvuEngine::RefreshCarriedSlots()
{
    RefreshInventoryPanels();
    return true;
}
