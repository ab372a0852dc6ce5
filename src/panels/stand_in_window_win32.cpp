/*
 * Adds closed placeholder windows to the interface. The screen centre is the default place, which
 * a layout slot or else a gauge place overrides. The list version calls the single one per id and
 * stops at the first failure, leaving the windows already added.
 */
#include "panels/stand_in_window.h"

#include "core/engine.h"
#include "render/renderer.h"
#include "ui/interface.h"
#include "ui/windows/panel.h"

namespace {

constexpr float StandInSide = 128.0f;

} // namespace

int32_t AddStandInWindow(YorvuEngine& engine, const char* caption, int32_t id)
{
    DXInterface* ui = engine.renderer != nullptr ? engine.renderer->ui : nullptr;
    if (ui == nullptr)
        return -1;
    const float s = engine.options.uiScale / 100.0f;
    const float side = StandInSide * s;
    float x = engine.renderer->window.width / 2.0f - side / 2.0f;
    float y = engine.renderer->window.height / 2.0f - side / 2.0f;
    const HudLayout& layout = engine.hudLayout;
    const int32_t slot = LayoutSlotOfWindow(id);
    // Negative for ids below the gauge range, hence the test of both bounds before it is used as
    // an index.
    const int32_t gauge = id - HudLayout::FirstGaugeWindow;
    if (slot >= 0) {
        x = layout.slotX[slot];
        y = layout.slotY[slot];
    } else if (gauge >= 0 && gauge < HudLayout::GaugeCount) {
        x = layout.gaugeX[gauge];
        y = layout.gaugeY[gauge];
    }
    const DXRect rect = MakeRect(y, x, y + side, x + side);
    // Only the top 32 units, a quarter of the window's height, serve as the drag area.
    const DXRect drag = MakeRect(y, x, y + 32.0f * s, x + side);
    const int32_t index =
        ui->AddPanel(caption, StandInPanelTexture, rect, rect, drag, id, false, 0, nullptr, false, true);
    if (index < 0)
        return -1;
    DXPanel* panel = ui->panels[static_cast<size_t>(index)];
    // Gauge windows also carry their stored layout value in the first builder word.
    if (gauge >= 0 && gauge < HudLayout::GaugeCount)
        panel->builderWords[0] = layout.gaugeLayout[gauge];
    panel->open = 0;
    panel->autoHideArmed = 0;
    return index;
}

bool AddStandInWindows(YorvuEngine& engine, const char* caption, const int32_t* ids, int32_t count)
{
    for (int32_t i = 0; i < count; ++i) {
        if (AddStandInWindow(engine, caption, ids[i]) < 0)
            return false;
    }
    return true;
}
