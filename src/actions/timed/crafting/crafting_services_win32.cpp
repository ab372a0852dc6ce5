// The construction, crafting and cooking steps' services on this engine:
// the site window and its closing request, the cook window's refresh and
// the chat.
#include "actions/timed/crafting/crafting_services.h"

#include "actions/timed/crafting/crafting_requests.h"
#include "core/engine.h"
#include "entities/player.h"
#include "net/requests/chat_texts.h"
#include "render/renderer.h"
#include "ui/interface.h"
#include "ui/windows/panel.h"
#include "world/world.h"

namespace {

constexpr int32_t ConstructSiteWindow = 54;
constexpr uint32_t CloseSiteCode = 126;

class EngineCraftingServices : public YCraftingServices {
public:
    explicit EngineCraftingServices(YorvuEngine& engine) : m_engine(engine) {}

    // The site window belongs to the crafting windows, which are stand-ins
    // until they are built: it closes, and the site is left.
    void CloseConstructSite() override
    {
        DXInterface* ui = m_engine.renderer != nullptr ? m_engine.renderer->ui : nullptr;
        if (DXPanel* window = ui != nullptr ? ui->FindPanel(ConstructSiteWindow) : nullptr) {
            if (window->open != 0)
                window->Close();
        }
        if (m_engine.world == nullptr)
            return;
        if (YorvuPlayer* player = m_engine.world->player)
            player->crafting.siteObjectId = 0;
        ConstructRequest request;
        request.subCode = CloseSiteCode;
        m_engine.world->SendRequest(&request);
    }
    // The stand-in site window holds no material slots: they are empty.
    void CloseConstructSiteIfEmpty() override { CloseConstructSite(); }
    void RefreshCookPanel() override { m_engine.RefreshCookPanel(); }
    void PostSystemLine(const YTextLong& text) override
    {
        m_engine.AddChatLine(text, static_cast<int32_t>(SystemChatType));
    }

private:
    YorvuEngine& m_engine;
};

} // namespace

void ConnectCraftingServices(YorvuEngine& engine, YorvuWorld& world)
{
    static EngineCraftingServices services(engine);
    world.craftingServices = &services;
}
