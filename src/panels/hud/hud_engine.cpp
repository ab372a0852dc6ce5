// Per-frame steps of the HUD windows.
#include "core/engine.h"
#include "actions/panel_commands/panel_operations.h"
#include "panels/hud/chat/vendor_split_window.h"
#include "entities/player.h"
#include "render/renderer.h"
#include "ui/interface.h"
#include "ui/text/text_input.h"
#include "ui/windows/panel.h"
#include "ui/windows/bound_windows.h"

// Whether a text input holds the keyboard this frame: not while the options
// or key-binding window is the active one (they capture keys themselves);
// then the stack split's or the vendor split's amount check while its field
// holds the keyboard; else the first focused input of an open window, the
// new listing's price box updating the unit price first.
bool YorvuEngine::InterfaceHasKeyboard()
{
    const DXInterface* ui = renderer != nullptr ? renderer->ui : nullptr;
    if (ui == nullptr)
        return false;
    const int32_t active = ActivePanelId();
    if (active == 8 || active == 116)
        return false;
    if (CheckStackSplitAmount())
        return true;
    // The vendor split's box holds the keyboard even in a frame whose typed
    // amount is already the chosen one.
    const DXPanel* vendorSplit = ui->FindPanel(VendorSplitWindowId);
    if (vendorSplit != nullptr && !vendorSplit->textInputs.empty() && vendorSplit->textInputs[0]->focused != 0) {
        CheckVendorSplitAmount();
        return true;
    }
    for (const DXPanel* panel : ui->panels) {
        if (panel->open == 0)
            continue;
        for (const DXTextInput* input : panel->textInputs) {
            if (input->focused == 0)
                continue;
            if (input->id == VendorPriceInputId)
                PanelOperations(*this).UpdateVendorUnitPrice();
            return true;
        }
    }
    return false;
}

void YorvuEngine::UpdateGatherProgress() { statusRefresh = false; }

// Windows bound to an object close out of its reach (the player forgets the
// open container they showed); then the target frame, the name plates, the
// plant overlays and the minimap follow the world.
bool YorvuEngine::UpdateHudPerFrame()
{
    DXInterface* ui = renderer != nullptr ? renderer->ui : nullptr;
    bool closed = false;
    if (ui != nullptr && world != nullptr)
        closed = CloseWindowsOutOfReach(*ui, *world, player) > 0;
    if (ui != nullptr && player != nullptr)
        UpdateTargetFrame();
    UpdateCharInteract();
    UpdatePlantInteract();
    UpdateMiniMap();
    return closed;
}

