// The combat direction arrows (window 7): five arrows around the screen's
// centre, one lit for the direction of the player's attack.
#include "core/engine.h"

#include "panels/hud/hud_window_place.h"
#include "render/renderer.h"
#include "ui/interface.h"
#include "ui/windows/panel.h"

namespace {

constexpr int32_t CombatWindowId = 7;
constexpr float WindowSide = 256.0f;
constexpr float ArrowShort = 16.0f;
constexpr float ArrowLong = 32.0f;

} // namespace

bool YorvuEngine::BuildCombatPanel()
{
    DXInterface* ui = renderer != nullptr ? renderer->ui : nullptr;
    if (ui == nullptr)
        return false;
    const float s = InterfaceScale(*this);
    const float cx = static_cast<float>(renderer->window.width) / 2.0f;
    const float cy = static_cast<float>(renderer->window.height) / 2.0f;
    const float half = WindowSide * s / 2.0f;
    const DXRect whole = MakeRect(cy - half, cx - half, cy + half, cx + half);
    const int32_t w =
        ui->AddPanel("Combat", "panel_blank", whole, whole, whole, CombatWindowId, false, 0, nullptr, false, true);
    if (w < 0)
        return false;
    DXPanel& window = *ui->panels[static_cast<size_t>(w)];
    window.open = 0;
    const float shortSide = ArrowShort * s;
    const float longSide = ArrowLong * s;
    const struct {
        const char* texture;
        DXRect rect;
    } arrows[] = {
        {"arrow_player_up", MakeRect(whole.top, cx - longSide / 2, whole.top + shortSide, cx + longSide / 2)},
        {"arrow_player_down", MakeRect(whole.bottom - shortSide, cx - longSide / 2, whole.bottom, cx + longSide / 2)},
        {"arrow_player_left", MakeRect(cy - longSide / 2, whole.left, cy + longSide / 2, whole.left + shortSide)},
        {"arrow_player_right", MakeRect(cy - longSide / 2, whole.right - shortSide, cy + longSide / 2, whole.right)},
        {"arrow_player_center",
         MakeRect(cy - shortSide / 2, cx - shortSide / 2, cy + shortSide / 2, cx + shortSide / 2)},
    };
    for (const auto& arrow : arrows) {
        const int32_t piece = ui->AddImage(w, arrow.texture, arrow.rect, arrow.rect);
        if (piece < 0)
            return false;
        DXOverlay& image = *window.images[static_cast<size_t>(piece)];
        image.visible = 0;
        image.state = 0;
    }
    return true;
}

// The swing directions are 0 up, 1 down, 2 left, 3 right, 4 centre; each
// lights the arrow of the opposite side (0 the down arrow, 2 the right one),
// the centre lights the centre. Any other code leaves them all dark.
bool YorvuEngine::SetCombatArrow(uint32_t direction)
{
    DXInterface* ui = renderer != nullptr ? renderer->ui : nullptr;
    DXPanel* window = ui != nullptr ? ui->FindPanel(CombatWindowId) : nullptr;
    if (window == nullptr)
        return false;
    for (DXOverlay* image : window->images) {
        image->visible = 0;
        image->state = 0;
    }
    constexpr size_t LitImage[] = {1, 0, 3, 2, 4};
    if (direction > 4)
        return false;
    const size_t lit = LitImage[direction];
    if (lit < window->images.size())
        window->images[lit]->visible = 1;
    return true;
}
