// The engine's side of the chat line: what a finished line reaches (the
// world's commands, the emotes, the socket, the chat tabs and the log).
#include "core/engine.h"

#include "core/error_reporter.h"
#include "net/socket.h"
#include "render/renderer.h"
#include "ui/input/chat_line.h"
#include "ui/input/key_routing.h"
#include "ui/interface.h"
#include "ui/text/text_input.h"
#include "ui/widgets/scroll_bar.h"
#include "ui/widgets/text_list.h"
#include "ui/windows/panel.h"
#include "world/world.h"

namespace {

// Adapts the engine to the services a chat line calls. It keeps only a reference to the engine, so
// it must not outlive it; ChatLineKey makes one on the stack for each call.
class EngineChatServices : public ChatLineServices {
public:
    explicit EngineChatServices(YorvuEngine& engine) : m_engine(engine) {}
    bool RunPlayerCommand(const YTextLong& line) override
    {
        // Without a world the answer is false, the same as for a line the world did not take as a
        // command.
        return m_engine.world != nullptr && m_engine.world->RunPlayerCommand(line);
    }
    void PlayEmote(int32_t id) override { m_engine.PlayEmote(id); }
    void RunGMCommand(const YTextLong& line) override
    {
        if (m_engine.world != nullptr)
            m_engine.world->RunGMCommand(line);
    }
    bool HasEnteredWorld() override { return m_engine.clientState.HasEnteredWorld(); }
    void Send(const void* message) override
    {
        // With no socket the message is dropped silently.
        if (m_engine.socket != nullptr)
            m_engine.socket->Send(message);
    }
    void Echo(const YTextLong& line) override { m_engine.EchoChatLine(line); }

private:
    YorvuEngine& m_engine;
};

} // namespace

// Hands the key to the free function of the same name, along with the GM option and the key names;
// without a chat line the key is ignored.
void YorvuEngine::ChatLineKey(uint32_t virtualKey, bool finished)
{
    if (chatLine == nullptr)
        return;
    EngineChatServices services(*this);
    ::ChatLineKey(*chatLine, virtualKey, finished, options.gmMode, keyNames, services);
}
