// The name plates (window 30 as their template): every frame the target,
// the hovered creature and, in combat mode, every creature within 25 units
// become entries of the interface's list, which the draw pass stamps.
#include "core/engine.h"
#include "entities/player.h"
#include "environment/selection/selection.h"
#include "panels/hud/world/nearby_characters.h"
#include "render/renderer.h"
#include "ui/interface.h"
#include "ui/windows/panel.h"
#include "world/world.h"

namespace {

DXInterface* PlateUi(YorvuEngine& engine) { return engine.renderer != nullptr ? engine.renderer->ui : nullptr; }

} // namespace

bool YorvuEngine::BuildCharInteractPanel()
{
    DXInterface* ui = PlateUi(*this);
    if (ui == nullptr)
        return false;
    // uiScale is a percentage: 150 gives 1.5, so the template becomes 768 wide and 72 high.
    const float s = options.uiScale / 100.0f;
    const DXRect rect = MakeRect(0.0f, 0.0f, 48.0f * s, 512.0f * s);
    // The last rectangle is the drag area; being empty, it gives the plate nothing to be dragged
    // by.
    const int32_t w = ui->AddPanel("CharInteract", "panel_char_interact", rect, rect, MakeRect(0, 0, 0, 0),
                                   CharInteractWindowId, false, 0, nullptr, false, false);
    if (w < 0)
        return false;
    // The bars reach 64 units to either side of the middle, so at scale 1 they run from 192 to
    // 320.
    const float middle = 256.0f * s;
    const float barLeft = middle - 64.0f * s;
    const float barRight = middle + 64.0f * s;
    // A centred list stands at its middle.
    if (ui->AddTextList(w, 2, 2, 1, middle, 0.0f, 512.0f * s, 14.0f * s, 0xFFFFFFFFu, false, true, false, false) < 0)
        return false;
    // Health takes rows 30 to 38 and energy 39 to 47, which leaves one unit between them and fits
    // the height of 48.
    const DXRect health = MakeRect(30.0f * s, barLeft, 38.0f * s, barRight);
    const DXRect energy = MakeRect(39.0f * s, barLeft, 47.0f * s, barRight);
    if (ui->AddSlider(w, "slider_red", health, health, true, false) < 0 ||
        ui->AddSlider(w, "slider_green", energy, energy, true, false) < 0)
        return false;
    ui->panels[static_cast<size_t>(w)]->open = 0;
    return true;
}

void YorvuEngine::UpdateCharInteract()
{
    DXInterface* ui = PlateUi(*this);
    if (player == nullptr || ui == nullptr || renderer == nullptr)
        return;
    // The list is rebuilt from nothing on each call, so creatures that no longer qualify drop out
    // without further bookkeeping.
    ui->nearbyCharacters.clear();
    const float width = static_cast<float>(renderer->window.width);
    const float height = static_cast<float>(renderer->window.height);
    auto add = [&](const YorvuCreature& creature) {
        NearbyCharacterEntry entry = PlateEntry(creature, *player);
        YPosition head = creature.position;
        // The point is raised by the creature's plate height before projection, so the offset is
        // in world units and shrinks with distance under a perspective view.
        head.y += PlateHeight(creature);
        float x = 0.0f;
        float y = 0.0f;
        WorldToScreen(head, x, y);
        // WorldToScreen yields fractions of the window, scaled here to pixels: 0.5 on a width of
        // 1920 becomes 960.
        entry.x = x * width;
        entry.y = y * height;
        ui->nearbyCharacters.push_back(entry);
    };
    // The casts give both markers one pointer type, which the braced list needs.
    for (const YorvuSelection* marker : {static_cast<const YorvuSelection*>(circleSelection),
                                         static_cast<const YorvuSelection*>(hoverSelection)}) {
        if (marker != nullptr && marker->creature != nullptr && MarkerGetsPlate(*marker->creature))
            add(*marker->creature);
    }
    if (world != nullptr && player->combatMode != 0) {
        for (const YorvuCreature* creature : world->characters) {
            if (creature != nullptr && creature->setUp != 0 && NearbyGetsPlate(*creature, *player))
                add(*creature);
        }
    }
    // Sorting waits until marked and nearby creatures are both in the list, so they are ordered
    // together.
    SortPlates(ui->nearbyCharacters);
}
