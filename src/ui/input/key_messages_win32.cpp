// The engine's raw key-down flags and the per-frame key states made from
// them; each key message routed by KeyRouter with the engine as its
// services.
#include "core/engine.h"

#include "render/renderer.h"
#include "ui/input/edit_platform.h"
#include "ui/input/key_routing.h"

namespace {

// Lets KeyRouter question and drive the engine without knowing its type. It holds a plain
// reference and lives only for the message being handled.
class EngineKeyServices : public KeyRoutingServices {
public:
    explicit EngineKeyServices(YorvuEngine& engine) : m_engine(engine) {}
    int32_t ScreenMode() override { return m_engine.clientState.GetScreenMode(); }
    bool LoggedIn() override { return m_engine.clientState.IsLoggedIn(); }
    bool EnteredWorld() override { return m_engine.clientState.HasEnteredWorld(); }
    uint32_t ShiftKeyFromScanCode(uint32_t scanCode) override { return SystemShiftKeyFromScanCode(scanCode); }
    void ChatLineKey(uint32_t virtualKey, bool finished) override { m_engine.ChatLineKey(virtualKey, finished); }
    void ApplyStackSplit() override { m_engine.ApplyStackSplit(); }
    void SendVendorBuy() override { m_engine.SendVendorBuy(); }

private:
    YorvuEngine& m_engine;
};

} // namespace

void YorvuEngine::UpdateKeyStates() { keyNames.UpdateStates(keyStates); }

// Builds the services and the router afresh for each message, so the current interface and chat
// line are used. Before the renderer exists, ui and window are null and the router still records
// raw flags. It writes straight into keyStates, which UpdateKeyStates later turns into per-frame
// states and edges.
void YorvuEngine::OnKeyMessage(uintptr_t wParam, intptr_t lParam, bool up)
{
    DXInterface* ui = renderer != nullptr ? renderer->ui : nullptr;
    void* window = renderer != nullptr ? renderer->window.handle : nullptr;
    EngineKeyServices services(*this);
    KeyRouter router(ui, chatLine, keyStates, keyNames, SystemEditPlatform(), window, services);
    router.OnKeyMessage(static_cast<uint32_t>(wParam), lParam, up);
}
