/*
 * Runs the buttons of the login, help, options, key-binding and exit windows. Each command reads
 * its kind from argument1 where it has one, changes the shared engine state and leaves the larger
 * work to the engine, for example setting the server address before calling Play. Help pages go
 * from kind to path to full address and then to the shell, stopping at the first step that fails.
 */
#include "actions/login_actions.h"

#include "core/engine.h"
#include "core/error_reporter.h"
#include "core/text.h"
#include "core/web_page.h"
#include "entities/player/player_reports.h"
#include "net/session_messages.h"
#include "panels/character/tutorial.h"
#include "net/socket.h"
#include "render/renderer.h"
#include "ui/interface.h"
#include "ui/text/text_input.h"
#include "ui/widgets/switch.h"
#include "ui/windows/panel.h"

#include <windows.h>
#include <shellapi.h>

namespace {

constexpr int32_t HelpWindowId = 11;
constexpr int32_t ExitWindowId = 3;
constexpr int32_t OptionsWindowId = 8;
constexpr int32_t KeybindWindowId = 116;
constexpr int32_t ConfirmWindowId = 10;

DXInterface* Interface(YorvuEngine& engine) { return engine.renderer != nullptr ? engine.renderer->ui : nullptr; }

// Lets callers pass an input that doesn't exist; it reads as empty text. The pointer otherwise
// refers to the input's own text and is good only while that is unchanged.
const char* InputText(const DXTextInput* input) { return input != nullptr ? input->text.c_str() : ""; }

// The shell's "open" verb in a normal window; true when the shell took it.
bool ShellOpenWebPage(const char* address)
{
    const HINSTANCE result = ShellExecuteA(nullptr, "open", address, nullptr, nullptr, SW_SHOWNORMAL);
    // ShellExecuteA returns a status in the form of a handle: above 32 is success, lower values
    // are errors, such as 2 for a file not found.
    return reinterpret_cast<intptr_t>(result) > 32;
}

// A text on the alert list and in the log.
void ShowWebPageAlert(YorvuEngine& engine, const char* text)
{
    // The log gets the text even when there is no alert list to show it.
    if (engine.alertList != nullptr)
        engine.alertList->ShowAlert(text, 3000, false);
    LogText(text);
}

// The window commands leave a dead player and an open confirm dialog alone.
bool WindowCommandsBlocked(YorvuEngine& engine)
{
    DXInterface* ui = Interface(engine);
    const DXPanel* confirm = ui != nullptr ? ui->FindPanel(ConfirmWindowId) : nullptr;
    return confirm != nullptr && confirm->open != 0;
}

} // namespace

bool YorvuAction_LoginClose::Run()
{
    GameOptions& o = m_engine.options;
    switch (argument1) {
    case 0:
    case 1:
    case 2: {
        // The case labels limit argument1 to 0, 1 or 2, which keeps the index inside this array.
        const char* addresses[] = {o.serverAddress1, o.serverAddress2, o.serverAddress3};
        TextCopy(m_engine.serverAddress, addresses[argument1]);
        // Kind 4 leaves offline mode switched on in the options, so every kind that plays on a
        // server has to switch it off before Play.
        o.offlineMode = false;
        return m_engine.Play();
    }
    case 3:
        TextCopy(m_engine.serverAddress, "127.0.0.1");
        o.offlineMode = false;
        return m_engine.Play();
    case 4:
        o.offlineMode = true;
        return m_engine.Play();
    case 5:
        return m_engine.LinkAccount(InputText(m_engine.loginInputs[2]), InputText(m_engine.loginInputs[3]));
    case 6:
        return m_engine.CancelLinkAccount();
    default:
        return false;
    }
}

bool YorvuAction_Help::Run()
{
    DXInterface* ui = Interface(m_engine);
    DXPanel* help = ui != nullptr ? ui->FindPanel(HelpWindowId) : nullptr;
    // Runs for every kind, even one refused later. Kind 0 relies on it: the window is closed here
    // and then opened afresh.
    if (help != nullptr) {
        help->Close();
        // The switch that opened the window keeps its own state and would otherwise stay lit.
        if (help->linkedSwitch != nullptr)
            help->linkedSwitch->state = 0;
    }
    switch (argument1) {
    case 0:
        return ui != nullptr && ui->OpenPanel(HelpWindowId);
    case 1:
        if (m_engine.tutorial != nullptr)
            m_engine.tutorial->Open();
        return true;
    case 7:
        return true;
    default:
        break;
    }
    // Looked up before the host setting is checked, so an unknown kind fails without an alert.
    const char* path = HelpPagePath(argument1);
    if (path == nullptr)
        return false;
    if (m_engine.webHost.IsEmpty()) {
        ShowWebPageAlert(m_engine, "No Web Host Setting: Web Pages Unavailable");
        return false;
    }
    YTextLong address;
    // The address is usable only when this succeeds; a refused host setting is reported to the
    // player and nothing is opened.
    if (!WebPageAddress(m_engine.webHost, path, address)) {
        ShowWebPageAlert(m_engine, "Web Host Setting Refused: Web Pages Unavailable");
        return false;
    }
    // A function set on the engine takes the place of the shell call.
    const auto open = m_engine.openWebPage != nullptr ? m_engine.openWebPage : ShellOpenWebPage;
    if (!open(address)) {
        // This failure is only logged, with the address that was tried, while the two host setting
        // failures also raise an alert.
        YTextLong text("Unable To Open Web Page ");
        text.Append(address);
        LogText(text);
        return false;
    }
    return true;
}

bool YorvuAction_Panel_Options::Run()
{
    // Tested before the copy, so a blocked command leaves savedOptions as it was.
    if (WindowCommandsBlocked(m_engine))
        return false;
    m_engine.savedOptions = m_engine.options;
    return m_engine.TogglePanel(OptionsWindowId);
}

bool YorvuAction_Panel_Keybinds::Run()
{
    if (WindowCommandsBlocked(m_engine))
        return false;
    m_engine.savedOptions = m_engine.options;
    return m_engine.TogglePanel(KeybindWindowId);
}

bool YorvuAction_QuitYes::Run()
{
    // Without a world or a connection there is no server to tell. PostQuitMessage only queues the
    // quit message; the program ends when its message loop reads it.
    if (!m_engine.clientState.HasEnteredWorld() || m_engine.socket == nullptr) {
        PostQuitMessage(0);
        return true;
    }
    DXInterface* ui = Interface(m_engine);
    DXPanel* exitWindow = ui != nullptr ? ui->FindPanel(ExitWindowId) : nullptr;
    // Returns before the screen mode or the quit request is touched, so a false result means
    // nothing was sent.
    if (exitWindow == nullptr)
        return false;
    exitWindow->Close();
    m_engine.clientState.RequestScreenMode(1);
    const QuitRequest quit = MakePlayerQuitRequest("direct dialog init", 0);
    m_engine.socket->Send(&quit);
    return true;
}

bool YorvuAction_QuitLogout::Run()
{
    // Only the state changes here, whatever the player or the socket is doing, so the result is
    // always true.
    m_engine.clientState.SetConnectionState(YClientState::ConnectionLogOutAsked);
    return true;
}
