/*
 * Runs the service windows' buttons in two ways. The infirmary, revive, welcome station and tribe
 * list commands first ask the time filter, and only if it passes call their operation, or close
 * their window, and return that result. The permit, lock and rank picker commands have no filter
 * and report true whatever the operation answers.
 */
#include "actions/panel_commands/service_commands.h"

namespace {

constexpr uint32_t ServiceFilterMs = 200;
constexpr int32_t JoinRequestWindow = 98;
constexpr int32_t JoinRequestInput = 22;
constexpr int32_t WelcomeMessageWindow = 97;
constexpr int32_t WelcomeMessageInput = 21;

// Shared by the two welcome station cancels, which differ only in window and input.
bool CloseKeepingInput(YorvuEngine& engine, int32_t windowId, int32_t inputId)
{
    // Without the window the input is left alone and keeps the keys.
    if (!ClosePanelWindow(engine, windowId))
        return false;
    // The false keeps the typed text, so it is still there after a cancel.
    UnfocusPanelInput(engine, inputId, false);
    return true;
}

} // namespace

bool YorvuAction_InfirmaryPriceAdjust::Run()
{
    // The order of the && matters in these commands: a press refused by the filter never reaches
    // the operation.
    return PassesFilter(Now(), ServiceFilterMs) && Operations().AdjustInfirmaryFee(argument1);
}

bool YorvuAction_InfirmaryCollect::Run()
{
    return PassesFilter(Now(), ServiceFilterMs) && Operations().SendInfirmaryCollect();
}

bool YorvuAction_InfirmaryRevive::Run()
{
    return PassesFilter(Now(), ServiceFilterMs) && Operations().SendReviveAtLocation();
}

bool YorvuAction_WelcomeStationJoinInit::Run()
{
    return PassesFilter(Now(), ServiceFilterMs) && Operations().OpenWelcomeStationJoinPanel();
}

bool YorvuAction_WelcomeStationJoin::Run()
{
    return PassesFilter(Now(), ServiceFilterMs) && Operations().SendWelcomeStationJoin();
}

bool YorvuAction_WelcomeStationJoinCancel::Run()
{
    return PassesFilter(Now(), ServiceFilterMs) && CloseKeepingInput(m_engine, JoinRequestWindow, JoinRequestInput);
}

bool YorvuAction_WelcomeStationMessageOpen::Run()
{
    return PassesFilter(Now(), ServiceFilterMs) && Operations().OpenWelcomeStationMessagePanel();
}

bool YorvuAction_WelcomeStationMessageApply::Run()
{
    return PassesFilter(Now(), ServiceFilterMs) && Operations().SendWelcomeStationMessage();
}

bool YorvuAction_WelcomeStationMessageCancel::Run()
{
    return PassesFilter(Now(), ServiceFilterMs) &&
           CloseKeepingInput(m_engine, WelcomeMessageWindow, WelcomeMessageInput);
}

bool YorvuAction_TribeListTeleport::Run()
{
    return PassesFilter(Now(), ServiceFilterMs) && Operations().BuildingListTeleport(argument1);
}

bool YorvuAction_TribeUseBan::Run()
{
    return PassesFilter(Now(), ServiceFilterMs) && Operations().BuildingListBan(argument1);
}

bool YorvuAction_PanelPermissionsApply::Run()
{
    // The answer is dropped on purpose of the command's contract: even a least body's false ends
    // in true.
    Operations().SendObjectPermissions();
    return true;
}

bool YorvuAction_PanelLocksApply::Run()
{
    Operations().SendObjectLocks();
    return true;
}

bool YorvuAction_PanelPermRankApply::Run()
{
    Operations().ApplyPermissionRank();
    return true;
}

bool YorvuAction_PanelPermRankCancel::Run()
{
    Operations().CancelPermissionRank();
    return true;
}

bool YorvuAction_PanelLockRankApply::Run()
{
    Operations().ApplyLockRank();
    return true;
}

bool YorvuAction_PanelLockRankCancel::Run()
{
    Operations().CancelLockRank();
    return true;
}
