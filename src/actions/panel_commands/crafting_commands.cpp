/*
 * Carries out the button and icon clicks of the crafting, construction and cooking windows. Most
 * commands pass their arguments on to the panel operations, while a few change the player's
 * crafting state, ask through a dialog or close windows themselves. Filtered commands ask
 * PassesFilter before they act, so a click that comes too soon returns false and changes nothing.
 * The newCraftWindow option picks between two sets of operations and search inputs, and start,
 * count and close must agree on it.
 */
#include "actions/panel_commands/crafting_commands.h"

#include "actions/timed/player_action_record.h"
#include "core/engine.h"
#include "core/text.h"
#include "entities/player.h"
#include "ui/interface.h"
#include "world/world.h"

namespace {

// Least times in milliseconds between two accepted clicks; the building tip shares CraftFilterMs.
constexpr uint32_t CraftFilterMs = 200;
constexpr uint32_t CraftIconFilterMs = 400;
constexpr uint32_t ConstructFilterMs = 250;
constexpr uint32_t CookFilterMs = 200;

// Window ids and text input ids are separate numbers: the recipe name uses window 57 and input 33.
constexpr int32_t CraftSearchInput = 9;
constexpr int32_t CraftSearchInput2021 = 10;
constexpr int32_t BuildingTipWindow = 100;
constexpr int32_t RecipeNameWindow = 57;
constexpr int32_t CookBookWindow = 58;
constexpr int32_t RecipeNameInput = 33;
constexpr int32_t UnlearnConfirmKind = 74;
// The use code of one crafting step of window 51.
constexpr int32_t CraftStepUseCode = 100;

} // namespace

bool YorvuAction_CraftSelect::Run() { return Operations().FillCraftList2021(*this, argument2); }

bool YorvuAction_Craft::Run()
{
    return m_engine.options.newCraftWindow ? Operations().StartCrafting() : Operations().StartCraft();
}

// Nothing is unlearned here; the scheme's id only goes along with the question. Without a player
// the dialog would carry scheme 0.
bool YorvuAction_CraftUnlearn::Run()
{
    if (!Operations().CanUnlearnScheme(argument1))
        return false;
    const YorvuPlayer* player = m_engine.player;
    // List 1 is the construction list, any other the crafting list.
    int32_t scheme = 0;
    if (player != nullptr)
        scheme = argument1 == 1 ? player->crafting.scheme.id : player->crafting.craft.schemeId;
    m_engine.ShowConfirmDialog(UnlearnConfirmKind, 0, 0, scheme, YTextLong("Do you want to unlearn this scheme?"),
                               false);
    return true;
}

bool YorvuAction_CraftCount::Run()
{
    if (!PassesFilter(Now(), CraftFilterMs))
        return false;
    return m_engine.options.newCraftWindow ? Operations().AdjustCraftCount2021(argument1)
                                           : Operations().AdjustCraftCount(argument1);
}

bool YorvuAction_CraftScroll::Run()
{
    if (!PassesFilter(Now(), CraftFilterMs))
        return false;
    return Operations().ScrollCraftSlots(argument1, argument2, parameter);
}

bool YorvuAction_CraftIcon::Run()
{
    const YorvuPlayer* player = m_engine.player;
    // These refusals come before the filter, so a click on a disabled icon never reaches it. An
    // icon with value 0 is refused only after it.
    if (player == nullptr || player->model == nullptr || disabled != 0)
        return false;
    if (!PassesFilter(Now(), CraftIconFilterMs))
        return false;
    return value != 0 && Operations().CraftIconClicked(value);
}

bool YorvuAction_PanelCloseCraft::Run()
{
    UnfocusPanelInput(m_engine, m_engine.options.newCraftWindow ? CraftSearchInput2021 : CraftSearchInput, true);
    const YorvuPlayer* player = m_engine.player;
    // Points into the player, so it is used only within this call.
    const PlayerActionRecord* record = player != nullptr ? &player->actionRecord : nullptr;
    // Only a running use with the crafting step's code is interrupted; closing the window leaves
    // another action of the player going.
    if (record != nullptr && record->active != 0 && record->kind == PlayerActionRecord::UseKind &&
        record->action == CraftStepUseCode && m_engine.world != nullptr)
        m_engine.world->InterruptAction();
    return true;
}

bool YorvuAction_Construct::Run() { return Operations().CompleteConstruction(argument1); }

bool YorvuAction_ConstructSnapGround::Run()
{
    YorvuPlayer* player = m_engine.player;
    if (player == nullptr)
        return false;
    player->crafting.snapToGround = !player->crafting.snapToGround;
    // False is no failure here: switching the flag from on to off returns it too.
    return player->crafting.snapToGround;
}

bool YorvuAction_PanelConstructAdjust::Run()
{
    // The filter stands left of the &&, so a click within 250 ms does not call the operation. The
    // three commands below rely on the same order.
    return PassesFilter(Now(), ConstructFilterMs) && Operations().AdjustConstructValue(argument1);
}

bool YorvuAction_PanelMoveAdjust::Run()
{
    return PassesFilter(Now(), ConstructFilterMs) && Operations().AdjustMoveUnit(argument1, *this);
}

bool YorvuAction_EntityMove::Run()
{
    return PassesFilter(Now(), ConstructFilterMs) && Operations().ConstructMove(argument1);
}

bool YorvuAction_EntityRotate::Run()
{
    return PassesFilter(Now(), ConstructFilterMs) && Operations().ConstructRotate(argument1);
}

bool YorvuAction_PanelCloseConstruction::Run()
{
    // The command reports true whatever the operation did.
    Operations().CloseConstructSite();
    return true;
}

bool YorvuAction_PanelBuildSetUseApply::Run()
{
    Operations().SendBuildSetUse();
    return true;
}

bool YorvuAction_BuildingTipClose::Run()
{
    // Clears the flags instead of closing the window, so its close hooks do not run.
    return PassesFilter(Now(), CraftFilterMs) && ClearPanelFlags(m_engine, BuildingTipWindow);
}

bool YorvuAction_Cook::Run() { return Operations().StartCooking(); }

bool YorvuAction_CookSelect::Run()
{
    return PassesFilter(Now(), CookFilterMs) && Operations().SendCookMethod(argument1);
}

bool YorvuAction_CookSecdSelect::Run()
{
    return PassesFilter(Now(), CookFilterMs) && Operations().SendCookSecondaryMethod(argument1);
}

bool YorvuAction_CookCount::Run()
{
    if (!PassesFilter(Now(), CookFilterMs))
        return false;
    YorvuPlayer* player = m_engine.player;
    if (player == nullptr)
        return false;
    // The maximum is applied first and the floor of 1 last, so a maximum of 0 still gives 1. With
    // a count of 3 and a maximum of 8, a step of +10 gives 13, then 8; a step of -10 gives -7,
    // then 1.
    int32_t amount = player->crafting.cookCount + argument1;
    if (amount > player->crafting.cookMaximum)
        amount = player->crafting.cookMaximum;
    if (amount < 1)
        amount = 1;
    // Stored before the refresh, so that the panel can show the new amount.
    player->crafting.cookCount = amount;
    return Operations().RefreshCookPanel();
}

bool YorvuAction_CookClose::Run()
{
    Operations().CloseCookSubPanels();
    return true;
}

bool YorvuAction_CookBookLoad::Run() { return Operations().SendCookBookRequest(); }

bool YorvuAction_CookBookClose::Run()
{
    ClosePanelWindow(m_engine, CookBookWindow);
    return true;
}

bool YorvuAction_CookRecipeNameOpen::Run()
{
    // The cook book makes way for the name window. Each step goes on even if the one before found
    // no window or input, and the result is true regardless.
    ClosePanelWindow(m_engine, CookBookWindow);
    FocusPanelInput(m_engine, RecipeNameInput, true);
    if (DXInterface* ui = PanelInterface(m_engine))
        ui->OpenPanel(RecipeNameWindow);
    return true;
}

bool YorvuAction_CookRecipeNameClose::Run()
{
    // Takes the focus and clears the input before its window goes, so the next opening starts
    // without the old name.
    UnfocusPanelInput(m_engine, RecipeNameInput, true);
    ClosePanelWindow(m_engine, RecipeNameWindow);
    return true;
}

// This and the next two commands pass no argument: the operation itself must find which recipe is
// meant.
bool YorvuAction_CookSaveRecipe::Run() { return Operations().SaveCookRecipe(); }

bool YorvuAction_CookLoadRecipe::Run() { return Operations().LoadCookRecipe(); }

bool YorvuAction_CookDeleteRecipe::Run() { return Operations().DeleteCookRecipe(); }
