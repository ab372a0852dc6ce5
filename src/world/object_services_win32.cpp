// The engine's side of the object handlers' services: selections, the
// windows bound to an object and the draw lists.
#include "world/world_services.h"

#include "core/engine.h"
#include "entities/inventory/item_windows.h"
#include "entities/objects/use_options.h"
#include "entities/player.h"
#include "environment/scene_effects.h"
#include "panels/hud/engine_item_windows.h"
#include "render/renderer.h"
#include "ui/interface.h"
#include "ui/windows/panel.h"
#include "world/world.h"
#include "world/world_object.h"

namespace {

constexpr int32_t PetsWindowId = 101;

// Both links are tested before the lookup, so an engine without a renderer or an interface gives
// null and callers need just one null test.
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

namespace {

class EngineObjectServices final : public YObjectServices {
public:
    explicit EngineObjectServices(YorvuEngine& engine) : m_engine(engine) {}

    void ClearSelections(const YObject& object) override
    {
        // The address serves purely as an identity to compare with the selections' pointers;
        // nothing is read through it.
        const void* target = &object;
        YorvuCircleSelection* circle = m_engine.circleSelection;
        // The use target and the use menu are dropped only when the circle marked this object, so
        // a menu opened on another object stays open.
        if (circle != nullptr && circle->Shows(target)) {
            circle->Clear();
            if (m_engine.player != nullptr)
                m_engine.player->ClearUseTarget();
            if (DXPanel* menu = FindWindow(m_engine, UseMenuWindowId)) {
                menu->open = 0;
                menu->active = 0;
            }
        }
        // The two glows are checked apart from the circle, since either may show this object while
        // the circle marks something else. GlowShows also covers a null glow.
        for (YorvuGlowSelection* glow : {m_engine.hoverSelection, m_engine.previousSelection}) {
            if (GlowShows(glow, target))
                glow->Clear();
        }
    }
    void CloseObjectPanels(uint32_t id) override
    {
        YItemWindows& windows = EngineItemWindows(m_engine);
        windows.CloseContainerPanels(0, static_cast<int32_t>(id));
        windows.CloseTownPanels(static_cast<int32_t>(id));
    }
    void RefreshPetsWindow() override
    {
        DXPanel* pets = FindWindow(m_engine, PetsWindowId);
        // A closed window is left untouched; the flag is set on an open one.
        if (pets != nullptr && pets->open != 0)
            pets->redraw = 1;
    }
    void SortSectorObjectLists() override { m_engine.SortSectorObjectLists(); }

private:
    YorvuEngine& m_engine;
};

}  // namespace

void ConnectObjectServices(YorvuEngine& engine, YorvuWorld& world)
{
    // The static is built on the first call and keeps that call's engine reference, so that engine
    // must outlive the worlds that use the services. Later calls hand out the same instance.
    static EngineObjectServices services(engine);
    world.objectServices = &services;
}
