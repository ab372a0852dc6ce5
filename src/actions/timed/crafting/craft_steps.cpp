// Crafting and cooking: the windows' starts, the steps the player's update
// runs one after the other while a count remains, their completions with
// requests 78 and 85, and the unlearn check.
#include "actions/timed/crafting/crafting_requests.h"
#include "actions/timed/crafting/crafting_services.h"
#include "actions/timed/crafting/step_countdown.h"
#include "actions/timed/crafting/step_refusals.h"
#include "entities/animation/character.h"
#include "entities/player.h"
#include "world/placement/placement_checker.h"
#include "world/world.h"

namespace {

constexpr int32_t CraftHandsAnimation = 3006;
constexpr int32_t CookUseCode = 70;
constexpr int32_t CraftUseCode = 100;

// The refusals cooking and crafting share; false when one was shown.
bool MayCraft(YorvuWorld& world, YorvuPlayer& player)
{
    // A player without items counts as having no free slot and gets the refusal for a full
    // inventory.
    const int32_t free = player.HasItems() ? player.Items().inventory.freeContainerSlots : 0;
    if (free < 1) {
        ShowStepRefusal(world, "You don't have room to carry more.", false);
        return false;
    }
    // Without a model the resting check is passed over and crafting is allowed.
    if (player.model != nullptr && player.model->IsSittingOrSleeping()) {
        ShowStepRefusal(world, "You can't craft while resting.", false);
        return false;
    }
    return true;
}

} // namespace

bool YorvuWorld::StartCooking()
{
    if (player == nullptr || !MayCraft(*this, *player))
        return false;
    if (player->crafting.nearbyFire.IsEmpty()) {
        ShowStepRefusal(*this, "You must be near a fire to cook.", false);
        return false;
    }
    // Interrupted only after the checks, so a refused start leaves the running action alone.
    InterruptAction();
    // Nothing starts here: RunDueSteps begins the step at its next run, and needs both values set.
    player->crafting.cookDue = true;
    player->crafting.cookArmed = 1;
    return true;
}

bool YorvuWorld::StartCraft()
{
    if (player == nullptr || !MayCraft(*this, *player))
        return false;
    // Crafting refuses while an action record is active, where cooking would interrupt it.
    if (player->actionRecord.active != 0) {
        ShowStepRefusal(*this, "Overlapped action blocked!", false);
        return false;
    }
    InterruptAction();
    YCraftingState& c = player->crafting;
    c.craftDue = true;
    // The chosen count is copied, so the steps have their own remainder and the choice stays as it
    // was.
    c.craftRemaining = c.craftCount;
    c.craftRefresh = true;
    return true;
}

void YorvuWorld::RunDueSteps()
{
    if (player == nullptr)
        return;
    YCraftingState& c = player->crafting;
    if (c.craftDue && c.craftRemaining != 0)
        StartCraftStep();
    // craftDue is dropped even when no count remains, so each further craft step has to be made
    // due again. cookDue is dropped only when its step starts and otherwise waits for cookArmed.
    c.craftDue = false;
    if (c.cookDue && c.cookArmed != 0) {
        StartCookStep();
        c.cookDue = false;
    }
}

void YorvuWorld::StartCookStep() { BeginStepCountdown(*this, CookUseCode, CraftHandsAnimation); }

void YorvuWorld::StartCraftStep() { BeginStepCountdown(*this, CraftUseCode, CraftHandsAnimation); }

void YorvuWorld::BeginCraftAction() { StartCraftStep(); }

void YorvuWorld::BeginCookAction() { StartCookStep(); }

void YorvuWorld::SendCookRequest()
{
    if (player == nullptr)
        return;
    YCraftingState& c = player->crafting;
    const CookStepRequest request = MakeCookStepRequest(c.recipe);
    SendRequest(&request);
    // Each finished step uses up one and makes the next due. A count of 3 goes to 2 and 1 with a
    // new step each time, then reaches 0, is put back to 1 and ends the run: three requests in
    // all.
    c.cookCount -= 1;
    if (c.cookCount > 0)
        c.cookDue = true;
    else
        c.cookCount = 1;
    if (craftingServices != nullptr)
        craftingServices->RefreshCookPanel();
}

void YorvuWorld::SendCraftStepRequest()
{
    if (player == nullptr)
        return;
    const CraftSelection& selection = player->crafting.craft;
    CraftStepRequest request = MakeCraftStepRequest(selection);
    if (selection.needsPlacement) {
        // The product doesn't exist yet, so the checker gets a makeshift record with just its
        // class and flags, tried from the player's own position.
        ItemRecord product;
        product.classId = selection.productClass;
        product.values[0] = selection.productFlags;
        YPosition spot = player->position;
        int32_t target = 0, amount = 0, overflow = 0;
        uint8_t flag = 0;
        PlacementChecker checker(this);
        // A product that can't be placed ends the step before anything is sent. Of the checker's
        // results only spot is used, as the request's placement.
        if (!checker.CheckObject(product, spot, target, flag, amount, overflow, false)) {
            ShowStepRefusal(*this, "Unable To Place Object", false);
            return;
        }
        request.placement = spot;
    }
    SendRequest(&request);
}

bool YorvuWorld::CanUnlearnScheme(int32_t list)
{
    if (player == nullptr)
        return false;
    // List 1 takes the construction scheme, any other value the crafting selection; id 0 stands
    // for nothing selected.
    const int32_t id = list == 1 ? player->crafting.scheme.id : player->crafting.craft.schemeId;
    if (id == 0) {
        ShowStepRefusal(*this, "Please select a scheme to unlearn.", false);
        return false;
    }
    return true;
}

bool YorvuWorld::StartCraftingUse(int32_t useCode)
{
    if (useCode == CookUseCode) {
        StartCookStep();
        return true;
    }
    if (useCode == CraftUseCode) {
        StartCraftStep();
        return true;
    }
    // 128 and 129 are not started here and give false, which tells the caller that the code isn't
    // one of these.
    if ((useCode >= 121 && useCode <= 127) || useCode == 130 || useCode == 131)
        return StartConstructionAction(useCode);
    return false;
}

bool YorvuWorld::FinishUseStep(int32_t useCode)
{
    if (useCode == CookUseCode) {
        SendCookRequest();
        return true;
    }
    if (useCode == CraftUseCode) {
        SendCraftStepRequest();
        return true;
    }
    // 121 is left out because its request goes out at the start and no countdown follows. The
    // range is wider than the start's: 128 and 129 would be accepted here.
    if (useCode >= 122 && useCode <= 131)
        return FinishConstructionAction(useCode);
    return false;
}
