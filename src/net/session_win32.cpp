// Login and session of the engine.
#include "core/engine.h"
#include "net/socket.h"
#include "world/world.h"

void YorvuEngine::ShowLoginPanel() { clientState.RequestScreenMode(3); }

void YorvuEngine::CloseConnections(bool)
{
    delete socket;
    socket = nullptr;
    DestroyWorld();
    clientState.SetEnteredWorld(false);
    clientState.RequestScreenMode(3);
}

void YorvuEngine::OnSteamTicket(EncryptedAppTicketResponse_t*, bool) {}

bool YorvuEngine::UpdateOpenPanels() { return false; }
