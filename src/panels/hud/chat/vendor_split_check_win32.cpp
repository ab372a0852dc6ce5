// The vendor split window's amount check while the player types: the amount
// is cut to the listing, typed back, and the cost label and "Ok" follow
// whether that many units cost a whole, divisible sum.
#include "core/engine.h"

#include "core/text.h"
#include "panels/hud/chat/vendor_split_window.h"
#include "panels/hud/items/split_window_rules.h"
#include "panels/hud/split_amounts.h"
#include "render/renderer.h"
#include "ui/interface.h"
#include "ui/text/text_input.h"
#include "ui/widgets/button.h"
#include "ui/windows/panel.h"

#include <cstdio>

bool YorvuEngine::CheckVendorSplitAmount()
{
    DXInterface* ui = renderer != nullptr ? renderer->ui : nullptr;
    DXPanel* window = ui != nullptr ? ui->FindPanel(VendorSplitWindowId) : nullptr;
    if (window == nullptr || window->textInputs.empty() || window->textInputs[0]->focused == 0)
        return false;
    DXTextInput& box = *window->textInputs[0];
    const int32_t typed = LeadingAmount(box.text.c_str());
    if (typed == window->builderWords[VendorSplitAmountWord])
        return false;
    const VendorSplitAmount checked = CheckVendorSplit(typed, window->builderWords[VendorSplitCountWord],
                                                       static_cast<float>(window->builderWords[VendorSplitPriceWord]));
    window->builderWords[VendorSplitAmountWord] = checked.amount;
    box.Clear();
    YTextShort amount;
    amount.AppendInt(checked.amount);
    box.TypeKey(amount.c_str());
    if (!window->labels.empty()) {
        char cost[64];
        if (checked.valid)
            std::snprintf(cost, sizeof(cost), "%.2f\nDollar Bills", static_cast<double>(checked.cost));
        else
            std::snprintf(cost, sizeof(cost), "%s", "Incorrect Amount");
        window->labels[0]->text = cost;
    }
    if (static_cast<size_t>(VendorSplitOkButton) < window->buttons.size())
        window->buttons[VendorSplitOkButton]->disabled = checked.valid ? 0 : 1;
    return true;
}
