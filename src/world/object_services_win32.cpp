// The engine's side of the object handlers' services: selections, the
// windows bound to an object and the draw lists.
#include "world/world_services.h"

#include "core/engine.h"
#include "entities/player.h"
#include "environment/scene_effects.h"
#include "render/renderer.h"
#include "ui/interface.h"
#include "ui/windows/panel.h"
#include "world/world.h"
#include "world/world_object.h"

namespace {

constexpr int32_t TownWindowId = 64;
constexpr int32_t PetsWindowId = 101;
constexpr int32_t UseMenuWindowId = 117;

DXPanel* FindWindow(YorvuEngine& engine, int32_t id)
{
    if (engine.renderer == nullptr || engine.renderer->ui == nullptr)
        return nullptr;
    return engine.renderer->ui->FindPanel(id);
}

// A selection shows the object through its object pointer, or its creature
// pointer when that is empty.
bool GlowShows(const YorvuGlowSelection* glow, const void* target)
{
    return glow != nullptr && (glow->object == target || (glow->object == nullptr && glow->creature == target));
}

}  // namespace

void ConnectObjectServices(YorvuEngine& engine, YorvuWorld& world)
{
    YObjectServices& services = world.objectServices;
    services.clearSelections = [&engine](const YObject& object) {
        const void* target = &object;
        if (engine.circleSelection != nullptr && engine.circleSelection->creature == target) {
            engine.circleSelection->Clear();
            if (engine.player != nullptr)
                engine.player->ClearUseTarget();
            if (DXPanel* menu = FindWindow(engine, UseMenuWindowId)) {
                menu->open = 0;
                menu->active = 0;
            }
        }
        for (YorvuGlowSelection* glow : {engine.hoverSelection, engine.previousSelection}) {
            if (GlowShows(glow, target))
                glow->Clear();
        }
    };
    services.closeObjectPanels = [&engine](uint32_t id) {
        engine.CloseContainerPanels(0, static_cast<int32_t>(id));
        DXPanel* town = FindWindow(engine, TownWindowId);
        if (town != nullptr && town->open != 0 && (id == 0 || town->boundKey == static_cast<int32_t>(id))) {
            town->open = 0;
            engine.CloseTownSubPanels();
        }
    };
    services.refreshPetsWindow = [&engine] {
        DXPanel* pets = FindWindow(engine, PetsWindowId);
        if (pets != nullptr && pets->open != 0)
            pets->redraw = 1;
    };
    services.sortSectorObjectLists = [&engine] { engine.SortSectorObjectLists(); };
}
