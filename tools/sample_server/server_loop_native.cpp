/*
 * Accepts TCP clients in a single-threaded poll loop, cuts their bytes into messages, hands each
 * message to that client's session and writes the answers back. Listen comes before Run: without
 * it the listener stays -1, which poll skips, and no client is accepted. Reading and ticking both
 * send through Send, and a false result from either makes Run log, close and erase the connection.
 * Because one thread does everything, a send that waits for its client holds up the other
 * connections too.
 */
#include "sample_server/server_loop.h"

#include "sample_server/message_names.h"
#include "sample_server/message_stream.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <list>

namespace {

// Also the longest wait of an idle round in Run, so it bounds how late stop is noticed and gives a
// quiet session about 20 ticks a second.
constexpr int PollMs = 50;
// A send waits at most this long for the client to take its bytes.
constexpr int SendBudgetMs = 2000;

struct Connection {
    int socket = -1;
    int number = 0;
    MessageStream stream;
    std::unique_ptr<ServerSession> session;  // made at the first message
};

bool SendAll(int s, const MessageBytes& bytes)
{
    size_t sent = 0;
    // Taken once for the whole buffer, so a partial send does not start a fresh budget.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(SendBudgetMs);
    while (sent < bytes.size()) {
        // Without MSG_NOSIGNAL a send to a closed peer raises SIGPIPE, which by default ends the
        // process.
        const ssize_t n = send(s, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n > 0) {
            sent += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
            return false;
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        // Waits for room in the socket instead of spinning; the result is not needed, since the
        // next send shows whether there is room.
        pollfd wait = {s, POLLOUT, 0};
        poll(&wait, 1, PollMs);
    }
    return true;
}

}  // namespace

struct ServerLoop::Impl {
    ServerSettings settings;
    ServerSession::Log log;
    int listener = -1;
    uint16_t port = 0;
    int accepted = 0;
    std::list<Connection> connections;
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();

    // Counts on the steady clock from one start shared by all sessions, so the time given to Tick
    // does not jump back when the system clock is changed.
    double Seconds() const
    {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }

    void Note(const Connection& c, const std::string& text)
    {
        log("[" + std::to_string(c.number) + "] " + text);
    }

    // False when the connection must end.
    bool Send(Connection& c, const std::vector<MessageBytes>& messages)
    {
        for (const MessageBytes& m : messages) {
            const MessageBytes wire = WireBytes(m);
            const uint16_t id = MessageId(m);
            // An empty frame means the message could not be packed: it is skipped and the rest
            // still go out.
            if (wire.empty()) {
                Note(c, "cannot frame " + ServerMessageName(id) + " (" + std::to_string(id) + "): not sent");
                continue;
            }
            Note(c, "sent " + ServerMessageName(id) + " (" + std::to_string(id) + ")");
            if (!SendAll(c.socket, wire)) {
                Note(c, "the client does not take what is sent: closing");
                return false;
            }
        }
        return true;
    }

    void Accept()
    {
        const int s = accept(listener, nullptr, nullptr);
        if (s < 0)
            return;
        // On Linux an accepted socket does not inherit O_NONBLOCK; without it recv and send could
        // block the whole loop and SendAll's deadline would not hold.
        fcntl(s, F_SETFL, fcntl(s, F_GETFL, 0) | O_NONBLOCK);
        int on = 1;
        setsockopt(s, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        Connection c;
        c.socket = s;
        c.number = ++accepted;
        connections.push_back(std::move(c));
        Note(connections.back(), "connection accepted");
    }

    // False when the connection must end.
    bool Read(Connection& c)
    {
        // One recv a call: what does not fit makes the next poll return at once, after the other
        // connections had their turn.
        uint8_t buffer[16384];
        const ssize_t n = recv(c.socket, buffer, sizeof buffer, 0);
        if (n == 0) {
            Note(c, "the client closed the connection");
            return false;
        }
        if (n < 0)
            return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
        c.stream.Append(buffer, static_cast<size_t>(n));
        MessageBytes message;
        for (;;) {
            const MessageStream::Result result = c.stream.Next(message);
            if (result == MessageStream::Result::NeedMore)
                return true;
            if (result == MessageStream::Result::Broken) {
                Note(c, "bytes that are not a message: closing");
                return false;
            }
            const uint16_t id = MessageId(message);
            Note(c, "received " + RequestName(id) + " (" + std::to_string(id) + ")");
            if (!c.session) {
                // The log callback copies the number rather than holding the connection; this is
                // the Impl, which owns the connections.
                const int number = c.number;
                c.session.reset(new ServerSession(settings, [this, number](const std::string& line) {
                    log("[" + std::to_string(number) + "] " + line);
                }));
            }
            // The answers go out before the stage is checked, so the last ones of an ending
            // session are still sent.
            if (!Send(c, c.session->Receive(message)))
                return false;
            if (c.session->CurrentStage() == ServerSession::Stage::Ended)
                return false;
        }
    }

    void Close(Connection& c)
    {
        if (c.socket >= 0)
            close(c.socket);
        c.socket = -1;
    }
};

ServerLoop::ServerLoop(const ServerSettings& settings, ServerSession::Log log) : m_impl(new Impl)
{
    m_impl->settings = settings;
    m_impl->log = std::move(log);
}

ServerLoop::~ServerLoop()
{
    for (Connection& c : m_impl->connections)
        m_impl->Close(c);
    if (m_impl->listener >= 0)
        close(m_impl->listener);
}

bool ServerLoop::Listen(const char* address, uint16_t port, std::string& error)
{
    Impl& impl = *m_impl;
    sockaddr_in at = {};
    at.sin_family = AF_INET;
    at.sin_port = htons(port);
    if (inet_pton(AF_INET, address, &at.sin_addr) != 1) {
        error = std::string("not an IPv4 address: ") + address;
        return false;
    }
    impl.listener = socket(AF_INET, SOCK_STREAM, 0);
    int on = 1;
    // The chain stops at the first call that fails, and SO_REUSEADDR lets a restarted server bind
    // while old connections linger.
    if (impl.listener < 0 || setsockopt(impl.listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0 ||
        bind(impl.listener, reinterpret_cast<const sockaddr*>(&at), sizeof at) != 0 || listen(impl.listener, 8) != 0) {
        error = std::string("cannot listen on ") + address + ":" + std::to_string(port) + ": " + std::strerror(errno);
        return false;
    }
    socklen_t length = sizeof at;
    // For port 0 this reads back the port the system picked, which Port then returns.
    getsockname(impl.listener, reinterpret_cast<sockaddr*>(&at), &length);
    impl.port = ntohs(at.sin_port);
    fcntl(impl.listener, F_SETFL, fcntl(impl.listener, F_GETFL, 0) | O_NONBLOCK);
    return true;
}

uint16_t ServerLoop::Port() const { return m_impl->port; }

void ServerLoop::Run(const std::atomic<bool>& stop, bool once)
{
    Impl& impl = *m_impl;
    bool served = false;
    while (!stop && !(once && served && impl.connections.empty())) {
        std::vector<pollfd> watched;
        // Entry 0 is the listener and entry k the k-th connection in list order, which the loop
        // below relies on.
        watched.push_back({impl.listener, POLLIN, 0});
        for (const Connection& c : impl.connections)
            watched.push_back({c.socket, POLLIN, 0});
        if (poll(watched.data(), watched.size(), PollMs) < 0 && errno != EINTR)
            break;
        if (watched[0].revents & POLLIN)
            impl.Accept();
        size_t k = 1;
        for (auto c = impl.connections.begin(); c != impl.connections.end(); ++k) {
            // A connection accepted in this round has no entry: with two watched clients the
            // vector has 3 entries, so the new one at k = 3 is not read until the next round. Any
            // revents count, so hang-ups and errors reach Read as well.
            const bool readable = k < watched.size() && watched[k].revents != 0;
            bool keep = !readable || impl.Read(*c);
            if (keep && c->session)
                keep = impl.Send(*c, c->session->Tick(impl.Seconds()));
            // Looked at before the erase, so a client that logs in and leaves within one round
            // still counts.
            if (c->session && c->session->CurrentStage() != ServerSession::Stage::Login)
                served = true;
            if (keep) {
                ++c;
                continue;
            }
            impl.Note(*c, "connection closed");
            impl.Close(*c);
            c = impl.connections.erase(c);
        }
    }
}
