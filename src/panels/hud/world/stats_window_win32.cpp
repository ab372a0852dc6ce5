// The stats window (23): birth date, age, height, weight and the eight
// stats with their recent uses on hover.
#include "core/engine.h"
#include "actions/play_sound_action.h"
#include "audio/sound_manager.h"
#include "entities/player.h"
#include "panels/hud/world/stat_row_labels.h"
#include "render/renderer.h"
#include "ui/interface.h"
#include "ui/windows/panel.h"

#include <cmath>
#include <cstdio>

namespace {

constexpr int32_t StatsWindowId = 23;
// Labels in build order: date, a spare, age, height, weight, then two a stat.
constexpr int32_t DateLabel = 0;
constexpr int32_t AgeLabel = 2;
constexpr int32_t HeightLabel = 3;
constexpr int32_t WeightLabel = 4;
constexpr int32_t FirstStatLabel = 5;
constexpr int32_t HeightValue = 16;  // of the appearance's values
constexpr int32_t WeightValue = 17;

DXInterface* StatsUi(YorvuEngine& engine) { return engine.renderer != nullptr ? engine.renderer->ui : nullptr; }

// Gives null for an index outside the built labels. The callers test for it or pass it on to
// FillStatRowLabels, which skips it.
DXLabel* StatsLabelAt(DXPanel& window, int32_t index)
{
    return index >= 0 && static_cast<size_t>(index) < window.labels.size() ? window.labels[static_cast<size_t>(index)]
                                                                             : nullptr;
}

} // namespace

// Builds the window closed, mostly with sample texts and bare units. The order of the label and
// image calls fixes the indexes that both refresh methods use, so a label added in between also
// needs a change in the constants.
bool YorvuEngine::BuildStatsPanel()
{
    DXInterface* ui = StatsUi(*this);
    if (ui == nullptr)
        return false;
    const float s = options.uiScale / 100.0f;
    const int32_t slot = LayoutSlotOfWindow(StatsWindowId);
    const float left = slot >= 0 ? hudLayout.slotX[slot] : 0.0f;
    const float top = slot >= 0 ? hudLayout.slotY[slot] : 0.0f;
    const DXRect rect = MakeRect(top, left, top + 256.0f * s, left + 256.0f * s);
    const DXRect drag = MakeRect(top, left, top + 24.0f * s, left + 256.0f * s);
    YAction* sound = nullptr;
    if (soundManager != nullptr)
        sound = new YorvuAction_PlaySound(*soundManager, soundManager->FindSound(SoundKindInterface, "button_shake"));
    const int32_t w = ui->AddPanel("Stats", "panel_stats", rect, rect, drag, StatsWindowId, true, 0, sound, false, true);
    // The action passes to the panel with a successful add; after a failure it still belongs here
    // and is deleted. It may be null without a sound manager, and deleting null does nothing.
    if (w < 0) {
        delete sound;
        return false;
    }
    DXPanel& window = *ui->panels[static_cast<size_t>(w)];
    window.SetTitle(drag, "Stats");
    const float x = left + 16.0f * s;
    const float width = 112.0f * s;
    const float row = 18.0f * s;
    // Labels 0 to 4: date, spare, age, height and weight. The last three hold their unit as text;
    // RefreshStatsPanel puts the value into the label's number field.
    ui->AddLabelEx(w, "12/25/99", x, top + 28.0f * s, width, row, false, LabelFormatPlain);
    ui->AddLabel(w, "", x + width, top + 28.0f * s, width, row, false, 0xFFFFFFFFu);
    ui->AddLabel(w, " years", x, top + 28.0f * s + row, width, row, false, 0xFFFFFFFFu);
    ui->AddLabel(w, " cm", x, top + 28.0f * s + 2 * row, width, row, false, 0xFFFFFFFFu);
    ui->AddLabel(w, " kg", x + width, top + 28.0f * s + 2 * row, width, row, false, 0xFFFFFFFFu);
    // Stat i gets labels 5 + 2i and 6 + 2i and image i, so stat 2 has labels 9 and 10.
    for (int32_t i = 0; i < YorvuPlayer::StatCount; ++i) {
        const float y = top + 96.0f * s + static_cast<float>(i) * row;
        ui->AddLabel(w, "999.99", x, y, width, row, false, 0xFFFFFFFFu);
        ui->AddLabel(w, "999.99", x + width, y, width * 0.75f, row, false, 0xFFFFFFFFu);
        // A square one row high, placed right after the second column: 1 + 0.75 column widths from
        // x.
        const DXRect mark = MakeRect(y, x + width * 1.75f, y + row, x + width * 1.75f + row);
        ui->AddImage(w, "blank", mark, mark);
    }
    window.open = 0;
    return true;
}

// Copies the player's data into the labels and does nothing without a window or a player. A
// missing label is passed over, so the others are still filled.
void YorvuEngine::RefreshStatsPanel()
{
    DXInterface* ui = StatsUi(*this);
    DXPanel* window = ui != nullptr ? ui->FindPanel(StatsWindowId) : nullptr;
    if (window == nullptr || player == nullptr)
        return;
    if (DXLabel* date = StatsLabelAt(*window, DateLabel)) {
        char text[32];
        std::snprintf(text, sizeof text, "%d/%d", player->birthMonth, player->birthDay);
        date->text = text;
    }
    // Pairs of label index and value, so that one loop serves the three numeric labels.
    const int32_t numbers[3][2] = {{AgeLabel, static_cast<int32_t>(player->age)},
                                   {HeightLabel, player->appearance.values[HeightValue]},
                                   {WeightLabel, player->appearance.values[WeightValue]}};
    for (const auto& [index, value] : numbers) {
        if (DXLabel* label = StatsLabelAt(*window, index))
            label->number = value;
    }
    for (int32_t i = 0; i < YorvuPlayer::StatCount; ++i) {
        FillStatRowLabels(player->stats[i], StatsLabelAt(*window, FirstStatLabel + 2 * i),
                          StatsLabelAt(*window, FirstStatLabel + 2 * i + 1));
    }
}

// Writes the recent uses of each stat to its image. False means that there is no window; without a
// player it returns true and leaves the texts as they were.
bool YorvuEngine::RefreshStatUses()
{
    DXInterface* ui = StatsUi(*this);
    DXPanel* window = ui != nullptr ? ui->FindPanel(StatsWindowId) : nullptr;
    if (window == nullptr)
        return false;
    if (player == nullptr)
        return true;
    // Image i was added for stat i. The second bound stops the loop in a window with fewer images
    // than stats.
    for (int32_t i = 0; i < YorvuPlayer::StatCount && static_cast<size_t>(i) < window->images.size(); ++i) {
        // Nearest integer, halves to even (the default rounding mode).
        const long uses = std::lrint(player->stats[i].extra[1]);
        char text[64];
        std::snprintf(text, sizeof text, "%ld recent uses", uses);
        window->images[static_cast<size_t>(i)]->SetSubText(text, SubTextRight);
        // Left disabled, so that setting the text does not by itself bring it up.
        window->images[static_cast<size_t>(i)]->subText.enabled = 0;
    }
    return true;
}
