// The buffs window (121): the player's active conditions as up to sixteen
// icons in the top right corner, the most important first, each with its
// remaining time.
#include "core/engine.h"
#include "data/game_data.h"
#include "entities/player.h"
#include "panels/hud/world/buff_order.h"
#include "render/renderer.h"
#include "ui/interface.h"
#include "ui/interface_graphics.h"
#include "ui/windows/panel.h"

#include <string>

namespace {

// RefreshBuffsPanel opens and closes the buffs window together with this one.
constexpr int32_t ControlWindowId = 6;
constexpr int32_t BuffsPerRow = 8;

DXInterface* BuffsUi(YorvuEngine& engine) { return engine.renderer != nullptr ? engine.renderer->ui : nullptr; }

} // namespace

// Adds a closed window at the right edge with sixteen hidden icons, which RefreshBuffsPanel later
// textures and shows. Returns false without an interface or when an Add fails.
bool YorvuEngine::BuildBuffsPanel()
{
    DXInterface* ui = BuffsUi(*this);
    if (ui == nullptr)
        return false;
    const float s = options.uiScale / 100.0f;
    const float right = static_cast<float>(renderer->window.width);
    const DXRect rect = MakeRect(0.0f, right - 512.0f * s, 96.0f * s, right);
    const int32_t w = ui->AddPanel("Buffs", "panel_blank", rect, rect, MakeRect(0, 0, 0, 0), BuffsWindowId, false, 0,
                                   nullptr, false, true);
    if (w < 0)
        return false;
    const float side = 32.0f * s;
    for (int32_t i = 0; i < BuffImageCount; ++i) {
        // Icons run from right to left, eight to a row: i = 9 is row 1, column 1, so before
        // scaling its top is at 32 and its right edge lies 32 in from the window's.
        const float top = static_cast<float>(i / BuffsPerRow) * side;
        const float imageRight = right - static_cast<float>(i % BuffsPerRow) * side;
        const DXRect image = MakeRect(top, imageRight - side, top + side, imageRight);
        const int32_t index = ui->AddImage(w, "buff_blank", image, image);
        if (index < 0)
            return false;
        ui->panels[static_cast<size_t>(w)]->images[static_cast<size_t>(index)]->visible = 0;
    }
    ui->panels[static_cast<size_t>(w)]->open = 0;
    return true;
}

void YorvuEngine::RefreshBuffsPanel()
{
    DXInterface* ui = BuffsUi(*this);
    DXPanel* window = ui != nullptr ? ui->FindPanel(BuffsWindowId) : nullptr;
    if (window == nullptr)
        return;
    // All icons go off first, so those past the current number of conditions stay hidden, as they
    // do on the early returns below.
    for (DXOverlay* image : window->images)
        image->visible = 0;
    const DXPanel* control = ui->FindPanel(ControlWindowId);
    if (control == nullptr)
        return;
    if (control->open == 0) {
        window->Close();
        return;
    }
    window->open = 1;
    if (player == nullptr)
        return;
    const std::vector<int32_t> shown = OrderedBuffs(player->conditions, GameData());
    // Stops at whichever runs out first; conditions beyond the last icon, those ordered last, are
    // not shown.
    for (size_t i = 0; i < shown.size() && i < window->images.size(); ++i) {
        DXOverlay& image = *window->images[i];
        const std::string texture = "buff_" + std::to_string(shown[i]);
        ui->SetOverlayTexture(image, texture.c_str(), "buff_blank");
        // strength is read here as the remaining seconds.
        const YTextShort time = BuffTimeText(player->conditions.slots[shown[i]].strength);
        image.SetSubText(time.c_str(), SubTextBottom);
        // Without a running time the caption is switched off, but the icon still shows.
        image.subText.enabled = time.IsEmpty() ? 0 : 1;
        image.visible = 1;
    }
}
