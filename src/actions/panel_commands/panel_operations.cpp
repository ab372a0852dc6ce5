#include "actions/panel_commands/panel_operations.h"

#include "core/engine.h"

namespace {

// The engine's binding: the least bodies, save where the engine already has
// an operation of that name (itself a least body for now).
class YEnginePanelOperations : public YPanelOperations {
public:
    YorvuEngine* engine = nullptr;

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
