// The player dialog's buttons (window 12).
#include "actions/dialog_actions.h"

#include "core/engine.h"
#include "entities/player.h"
#include "entities/player/player_reports.h"
#include "net/socket.h"
#include "render/renderer.h"
#include "ui/interface.h"
#include "ui/windows/panel.h"

#include <windows.h>

namespace {

constexpr int32_t PlayerDialogWindowId = 12;
constexpr int32_t ReviveKind = 1;
constexpr int32_t LeaveKind = 2;

} // namespace

bool YorvuAction_DialogAction::Run()
{
    YorvuEngine& e = m_engine;
    YorvuPlayer* player = e.player;
    const bool entered = e.clientState.HasEnteredWorld();
    if (argument1 == ReviveKind) {
        // If any of these conditions fails, no request goes out, but the dialog still closes
        // below.
        if (player != nullptr && player->unconscious != 0 && entered && e.socket != nullptr) {
            const ReviveRequest revive = MakeReviveRequest(player->id);
            e.socket->Send(&revive);
        }
    } else if (argument1 == LeaveKind && entered) {
        QuitRequest quit = MakePlayerQuitRequest("direct from dialog", 1);
        // The quit request carries the player's current logout timer, or 0 when there is no
        // player.
        quit.value = player != nullptr ? player->logoutTimer : 0.0f;
        if (e.socket != nullptr)
            e.socket->Send(&quit);
        e.clientState.SetConnectionState(YClientState::ConnectionQuitSent);
        // This only posts the quit message, so the method runs on and closes the window. The state
        // change and the quit do not depend on a socket being there.
        PostQuitMessage(0);
    }
    DXInterface* ui = e.renderer != nullptr ? e.renderer->ui : nullptr;
    // Reached for every argument, so an unknown code or a refused leave also just closes the
    // dialog.
    if (DXPanel* window = ui != nullptr ? ui->FindPanel(PlayerDialogWindowId) : nullptr)
        window->Close();
    return true;
}
