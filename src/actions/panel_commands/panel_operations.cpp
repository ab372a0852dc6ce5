#include "actions/panel_commands/panel_operations.h"

#include "core/engine.h"
#include "world/world.h"

namespace {

// The engine's binding: the world's crafting steps, the least bodies save
// where the engine already has an operation of that name (itself a least
// body for now).
class YEnginePanelOperations : public YPanelOperations {
public:
    YorvuEngine* engine = nullptr;

    bool StartCraft() override { return engine->world != nullptr && engine->world->StartCraft(); }
    bool CanUnlearnScheme(int32_t list) override
    {
        return engine->world != nullptr && engine->world->CanUnlearnScheme(list);
    }
    bool CompleteConstruction(int32_t code) override
    {
        return engine->world != nullptr && engine->world->CompleteConstruction(code);
    }
    bool StartCooking() override { return engine->world != nullptr && engine->world->StartCooking(); }
    bool RefreshCookPanel() override
    {
        engine->RefreshCookPanel();
        return YPanelOperations::RefreshCookPanel();
    }
    bool CloseTownSubPanels() override
    {
        engine->CloseTownSubPanels();
        return YPanelOperations::CloseTownSubPanels();
    }
    bool SendVendorBuy() override
    {
        engine->SendVendorBuy();
        return YPanelOperations::SendVendorBuy();
    }
};

} // namespace

YPanelOperations& PanelOperations(YorvuEngine& engine)
{
    if (engine.panelOperations != nullptr)
        return *engine.panelOperations;
    static YEnginePanelOperations bound;
    bound.engine = &engine;
    return bound;
}
