/*
 * Finds the layout slot of a window id and reads its corner from the engine's layout; also turns
 * the scale percent into a factor.
 */
#include "panels/hud/hud_window_place.h"

#include "core/engine.h"

HudCorner LayoutCorner(const YorvuEngine& engine, int32_t windowId)
{
    HudCorner corner;
    const int32_t slot = LayoutSlotOfWindow(windowId);
    if (slot >= 0 && slot < HudLayout::SlotCount) {
        corner.left = engine.hudLayout.slotX[slot];
        corner.top = engine.hudLayout.slotY[slot];
    }
    return corner;
}

float InterfaceScale(const YorvuEngine& engine) { return engine.options.uiScale * 0.01f; }
