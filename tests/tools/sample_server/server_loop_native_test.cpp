// The sample server's connections over real loopback sockets: a client that
// speaks as the game client does logs in and gets the character list on its
// connection; bytes that are no message end a connection; the quit request
// ends the session, and a server serving once ends with its client.
#include "sample_server/server_loop.h"

#include "sample_server/message_stream.h"

#include "net/message_frame.h"
#include "net/session_messages.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <mutex>
#include <thread>

namespace {

// Runs a ServerLoop on a thread of its own and talks to it through blocking loopback sockets.
// LoopbackClient frames and sends messages, and puts the bytes it receives through a MessageStream
// to get the message ids back. The test logs one client in, has a second one dropped for bad
// bytes, quits with the first and waits for the loop to end by itself. The log is filled from the
// loop's callback and read by the test, so both take the same lock.
class LoopbackClient {
public:
    // A failed connect is only noted, since ASSERT cannot be used in a constructor; the test
    // checks Connected before it sends anything.
    explicit LoopbackClient(uint16_t port)
    {
        m_socket = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in at = {};
        at.sin_family = AF_INET;
        at.sin_port = htons(port);
        inet_pton(AF_INET, "127.0.0.1", &at.sin_addr);
        m_connected = connect(m_socket, reinterpret_cast<const sockaddr*>(&at), sizeof at) == 0;
    }
    ~LoopbackClient() { close(m_socket); }
    bool Connected() const { return m_connected; }

    bool Send(const MessageBytes& message) { return SendRaw(WireBytes(message)); }
    bool SendRaw(const MessageBytes& wire)
    {
        // Empty wire bytes mean the message could not be framed. MSG_NOSIGNAL makes a write to a
        // closed connection return an error, where a SIGPIPE would end the whole test process.
        return !wire.empty() && send(m_socket, wire.data(), wire.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(wire.size());
    }
    // True when the server closes the connection within the time.
    bool ClosedByServer(int timeoutMs = 5000)
    {
        // Each turn counts as 20 ms even when poll returns at once, so 5000 allows at most 250
        // turns. Bytes that arrive meanwhile are dropped and never reach m_stream, so messages
        // still expected must be read before this call.
        for (int waited = 0; waited < timeoutMs; waited += 20) {
            pollfd wait = {m_socket, POLLIN, 0};
            if (poll(&wait, 1, 20) <= 0)
                continue;
            uint8_t buffer[256];
            // 0 is an orderly close and a negative value a failed connection, such as a reset;
            // both count as closed.
            if (recv(m_socket, buffer, sizeof buffer, 0) <= 0)
                return true;
        }
        return false;
    }
    // The ids of the messages that arrive within the time, until count came.
    std::vector<uint16_t> Read(size_t count, int timeoutMs = 5000)
    {
        std::vector<uint16_t> ids;
        for (int waited = 0; ids.size() < count && waited < timeoutMs; waited += 20) {
            pollfd wait = {m_socket, POLLIN, 0};
            if (poll(&wait, 1, 20) <= 0)
                continue;
            uint8_t buffer[8192];
            const ssize_t n = recv(m_socket, buffer, sizeof buffer, 0);
            if (n <= 0)
                break;
            m_stream.Append(buffer, static_cast<size_t>(n));
            MessageBytes m;
            // One recv can bring several messages, so the result may hold more ids than count. The
            // bytes of an unfinished message stay in m_stream for the next recv or the next Read.
            while (m_stream.Next(m) == MessageStream::Result::Message)
                ids.push_back(MessageId(m));
        }
        return ids;
    }

private:
    int m_socket = -1;
    bool m_connected = false;
    MessageStream m_stream;
};

TEST(SampleServerLoop, ServesLoginAndTheCharacterListOverLoopback)
{
    const ServerSettings settings = SampleServerSettings();
    ASSERT_TRUE(SetScrambleKey(settings.scrambleKey.c_str()));
    std::vector<std::string> log;
    std::mutex logLock;
    ServerLoop loop(settings, [&](const std::string& line) {
        std::lock_guard<std::mutex> hold(logLock);
        log.push_back(line);
    });
    std::string error;
    // Port 0 lets the system pick a free port, so runs side by side do not collide; the clients
    // ask Port for it afterwards.
    ASSERT_TRUE(loop.Listen("127.0.0.1", 0, error)) << error;
    std::atomic<bool> stop{false};
    std::atomic<bool> ended{false};
    // Once: the loop ends by itself when the client that logged in is gone.
    std::thread serving([&] {
        loop.Run(stop, true);
        ended = true;
    });

    {
        LoopbackClient first(loop.Port());
        LoopbackClient second(loop.Port());
        ASSERT_TRUE(first.Connected());
        ASSERT_TRUE(second.Connected());
        // The login record takes a ticket array of fixed size: the unused rest stays zero and the
        // real length is passed along.
        uint8_t ticket[TicketCapacity] = {};
        std::memcpy(ticket, settings.ticket.data(), settings.ticket.size());
        const YMessage6 login = MakeTicketLogin(20210525, ticket, static_cast<uint32_t>(settings.ticket.size()));
        ASSERT_TRUE(first.Send(MessageBytes(reinterpret_cast<const uint8_t*>(&login),
                                            reinterpret_cast<const uint8_t*>(&login) + sizeof login)));
        EXPECT_EQ(first.Read(1), std::vector<uint16_t>{5});
        const YMessage18 notice = MakeChatMessage(7, "enters the character screen");
        ASSERT_TRUE(first.Send(MessageBytes(reinterpret_cast<const uint8_t*>(&notice),
                                            reinterpret_cast<const uint8_t*>(&notice) + sizeof notice)));
        EXPECT_EQ(first.Read(3), (std::vector<uint16_t>{15, 59, 9}));
        // Bytes that are no message end that connection alone.
        ASSERT_TRUE(second.SendRaw(MessageBytes(12, 0xFF)));
        EXPECT_TRUE(second.ClosedByServer());
        const YMessage2 quit = MakeQuitRequest();
        ASSERT_TRUE(first.Send(MessageBytes(reinterpret_cast<const uint8_t*>(&quit),
                                            reinterpret_cast<const uint8_t*>(&quit) + sizeof quit)));
        EXPECT_TRUE(first.ClosedByServer()) << "the quit request ends the session";
    }
    // Waits for the flag with a limit, because a join alone would block for good on a loop that
    // did not end.
    for (int waited = 0; !ended && waited < 5000; waited += 20)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_TRUE(ended) << "the loop goes on after its client has gone";
    stop = true;
    serving.join();
    std::lock_guard<std::mutex> hold(logLock);
    const std::vector<std::string> expected = {"[1] received ticket login (6)", "[1] sent login reply (5)",
                                               "[1] received character-screen notice (18)",
                                               "[1] sent character (15)", "[1] sent character (59)",
                                               "[1] sent character list complete (9)", "[1] received quit (2)"};
    // The expected lines must come in this order, but other lines may stand between them. next
    // stops at the first one not found, and the failure message shows that line.
    size_t next = 0;
    for (const std::string& line : log)
        if (next < expected.size() && line == expected[next])
            ++next;
    EXPECT_EQ(next, expected.size()) << "the log lacks \"" << (next < expected.size() ? expected[next] : "") << "\"";
}

}  // namespace
