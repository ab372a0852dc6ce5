// Login and session of the engine against the scripted server peer: the
// ticket login and the account link with every result, the hand-over to the
// character screen, the session messages, a lost connection and logging out.
#include "core/engine.h"

#include "core/byte_writer.h"
#include "core/error_reporter.h"
#include "entities/player.h"
#include "net/message_frame.h"
#include "net/online_engine_win32.h"
#include "net/session_messages.h"
#include "net/socket.h"
#include "support/client/scripted_server_peer.h"
#include "world/world.h"

#include "entities/animation/character.h"
#include "render/render_packs.h"
#include "render/skinned/skin_mesh.h"
#include "sample_world/sample_world.h"

#include "net_test_messages.h"

#include <gtest/gtest.h>

#include <winsock2.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

namespace fs = std::filesystem;

namespace {

// The account link test also searches the log for this text, so it should stay something that
// cannot turn up there by chance.
constexpr const char* TestSalt = "t3st-salt-12";
// 20 hex digits make the 10 bytes of TicketBytes, and byte i is i * 0x11. ExpectedTicketLogin
// rebuilds the ticket from that rule, so the three have to change together.
constexpr const char* TicketHex = "00112233445566778899";
constexpr uint32_t TicketBytes = 10;

// The ticket is padded with zeros to its 1024-byte field and its true length, 10, follows. The
// whole message is 1048 bytes: 12 for the header, 4 for the first value, 1024 for the field and 8
// for the last two.
MessageBytes ExpectedTicketLogin()
{
    ByteWriter payload;
    payload.U32(20210525);
    for (uint32_t i = 0; i < TicketBytes; ++i) {
        payload.U8(static_cast<uint8_t>(i * 0x11));
    }
    payload.Zeros(1024 - TicketBytes).U32(TicketBytes).U32(0);
    return BuildMessage(6, payload);
}

template <typename Record>
MessageBytes BytesOf(const Record& record)
{
    const uint8_t* at = reinterpret_cast<const uint8_t*>(&record);
    return MessageBytes(at, at + sizeof record);
}

// A loopback port where nothing listens.
uint16_t ClosedPort()
{
    SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The address still has port 0, which makes the system choose a free one; getsockname then
    // tells which. The socket never listens and is closed before the return, so a later connect to
    // that port is refused.
    bind(s, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    int length = sizeof address;
    getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
    closesocket(s);
    return ntohs(address.sin_port);
}

// Reads in binary mode, so line ends stay as they are in the file. A file that cannot be opened
// gives an empty string.
std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The tests share the engine object that Engine() returns. What lasts for the whole suite is set
// up once; options, connection state, alerts and the Steam ticket are put back before each test,
// because tests change them.
class SessionTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        fs::create_directories("Log");
        ReporterStart(true, true, true, false, false, false, true, "Log\\client_", "");
        ErrorReporter().errorBoxes = false;
        YorvuEngine& e = Engine();
        // Created only when absent, so objects that another suite in the same process left in the
        // engine are kept and not leaked.
        if (e.alertList == nullptr) {
            e.alertList = new AlertList(1024, 768);
        }
        if (e.player == nullptr) {
            e.player = new YorvuPlayer(0);
        }
        TextCopy(e.serverAddress, "127.0.0.1");
        TextCopy(e.passwordSalt, TestSalt);
        const uint8_t userData[4] = {0xde, 0xad, 0x01, 0x02};
        std::memcpy(e.ticketUserData, userData, sizeof userData);
        StartSuiteWinSock();
    }
    static void TearDownTestSuite()
    {
        StopSuiteSteamAndWinSock();
        ReporterShutdown();
    }

    void SetUp() override
    {
        // Set before each test and not once for the suite, because the test for missing protocol
        // settings clears the key.
        ASSERT_TRUE(SetScrambleKey(TestScrambleKey));
        ConfigureSteam("ok");
        YorvuEngine& e = Engine();
        e.options.offlineMode = false;
        e.options.gmMode = false;
        // Long enough that no keep-alive gets between the messages a script expects. The
        // keep-alive test lowers it, so it has to be restored here.
        e.keepAliveWaitMs = 30000;
        e.clientState.SetConnectionState(0);
        e.alertList->ClearAlerts();
    }
    void TearDown() override { CloseTestConnection(); }

    // Decides how the next ticket request ends: ticketResult goes into the settings text as
    // ticket_result. Tests may call it again in the middle to change the outcome.
    static void ConfigureSteam(const char* ticketResult)
    {
        // The layer is shut down first and started again after the new settings are in place, so
        // that the new run begins with them.
        SteamAPI_Shutdown();
        const std::string settings = std::string("ticket=") + TicketHex + "\nticket_result=" + ticketResult + "\n";
        ASSERT_TRUE(SteamLayerConfigure(settings.c_str()));
        ASSERT_TRUE(SteamAPI_Init());
    }

    // Starts the peer, presses the login window's start and lets the Steam
    // callbacks deliver the ticket: the login runs to its result.
    static void TicketLogin(ScriptedServerPeer& peer)
    {
        // The script has to be complete by now. A failure here leaves just this helper, and the
        // test that called it goes on.
        ASSERT_TRUE(peer.Start());
        Engine().serverPort = peer.Port();
        // Play only asks for the ticket. The connection is made once the callbacks on the next
        // line deliver it, so the port must be set before.
        EXPECT_TRUE(Engine().Play());
        SteamAPI_RunCallbacks();
    }

    // The peer's side of an accepted login up to the character screen.
    static ScriptedServerPeer& Accepted(ScriptedServerPeer& peer, uint8_t access = 0, uint32_t value = 0)
    {
        // The login and the reply run on connection 1, then the engine opens connection 2 and
        // announces the character screen with message 18. The peer is returned so that a test can
        // chain its own steps behind these.
        return peer.Expect(6).Send(LoginReply(0, access, value)).Accept(2).Expect(18);
    }

    // Copies the live lines out of the engine's list in the order Snapshot gives them. Tests rely
    // on the newest alert being last.
    static std::vector<std::string> Alerts()
    {
        AlertLine lines[AlertList::LineCount];
        const int32_t live = Engine().alertList->Snapshot(lines);
        std::vector<std::string> texts;
        for (int32_t i = 0; i < live; ++i) {
            texts.push_back(lines[i].text);
        }
        return texts;
    }

    // The state in which a new login can start: no socket, no world, no first worker thread and
    // connection state 0. what names the case in a failure message.
    static void ExpectBackAtTheLoginWindow(const char* what)
    {
        YorvuEngine& e = Engine();
        EXPECT_EQ(nullptr, e.socket) << what;
        EXPECT_EQ(nullptr, e.world) << what;
        EXPECT_FALSE(e.winSockMarker) << what;
        EXPECT_EQ(nullptr, e.workerThreads[0]) << what;
        EXPECT_EQ(0, e.clientState.GetConnectionState()) << what;
    }
};

struct ResultCase {
    uint8_t code;
    const char* text;  // the alert; null: none
};

// 200 stands for a code without a text of its own. 17 has a null text, since it shows no alert,
// and 18 and 19 have texts without the common opening words.
const ResultCase ServerResults[] = {
    {1, "Unable To Connect To Server : Incorrect Version"},
    {2, "Unable To Connect To Server : Incorrect User Name or Password"},
    {3, "Unable To Connect To Server : Incorrect User Name or Password"},
    {4, "Unable To Connect To Server : You must link and activate your account"},
    {5, "Unable To Connect To Server : This account is not active"},
    {6, "Unable To Connect To Server : Server Update In Progress"},
    {7, "Unable To Connect To Server : Server Is Full. Please Try Again Later or Another Server.\n"
        "Servers Are Being Added To Accomodate More Players"},
    {8, "Unable To Connect To Server : Invalid Socket"},
    {9, "Unable To Connect To Server : Server Down For Maintenance"},
    {10, "Unable To Connect To Server : Timed Out"},
    {11, "Unable To Connect To Server : Already Logged In"},
    {12, "Unable To Connect To Server : Host Already Logged In"},
    {13, "Unable To Connect To Server : Steam Incorrect Game Version. Please Restart Steam To Update."},
    {14, "Unable To Connect To Server : Steam Decryption Failed"},
    {15, "Unable To Connect To Server : Unknown Error"},
    {16, "Unable To Connect To Server : Steam Incorrect Build. Please Restart Steam."},
    {200, "Unable To Connect To Server : Unknown Error"},
    {17, nullptr},
    {18, "Account Not Found, Please Create a Yorvu Account"},
    {19, "Incorrect Password"},
};

// The alerts a refused login leaves: the failure texts replace everything;
// 18 and 19 are added below what the login showed; 17 shows none.
std::vector<std::string> AlertsAfter(const ResultCase& c, const char* shownBefore)
{
    if (c.text == nullptr) {
        return {};
    }
    if (c.code == 18 || c.code == 19) {
        return {shownBefore, c.text};
    }
    return {c.text};
}

TEST_F(SessionTest, TicketLoginShowsEachResult)
{
    for (const ResultCase& c : ServerResults) {
        ScriptedServerPeer peer;
        // The predicate compares the whole login message, and the last step demands that the
        // engine closes the connection itself after a refusal.
        peer.Expect(6, [](const MessageBytes& m) { return m == ExpectedTicketLogin(); })
            .Send(LoginReply(c.code))
            .ExpectClosed(1);
        TicketLogin(peer);
        EXPECT_TRUE(peer.Finish()) << int(c.code);
        // The alerts are not cleared between the cases, so this also checks that a new login drops
        // the lines of the one before. For 17 even the connecting line must be gone.
        EXPECT_EQ(AlertsAfter(c, "Connecting To Server..."), Alerts()) << int(c.code);
        ExpectBackAtTheLoginWindow(c.text != nullptr ? c.text : "17");
    }
}

TEST_F(SessionTest, TicketLoginWithoutAServer)
{
    // Nothing listens: the connection cannot be made.
    Engine().serverPort = ClosedPort();
    EXPECT_TRUE(Engine().Play());
    SteamAPI_RunCallbacks();
    // A refused connection gives the same text as result 9.
    EXPECT_EQ(std::vector<std::string>{"Unable To Connect To Server : Server Down For Maintenance"}, Alerts());
    ExpectBackAtTheLoginWindow("no server");

    // The server closes without a reply.
    ScriptedServerPeer peer;
    peer.Expect(6).Close(1);
    TicketLogin(peer);
    EXPECT_TRUE(peer.Finish());
    // A connection closed before any reply gives the same text as result 10, although no time
    // limit has run out.
    EXPECT_EQ(std::vector<std::string>{"Unable To Connect To Server : Timed Out"}, Alerts());
    ExpectBackAtTheLoginWindow("no reply");

    // A game master sees where it tried.
    Engine().options.gmMode = true;
    // Kept in a variable because the expected alert contains the port number.
    const uint16_t port = ClosedPort();
    Engine().serverPort = port;
    Engine().Play();
    SteamAPI_RunCallbacks();
    EXPECT_EQ(std::vector<std::string>{"Unable To Connect To Server 127.0.0.1." + std::to_string(port) +
                                       ": Server Down For Maintenance"},
              Alerts());
}

TEST_F(SessionTest, SteamTicketFailuresReturnToTheLoginWindow)
{
    // A null text means that the request adds no alert of its own, so the line shown while
    // connecting to Steam remains.
    const struct {
        const char* result;
        const char* text;
    } cases[] = {
        {"io_failure", "Steam Ticket Request error: IO Failure"},
        {"limit_exceeded", "Steam Ticket Request failed: Request exceeds once per minute."},
        {"duplicate_request", "Steam Ticket Request failed: Ticket already pending."},
        {"no_connection", "Steam Ticket Request failed: Not connected to Steam."},
        {"fail", nullptr},
    };
    for (const auto& c : cases) {
        ConfigureSteam(c.result);
        Engine().alertList->ClearAlerts();
        Engine().serverPort = ClosedPort();
        EXPECT_TRUE(Engine().Play()) << c.result;
        // Between Play and the callbacks the ticket is still pending and the world already exists;
        // a failed ticket has to remove it again.
        EXPECT_NE(nullptr, Engine().world) << c.result;
        SteamAPI_RunCallbacks();
        // Three outcomes are told apart: "fail" leaves the connecting line alone, "io_failure"
        // adds its text below that line, and the others replace it.
        const std::vector<std::string> expected =
            c.text == nullptr ? std::vector<std::string>{"Connecting To Steam..."}
            : std::string(c.result) == "io_failure"
                ? std::vector<std::string>{"Connecting To Steam...", c.text}
                : std::vector<std::string>{c.text};
        EXPECT_EQ(expected, Alerts()) << c.result;
        EXPECT_EQ(nullptr, Engine().world) << c.result;
        // After a failed ticket the socket object still exists without a connection, unlike after
        // a refused login. CloseConnections then clears it away for the next case.
        EXPECT_FALSE(Engine().socket->connected) << c.result;
        Engine().CloseConnections(false);
    }
}

TEST_F(SessionTest, AccountLinkShowsEachResultAndNeverLogsThePassword)
{
    const char* password = "pass word 1";
    YTextLong digest;
    PasswordDigest(password, TestSalt, digest);
    const uint64_t steamId = kSteamLayerDefaultUserId;
    const MessageBytes expected = BytesOf(MakeAccountLink("sixteen-chars-ab", digest, steamId));
    // The name field starts behind the 12-byte header, so its 16th and last byte is at 12 + 15 =
    // 27. A 'b' there means that no terminator took the place of the last character.
    ASSERT_EQ('b', expected[12 + 15]) << "a 16-character name fills its field";

    for (const ResultCase& c : ServerResults) {
        ScriptedServerPeer peer;
        peer.Expect(7, [&](const MessageBytes& m) { return m == expected; }).Send(LoginReply(c.code)).ExpectClosed(1);
        ASSERT_TRUE(peer.Start());
        Engine().serverPort = peer.Port();
        // LinkAccount returns when the result is known, so unlike the ticket login it needs no
        // Steam callbacks.
        const bool result = Engine().LinkAccount("sixteen-chars-ab", password);
        // Among the refusals, 17 alone makes LinkAccount return true.
        EXPECT_EQ(c.code == 17, result) << int(c.code);
        EXPECT_TRUE(peer.Finish()) << int(c.code);
        EXPECT_EQ(AlertsAfter(c, "Linking Account - Please Wait"), Alerts()) << int(c.code);
        ExpectBackAtTheLoginWindow(c.text != nullptr ? c.text : "17");
        // Each case starts with an empty list, so its alerts are compared without those of the
        // case before.
        Engine().alertList->ClearAlerts();
    }

    // Accepted: on to the character screen.
    ScriptedServerPeer peer;
    peer.Expect(7).Send(LoginReply(0)).Accept(2).Expect(18);
    ASSERT_TRUE(peer.Start());
    Engine().serverPort = peer.Port();
    EXPECT_TRUE(Engine().LinkAccount("sixteen-chars-ab", password));
    EXPECT_TRUE(peer.Finish());
    EXPECT_EQ(std::vector<std::string>{"Connected To Server "}, Alerts());

    // Neither the password, nor its digest, nor the salt reached the log.
    const YLog* log = ErrorReporter().log;
    ASSERT_NE(nullptr, log);
    bool checked = false;
    for (const fs::directory_entry& entry : fs::directory_iterator("Log")) {
        const std::string name = entry.path().filename().string();
        // rfind with position 0 can match at the start only, so this skips files whose name does
        // not begin with the reporter's prefix.
        if (name.rfind("client_", 0) != 0) {
            continue;
        }
        const std::string text = ReadAll(entry.path());
        // Without a text that is known to have been logged, the three checks below would also pass
        // on an empty or unrelated file.
        EXPECT_NE(std::string::npos, text.find("Incorrect Version")) << "the log holds the session";
        EXPECT_EQ(std::string::npos, text.find(password));
        EXPECT_EQ(std::string::npos, text.find(digest.c_str()));
        EXPECT_EQ(std::string::npos, text.find(TestSalt));
        checked = true;
    }
    // Fails if no log file was found at all, in which case the loop would have checked nothing.
    EXPECT_TRUE(checked);
}

TEST_F(SessionTest, AccountLinkRefusesEmptyInputsBeforeConnecting)
{
    EXPECT_FALSE(Engine().LinkAccount("", "secret"));
    EXPECT_EQ(std::vector<std::string>{"Please enter a Login Name."}, Alerts());
    Engine().alertList->ClearAlerts();
    EXPECT_FALSE(Engine().LinkAccount("someone", ""));
    EXPECT_EQ(std::vector<std::string>{"Please enter a Password."}, Alerts());
    // Both refusals have to come before anything is opened. No peer runs in this test, so an
    // attempt to connect would show up as other alerts.
    EXPECT_EQ(nullptr, Engine().socket);
    EXPECT_EQ(nullptr, Engine().world);
}

TEST_F(SessionTest, AcceptedLoginHandsOverToTheCharacterScreen)
{
    // A crash log of the last days is uploaded before the character list is
    // asked for.
    const char* crashLog = "Log/CrashLog_20210525_2021-05-25_13-45-00.txt";
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before the login looks for it. Its one line is the text expected below between the begin and
    // end lines.
    std::ofstream(crashLog) << "Log\\CrashLog_20210525_2021-05-25_13-45-00.txt\n";
    // Makes a predicate for one uploaded line. The pointer is captured by value, which is enough
    // because the callers pass string literals.
    const auto line = [](const char* text) {
        return [text](const MessageBytes& m) { return m == BuildMessage(22, ByteWriter().Text(text, 1024)); };
    };
    YorvuEngine& e = Engine();
    e.options.gmMode = true;
    ScriptedServerPeer peer;
    // The order is part of the test: message 21, the three lines as message 22 and then 23 must
    // all arrive before message 18.
    peer.Expect(6)
        .Send(LoginReply(0, 3, 77))
        .Accept(2)
        .Expect(21, [](const MessageBytes& m) { return m == BuildMessage(21, ByteWriter().U32(525134500)); })
        .Expect(22, line("----- Crash Log Begin -----"))
        .Expect(22, line("Log\\CrashLog_20210525_2021-05-25_13-45-00.txt"))
        .Expect(22, line("----- Crash Log End -----"))
        .Expect(23)
        .Expect(18, [](const MessageBytes& m) {
            return m == BuildMessage(18, ByteWriter().U32(7).Text("enters the character screen", 1024));
        });
    TicketLogin(peer);
    EXPECT_TRUE(peer.Finish());
    // Removed once the peer has seen the upload. If it stayed, later logins would upload it too,
    // and their scripts expect message 18 directly after the second connection.
    fs::remove(crashLog);

    ASSERT_NE(nullptr, e.socket);
    EXPECT_TRUE(e.socket->connected);
    // The 3 and the 77 of the login reply must reach both the socket and the player.
    EXPECT_EQ(3u, e.socket->loginValueA);
    EXPECT_EQ(77u, e.socket->loginValueB);
    ASSERT_NE(nullptr, e.player);
    EXPECT_EQ(3u, e.player->accessLevel);
    EXPECT_EQ(77u, e.player->accountValue);
    EXPECT_NE(nullptr, e.workerThreads[0]);
    EXPECT_NE(nullptr, e.workerThreads[1]);
    EXPECT_NE(nullptr, e.world);
    EXPECT_TRUE(e.clientState.characterScreen);
    // The game master option set above adds the address and port to the alert.
    EXPECT_EQ(std::vector<std::string>{"Connected To Server 127.0.0.1:" + std::to_string(peer.Port())}, Alerts());
}

TEST_F(SessionTest, PingIsEchoedAndTheCharacterListWaitsForTheMainThread)
{
    ScriptedServerPeer peer;
    // The pings go out on connection 2 and their echoes must come back on connection 1.
    Accepted(peer)
        .Send(Ping(42), 2)
        .Expect(1, [](const MessageBytes& m) { return m == Ping(42); }, 1)
        .SendBundle({SelectEntry(11, "Alda"), SelectEntry(12, "Brann"), BuildMessage(9), Ping(43)}, 2)
        .Expect(1, [](const MessageBytes& m) { return m == Ping(43); }, 1);
    TicketLogin(peer);
    ASSERT_TRUE(peer.Finish());
    YorvuEngine& e = Engine();
    // Ping 43 is the last part of the bundle and parts are routed in order, so once its value is
    // seen the select entries before it have been routed too.
    EXPECT_TRUE(WaitFor([&] { return e.pingMs.load() == 43; }, 2000));
    // Routed in order on the bundle thread, queued for the main thread.
    EXPECT_EQ(nullptr, e.selectSlots[0]);
    // Set to no selection, so that the 0 checked at the end must come from handling the entries.
    e.selectedSlot = -1;
    // Runs the queued messages on this thread. Before this call the slots are still empty, which
    // shows that the bundle thread did not fill them itself.
    e.socket->PumpMessages();
    ASSERT_NE(nullptr, e.selectSlots[0]);
    ASSERT_NE(nullptr, e.selectSlots[1]);
    EXPECT_EQ(nullptr, e.selectSlots[2]);
    EXPECT_STREQ("Alda", e.selectSlots[0]->name.c_str());
    EXPECT_EQ(11u, e.selectSlots[0]->id);
    EXPECT_STREQ("Brann", e.selectSlots[1]->name.c_str());
    EXPECT_EQ(0, e.selectedSlot);
}

// A character of the account (id 15 or 59) whose ints from +48 to +104 hold
// their own offset and whose eight stat ints (+108) are 7i - 3.
MessageBytes FullSelectEntry(uint16_t id, uint32_t entityId, const char* name)
{
    // The payload starts behind the 12-byte header: the id is at 12 and the 32-byte name at 16, so
    // the first int lands on 48. Fifteen ints up to 104 follow, then the stats from 108.
    ByteWriter payload;
    payload.U32(entityId).Text(name, 32);
    for (int32_t at = 48; at <= 104; at += 4) {
        payload.I32(at);
    }
    for (int32_t i = 0; i < 8; ++i) {
        // Gives -3, 4, 11 and so on up to 46, so a negative value is covered as well.
        payload.I32(7 * i - 3);
    }
    return BuildMessage(id, payload);
}

// Message 207: +12 id, +16 clear flag, +17 name, +49 description, +1076 position.
MessageBytes StartLocation(int32_t id, const char* name, const char* description, int32_t sector, float x)
{
    // The description ends at 49 + 1024 = 1073, and three zero bytes bring the position to 1076.
    // The whole message is 1104 bytes long.
    return BuildMessage(207, ByteWriter()
                                 .I32(id)
                                 .U8(0)
                                 .Text(name, 32)
                                 .Text(description, 1024)
                                 .Zeros(3)
                                 .I32(sector)
                                 .F32(x)
                                 .F32(2.0f)
                                 .F32(3.0f)
                                 .F32(0.25f)
                                 .F32(0.5f)
                                 .F32(0.75f));
}

// The flag after the id is 1 here and 0 in StartLocation. 4 + 1 + 1087 payload bytes give the same
// 1104 bytes in all.
MessageBytes ClearStartLocations() { return BuildMessage(207, ByteWriter().I32(0).U8(1).Zeros(1087)); }

// Message 37 with a distinct value in every field.
MessageBytes Environment()
{
    // The floats are sums of powers of two, which a float holds exactly, so the test can compare
    // them with EXPECT_EQ.
    return BuildMessage(37, ByteWriter()
                                .U32(0)
                                .U32(1622000000)  // +16 real time, low
                                .U32(0)           // +20 real time, high
                                .U32(0)
                                .F32(0.125f)   // +28 cloud cover
                                .F32(0.0625f)  // +32 cloud rate
                                .F32(0.375f)   // +36 wind strength
                                .F32(0.03125f) // +40 wind rate
                                .F32(0.625f)   // +44 snow amount
                                .F32(0.015625f) // +48 snow rate
                                .U8(2)         // +52 precipitation: snow
                                .U8(9));       // +53 weather flag
}

TEST_F(SessionTest, SessionMessagesFillTheSlotsThePlayerAndTheWorld)
{
    YorvuEngine& e = Engine();
    // Left in the list on purpose: the clear message in the bundle must remove it.
    e.player->AddStartLocation(99, YTextShort("stale"), YTextLong("from an earlier session"), YPosition());
    ScriptedServerPeer peer;
    Accepted(peer)
        .SendBundle({FullSelectEntry(15, 21, "Alda"), FullSelectEntry(59, 22, "Brann"), Environment(),
                     ClearStartLocations(), StartLocation(5, "North Shore", "Cold and windy.", 4410, 1.5f),
                     StartLocation(6, "Old Ford", "", 4411, 7.5f), Ping(44)},
                    2)
        .Expect(1, [](const MessageBytes& m) { return m == Ping(44); }, 1);
    TicketLogin(peer);
    ASSERT_TRUE(peer.Finish());
    // The ping is the last part of the bundle. Waiting for it makes sure that the weather has been
    // recorded and the rest queued before this thread goes on.
    ASSERT_TRUE(WaitFor([&] { return e.pingMs.load() == 44; }, 2000));
    ASSERT_NE(nullptr, e.world);
    // The weather was recorded on the bundle thread, before the ping; the
    // world's update on this thread applies it.
    e.world->Update(0.0f, e.gameClock);
    e.socket->PumpMessages();

    // Slot 0 came as message 15 and slot 1 as message 59; both ids must be read with the same
    // layout.
    for (int32_t slot = 0; slot < 2; ++slot) {
        const YorvuPlayer* character = e.selectSlots[slot];
        ASSERT_NE(nullptr, character) << slot;
        EXPECT_EQ(21u + slot, character->id);
        EXPECT_STREQ(slot == 0 ? "Alda" : "Brann", character->name.c_str());
        // Values 0-3 from +48, 5-11 from +68, 16 and 17 from +100; the
        // others (and the ints at +64 and +96) keep their defaults.
        CharacterAppearance expected;
        // The two arrays run in step: appearance value fromMessage[k] is read from offsets[k], and
        // by construction of the entry holds that offset as its number. Value 5, for example, must
        // be 68 and value 16 must be 100.
        const int32_t fromMessage[] = {0, 1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 16, 17};
        const int32_t offsets[] = {48, 52, 56, 60, 68, 72, 76, 80, 84, 88, 92, 100, 104};
        for (size_t k = 0; k < 13; ++k)
            expected.values[fromMessage[k]] = offsets[k];
        // Goes over all values and not just the thirteen, so a field written to a wrong place
        // shows up as a changed default.
        for (int32_t i = 0; i < CharacterAppearance::ValueCount; ++i) {
            EXPECT_EQ(expected.values[i], character->appearance.values[i]) << "slot " << slot << " value " << i;
        }
        EXPECT_EQ(75.0f, character->appearance.Float(20)) << "melanin keeps its default";
        for (int32_t i = 0; i < YorvuPlayer::StatCount; ++i) {
            // Each stat int becomes the current value as a float, -3 for stat 0 and 46 for stat 7,
            // while the maximum stays 0 because the entry does not carry it.
            EXPECT_EQ(static_cast<float>(7 * i - 3), character->stats[i].current) << "slot " << slot << " stat " << i;
            EXPECT_EQ(0.0f, character->stats[i].maximum) << "slot " << slot << " stat " << i;
        }
    }

    EXPECT_EQ(0.125f, e.world->cloudCover);
    EXPECT_EQ(0.0625f, e.world->cloudRate);
    EXPECT_EQ(0.375f, e.world->windStrength);
    EXPECT_EQ(0.03125f, e.world->windRate);
    EXPECT_EQ(0.625f, e.world->snowAmount);
    EXPECT_EQ(0.015625f, e.world->snowRate);
    EXPECT_EQ(9, e.world->weatherFlag);

    // The clear dropped the stale entry; the two new ones follow in order.
    const std::vector<YStartLocation>& places = e.player->startLocations;
    // Two and not three: the stale entry is gone. The clear message itself must not leave an entry
    // with id 0 either.
    ASSERT_EQ(2u, places.size());
    EXPECT_EQ(5, places[0].id);
    EXPECT_STREQ("North Shore", places[0].name.c_str());
    EXPECT_STREQ("Cold and windy.", places[0].description.c_str());
    EXPECT_EQ(4410, places[0].position.sector);
    EXPECT_EQ(1.5f, places[0].position.x);
    EXPECT_EQ(2.0f, places[0].position.y);
    EXPECT_EQ(3.0f, places[0].position.z);
    EXPECT_EQ(0.25f, places[0].position.pitch);
    EXPECT_EQ(0.5f, places[0].position.yaw);
    EXPECT_EQ(0.75f, places[0].position.roll);
    EXPECT_EQ(6, places[1].id);
    EXPECT_STREQ("Old Ford", places[1].name.c_str());
    EXPECT_EQ(4411, places[1].position.sector);
    EXPECT_EQ(7.5f, places[1].position.x);
}

// A select entry of a male with shirt variant 3, head 2, eyes 1, hair 1 of
// colour 2 and beard 1, height 180 and weight 80.
MessageBytes HumanSelectEntry(uint32_t entityId, const char* name)
{
    // The same layout as FullSelectEntry: 5 + 7 + 3 = 15 ints from 48 to 104, then eight stats.
    ByteWriter payload;
    payload.U32(entityId).Text(name, 32);
    payload.I32(0).I32(0).I32(0).I32(3).I32(0);              // values 0-3, +64 unread
    payload.I32(0).I32(2).I32(1).I32(1).I32(2).I32(1).I32(2); // values 5-11
    payload.I32(0).I32(180).I32(80);                          // +96 unread, values 16, 17
    for (int32_t i = 0; i < 8; ++i)
        payload.I32(50);
    return BuildMessage(15, payload);
}

// The select screen's characters get their models from the sample human's
// packs as the entries arrive: body, then head, hair and beard by their looks.
TEST_F(SessionTest, SelectEntriesLoadTheirModelsWithTheirLooks)
{
    YorvuEngine& e = Engine();
    // Both packs are made before the login and live to the end of the test, because the models are
    // loaded from them while the entries are handled.
    RenderPack character("Character", SampleCharacterPack().files, true);
    RenderPack anim("Anim", SampleAnimationPack().files, true);
    ASSERT_TRUE(character.Written() && anim.Written());
    ScriptedServerPeer peer;
    Accepted(peer).SendBundle({HumanSelectEntry(31, "Cora"), Ping(45)}, 2).Expect(1, [](const MessageBytes& m) {
        return m == Ping(45);
    }, 1);
    TicketLogin(peer);
    ASSERT_TRUE(peer.Finish());
    ASSERT_TRUE(WaitFor([&] { return e.pingMs.load() == 45; }, 2000));
    // The entry is handled here, on the main thread, so the slot and its model can be checked
    // directly afterwards.
    e.socket->PumpMessages();

    ASSERT_NE(nullptr, e.selectSlots[0]);
    YorvuCreature& cora = *e.selectSlots[0];
    // The height of 180 in the entry becomes a scale of 1.8.
    EXPECT_FLOAT_EQ(1.8f, cora.scale) << "the looks went through SetAppearance";
    ASSERT_NE(nullptr, cora.model);
    const Character& model = *cora.model;
    EXPECT_EQ(0, model.animationSet);
    ASSERT_NE(nullptr, model.slots[0].animation) << "idle playing";
    const CharacterAssets& assets = e.world->characterAssets;
    // Turns a mesh index into the mesh's name. An index without a mesh gives an empty string, so a
    // missing part fails the comparison and does not end the test run.
    auto meshName = [&assets](int32_t index) {
        const DXSkinMesh* mesh = assets.Mesh(index);
        return std::string(mesh != nullptr ? mesh->name.c_str() : "");
    };
    EXPECT_EQ("human_torso", meshName(model.parts[2].mesh));
    // The variant number from the entry is the two-digit end of the name: head 2 gives _02, while
    // hair 1 and beard 1 give _01. The hair also has a flat mesh.
    EXPECT_EQ("creature_human_m_head_02", meshName(model.parts[0].mesh));
    EXPECT_EQ("creature_human_m_hair_01", meshName(model.hair.mesh));
    EXPECT_EQ("creature_human_m_hair_01_flat", meshName(model.flatHair.mesh));
    EXPECT_EQ("creature_human_m_beard_01", meshName(model.beard.mesh));
    EXPECT_FLOAT_EQ(255.0f, model.parts[CharacterPartEyes].color[3]) << "the eyes were set";
}

TEST_F(SessionTest, SilentServerGetsKeepAlives)
{
    // Lowered before the login, so the session starts with it. At 250 ms the two keep-alives come
    // well before a script step would time out.
    Engine().keepAliveWaitMs = 250;
    // A keep-alive is message 1 with no payload, just the header.
    const auto keepAlive = [](const MessageBytes& m) { return m == BuildMessage(1); };
    ScriptedServerPeer peer;
    // Two in a row show that the wait starts again after the first, and both must use connection
    // 1.
    Accepted(peer).Expect(1, keepAlive, 1).Expect(1, keepAlive, 1);
    TicketLogin(peer);
    EXPECT_TRUE(peer.Finish());
    // Silence from the server is not a lost connection: the state is still 0.
    EXPECT_EQ(0, Engine().clientState.GetConnectionState());
}

TEST_F(SessionTest, LostConnectionShowsItsTextAndTheFrameClosesTheSession)
{
    // Losing either connection has to end the session in the same way. A disconnect message from
    // the server has its own text.
    const struct {
        const char* what;
        std::function<void(ScriptedServerPeer&)> script;
        const char* text;
    } cases[] = {
        {"connection 1 closed", [](ScriptedServerPeer& p) { p.Close(1); }, "Connection To Server Lost!"},
        {"connection 2 closed", [](ScriptedServerPeer& p) { p.Close(2); }, "Connection To Server Lost!"},
        {"a header of 2 MiB", [](ScriptedServerPeer& p) {
             // 2u << 20 is 2097152 bytes, announced by a bare header with no body behind it. The
             // session must end on the header and not wait for that many bytes.
             p.SendRaw(Scrambled(ByteWriter().U16(18).U16(0).U32(2u << 20).U16(0).U16(0).Release()), 2);
         }, "Connection To Server Lost!"},
        {"the server says so", [](ScriptedServerPeer& p) { p.Send(BuildMessage(3), 2); }, "Disconnected From Server"},
    };
    YorvuEngine& e = Engine();
    for (const auto& c : cases) {
        e.alertList->ClearAlerts();
        ScriptedServerPeer peer;
        Accepted(peer);
        c.script(peer);
        TicketLogin(peer);
        EXPECT_TRUE(peer.Finish()) << c.what;
        // The loss is noticed on another thread, so the state is polled for up to 3 seconds before
        // the alerts are read.
        ASSERT_TRUE(WaitFor([&] { return e.clientState.GetConnectionState() == YClientState::ConnectionLost; }, 3000))
            << c.what;
        // The accepted login has left its own alert, so just the newest line is compared.
        EXPECT_EQ(c.text, Alerts().back()) << c.what;
        // Fills a slot that this session did not use, to see that closing empties the select
        // slots. The pointer is the engine's from here on; the test does not delete it.
        e.selectSlots[3] = new YorvuPlayer(5);

        // What the frame does at connection state 2.
        e.CloseConnections(false);
        ExpectBackAtTheLoginWindow(c.what);
        EXPECT_FALSE(e.clientState.characterScreen) << c.what;
        EXPECT_EQ(nullptr, e.selectSlots[3]) << c.what;
        // Unlike the world and the socket, a player must still be there after closing, now with id
        // 0.
        ASSERT_NE(nullptr, e.player) << c.what;
        EXPECT_EQ(0u, e.player->id) << c.what;
        // Takes the pending request, which the getter on the next line then reports. Closing the
        // session must have asked for screen mode 3.
        e.clientState.TakeScreenModeRequest();
        EXPECT_EQ(3, e.clientState.GetTakenScreenMode()) << c.what;
        // Nothing was asked of the server on the way out.
        for (const PeerMessage& m : peer.Received()) {
            // Message 2 is the quit request, which belongs to a logout and not to a connection
            // that is already lost.
            EXPECT_NE(2, m.Id()) << c.what;
        }
    }
}

TEST_F(SessionTest, LogoutSendsTheQuitRequestOnce)
{
    YorvuEngine& e = Engine();
    {
        ScriptedServerPeer peer;
        Accepted(peer)
            .Expect(2, [](const MessageBytes& m) { return m == BytesOf(MakeQuitRequest()); })
            .Close(1)
            .Close(2);
        TicketLogin(peer);
        // Sets by hand the state of a player who asked to log out. It is this state that makes
        // CloseConnections send the quit request the peer waits for.
        e.clientState.SetConnectionState(YClientState::ConnectionLogOutAsked);
        e.CloseConnections(false);
        EXPECT_TRUE(peer.Finish());
        ExpectBackAtTheLoginWindow("logout");
        // The server closes both connections during the logout, and that must not be reported as a
        // loss. The list therefore still holds the login's line alone.
        EXPECT_EQ(std::vector<std::string>{"Connected To Server "}, Alerts()) << "no lost connection";
    }
    {
        // At shutdown after the countdown has sent its own request: none more.
        ScriptedServerPeer peer;
        // The peer keeps both connections open for 300 ms before it closes them, so the engine
        // begins to close while the server is still there.
        Accepted(peer).Wait(300).Close(1).Close(2);
        TicketLogin(peer);
        // In this state the request counts as sent already, so closing must not send another.
        e.clientState.SetConnectionState(YClientState::ConnectionQuitSent);
        e.CloseConnections(true);
        EXPECT_TRUE(peer.Finish());
        ExpectBackAtTheLoginWindow("shutdown");
        // Checked after the call with true alone: at shutdown no retired socket may be left behind
        // either.
        EXPECT_EQ(nullptr, e.retiredSocket);
        for (const PeerMessage& m : peer.Received()) {
            EXPECT_NE(2, m.Id());
        }
    }
}

}  // namespace

TEST_F(SessionTest, OnlinePlayWithoutProtocolSettingsSaysSoAndConnectsNothing)
{
    // Start-up found no protocol.cfg: no key was set.
    ClearScrambleKey();
    const std::vector<std::string> expected = {"Protocol Settings Missing: Online Play Unavailable"};

    // With a key set, Play returns true even when no server listens, because the connection comes
    // later. Here it must refuse at once.
    EXPECT_FALSE(Engine().Play());
    // Would deliver a ticket if Play had asked for one; the unchanged alert list shows that
    // nothing was pending.
    SteamAPI_RunCallbacks();
    EXPECT_EQ(expected, Alerts());
    EXPECT_EQ(nullptr, Engine().socket);
    EXPECT_EQ(nullptr, Engine().world);

    // The account link must show the same line by itself, so the one from Play is removed first.
    Engine().alertList->ClearAlerts();
    EXPECT_FALSE(Engine().LinkAccount("someone", "secret"));
    EXPECT_EQ(expected, Alerts());
    EXPECT_EQ(nullptr, Engine().socket);
    EXPECT_EQ(nullptr, Engine().world);
}
