// The confirm dialog (window 10): a question with Yes and No or a notice
// with Ok, opened by the engine and answered through its buttons or the
// keys Y and N; each answer of a question sends the request of its kind.
//
// Main thread: the window commands, the frame's key check and the handlers
// of queued messages.
#include "core/engine.h"

#include "actions/dialog_actions.h"
#include "core/error_reporter.h"
#include "data/game_data.h"
#include "entities/player.h"
#include "net/requests/chat_texts.h"
#include "net/requests/confirm_requests.h"
#include "net/socket.h"
#include "render/renderer.h"
#include "ui/interface.h"
#include "ui/text/text_input.h"
#include "ui/widgets/button.h"
#include "ui/windows/panel.h"
#include "world/world.h"

namespace {

constexpr int32_t ConfirmWindowId = 10;
constexpr size_t YesButton = 0;
constexpr size_t NoButton = 1;
constexpr size_t OkButton = 2;
// The character screens' delete window and its name input.
constexpr int32_t CharacterDeleteWindowId = 135;
constexpr int32_t CharacterDeleteNameInput = 7;
// Around the player, what may stand where a totem is placed.
constexpr float TotemClearance = 0.5f;

DXInterface* ConfirmInterface(YorvuEngine& engine)
{
    return engine.renderer != nullptr ? engine.renderer->ui : nullptr;
}

DXPanel* ConfirmWindow(YorvuEngine& engine)
{
    DXInterface* ui = ConfirmInterface(engine);
    return ui != nullptr ? ui->FindPanel(ConfirmWindowId) : nullptr;
}

// A button's confirm command; null when the window lacks it.
YorvuAction_Confirm* ConfirmCommand(const DXPanel& window, size_t button)
{
    if (button >= window.buttons.size())
        return nullptr;
    return dynamic_cast<YorvuAction_Confirm*>(window.buttons[button]->clickAction);
}

template <typename Request>
bool Send(YorvuEngine& engine, const Request& request)
{
    if (engine.socket == nullptr)
        return false;
    engine.socket->Send(&request);
    return true;
}

void ShowAnswerAlert(YorvuEngine& engine, const char* text)
{
    if (engine.alertList != nullptr)
        engine.alertList->ShowAlert(text, 3000, false);
}

// The answer to the trade partner's invitation: 14 accepts, 13 declines.
bool SendTradeAnswer(YorvuEngine& engine, uint32_t subCode)
{
    const YorvuPlayer* player = engine.player;
    return Send(engine, MakeTradeAnswer(subCode, player != nullptr ? player->id : 0,
                                        player != nullptr ? player->name.c_str() : "",
                                        static_cast<uint32_t>(engine.tradePartnerId), engine.tradePartnerName));
}

// Yes of a totem question: refused while an object stands within reach of
// the player (on the alert list, as a System line and in the log), else
// the tribe request with the kind as its sub-code.
void PlaceTotem(YorvuEngine& engine, int32_t kind)
{
    char name[64] = {};
    int32_t id = 0;
    if (engine.player != nullptr && engine.player->IsAreaBlocked(TotemClearance, name, &id)) {
        YTextLong text(name);
        text.Append(" is in the way.");
        if (engine.options.gmMode) {
            text.Append(" ObjectID: ");
            text.AppendInt(id);
        }
        ShowAnswerAlert(engine, text);
        engine.AddChatLine(text, static_cast<int32_t>(SystemChatType));
        LogText(text);
        return;
    }
    Send(engine, MakeTribeAnswer(static_cast<uint32_t>(kind), 0));
}

// Yes of kind 1: the delete window with its name input emptied and focused.
void OpenCharacterDelete(YorvuEngine& engine)
{
    DXInterface* ui = ConfirmInterface(engine);
    if (ui == nullptr)
        return;
    ui->OpenPanel(CharacterDeleteWindowId);
    if (ui->FindTextInput(CharacterDeleteNameInput) != nullptr)
        ui->FocusTextInput(CharacterDeleteNameInput, true);
}

bool AnswerYes(YorvuEngine& engine, int32_t kind, int32_t value, int32_t secondValue)
{
    const bool connected = engine.socket != nullptr;
    const uint32_t second = static_cast<uint32_t>(secondValue);
    switch (kind) {
    case 1:
        if (!connected)
            return false;
        OpenCharacterDelete(engine);
        return true;
    case 6:
        Send(engine, MakeItemDiscardRequest(second, static_cast<uint32_t>(value)));
        return false;
    case 11:
        return SendTradeAnswer(engine, 14);
    case 28:
    case 50:
        return Send(engine, MakeTribeAnswer(52, second));
    case 40:
        return Send(engine, MakeAllianceAnswer(41, second));
    case 62:
    case 63:
    case 64:
        if (connected)
            PlaceTotem(engine, kind);
        return false;
    case 66:
        Send(engine, MakeTribeAnswer(66, engine.player != nullptr ? engine.player->id : 0));
        return false;
    case 71:
        Send(engine, MakeTribeAnswer(71, second));
        return false;
    case 73:
        Send(engine, MakeItemActionRequest(second, static_cast<uint32_t>(value)));
        return false;
    case 74:
        if (connected && engine.world != nullptr)
            return engine.world->SendUnlearnScheme(second);
        return false;
    case 77:
        return connected && engine.SendContainerStack(value);
    default:
        return false;
    }
}

void AnswerNo(YorvuEngine& engine, int32_t kind, int32_t secondValue)
{
    const uint32_t second = static_cast<uint32_t>(secondValue);
    switch (kind) {
    case 11:
        SendTradeAnswer(engine, 13);
        break;
    case 28:
    case 50:
        Send(engine, MakeTribeAnswer(53, second));
        break;
    case 40:
        Send(engine, MakeAllianceAnswer(42, second));
        break;
    case 62:
    case 63:
    case 64:
        if (engine.socket != nullptr)
            ShowAnswerAlert(engine, "Placement canceled");
        break;
    default:
        break;
    }
}

} // namespace

bool YorvuEngine::ShowConfirmDialog(int32_t kind, int32_t value, int32_t extra, int32_t secondValue,
                                    const YTextLong& text, bool okOnly)
{
    DXPanel* window = ConfirmWindow(*this);
    if (window == nullptr)
        return false;
    window->open = 1;
    window->onTopClass = 2;
    for (size_t i = 0; i < window->buttons.size() && i <= OkButton; ++i) {
        DXButton& button = *window->buttons[i];
        button.visible = (i == OkButton) == okOnly ? 1 : 0;
        button.state = 0;
    }
    ConfirmInterface(*this)->FocusPanel(ConfirmWindowId);
    if (!window->labels.empty()) {
        const uint32_t access = player != nullptr ? player->accessLevel : 0;
        window->labels[0]->text = YorvuGameData::GetConfirmText(kind, extra, text, access);
    }
    for (size_t button : {YesButton, NoButton}) {
        if (YorvuAction_Confirm* command = ConfirmCommand(*window, button)) {
            command->argument1 = kind;
            command->argument2 = value;
            command->parameter = secondValue;
        }
    }
    return true;
}

bool YorvuEngine::AnswerConfirm(bool yes, int32_t kind, int32_t value, int32_t secondValue)
{
    DXPanel* window = ConfirmWindow(*this);
    if (window == nullptr)
        return false;
    bool result = false;
    if (yes)
        result = AnswerYes(*this, kind, value, secondValue);
    else
        AnswerNo(*this, kind, secondValue);
    window->open = 0;
    window->active = 0;
    return result;
}

bool YorvuEngine::AskItemDiscard(int32_t itemId, int32_t amount)
{
    return ShowConfirmDialog(6, amount, 0, itemId, YTextLong(), false);
}

bool YorvuAction_Confirm::Run()
{
    const uint32_t now = m_engine.frameTimer != nullptr ? m_engine.frameTimer->totalMilliseconds : 0;
    if (!PassesFilter(now, RepeatMs))
        return false;
    m_engine.AnswerConfirm(answer != 0, argument1, argument2, parameter);
    return true;
}

bool YorvuAction_ConfirmRequire::Run()
{
    m_engine.ShowConfirmDialog(argument1, argument2, 0, 0, YTextLong(), false);
    return true;
}
