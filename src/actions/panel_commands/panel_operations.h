// The operations of the windows of subsystems 13, 14 and 15 and of the
// world's crafting steps that the panel commands call, each named after the
// operation it stands for. Every one answers whether it acted. None of
// these subsystems is built yet: each operation has its least body, which
// reports its name and arguments to NotBuilt (false). The engine's binding
// (PanelOperations) runs the world's crafting steps and forwards the few
// that already have an engine operation. Main thread only.
#pragma once

#include <cstdint>

// Both classes appear below only as references, so forward declarations are enough here and the
// header needs neither definition.
class YAction;
class YorvuEngine;

// The commands call their windows through this interface, so overriding one method changes what a
// command does without touching the command. NotBuilt is virtual too: a single override of it sees
// the name and integers of each body left as it is, and its return value becomes that operation's
// result. A false from here is not always seen further up, since some commands return true
// whatever the operation answers.
class YPanelOperations {
public:
    // Virtual so that deleting an implementation through a YPanelOperations pointer also runs the
    // derived destructor.
    virtual ~YPanelOperations() = default;

    // Where every least body ends: the operation's name and its integer
    // arguments (0 where it has fewer); false.
    virtual bool NotBuilt(const char* operation, int32_t first, int32_t second, int32_t third) { return false; }

    // --- 13 Crafting, construction and cooking windows (not built yet) ---
    virtual bool FillCraftList2021(YAction& command, int32_t row) { return NotBuilt("FillCraftList2021", row, 0, 0); }
    // Separate from StartCraft further down, which belongs to the world's steps. Overriding one
    // leaves the other with its least body, and the string passed to NotBuilt tells the two apart.
    virtual bool StartCrafting() { return NotBuilt("StartCrafting", 0, 0, 0); }
    // The 2021 form and the plain one below do not call each other, so a change meant for both has
    // to be made in both.
    virtual bool AdjustCraftCount2021(int32_t step) { return NotBuilt("AdjustCraftCount2021", step, 0, 0); }
    virtual bool AdjustCraftCount(int32_t step) { return NotBuilt("AdjustCraftCount", step, 0, 0); }
    // The one operation here that fills all three integers of NotBuilt.
    virtual bool ScrollCraftSlots(int32_t first, int32_t second, int32_t parameter)
    {
        // The order is kept: a call with 2, 5 and 9 reports first 2, second 5 and third 9.
        return NotBuilt("ScrollCraftSlots", first, second, parameter);
    }
    virtual bool CraftIconClicked(int32_t scheme) { return NotBuilt("CraftIconClicked", scheme, 0, 0); }
    virtual bool AdjustConstructValue(int32_t step) { return NotBuilt("AdjustConstructValue", step, 0, 0); }
    // NotBuilt takes integers only, so the least body reports the unit and leaves the command out.
    // An override gets both.
    virtual bool AdjustMoveUnit(int32_t unit, YAction& command) { return NotBuilt("AdjustMoveUnit", unit, 0, 0); }
    // The kind arrives without a range check, here and in ConstructRotate, so an override has to
    // cope with values it does not know.
    virtual bool ConstructMove(int32_t kind) { return NotBuilt("ConstructMove", kind, 0, 0); }
    virtual bool ConstructRotate(int32_t kind) { return NotBuilt("ConstructRotate", kind, 0, 0); }
    virtual bool CloseConstructSite() { return NotBuilt("CloseConstructSite", 0, 0, 0); }
    virtual bool SendBuildSetUse() { return NotBuilt("SendBuildSetUse", 0, 0, 0); }
    virtual bool SendCookMethod(int32_t method) { return NotBuilt("SendCookMethod", method, 0, 0); }
    // Has the same argument as SendCookMethod, so at NotBuilt only the operation's name tells a
    // secondary method from a first one.
    virtual bool SendCookSecondaryMethod(int32_t method) { return NotBuilt("SendCookSecondaryMethod", method, 0, 0); }
    virtual bool RefreshCookPanel() { return NotBuilt("RefreshCookPanel", 0, 0, 0); }
    virtual bool CloseCookSubPanels() { return NotBuilt("CloseCookSubPanels", 0, 0, 0); }
    virtual bool SendCookBookRequest() { return NotBuilt("SendCookBookRequest", 0, 0, 0); }
    // Saving, loading and deleting take neither a slot nor a name, so an implementation has to
    // find the recipe concerned in its own state.
    virtual bool SaveCookRecipe() { return NotBuilt("SaveCookRecipe", 0, 0, 0); }
    virtual bool LoadCookRecipe() { return NotBuilt("LoadCookRecipe", 0, 0, 0); }
    virtual bool DeleteCookRecipe() { return NotBuilt("DeleteCookRecipe", 0, 0, 0); }

    // --- 11 The world's construction, crafting and cooking steps (actions/timed/crafting/; the engine's
    // binding runs the world's) ---
    virtual bool StartCraft() { return NotBuilt("StartCraft", 0, 0, 0); }
    // The least body answers false for every list, which a caller cannot tell from a real refusal.
    virtual bool CanUnlearnScheme(int32_t list) { return NotBuilt("CanUnlearnScheme", list, 0, 0); }
    virtual bool CompleteConstruction(int32_t code) { return NotBuilt("CompleteConstruction", code, 0, 0); }
    virtual bool StartCooking() { return NotBuilt("StartCooking", 0, 0, 0); }

    // --- 14 Tribe, town, social and quest windows (not built yet) ---
    virtual bool HandleSocialAction(int32_t code, int32_t value)
    {
        // The social command hands over its arguments 1 and 2 unchecked and returns this result.
        // With 5 and 7 the least body reports 5, 7 and 0.
        return NotBuilt("HandleSocialAction", code, value, 0);
    }
    virtual bool HandleTribeAction(int32_t code, int32_t value)
    {
        // Reached like the social action, with no table of codes in between, so refusing an
        // unknown code is left to the implementation.
        return NotBuilt("HandleTribeAction", code, value, 0);
    }
    // Town code 2. Code 1, which closes the town window, calls CloseTownSubPanels and not this
    // operation.
    virtual bool SendTownClosed() { return NotBuilt("SendTownClosed", 0, 0, 0); }
    // Town codes 3, 4 and 5 open, apply and cancel. The same order of three repeats for the name
    // (6-8), the message (9-11), the daily message (12-14) and the URL (15-17). No text is passed
    // to an Apply, so the implementation has to read it itself.
    virtual bool OpenTownTribeNamePanel() { return NotBuilt("OpenTownTribeNamePanel", 0, 0, 0); }
    virtual bool ApplyTownTribeName() { return NotBuilt("ApplyTownTribeName", 0, 0, 0); }
    virtual bool CancelTownTribeName() { return NotBuilt("CancelTownTribeName", 0, 0, 0); }
    virtual bool OpenTownNamePanel() { return NotBuilt("OpenTownNamePanel", 0, 0, 0); }
    virtual bool ApplyTownName() { return NotBuilt("ApplyTownName", 0, 0, 0); }
    virtual bool CancelTownName() { return NotBuilt("CancelTownName", 0, 0, 0); }
    virtual bool OpenTownMessagePanel() { return NotBuilt("OpenTownMessagePanel", 0, 0, 0); }
    virtual bool ApplyTownMessage() { return NotBuilt("ApplyTownMessage", 0, 0, 0); }
    virtual bool CancelTownMessage() { return NotBuilt("CancelTownMessage", 0, 0, 0); }
    virtual bool OpenTownDailyMessagePanel() { return NotBuilt("OpenTownDailyMessagePanel", 0, 0, 0); }
    virtual bool ApplyTownDailyMessage() { return NotBuilt("ApplyTownDailyMessage", 0, 0, 0); }
    virtual bool CancelTownDailyMessage() { return NotBuilt("CancelTownDailyMessage", 0, 0, 0); }
    virtual bool OpenTownUrlPanel() { return NotBuilt("OpenTownUrlPanel", 0, 0, 0); }
    virtual bool ApplyTownUrl() { return NotBuilt("ApplyTownUrl", 0, 0, 0); }
    virtual bool CancelTownUrl() { return NotBuilt("CancelTownUrl", 0, 0, 0); }
    // Town code 18, with Apply at 19. There is no cancel operation: code 20 closes window 70 in
    // the command itself, so an implementation is not told through this interface.
    virtual bool OpenTownBufferPanel() { return NotBuilt("OpenTownBufferPanel", 0, 0, 0); }
    virtual bool ApplyTownBuffer() { return NotBuilt("ApplyTownBuffer", 0, 0, 0); }
    // Town code 21. The step is the command's parameter, not its argument 2.
    virtual bool StepTownBuffer(int32_t step) { return NotBuilt("StepTownBuffer", step, 0, 0); }
    // Town code 24. Its way back, code 26, clears the flags of window 72 in the command and calls
    // no operation.
    virtual bool OpenTownRankSelect() { return NotBuilt("OpenTownRankSelect", 0, 0, 0); }
    virtual bool AssignTownMemberRank() { return NotBuilt("AssignTownMemberRank", 0, 0, 0); }
    // Town codes 27-30 view, create, edit and delete a rank. No rank is passed, so viewing,
    // editing and deleting depend on a choice the implementation knows of.
    virtual bool ViewTownRank() { return NotBuilt("ViewTownRank", 0, 0, 0); }
    virtual bool NewTownRank() { return NotBuilt("NewTownRank", 0, 0, 0); }
    virtual bool EditTownRank() { return NotBuilt("EditTownRank", 0, 0, 0); }
    virtual bool DeleteTownRank() { return NotBuilt("DeleteTownRank", 0, 0, 0); }
    // Town codes 31-33 serve the emblem, 34-36 the first color and 37-39 the second, each as open,
    // apply, cancel.
    virtual bool OpenTownEmblemPanel() { return NotBuilt("OpenTownEmblemPanel", 0, 0, 0); }
    virtual bool ApplyTownEmblem() { return NotBuilt("ApplyTownEmblem", 0, 0, 0); }
    virtual bool CancelTownEmblem() { return NotBuilt("CancelTownEmblem", 0, 0, 0); }
    virtual bool OpenTownColor1Panel() { return NotBuilt("OpenTownColor1Panel", 0, 0, 0); }
    virtual bool ApplyTownColor1() { return NotBuilt("ApplyTownColor1", 0, 0, 0); }
    virtual bool CancelTownColor1() { return NotBuilt("CancelTownColor1", 0, 0, 0); }
    virtual bool OpenTownColor2Panel() { return NotBuilt("OpenTownColor2Panel", 0, 0, 0); }
    virtual bool ApplyTownColor2() { return NotBuilt("ApplyTownColor2", 0, 0, 0); }
    virtual bool CancelTownColor2() { return NotBuilt("CancelTownColor2", 0, 0, 0); }
    // Town code 40, with argument 2 as the row. Apply (41) and Cancel (42) get no row, so an
    // implementation that needs it there has to remember it from this call.
    virtual bool OpenTownUpkeepBonusPanel(int32_t row) { return NotBuilt("OpenTownUpkeepBonusPanel", row, 0, 0); }
    virtual bool ApplyTownUpkeepBonus() { return NotBuilt("ApplyTownUpkeepBonus", 0, 0, 0); }
    virtual bool CancelTownUpkeepBonus() { return NotBuilt("CancelTownUpkeepBonus", 0, 0, 0); }
    virtual bool SendTownCheckBox() { return NotBuilt("SendTownCheckBox", 0, 0, 0); }
    // Town code 44. The row is argument 2 as it came, so it can be negative or past the end of a
    // list.
    virtual bool StockTownUpkeep(int32_t row) { return NotBuilt("StockTownUpkeep", row, 0, 0); }
    // Town code 54, with the refusal at 55. Neither says which applicant is meant.
    virtual bool AcceptTownApplicant() { return NotBuilt("AcceptTownApplicant", 0, 0, 0); }
    virtual bool RejectTownApplicant() { return NotBuilt("RejectTownApplicant", 0, 0, 0); }
    virtual bool AskSetTownLeader() { return NotBuilt("AskSetTownLeader", 0, 0, 0); }
    // Called by town code 1 after the town window has been closed. The command drops the result
    // and returns true.
    virtual bool CloseTownSubPanels() { return NotBuilt("CloseTownSubPanels", 0, 0, 0); }
    virtual bool ApplyRank() { return NotBuilt("ApplyRank", 0, 0, 0); }
    // Rank code 2. The rank command returns true for it even when this answers false.
    virtual bool CloseRankPanels() { return NotBuilt("CloseRankPanels", 0, 0, 0); }
    virtual bool OpenRankNamePanel() { return NotBuilt("OpenRankNamePanel", 0, 0, 0); }
    virtual bool ApplyRankName() { return NotBuilt("ApplyRankName", 0, 0, 0); }
    virtual bool CancelRankName() { return NotBuilt("CancelRankName", 0, 0, 0); }
    // Rank code 7, and 8 for raising. The direction lies in the choice of operation, where the
    // quest steps pass it as an argument.
    virtual bool LowerRankPower() { return NotBuilt("LowerRankPower", 0, 0, 0); }
    virtual bool RaiseRankPower() { return NotBuilt("RaiseRankPower", 0, 0, 0); }
    virtual bool SendQuestBoardClosed() { return NotBuilt("SendQuestBoardClosed", 0, 0, 0); }
    virtual bool OpenQuestNewPanel() { return NotBuilt("OpenQuestNewPanel", 0, 0, 0); }
    virtual bool ViewQuest() { return NotBuilt("ViewQuest", 0, 0, 0); }
    // Quest code 4, not to be mixed up with CancelQuestNew, which is code 11.
    virtual bool CancelQuest() { return NotBuilt("CancelQuest", 0, 0, 0); }
    virtual bool CloseQuestView() { return NotBuilt("CloseQuestView", 0, 0, 0); }
    virtual bool AcceptQuest() { return NotBuilt("AcceptQuest", 0, 0, 0); }
    virtual bool DropQuest() { return NotBuilt("DropQuest", 0, 0, 0); }
    virtual bool CompleteQuest() { return NotBuilt("CompleteQuest", 0, 0, 0); }
    virtual bool RetrieveQuest() { return NotBuilt("RetrieveQuest", 0, 0, 0); }
    virtual bool CreateQuest() { return NotBuilt("CreateQuest", 0, 0, 0); }
    virtual bool CancelQuestNew() { return NotBuilt("CancelQuestNew", 0, 0, 0); }
    // Quest codes 12-14 open, apply and cancel the title. The description follows only at 18,
    // because 15-17 do nothing.
    virtual bool OpenQuestTitlePanel() { return NotBuilt("OpenQuestTitlePanel", 0, 0, 0); }
    virtual bool ApplyQuestTitle() { return NotBuilt("ApplyQuestTitle", 0, 0, 0); }
    virtual bool CancelQuestTitle() { return NotBuilt("CancelQuestTitle", 0, 0, 0); }
    virtual bool OpenQuestDescriptionPanel() { return NotBuilt("OpenQuestDescriptionPanel", 0, 0, 0); }
    virtual bool ApplyQuestDescription() { return NotBuilt("ApplyQuestDescription", 0, 0, 0); }
    virtual bool CancelQuestDescription() { return NotBuilt("CancelQuestDescription", 0, 0, 0); }
    virtual bool OpenQuestTypePanel() { return NotBuilt("OpenQuestTypePanel", 0, 0, 0); }
    virtual bool ApplyQuestType() { return NotBuilt("ApplyQuestType", 0, 0, 0); }
    virtual bool CancelQuestType() { return NotBuilt("CancelQuestType", 0, 0, 0); }
    // The argument is a flag and not a signed step: quest code 24 passes 1 for up and 25 passes 0
    // for down. Adding it to a value as it stands would never step down.
    virtual bool StepQuestType(int32_t up) { return NotBuilt("StepQuestType", up, 0, 0); }
    virtual bool OpenQuestGoalPanel() { return NotBuilt("OpenQuestGoalPanel", 0, 0, 0); }
    virtual bool ApplyQuestGoal() { return NotBuilt("ApplyQuestGoal", 0, 0, 0); }
    virtual bool CancelQuestGoal() { return NotBuilt("CancelQuestGoal", 0, 0, 0); }
    // Quest code 29 passes 0 (down) and 30 passes 1 (up), the reverse of the order the type's
    // codes have. Quality follows in the same way with 31 and 32.
    virtual bool StepQuestGoalAmount(int32_t up) { return NotBuilt("StepQuestGoalAmount", up, 0, 0); }
    virtual bool StepQuestGoalQuality(int32_t up) { return NotBuilt("StepQuestGoalQuality", up, 0, 0); }
    virtual bool OpenQuestTimePanel() { return NotBuilt("OpenQuestTimePanel", 0, 0, 0); }
    virtual bool ApplyQuestTime() { return NotBuilt("ApplyQuestTime", 0, 0, 0); }
    virtual bool CancelQuestTime() { return NotBuilt("CancelQuestTime", 0, 0, 0); }
    // Quest codes 36 (down) and 37 (up); the expiration has 38 and 39. The command lets these
    // through at most once per 200 ms.
    virtual bool StepQuestTimeLimit(int32_t up) { return NotBuilt("StepQuestTimeLimit", up, 0, 0); }
    virtual bool StepQuestExpiration(int32_t up) { return NotBuilt("StepQuestExpiration", up, 0, 0); }
    // The command passes its argument 1 on unchanged, so limits on the fee are for the
    // implementation to apply.
    virtual bool AdjustInfirmaryFee(int32_t step) { return NotBuilt("AdjustInfirmaryFee", step, 0, 0); }
    virtual bool SendInfirmaryCollect() { return NotBuilt("SendInfirmaryCollect", 0, 0, 0); }
    virtual bool SendReviveAtLocation() { return NotBuilt("SendReviveAtLocation", 0, 0, 0); }
    // Only opening and sending come through here. The cancel command closes window 98 itself, so
    // an implementation cannot count on a call when the player backs out.
    virtual bool OpenWelcomeStationJoinPanel() { return NotBuilt("OpenWelcomeStationJoinPanel", 0, 0, 0); }
    virtual bool SendWelcomeStationJoin() { return NotBuilt("SendWelcomeStationJoin", 0, 0, 0); }
    // As with joining, the cancel command closes window 97 without an operation.
    virtual bool OpenWelcomeStationMessagePanel() { return NotBuilt("OpenWelcomeStationMessagePanel", 0, 0, 0); }
    virtual bool SendWelcomeStationMessage() { return NotBuilt("SendWelcomeStationMessage", 0, 0, 0); }
    // Only the kind of list is passed (0 welcome station, 1 infirmary), not the entry chosen in
    // it. The same holds for BuildingListBan.
    virtual bool BuildingListTeleport(int32_t kind) { return NotBuilt("BuildingListTeleport", kind, 0, 0); }
    virtual bool BuildingListBan(int32_t kind) { return NotBuilt("BuildingListBan", kind, 0, 0); }
    // The commands behind this operation and the five after it ignore the answer and return true,
    // so a failure that matters has to be shown by the implementation.
    virtual bool SendObjectPermissions() { return NotBuilt("SendObjectPermissions", 0, 0, 0); }
    virtual bool SendObjectLocks() { return NotBuilt("SendObjectLocks", 0, 0, 0); }
    virtual bool ApplyPermissionRank() { return NotBuilt("ApplyPermissionRank", 0, 0, 0); }
    virtual bool CancelPermissionRank() { return NotBuilt("CancelPermissionRank", 0, 0, 0); }
    virtual bool ApplyLockRank() { return NotBuilt("ApplyLockRank", 0, 0, 0); }
    virtual bool CancelLockRank() { return NotBuilt("CancelLockRank", 0, 0, 0); }

    // --- 15 Trade, vendor and pet windows (not built yet) ---
    virtual bool HandlePetsAction(int32_t code, int32_t value) { return NotBuilt("HandlePetsAction", code, value, 0); }
    virtual bool SendVendorClose() { return NotBuilt("SendVendorClose", 0, 0, 0); }
    virtual bool OpenVendorNewListing() { return NotBuilt("OpenVendorNewListing", 0, 0, 0); }
    virtual bool SendVendorCancelSale() { return NotBuilt("SendVendorCancelSale", 0, 0, 0); }
    virtual bool SendVendorRefresh() { return NotBuilt("SendVendorRefresh", 0, 0, 0); }
    virtual bool OpenVendorBuy() { return NotBuilt("OpenVendorBuy", 0, 0, 0); }
    virtual bool SendVendorCollect() { return NotBuilt("SendVendorCollect", 0, 0, 0); }
    virtual bool OpenTradingPostTribes() { return NotBuilt("OpenTradingPostTribes", 0, 0, 0); }
    virtual bool SendVendorSell() { return NotBuilt("SendVendorSell", 0, 0, 0); }
    // Independent of StepVendorSplitAmount, although both take the same argument: an override of
    // one does not serve the other.
    virtual bool StepVendorListingAmount(int32_t up) { return NotBuilt("StepVendorListingAmount", up, 0, 0); }
    virtual bool ApplyVendorFilter(int32_t category) { return NotBuilt("ApplyVendorFilter", category, 0, 0); }
    virtual bool ClearVendorSearch() { return NotBuilt("ClearVendorSearch", 0, 0, 0); }
    virtual bool StepVendorSplitAmount(int32_t up) { return NotBuilt("StepVendorSplitAmount", up, 0, 0); }
    virtual bool CloseVendorSplitPanel() { return NotBuilt("CloseVendorSplitPanel", 0, 0, 0); }
    virtual bool SendVendorBuy() { return NotBuilt("SendVendorBuy", 0, 0, 0); }
    // Takes no price or amount and answers only a bool, so the inputs and the computed price both
    // have to live in the implementation.
    virtual bool UpdateVendorUnitPrice() { return NotBuilt("UpdateVendorUnitPrice", 0, 0, 0); }
    // The row is given here but not to SendTradingPostTribe, so an implementation has to keep the
    // choice between the two calls.
    virtual bool SelectTradingPostTribe(int32_t row) { return NotBuilt("SelectTradingPostTribe", row, 0, 0); }
    virtual bool SendTradingPostTribe() { return NotBuilt("SendTradingPostTribe", 0, 0, 0); }
};

// The operations the engine binds: the engine's own panelOperations when a
// caller set one, else the engine's least bodies.
YPanelOperations& PanelOperations(YorvuEngine& engine);
