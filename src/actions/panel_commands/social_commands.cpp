/*
 * Runs the social, tribe, tribe-name, pets and trade commands. Social, tribe and pets pass code
 * and value on to the panel operations, pets only after two checks. The tribe-name commands work
 * on window 86 and its input directly, and the name and the trade answers go out through the
 * engine's socket.
 */
#include "actions/panel_commands/social_commands.h"

#include "core/alert_list.h"
#include "core/engine.h"
#include "entities/player.h"
#include "net/requests/confirm_requests.h"
#include "net/socket.h"
#include "net/requests/tribe_name_request.h"
#include "ui/interface.h"
#include "ui/text/text_input.h"
#include "ui/windows/panel.h"

namespace {

constexpr int32_t TribeNameWindow = 86;
constexpr int32_t TribeNameInput = 8;
constexpr int32_t PetsConfirmWindow = 10;
constexpr uint32_t TradeAcceptCode = 19;
constexpr uint32_t TradeCancelCode = 16;

void SendTradeMessage(YorvuEngine& engine, uint32_t subCode)
{
    if (engine.socket == nullptr)
        return;
    const YorvuPlayer* player = engine.player;
    // Without a player the message still goes out, with id 0 and an empty name.
    const YMessage92 message =
        MakeTradeAnswer(subCode, player != nullptr ? player->id : 0, player != nullptr ? player->name.c_str() : "",
                        static_cast<uint32_t>(engine.tradePartnerId), engine.tradePartnerName.c_str());
    engine.socket->Send(&message);
}

} // namespace

bool YorvuAction_Social::Run() { return Operations().HandleSocialAction(argument1, argument2); }

bool YorvuAction_Tribe::Run() { return Operations().HandleTribeAction(argument1, argument2); }

bool YorvuAction_TribeName::Run()
{
    DXPanel* window = FindPanelWindow(m_engine, TribeNameWindow);
    if (window == nullptr)
        return false;
    // Sets the flag directly and does not go through an opening method of the panel.
    window->open = 1;
    FocusPanelInput(m_engine, TribeNameInput, true);
    return true;
}

bool YorvuAction_TribeNameCheck::Run()
{
    DXInterface* ui = PanelInterface(m_engine);
    // A missing interface and a missing input both end as null, so one check covers them.
    const DXTextInput* input = ui != nullptr ? ui->FindTextInput(TribeNameInput) : nullptr;
    if (input == nullptr)
        return false;
    if (input->text.IsEmpty()) {
        if (m_engine.alertList != nullptr)
            m_engine.alertList->ShowAlert("You must enter a name.", 3000, false);
        return false;
    }
    // Without a socket nothing is sent, yet the command still returns true.
    if (m_engine.socket != nullptr) {
        const TribeNameRequest request = MakeTribeNameRequest(input->text.c_str());
        m_engine.socket->Send(&request);
    }
    return true;
}

bool YorvuAction_TribeNameCheckClose::Run()
{
    // Without the window, input 8 keeps both its text and the keys.
    if (!ClearPanelFlags(m_engine, TribeNameWindow))
        return false;
    UnfocusPanelInput(m_engine, TribeNameInput, true);
    return true;
}

bool YorvuAction_Pets::Run()
{
    // With no player this check is passed over, and the command goes on.
    if (m_engine.player != nullptr && m_engine.player->unconscious != 0)
        return false;
    // A confirm window that does not exist counts as closed.
    const DXPanel* confirm = FindPanelWindow(m_engine, PetsConfirmWindow);
    if (confirm != nullptr && confirm->open != 0)
        return false;
    return Operations().HandlePetsAction(argument1, argument2);
}

bool YorvuAction_TradeAccept::Run()
{
    SendTradeMessage(m_engine, TradeAcceptCode);
    // False even when the message was sent, so the result says nothing about success.
    return false;
}

bool YorvuAction_TradeCancel::Run()
{
    SendTradeMessage(m_engine, TradeCancelCode);
    return false;
}
