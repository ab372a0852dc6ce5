// Login and session of the engine: from the login window to the character
// screen and back, the message workers, and the router's session handlers.
//
// Main thread, except the worker thread bodies. Window steps run only when
// the interface exists; a headless engine (no graphics) skips them.
#include "core/engine.h"

#include "core/byte_reader.h"
#include "core/error_reporter.h"
#include "entities/player.h"
#include "net/requests/chat_texts.h"
#include "net/dispatch/engine_dispatch.h"
#include "net/message_frame.h"
#include "net/message_fields.h"
#include "net/session_messages.h"
#include "net/socket.h"
#include "panels/character/char_creator.h"
#include "render/renderer.h"
#include "ui/interface.h"
#include "ui/text/text_input.h"
#include "ui/widgets/text_list.h"
#include "ui/windows/panel.h"
#include "world/world.h"
#include "world/world_services.h"

#include <windows.h>

#include <ctime>

namespace {

constexpr uint32_t ChatTypeCharacterScreen = 7;
constexpr int32_t LinkWindowId = 2;
constexpr int32_t LoginWindowId = 1;

// Message 37: the server's weather for the world, on the receiving thread:
// the world records it for the main thread. The world lives from the login
// until the connections are closed, after the readers have stopped.
void ApplyServerEnvironment(YorvuEngine& engine, const uint8_t* message, uint32_t size)
{
    if (engine.world == nullptr) {
        return;
    }
    const YMessageFields f(message, size);
    // +16/+20 real time, +28/+32 clouds, +36/+40 wind, +44/+48 snow,
    // +52 precipitation type, +53 weather flag; no weather value.
    engine.world->SetEnvironment(f.U(16), f.U(20), engine.gameClock, f.F(36), f.F(40), 0, f.F(28), f.F(32),
                                 f.B(52), f.F(44), f.F(48), f.B(53));
}

// Message 207: a start location for the character creator, or (byte at +16
// set) the end of the old list.
void ApplyStartLocation(YorvuEngine& engine, const uint8_t* message, uint32_t size)
{
    if (engine.player == nullptr) {
        return;
    }
    const YMessageFields f(message, size);
    // The flag decides alone: a message that clears the list adds no location, whatever its other
    // fields hold.
    if (f.B(16) != 0) {
        engine.player->startLocations.clear();
        return;
    }
    // The first text fills offsets 17 to 48 and the second starts right behind it at 49.
    engine.player->AddStartLocation(f.I(12), f.Short(17, 32), f.Long(49, 1024), f.Position(1076));
}

// A System line on the console, then one frame so that it shows at once.
void ShowSystemLine(YorvuEngine& engine, const char* text)
{
    engine.AddChatLine(YTextLong(text), static_cast<int32_t>(SystemChatType));
    engine.RenderScene();
}

// The router's calls into the engine.
class EngineSessionHost final : public YSessionHost {
public:
    explicit EngineSessionHost(YorvuEngine& engine) : m_engine(engine) {}

    YClientState& ClientState() override { return m_engine.clientState; }
    YCriticalSection& EngineLock() override { return m_engine.engineLock; }
    void StorePing(int32_t milliseconds) override { m_engine.pingMs = milliseconds; }
    void ShowAlert(const char* text, int32_t durationMs) override
    {
        if (m_engine.alertList != nullptr) {
            m_engine.alertList->ShowAlert(text, durationMs, false);
        }
    }
    void HandleRouterMessage(const uint8_t* message, uint32_t size) override
    {
        ByteReader reader(message, size);
        // The id is the first two bytes. The handlers below get the whole message, so their
        // offsets count from the start of the header.
        switch (reader.U16()) {
        case 9:
            m_engine.ServerCharacterListComplete();
            break;
        case 10:
            m_engine.ServerCharacterInvalid();
            break;
        case 11:
            m_engine.ServerSelectServerFull();
            break;
        case 15:
        case 59:
            m_engine.AddSelectCharacter(message, size);
            break;
        case 37:
            ApplyServerEnvironment(m_engine, message, size);
            break;
        case 207:
            ApplyStartLocation(m_engine, message, size);
            break;
        default:
            // 14, 44, 77, 80 and 81: no handler in this client yet.
            break;
        }
    }
    void HandleDispatched(const uint8_t* message, uint32_t size) override
    {
        DispatchToEngine(m_engine, message, size);
    }

private:
    YorvuEngine& m_engine;
};

} // namespace

YSessionHost& SessionHost(YorvuEngine& engine)
{
    // Created on the first call and bound to that call's engine; later calls return the same host
    // whatever engine they pass. Sockets come and go between logins while this one host stays.
    static EngineSessionHost host(engine);
    return host;
}

namespace {

// Null in a headless engine, so callers test the result before each window step.
DXInterface* Interface(YorvuEngine& engine)
{
    return engine.renderer != nullptr ? engine.renderer->ui : nullptr;
}

void ShowText(YorvuEngine& engine, const char* text, int32_t durationMs)
{
    if (engine.alertList != nullptr) {
        engine.alertList->ShowAlert(text, durationMs, false);
    }
}

void ClearAlerts(YorvuEngine& engine)
{
    if (engine.alertList != nullptr) {
        engine.alertList->ClearAlerts();
    }
}

// Online play needs the protocol settings of start-up (protocol.cfg): without
// them no message can be framed, and the alert list says so.
bool HasProtocolSettings(YorvuEngine& engine)
{
    // Play and LinkAccount ask this before they create a world or start WinSock, so a refusal
    // leaves nothing of the new login to undo.
    if (HasScrambleKey()) {
        return true;
    }
    ClearAlerts(engine);
    ShowText(engine, "Protocol Settings Missing: Online Play Unavailable", 5000);
    LogText("Protocol Settings Missing: Online Play Unavailable");
    return false;
}

void TickFrameTimer(YorvuEngine& engine)
{
    if (engine.frameTimer != nullptr) {
        engine.frameTimer->Tick();
    }
}

void TakeFocus(YorvuEngine& engine)
{
    if (DXInterface* ui = Interface(engine)) {
        ui->FocusTextInput(-1, false);
    }
}

// The world a login creates, and deletes again when the login fails.
void CreateSessionWorld(YorvuEngine& engine)
{
    // Deleting a null world does nothing, so the first login needs no special case.
    delete engine.world;
    engine.world = new YorvuWorld();
    ConnectWorldServices(engine, *engine.world);
}

void DeleteSessionWorld(YorvuEngine& engine)
{
    delete engine.world;
    // Must be null afterwards: CreateSessionWorld deletes whatever is held here, and
    // ApplyServerEnvironment takes null to mean there is no world.
    engine.world = nullptr;
}

// WinSock for a login. StartWinSock cleans up after its own failures.
bool BeginWinSock(YorvuEngine& engine)
{
    // The marker tells Disconnect that a StopWinSock is owed. It is taken back on failure, so that
    // Disconnect does not stop a WinSock that never started.
    engine.winSockMarker = true;
    if (StartWinSock()) {
        return true;
    }
    engine.winSockMarker = false;
    return false;
}

// A new socket for a login. The sockets of earlier logins are deleted: their
// world is gone. One still held (a ticket request that failed) has no
// threads; any that remain are ended first.
void NewSessionSocket(YorvuEngine& engine)
{
    delete engine.retiredSocket;
    engine.retiredSocket = nullptr;
    if (engine.socket != nullptr) {
        // The worker threads use this socket through a raw pointer, so they must have ended before
        // it is deleted.
        engine.StopMessageWorkers();
        engine.socket->pair.skipDrain = true;
        engine.socket->DisconnectServer();
        delete engine.socket;
    }
    engine.socket = new YorvuSocket(SessionHost(engine));
    engine.socket->SetName("Server", engine.keepAliveWaitMs);
}

// Polls queue B until stopWorkerB is set. The flag is read once per round, so a stop takes effect
// after the current drain and the 10 ms sleep, and messages queued after that drain stay undrained
// here. The socket is borrowed and must outlive the thread.
DWORD WINAPI MessageWorkerThreadB(LPVOID parameter)
{
    YorvuSocket* socket = static_cast<YorvuSocket*>(parameter);
    while (!socket->stopWorkerB) {
        socket->DrainWorkerQueue(YRouteTarget::QueueB);
        Sleep(10);
    }
    return 0;
}

// The same loop for queue C with its own stop flag, so a slow message in one queue does not hold
// up the other thread's loop.
DWORD WINAPI MessageWorkerThreadC(LPVOID parameter)
{
    YorvuSocket* socket = static_cast<YorvuSocket*>(parameter);
    while (!socket->stopWorkerC) {
        socket->DrainWorkerQueue(YRouteTarget::QueueC);
        Sleep(10);
    }
    return 0;
}

}  // namespace

// Starts the game from the login window. Offline play only sets the clock and the loading state;
// online play creates the session world and goes on to Connect. True from the online path means
// that the ticket request was made, not that the login succeeded: that is decided later in
// OnSteamTicket.
bool YorvuEngine::Play()
{
    // The options, key-binding and login windows make way for the game.
    if (DXInterface* ui = Interface(*this)) {
        for (int32_t id : {8, 116, LoginWindowId}) {
            if (DXPanel* window = ui->FindPanel(id)) {
                window->open = 0;
                window->autoHideArmed = 0;
            }
        }
    }
    TakeFocus(*this);
    if (options.offlineMode) {
        // An index of -1 means no forced season, and the game clock then starts from the
        // computer's time.
        if (options.terrainDebugIndex != -1) {
            gameClock.ForceSeason(options.terrainDebugIndex);
        } else {
            gameClock.SetTime(static_cast<int64_t>(std::time(nullptr)));
        }
        clientState.SetLoading(true);
        return true;
    }
    // Play closed the login window: a start that cannot connect opens it
    // again.
    if (!HasProtocolSettings(*this)) {
        return ReturnToLogin();
    }
    // The world comes before the connection, because the receiving thread may deliver weather for
    // it as soon as the server talks.
    CreateSessionWorld(*this);
    return Connect();
}

bool YorvuEngine::Connect()
{
    if (!BeginWinSock(*this)) {
        ReportError(nullptr, "WinSock Init Failed");
        return ReturnToLogin();
    }
    NewSessionSocket(*this);
    // Only starts the request. The login goes on in OnSteamTicket, which uses the socket created
    // just above.
    RequestSteamTicket();
    return true;
}

bool YorvuEngine::RequestSteamTicket()
{
    ShowText(*this, "Connecting To Steam...", 3000);
    // Draws a frame now so that the notice is visible before the Steam calls.
    RenderScene();
    ISteamUser* user = SteamUser();
    const SteamAPICall_t call =
        user != nullptr ? user->RequestEncryptedAppTicket(ticketUserData, sizeof ticketUserData) : k_uAPICallInvalid;
    // Ties the pending call to OnSteamTicket, which Steam invokes when the game next runs its
    // callbacks after the result is in.
    ticketCallResult.Set(call, this, &YorvuEngine::OnSteamTicket);
    return true;
}

// Second half of a ticket login. When Steam grants the ticket, the server connection is tried and
// HandleLoginResult takes over, including the cleanup. The other branches fall through to the end,
// which brings back the login window and deletes the world that Play created.
void YorvuEngine::OnSteamTicket(EncryptedAppTicketResponse_t* result, bool ioFailure)
{
    if (ioFailure || result == nullptr) {
        ShowText(*this, "Steam Ticket Request error: IO Failure", 3000);
    } else if (result->m_eResult == k_EResultOK) {
        uint32_t length = 0;
        ISteamUser* user = SteamUser();
        if (user == nullptr || !user->GetEncryptedAppTicket(ticketBuffer, sizeof ticketBuffer, &length)) {
            // Discards whatever a failed fetch may have written; the connection is still tried,
            // with a ticket length of 0.
            length = 0;
        }
        ticketLength = length;
        ClearAlerts(*this);
        ShowText(*this, "Connecting To Server...", 5000);
        // ConnectWithTicket hands back the login result itself, so this method draws nothing more
        // until it returns; the notice has to be on screen first.
        RenderScene();
        // A missing socket is turned into code 8, so it takes the same failure path as a socket
        // that could not be created.
        const int32_t code = socket != nullptr
                                 ? socket->ConnectWithTicket(serverAddress, serverPort, ticketBuffer, ticketLength)
                                 : LoginInvalidSocket;
        HandleLoginResult(code);
        return;
    } else {
        const char* text = nullptr;
        switch (result->m_eResult) {
        case k_EResultLimitExceeded:
            text = "Steam Ticket Request failed: Request exceeds once per minute.";
            break;
        case k_EResultDuplicateRequest:
            text = "Steam Ticket Request failed: Ticket already pending.";
            break;
        case k_EResultNoConnection:
            text = "Steam Ticket Request failed: Not connected to Steam.";
            break;
        default:
            break;
        }
        // Results other than the three above return to the login window without a text of their
        // own.
        if (text != nullptr) {
            ClearAlerts(*this);
            ShowText(*this, text, 3000);
        }
    }
    // The socket is kept here; the next login's NewSessionSocket disposes of it.
    ResetInterface();
    ShowLoginPanel();
    DeleteSessionWorld(*this);
}

// Logs in with an account name and password and passes the Steam ID along for linking. The input
// and settings checks come first and return before a world, WinSock or socket exists. The
// connection is made within the call, so the returned value is the outcome of the login.
bool YorvuEngine::LinkAccount(const char* accountName, const char* password)
{
    if (!HasText(accountName)) {
        ShowText(*this, "Please enter a Login Name.", 3000);
        return false;
    }
    if (!HasText(password)) {
        ShowText(*this, "Please enter a Password.", 3000);
        return false;
    }
    if (!HasProtocolSettings(*this)) {
        return false;
    }
    ShowText(*this, "Linking Account - Please Wait", 3000);
    TakeFocus(*this);
    CreateSessionWorld(*this);
    if (!BeginWinSock(*this)) {
        DeleteSessionWorld(*this);
        return ReportError(nullptr, "WinSock Init Failed!");
    }
    NewSessionSocket(*this);

    const YTextShort account(accountName);
    YTextLong digest;
    PasswordDigest(password, passwordSalt, digest);
    ISteamUser* user = SteamUser();
    // Without a Steam user the id goes out as 0.
    const uint64_t steamId = user != nullptr ? user->GetSteamID().ConvertToUint64() : 0;
    const int32_t code = socket->ConnectWithAccount(serverAddress, serverPort, account, digest, steamId);
    // Wiped as soon as the connection attempt is over and before the result is handled, so success
    // and failure both leave no digest behind.
    WipeText(digest);
    return HandleLoginResult(code);
}

bool YorvuEngine::CancelLinkAccount()
{
    // Disconnect goes first: it ends the socket's threads, which may still write to the world
    // deleted below.
    Disconnect(false);
    ResetInterface();
    ShowLoginPanel();
    DeleteSessionWorld(*this);
    return true;
}

// Turns a login result into the next screen. Code 17 opens the link window, 18 and 19 show a
// message and leave the open window for another try, 0 enters the character screen, and the rest
// go back to the login window with a reason. Each failure disconnects before it deletes the world,
// since the receiving thread may use the world until then.
bool YorvuEngine::HandleLoginResult(int32_t code)
{
    if (code == LoginMustLink) {
        Disconnect(false);
        DeleteSessionWorld(*this);
        return ShowLinkAccountPanel();
    }
    if (code == LoginAccountNotFound || code == LoginWrongPassword) {
        TickFrameTimer(*this);
        ShowText(*this,
                 code == LoginAccountNotFound ? "Account Not Found, Please Create a Yorvu Account"
                                              : "Incorrect Password",
                 5000);
        Disconnect(false);
        DeleteSessionWorld(*this);
        return false;
    }
    if (code == LoginAccepted) {
        clientState.SetLoggedIn(true);
        if (player != nullptr && socket != nullptr) {
            // Copied now because the socket belongs to this connection and is retired by
            // Disconnect, while the player keeps the values.
            player->accessLevel = socket->loginValueA;
            player->accountValue = socket->loginValueB;
        }
        // The server address and port appear in the text, and so in the log, only in game-master
        // mode.
        const YTextLong text = LoginAcceptedText(options.gmMode, serverAddress, serverPort);
        LogText(text);
        ClearAlerts(*this);
        ShowText(*this, text, 3000);
        RenderScene();
        return EnterCharacterScreen();
    }
    const YTextLong text = LoginFailedText(code, options.gmMode, serverAddress, serverPort);
    Disconnect(false);
    // Also deletes the session world, which is why this path has no DeleteSessionWorld of its own.
    ReturnToLogin();
    TickFrameTimer(*this);
    TickFrameTimer(*this);
    // The reason is shown after this clearing and after the return to the login window, so neither
    // step can remove it.
    ClearAlerts(*this);
    ShowText(*this, text, 10000);
    LogText(text);
    return false;
}

bool YorvuEngine::ShowLinkAccountPanel()
{
    ClearAlerts(*this);
    if (DXInterface* ui = Interface(*this)) {
        // Inputs 2 and 3 belong to the link window, 0 and 1 to the login window. They are emptied
        // so that an earlier entry does not reappear.
        for (DXTextInput* input : {loginInputs[2], loginInputs[3]}) {
            if (input != nullptr) {
                input->Clear();
                input->visible = 1;
            }
        }
        ui->OpenPanel(LinkWindowId);
        // The name input takes the keys at once, from every other input.
        if (loginInputs[2] != nullptr) {
            ui->FocusTextInput(loginInputs[2]->id, false);
        }
    }
    return true;
}

// Returns false in every case, so a start that failed can end with "return ReturnToLogin()". It
// does not close a connection: HandleLoginResult calls Disconnect first, since the world is
// deleted here.
bool YorvuEngine::ReturnToLogin()
{
    ResetInterface();
    ShowLoginPanel();
    DeleteSessionWorld(*this);
    return false;
}

bool YorvuEngine::ShowLoginPanel()
{
    if (DXInterface* ui = Interface(*this)) {
        if (!ui->OpenPanel(LoginWindowId)) {
            return false;
        }
        for (DXTextInput* input : {loginInputs[0], loginInputs[1]}) {
            if (input != nullptr) {
                input->Clear();
            }
        }
        ui->FocusTextInput(-1, false);
        ui->FocusPanel(LoginWindowId);
    }
    // Requested without an interface as well, but not when the login window fails to open.
    clientState.RequestScreenMode(3);
    return true;
}

bool YorvuEngine::EnterCharacterScreen()
{
    // The workers start before the notice is sent, so they are already running when the server's
    // answers arrive.
    StartMessageWorkers();
    UploadCrashLogs();
    if (DXInterface* ui = Interface(*this)) {
        DXPanel* link = ui->FindPanel(LinkWindowId);
        // With an interface but no link window the entry ends here, before the state changes and
        // the notice is sent.
        if (link == nullptr) {
            return false;
        }
        link->open = 0;
        link->autoHideArmed = 0;
    }
    clientState.characterScreen = true;
    // Kept from an earlier entry, so coming back to this screen does not build a second one.
    if (charCreator == nullptr)
        charCreator = new CharCreator();
    // The server answers with the character list (messages 15 and 9).
    const YMessage18 notice = MakeChatMessage(ChatTypeCharacterScreen, "enters the character screen");
    if (socket != nullptr) {
        socket->Send(&notice);
    }
    return true;
}

// Ends the server connection and is harmless to repeat: the socket and the WinSock marker are each
// cleared once dealt with. The session world is left to the caller, who must delete it afterwards
// and not before.
bool YorvuEngine::Disconnect(bool shuttingDown)
{
    if (socket != nullptr) {
        const int32_t state = clientState.GetConnectionState();
        // A shutdown sends the quit request unless the state says it was already sent. Otherwise
        // it is sent only after the player asked to log out; a failed or cancelled login takes the
        // branch below and sends none.
        if (shuttingDown ? state != YClientState::ConnectionQuitSent : state == YClientState::ConnectionLogOutAsked) {
            // The server may close as soon as it has the request: from here
            // a close is ours, not a lost connection.
            socket->pair.closing = true;
            const YMessage2 quit = MakeQuitRequest();
            socket->Send(&quit);
        } else if (!shuttingDown) {
            socket->pair.skipDrain = true;
        }
        clientState.SetConnectionState(YClientState::ConnectionNormal);
        // Needs the socket pointer still set, since the stop flags live in the socket; the workers
        // are joined before the connection under them goes away.
        StopMessageWorkers();
        socket->DisconnectServer();
        delete retiredSocket;
        // Set aside rather than deleted, because the world still exists at this point.
        // CloseConnections deletes it at shutdown once the world is destroyed; otherwise the next
        // login or Disconnect does.
        retiredSocket = socket;
        socket = nullptr;
    }
    // Outside the socket test, so WinSock is stopped even when no socket is held.
    if (winSockMarker) {
        StopWinSock();
        winSockMarker = false;
    }
    LogText("Server Disconnected");
    return true;
}

// Takes the engine from any online state back to the login window. The order matters: the
// connection ends first, then the world is destroyed, and only then may the retired socket go. It
// returns false in every case, so the value says nothing about success.
bool YorvuEngine::CloseConnections(bool shuttingDown)
{
    ShowSystemLine(*this, "Closing Connection To Servers...");
    Disconnect(shuttingDown);
    ShowSystemLine(*this, "Connection To Servers Closed.");
    clientState.SetEnteredWorld(false);
    clientState.SetLoggedIn(false);
    clientState.SetWorldReady(false);
    DestroyWorld();
    if (shuttingDown) {
        delete retiredSocket;
        retiredSocket = nullptr;
    }
    // The loop variable is a reference to the pointer, so the null reaches the slot itself and a
    // later call cannot delete the character twice.
    for (YorvuPlayer*& slot : selectSlots) {
        delete slot;
        slot = nullptr;
    }
    delete player;
    // A fresh player replaces the old one, so the access level and account value of the ended
    // login do not carry over.
    player = new YorvuPlayer(0);
    clientState.characterScreen = false;
    for (DXTextList* list : consoleLists) {
        if (list != nullptr) {
            list->Clear();
        }
    }
    ResetInterface();
    DXInterface* ui = Interface(*this);
    // Without an interface ShowLoginPanel still runs, to request the screen mode. With one, it is
    // skipped when the login window does not exist.
    if (ui == nullptr || ui->FindPanel(LoginWindowId) != nullptr) {
        ShowLoginPanel();
    }
    return false;
}

bool YorvuEngine::StartMessageWorkers()
{
    if (socket == nullptr) {
        return false;
    }
    // Entering the character screen again keeps the running pair.
    if (workerThreads[0] != nullptr || workerThreads[1] != nullptr) {
        return true;
    }
    // Cleared before the threads are created: a worker that finds its flag set leaves at once.
    socket->stopWorkerB = false;
    socket->stopWorkerC = false;
    // CreateThread returns null on failure; such a slot counts as empty, and StopMessageWorkers
    // passes over it.
    workerThreads[0] = CreateThread(nullptr, 0, MessageWorkerThreadB, socket, 0, nullptr);
    workerThreads[1] = CreateThread(nullptr, 0, MessageWorkerThreadC, socket, 0, nullptr);
    return true;
}

// Ends both workers and returns once they are gone, after which the socket may be deleted. It must
// not run on a worker thread, which would wait for itself, nor while holding a lock that a worker
// needs to finish its drain.
bool YorvuEngine::StopMessageWorkers()
{
    if (socket != nullptr) {
        // Both flags are set before the first wait, so the two threads wind down side by side.
        socket->stopWorkerB = true;
        socket->stopWorkerC = true;
    }
    for (void*& worker : workerThreads) {
        if (worker != nullptr) {
            WaitForSingleObject(static_cast<HANDLE>(worker), INFINITE);
            CloseHandle(static_cast<HANDLE>(worker));
            // An empty slot lets StartMessageWorkers create a new pair for the next login.
            worker = nullptr;
        }
    }
    return true;
}

