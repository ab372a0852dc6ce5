// The per-frame updates of the windows that follow a selection or a text
// (main thread, once a frame, every screen mode).
#include "core/engine.h"

bool YorvuEngine::UpdateOpenPanels()
{
    // These run every frame, whatever window is active.
    if (options.newCraftWindow) {
        UpdateCraftSearch2021();
    } else {
        UpdateCraftDetails();
    }
    UpdatePetsSelection();
    UpdatePetFeedPanel();
    UpdateStablesSelection();

    // Then the active window's own update; its result tells the frame that
    // it took the input.
    switch (ActivePanelId()) {
    case 10:
        return CheckConfirmKeys();
    case 53:
        return UpdateConstructDetails();
    case 64:
        return UpdateTownPanel();
    case 72:
        return UpdateTownRankSelect();
    case 89:
        return UpdateVendorSelection();
    case 116:
        return PollKeybindCapture();
    default:
        return false;
    }
}
