// The eight gauge windows (123-130): their builder, the layout step of their
// mini switches and the per-frame fill from the player's values.
#include "core/engine.h"
#include "entities/player.h"
#include "panels/hud/world/gauge_layouts.h"
#include "panels/hud/world/gauge_orient_action.h"
#include "render/renderer.h"
#include "ui/interface.h"
#include "ui/widgets/button.h"
#include "ui/widgets/slider_fixed.h"
#include "ui/windows/panel.h"

#include <string>

namespace {

constexpr int32_t GaugeImages = 4;
// The window's builder words: its layout number, and the layout its
// rectangle was last laid out in.
constexpr int32_t LayoutWord = 0;
constexpr int32_t LaidOutWord = 1;
// The order must match GaugePieceOfLayout, whose result picks the image to show.
const char* const GaugeImagePrefix[GaugeImages] = {"panel_gauge_h_", "panel_gauge_v_", "panel_gauge_hr_",
                                                   "panel_gauge_vr_"};

DXInterface* GaugeUi(YorvuEngine& engine) { return engine.renderer != nullptr ? engine.renderer->ui : nullptr; }

// SetGaugeOrientation indexes four images, four buttons and two sliders directly, so a window
// whose building stopped early is turned away here.
bool GaugeComplete(const DXPanel& window)
{
    return window.images.size() >= GaugeImages && window.buttons.size() >= GaugeImages && window.sliders.size() >= 2;
}

// The gauge's value and its numbers, from the player's fields.
void GaugeValues(const YorvuPlayer& player, int32_t gauge, int32_t& value, float& first, float& second)
{
    // Experience has its own player field and is measured against 1000, not as a percentage.
    if (gauge == ExperienceGauge) {
        value = player.experience;
        first = static_cast<float>(player.experience);
        second = static_cast<float>(Gauges[gauge].maximum);
    } else if (gauge == HealthGauge) {
        // Health fills by percentage but prints the real amounts, current at [1] and maximum at
        // [0].
        value = player.gaugePercents[gauge];
        first = player.gauges[gauge][1];
        second = player.gauges[gauge][0];
    } else {
        // The percentage doubles as the first number: 50 is paired with the table's maximum of
        // 100.
        value = player.gaugePercents[gauge];
        first = static_cast<float>(value);
        second = static_cast<float>(Gauges[gauge].maximum);
    }
}

} // namespace

// argument1 is the gauge index set by the constructor. The result is true whatever
// SetGaugeOrientation reports, which is false for a gauge kept closed.
bool YorvuAction_PanelGaugeOrient::Run()
{
    m_engine.SetGaugeOrientation(argument1);
    return true;
}

// Lays each window out horizontally at its kept corner, then lets SetGaugeOrientation move it to
// the layout in hudLayout. The order of the pieces matters to that method: images and buttons h,
// v, hr, vr; slider 0 horizontal, slider 1 vertical. A failed Add ends the whole build and leaves
// the windows made so far.
bool YorvuEngine::BuildGaugePanels()
{
    DXInterface* ui = GaugeUi(*this);
    if (ui == nullptr)
        return false;
    const float s = options.uiScale / 100.0f;
    for (int32_t k = 0; k < GaugeWindowCount; ++k) {
        if (player != nullptr)
            player->gaugePercents[k] = 50;
        const float left = hudLayout.gaugeX[k];
        const float top = hudLayout.gaugeY[k];
        const DXRect rect = GaugeWindowRect(GaugeHorizontal, left, top, s);
        const std::string caption = "Gauge_" + std::to_string(k + 1);
        // No drag strip: a press on the gauge goes to its mini switch.
        const int32_t w = ui->AddPanel(caption.c_str(), "panel_gauge_base", rect, rect, MakeRect(0, 0, 0, 0),
                                       FirstGaugeWindowId + k,
                                       false, 0, nullptr, false, true);
        if (w < 0)
            return false;
        DXPanel& window = *ui->panels[static_cast<size_t>(w)];
        window.builderWords[LayoutWord] = hudLayout.gaugeLayout[k];
        // Names the layout of the rectangle just used, not the saved one, so that
        // SetGaugeOrientation derives the right corner from it.
        window.builderWords[LaidOutWord] = GaugeHorizontal;
        window.open = 0;
        for (int32_t i = 0; i < GaugeImages; ++i) {
            const std::string image = GaugeImagePrefix[i] + std::to_string(k + 1);
            if (ui->AddImage(w, image.c_str(), rect, rect) < 0)
                return false;
        }
        for (int32_t i = 0; i < GaugeImages; ++i) {
            auto* step = new YorvuAction_PanelGaugeOrient(*this, k);
            // When the button cannot be added, the action is still this method's to delete.
            if (ui->AddButton(w, step, nullptr, "button_mini_switch", rect, rect, false) < 0) {
                delete step;
                return false;
            }
        }
        const std::string slider = std::string("slider_") + Gauges[k].colour + "_128_";
        if (ui->AddSlider(w, (slider + "h").c_str(), rect, rect, true, false) < 0 ||
            ui->AddSlider(w, (slider + "v").c_str(), rect, rect, false, false) < 0)
            return false;
        const std::string label = std::string(Gauges[k].name) + " ";
        for (DXSliderFixed* bar : window.sliders) {
            bar->SetSubText(label.c_str(), SubTextMiddle);
            bar->value = 0;
            bar->maximum = 100.0f;
            bar->showValueText = 0;
            if (GaugeAlwaysClosed(k))
                bar->visible = 0;
        }
        // Holds only until RefreshGauges, which sets both bars from the table's numbers field.
        if (k == 2 || k == 4 || k == 5)
            window.sliders[0]->showValueText = 1;
        // SetGaugeOrientation takes one step forward, so stepping back first lands on the saved
        // layout: 2 becomes 1, then 2 again; 0 becomes -1, then 0.
        window.builderWords[LayoutWord] -= 1;
        SetGaugeOrientation(k);
    }
    return true;
}

// Steps the layout and moves the pieces to match. Returns false for an index out of range, a
// window not found, a gauge kept closed or an incomplete window; in the last two cases the layout
// word has already advanced.
bool YorvuEngine::SetGaugeOrientation(int32_t gauge)
{
    DXInterface* ui = GaugeUi(*this);
    DXPanel* window = ui != nullptr && gauge >= 0 && gauge < GaugeWindowCount
                          ? ui->FindPanel(FirstGaugeWindowId + gauge)
                          : nullptr;
    if (window == nullptr)
        return false;
    int32_t& layout = window->builderWords[LayoutWord];
    layout += 1;
    if (GaugeAlwaysClosed(gauge)) {
        window->Close();
        return false;
    }
    // Wraps 4 to 0 and also brings a saved number out of range back to 0.
    if (layout > GaugeHorizontalMirrored || layout < GaugeVertical)
        layout = GaugeVertical;
    if (!GaugeComplete(*window))
        return false;
    const float s = options.uiScale / 100.0f;
    // The kept corner: the left edge, or for the mirrored horizontal layout
    // the point 112 right of it.
    const DXRect& now = window->windowRect;
    // now refers to the live windowRect, so the corner is worked out before SetPanelBackground
    // gets the new rectangle. At scale 1 a corner at 200 has its mirrored window starting at 88,
    // and 88 + 112 gives 200 again; without this the gauge would move 112 to the left on each
    // round of layouts.
    const float cornerX = window->builderWords[LaidOutWord] == GaugeHorizontalMirrored ? now.left + 112.0f * s
                                                                                       : now.left;
    const DXRect rect = GaugeWindowRect(layout, cornerX, now.top, s);
    window->builderWords[LaidOutWord] = layout;
    ui->SetPanelBackground(window->id, "panel_gauge_base", rect, rect, MakeRect(0, 0, 0, 0));
    const int32_t shown = GaugePieceOfLayout(layout);
    const DXRect bar = GaugeBarRect(layout, rect, s);
    const DXRect knob = GaugeSwitchRect(layout, rect, s);
    // All four images and switches are moved to the same place, and only the pair for this layout
    // is visible.
    for (int32_t i = 0; i < GaugeImages; ++i) {
        DXOverlay& image = *window->images[static_cast<size_t>(i)];
        image.SetPosition(rect.top, rect.left, rect.bottom, rect.right);
        image.visible = i == shown ? 1 : 0;
        DXButton& button = *window->buttons[static_cast<size_t>(i)];
        button.SetPosition(knob.top, knob.left, knob.bottom, knob.right);
        button.visible = i == shown ? 1 : 0;
    }
    const bool across = GaugeLayoutIsHorizontal(layout);
    DXSliderFixed& horizontal = *window->sliders[0];
    DXSliderFixed& vertical = *window->sliders[1];
    DXSliderFixed& used = across ? horizontal : vertical;
    // Only the slider in use is placed; the other gets its rectangle when a later step brings it
    // back.
    used.SetRects(bar, bar);
    used.visible = 1;
    (across ? vertical : horizontal).visible = 0;
    used.UpdateFromValue();
    return true;
}

// Per frame: every gauge window's bars take the player's value, maximum and
// number setting.
bool YorvuEngine::RefreshGauges()
{
    DXInterface* ui = GaugeUi(*this);
    if (player == nullptr || ui == nullptr)
        return false;
    for (int32_t k = 0; k < GaugeWindowCount; ++k) {
        DXPanel* window = ui->FindPanel(FirstGaugeWindowId + k);
        // A missing or unfinished window is passed over without stopping the others.
        if (window == nullptr || window->sliders.size() < 2)
            continue;
        int32_t value = 0;
        float first = 0.0f;
        float second = 0.0f;
        GaugeValues(*player, k, value, first, second);
        // The hidden bar takes the values too, so that after a layout step SetGaugeOrientation can
        // show them at once through UpdateFromValue.
        for (size_t i = 0; i < 2; ++i) {
            DXSliderFixed& bar = *window->sliders[i];
            bar.value = value;
            bar.maximum = static_cast<float>(Gauges[k].maximum);
            bar.firstNumber = first;
            bar.secondNumber = second;
            bar.showValueText = Gauges[k].numbers;
            if (bar.visible != 0)
                bar.UpdateFromValue();
            bar.UpdateValueText();
        }
    }
    return true;
}
