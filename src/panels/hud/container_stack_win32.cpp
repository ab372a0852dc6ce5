// The container windows' stacking: request 183 for the container a window
// shows (its bound key), after the confirm dialog's Yes.
#include "core/engine.h"

#include "net/requests/confirm_requests.h"
#include "net/socket.h"
#include "render/renderer.h"
#include "ui/interface.h"
#include "ui/windows/panel.h"

bool YorvuEngine::SendContainerStack(int32_t windowId)
{
    DXInterface* ui = renderer != nullptr ? renderer->ui : nullptr;
    const DXPanel* window = ui != nullptr ? ui->FindPanel(windowId) : nullptr;
    if (window == nullptr)
        return false;
    if (socket != nullptr) {
        const IdRequest stack = MakeContainerStackRequest(static_cast<uint32_t>(window->boundKey));
        socket->Send(&stack);
    }
    return true;
}
