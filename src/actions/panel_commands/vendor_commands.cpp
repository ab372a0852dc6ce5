/*
 * Maps button codes of the vendor and trading post windows to calls on the panel operations, whose
 * result becomes the command's result. A code with no entry returns false and calls nothing. The
 * new listing's amount arrows are the only buttons here that go through the repeat filter.
 */
#include "actions/panel_commands/vendor_commands.h"

namespace {

constexpr uint32_t VendorArrowFilterMs = 200;
constexpr int32_t NewListingWindow = 90;

using Operation = bool (YPanelOperations::*)();

// Vendor codes 1-8 without arguments; 9 closes window 90, 10 and 11 step
// its amount.
constexpr Operation VendorOperations[] = {
    nullptr,
    &YPanelOperations::SendVendorClose,
    &YPanelOperations::OpenVendorNewListing,
    &YPanelOperations::SendVendorCancelSale,
    &YPanelOperations::SendVendorRefresh,
    &YPanelOperations::OpenVendorBuy,
    &YPanelOperations::SendVendorCollect,
    &YPanelOperations::OpenTradingPostTribes,
    &YPanelOperations::SendVendorSell,
};

} // namespace

bool YorvuAction_Vendor::Run()
{
    constexpr int32_t plain = static_cast<int32_t>(sizeof VendorOperations / sizeof VendorOperations[0]);
    // Entry 0 is a null member pointer, so the lower bound keeps code 0 from being called through
    // it. The table has nine entries, so codes 1-8 pass and 9 falls to the switch.
    if (argument1 >= 1 && argument1 < plain)
        return (Operations().*VendorOperations[argument1])();
    switch (argument1) {
    case 9:
        return ClosePanelWindow(m_engine, NewListingWindow);
    case 10:
    case 11:
        // The filter is asked first, so a click inside the interval steps nothing. Code 10 steps
        // with 0, code 11 with 1.
        return PassesFilter(Now(), VendorArrowFilterMs) && Operations().StepVendorListingAmount(argument1 - 10);
    default:
        return false;
    }
}

bool YorvuAction_VendorFilter::Run() { return Operations().ApplyVendorFilter(argument1); }

bool YorvuAction_VendorSearchClear::Run() { return Operations().ClearVendorSearch(); }

bool YorvuAction_VendorSplit::Run()
{
    switch (argument1) {
    case 1:
    case 2:
        return Operations().StepVendorSplitAmount(argument1 - 1);
    case 3:
        return Operations().CloseVendorSplitPanel();
    case 4:
        return Operations().SendVendorBuy();
    default:
        return false;
    }
}

bool YorvuAction_TPTribeSelect::Run() { return Operations().SelectTradingPostTribe(argument1); }

bool YorvuAction_TPTribeApply::Run() { return Operations().SendTradingPostTribe(); }
