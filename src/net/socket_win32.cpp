// The WinSock side of the connections: start-up, opening both connections
// with the login exchange, sending, reading whole messages, the reader and
// bundle threads, and closing.
#include "net/socket.h"

#include "core/error_reporter.h"
#include "core/time/system_clock.h"
#include "net/message_frame.h"
#include "net/message_reader.h"
#include "net/session_messages.h"

#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>

#include <cstring>
#include <vector>

namespace {

// Asked for on both the send and the receive side of each connection; 98304 is 96 KiB.
constexpr int SocketBufferBytes = 98304;
// Messages read while waiting for the login reply before giving up.
constexpr uint32_t LoginReplyPasses = 100000;
// Input read and dropped when closing a connection, at most.
constexpr size_t DrainLimitBytes = 1u << 20;

SOCKET AsSocket(uintptr_t value) { return static_cast<SOCKET>(value); }

// 1 when s can be read (or written) within ms, 0 on time-out, -1 on error.
int WaitForSocket(SOCKET s, bool forWriting, uint32_t ms)
{
    fd_set set;
    FD_ZERO(&set);
    FD_SET(s, &set);
    // select takes seconds and microseconds apart, so 2500 ms becomes 2 s and 500000 us. Its first
    // argument is ignored by WinSock, hence the 0.
    timeval wait = {static_cast<long>(ms / 1000), static_cast<long>((ms % 1000) * 1000)};
    const int ready = forWriting ? select(0, nullptr, &set, nullptr, &wait) : select(0, &set, nullptr, nullptr, &wait);
    if (ready == SOCKET_ERROR) {
        return -1;
    }
    return ready > 0 ? 1 : 0;
}

// These codes mean the connection has ended, so ReadExact gives Closed for them and Failed for
// other errors. Both end a reader; the status decides the text that is logged.
bool IsCloseError(int error)
{
    return error == WSAECONNRESET || error == WSAECONNABORTED || error == WSAESHUTDOWN || error == WSAENETRESET;
}

// A connection's bytes: every wait for more is bounded by ReadWaitMs, and a
// socket that has nothing yet is waited on, never spun on.
class SocketSource final : public YByteSource {
public:
    explicit SocketSource(SOCKET s) : m_socket(s) {}

    // Fills out completely or says why not, with got holding the bytes that did arrive. ReadWaitMs
    // bounds each wait, not the whole read, so a slow but steady peer can take longer in total.
    YReadStatus ReadExact(uint8_t* out, size_t count, size_t& got) override
    {
        got = 0;
        while (got < count) {
            const int ready = WaitForSocket(m_socket, false, YNetSocketClient::ReadWaitMs);
            if (ready < 0) {
                return YReadStatus::Failed;
            }
            if (ready == 0) {
                // Idle promises that nothing was consumed, so the caller may simply try again
                // later. With 5 of 12 bytes taken, a retry would start in the middle of a message,
                // so that time-out is Failed.
                return got == 0 ? YReadStatus::Idle : YReadStatus::Failed;
            }
            const int n = recv(m_socket, reinterpret_cast<char*>(out + got), static_cast<int>(count - got), 0);
            if (n > 0) {
                got += static_cast<size_t>(n);
                continue;
            }
            if (n == 0) {
                // A zero from recv is the peer's orderly close. It is Closed even when part of the
                // count has arrived, and got shows how much.
                return YReadStatus::Closed;
            }
            const int error = WSAGetLastError();
            // WSAEventSelect makes the sockets non-blocking, so recv can still find nothing after
            // select said ready. That is no error: the loop waits again.
            if (error != WSAEWOULDBLOCK) {
                return IsCloseError(error) ? YReadStatus::Closed : YReadStatus::Failed;
            }
        }
        return YReadStatus::Done;
    }

private:
    SOCKET m_socket;
};

// A TCP socket with the client's options, connected to the peer.
int32_t OpenTcp(const sockaddr_in& peer, SOCKET& out)
{
    const SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (s == INVALID_SOCKET) {
        return LoginInvalidSocket;
    }
    const int bufferBytes = SocketBufferBytes;
    const BOOL noDelay = TRUE;
    // The options go on before connect, so the receive size can count when TCP agrees its window.
    // Their results are not checked: a refused option does not stop the connection.
    setsockopt(s, SOL_SOCKET, SO_SNDBUF, reinterpret_cast<const char*>(&bufferBytes), sizeof bufferBytes);
    setsockopt(s, SOL_SOCKET, SO_RCVBUF, reinterpret_cast<const char*>(&bufferBytes), sizeof bufferBytes);
    setsockopt(s, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&noDelay), sizeof noDelay);
    // The socket is still blocking here, so connect returns only once it has succeeded or failed.
    // On failure the socket is closed and out stays untouched; on success the caller owns it.
    if (connect(s, reinterpret_cast<const sockaddr*>(&peer), sizeof peer) != 0) {
        closesocket(s);
        return LoginNoConnect;
    }
    out = s;
    return LoginAccepted;
}

// A reader ends: quietly when our own side is closing; otherwise the
// session is over.
bool EndReading(YNetSocketClient& client, int32_t connection, const char* why)
{
    // ShutdownConnection sets closing before it shuts the socket, so a reader woken by our own
    // close reports nothing. The result is false on both paths, so callers can return it directly
    // as "stop reading".
    if (client.pair.closing) {
        return false;
    }
    YTextLong line("Server connection ");
    line.AppendInt(connection);
    line.Append(": ");
    line.Append(why);
    LogText(line);
    ReportWarning("Sockets WaitEvent Info");
    client.ReportConnectionLost();
    return false;
}

// CreateThread passes a single pointer, so the connection number lies in the choice of thread
// function. The client must outlive the thread; DisconnectServer waits for it to end.
DWORD WINAPI ReaderThread1(LPVOID client)
{
    static_cast<YNetSocketClient*>(client)->RunReader(1);
    return 0;
}

DWORD WINAPI ReaderThread2(LPVOID client)
{
    static_cast<YNetSocketClient*>(client)->RunReader(2);
    return 0;
}

DWORD WINAPI BundleQueueThread(LPVOID client)
{
    static_cast<YNetSocketClient*>(client)->RunBundleThread();
    return 0;
}

// A code outside this table gives an empty text, and the report box then shows only its prefix.
const char* WinSockErrorText(int32_t code)
{
    switch (code) {
    case 10014: return "Data Pointer Invalid";
    case 10036: return "Blocking WinSock Version In Progress";
    case 10050: return "Network Subsystem Error";
    case 10067: return "Task Limit Reached";
    case 10091: return "Network Subsystem Not Ready";
    case 10092: return "Version Not Supported";
    case 10093: return "Not Initialized";
    default: return "";
    }
}

// Takes the handle by reference and nulls it, so a second call does nothing and DisconnectServer
// and ReleaseHandles can both pass over the same fields. Closing a thread's handle does not end
// the thread.
void CloseHandleAndClear(void*& handle)
{
    if (handle != nullptr) {
        CloseHandle(static_cast<HANDLE>(handle));
        handle = nullptr;
    }
}

}  // namespace

void ReportWinSockError(int32_t code)
{
    YTextLong text("WinSock Error: ");
    text.Append(WinSockErrorText(code));
    ShowReportBox(nullptr, text, "WinSock Error", YReportIcon::Error);
}

bool StartWinSock()
{
    WSADATA data;
    // WSAStartup returns its error code directly; WSAGetLastError cannot be used before it has
    // succeeded.
    const int started = WSAStartup(MAKEWORD(2, 0), &data);
    if (started != 0) {
        ReportWinSockError(started);
        return false;
    }
    // Start-up can succeed with a lower version than the one asked for. It then still counts as
    // started, so this return and the later failures call StopWinSock to balance it.
    if (data.wVersion != MAKEWORD(2, 0)) {
        StopWinSock();
        ShowReportBox(nullptr, "WinSock Error: Version Not Supported", "WinSock Error", YReportIcon::Error);
        return false;
    }
    // The protocol list: first its size (the call fails for want of room),
    // then TCP and UDP into it.
    DWORD size = 0;
    if (WSAEnumProtocolsA(nullptr, nullptr, &size) != SOCKET_ERROR && WSAGetLastError() != WSAENOBUFS) {
        StopWinSock();
        return false;
    }
    // The extra entry covers the remainder of the division and keeps the list from being empty
    // when size is 0.
    std::vector<WSAPROTOCOL_INFOA> list(size / sizeof(WSAPROTOCOL_INFOA) + 1);
    DWORD length = static_cast<DWORD>(list.size() * sizeof(WSAPROTOCOL_INFOA));
    INT protocols[] = {IPPROTO_TCP, IPPROTO_UDP, 0};
    // The protocol array ends with its 0 entry. The list is not kept: only whether the call
    // succeeds matters.
    if (WSAEnumProtocolsA(protocols, list.data(), &length) == SOCKET_ERROR) {
        StopWinSock();
        return false;
    }
    return true;
}

void StopWinSock()
{
    if (WSACleanup() != 0) {
        ReportWinSockError(WSAGetLastError());
    }
}

int32_t YNetSocketClient::OpenConnections(const char* address, int32_t port, const void* loginMessage)
{
    sockaddr_in peer = {};
    peer.sin_family = AF_INET;
    peer.sin_port = htons(static_cast<u_short>(port));
    // inet_pton takes a dotted IPv4 address only, so a host name is refused here. The port cast
    // above may have cut a value outside 1 to 65535, but this check returns before the address is
    // used.
    if (address == nullptr || port <= 0 || port > 65535 || inet_pton(AF_INET, address, &peer.sin_addr) != 1) {
        return LoginNoConnect;
    }
    // Flags from an earlier session are cleared first: DisconnectServer leaves closing set, and
    // the new readers would stop at once on it.
    pair.closing = false;
    pair.skipDrain = false;
    m_lost = false;

    SOCKET first = INVALID_SOCKET;
    int32_t result = OpenTcp(peer, first);
    if (result != LoginAccepted) {
        return result;
    }
    // Stored as soon as it is open, because the returns below close nothing themselves:
    // DisconnectServer and ReleaseHandles close what they find in pair.
    pair.Connection(1).socket = static_cast<uintptr_t>(first);
    static_assert(sizeof peer == sizeof pair.peerAddress, "an IPv4 socket address is 16 bytes");
    std::memcpy(pair.peerAddress, &peer, sizeof peer);
    pair.peerAddressLength = sizeof peer;

    if (!SendRecord(loginMessage)) {
        return LoginNoReply;
    }
    // The reply, read here: the reader threads do not run yet. Any other
    // message is dropped.
    SocketSource source(first);
    std::vector<uint8_t> reply;
    bool found = false;
    // Messages with another id and dropped ones each use up a pass. Any other status ends the
    // wait, Idle included, so a silent server is not asked for 100000 time-outs.
    for (uint32_t pass = 0; pass < LoginReplyPasses && !found; ++pass) {
        const YReceiveStatus status = ReceiveMessage(source, reply, m_unpack[0]);
        if (status == YReceiveStatus::Message) {
            YMessageHeader header;
            found = ReadMessageHeader(reply.data(), reply.size(), header) && header.id == LoginReplyId;
        } else if (status != YReceiveStatus::Dropped) {
            YTextLong line("Login reply: ");
            line.Append(ReceiveStatusText(status));
            LogText(line);
            break;
        }
    }
    YLoginReply values;
    if (!found) {
        return LoginNoReply;
    }
    if (!ReadLoginReply(reply.data(), static_cast<uint32_t>(reply.size()), values)) {
        ReportWarning("Login reply too short");
        return LoginNoReply;
    }
    // A nonzero result from the server goes to the caller unchanged, beside the codes made here.
    // The second connection is opened only after a zero.
    if (values.result != 0) {
        return values.result;
    }
    loginValueA = values.accessLevel;
    loginValueB = values.accountValue;

    SOCKET second = INVALID_SOCKET;
    result = OpenTcp(peer, second);
    if (result != LoginAccepted) {
        return result;
    }
    pair.Connection(2).socket = static_cast<uintptr_t>(second);

    for (YSocketConnection& connection : pair.connections) {
        // Auto-reset: the wait that sees the signal also clears it.
        HANDLE readable = CreateEventA(nullptr, FALSE, FALSE, nullptr);
        if (readable == nullptr) {
            return LoginInvalidSocket;
        }
        connection.readEvent = readable;
        // This switches the socket to non-blocking, which is why it comes after the login
        // exchange. Input that is already waiting signals the event at once, so bytes that came
        // behind the login reply are not missed.
        if (WSAEventSelect(AsSocket(connection.socket.load()), readable, FD_READ | FD_CLOSE) != 0) {
            return LoginInvalidSocket;
        }
    }
    // The queue event is kept across sessions: DisconnectServer leaves it and only ReleaseHandles
    // closes it, so a reconnect finds it already made.
    if (pair.queueEvent == nullptr) {
        pair.queueEvent = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    }
    // Manual-reset, unlike the others: one SetEvent has to release all three threads and must stay
    // set for one that is busy when it comes.
    pair.stopEvent = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    if (pair.queueEvent == nullptr || pair.stopEvent == nullptr) {
        return LoginInvalidSocket;
    }
    // Set before any thread can run, since DropConnection reports a loss only while this is true.
    connected = true;
    pair.readerThread1 = CreateThread(nullptr, 0, ReaderThread1, this, 0, nullptr);
    pair.readerThread2 = CreateThread(nullptr, 0, ReaderThread2, this, 0, nullptr);
    pair.bundleThread = CreateThread(nullptr, 0, BundleQueueThread, this, 0, nullptr);
    if (pair.readerThread1 == nullptr || pair.readerThread2 == nullptr || pair.bundleThread == nullptr) {
        return LoginInvalidSocket;
    }
    return LoginAccepted;
}

bool YNetSocketClient::SendWire(const uint8_t* wire, size_t count)
{
    size_t sent = 0;
    {
        // Held for the whole message, so messages from different threads cannot mix on connection
        // 1, the one all sending uses. The block ends before DropConnection is called.
        YScopedLock hold(m_sendLock);
        const SOCKET s = AsSocket(pair.Connection(1).socket.load());
        if (s == 0 || m_lost) {
            return false;
        }
        const uint32_t start = TimerMilliseconds();
        while (sent < count) {
            const int n = send(s, reinterpret_cast<const char*>(wire + sent), static_cast<int>(count - sent), 0);
            if (n > 0) {
                sent += static_cast<size_t>(n);
                continue;
            }
            if (n != SOCKET_ERROR || WSAGetLastError() != WSAEWOULDBLOCK) {
                break;
            }
            // Unsigned subtraction stays right when the timer wraps: from 4294967290 to 10 gives
            // 16. The budget covers the whole message, so each wait gets only what is left of it.
            const uint32_t elapsed = TimerMilliseconds() - start;
            if (elapsed >= SendBudgetMs || WaitForSocket(s, true, SendBudgetMs - elapsed) <= 0) {
                break;
            }
        }
    }
    if (sent == count) {
        return true;
    }
    if (!pair.closing) {
        // A message cut part-way would put the server's framing out of step.
        LogText("Server connection 1: a message could not be sent whole");
        DropConnection();
    }
    return false;
}

void YNetSocketClient::DropConnection()
{
    // Shut down but not closed: the reader threads may still be using these handles, and shutdown
    // makes their reads end. DisconnectServer closes them after the threads are gone.
    for (YSocketConnection& connection : pair.connections) {
        const SOCKET s = AsSocket(connection.socket.load());
        if (s != 0) {
            shutdown(s, SD_BOTH);
        }
    }
    // During the login exchange connected is still false, and the failure reaches the caller
    // through OpenConnections' result instead.
    if (connected) {
        ReportConnectionLost();
    }
}

void YNetSocketClient::WakeBundleThread()
{
    // Null until the first session gets as far as making it. A signal set while the bundle thread
    // is busy is kept for its next wait; several before that wait count as one.
    if (pair.queueEvent != nullptr) {
        SetEvent(static_cast<HANDLE>(pair.queueEvent));
    }
}

bool YNetSocketClient::ReceiveOneMessage(int32_t connection)
{
    YSocketConnection& from = pair.Connection(connection);
    const SOCKET s = AsSocket(from.socket.load());
    if (pair.closing || s == 0) {
        return false;
    }
    WSANETWORKEVENTS events = {};
    // The query also clears the recorded events and resets readEvent in one step, so an event that
    // comes later signals again.
    if (WSAEnumNetworkEvents(s, static_cast<HANDLE>(from.readEvent), &events) != 0) {
        return EndReading(*this, connection, "the network event query failed");
    }
    // A signal can outlast its data when an earlier read has already taken it. Nothing is wrong,
    // and the reader goes on.
    if ((events.lNetworkEvents & (FD_READ | FD_CLOSE)) == 0) {
        return true;
    }
    if ((events.lNetworkEvents & FD_READ) != 0 && events.iErrorCode[FD_READ_BIT] == WSAENETDOWN) {
        return EndReading(*this, connection, "the network is down");
    }
    // One message per read event; after a close, everything left up to the end.
    const bool closed = (events.lNetworkEvents & FD_CLOSE) != 0;
    // One message is enough because recv arms FD_READ again: if bytes remain, the event is
    // signalled anew. FD_CLOSE comes only once, so what is left after it must be read now or it is
    // lost.
    SocketSource source(s);
    // Each connection has its own message and unpack buffers, since the two readers run at the
    // same time.
    std::vector<uint8_t>& message = m_received[connection == 2 ? 1 : 0];
    do {
        const YReceiveStatus status = ReceiveMessage(source, message, m_unpack[connection == 2 ? 1 : 0]);
        if (status == YReceiveStatus::Message) {
            // Runs on the reader's own thread, so the next read on this connection waits until it
            // returns.
            OnReceive(pair, message.data(), static_cast<uint32_t>(message.size()));
        } else if (status == YReceiveStatus::Dropped) {
            ReportWarning("Message dropped: it does not unpack");
        } else if (status == YReceiveStatus::Idle) {
            return true;
        } else {
            return EndReading(*this, connection, ReceiveStatusText(status));
        }
    } while (closed);
    return true;
}

void YNetSocketClient::RunReader(int32_t connection)
{
    YSocketConnection& from = pair.Connection(connection);
    for (;;) {
        // The stop event stands first because the lowest signalled index wins: with both set, the
        // reader stops rather than reading on. waitMs is loaded on each turn, so a change applies
        // from the next wait.
        HANDLE events[2] = {static_cast<HANDLE>(pair.stopEvent), static_cast<HANDLE>(from.readEvent)};
        const DWORD waited = WaitForMultipleObjects(2, events, FALSE, waitMs.load());
        if (waited == WAIT_OBJECT_0) {
            return;
        }
        if (waited == WAIT_OBJECT_0 + 1) {
            if (!ReceiveOneMessage(connection)) {
                return;
            }
            continue;
        }
        if (waited == WAIT_TIMEOUT) {
            // Silent for the wait time: the keep-alive, on connection 1
            // whichever reader sends it.
            const YMessageHeader keepAlive = MakeMessageHeader(1, MessageHeaderSize);
            if (SendRecord(&keepAlive)) {
                continue;
            }
            if (!pair.closing) {
                YTextLong text("Timeout: ");
                text.Append(name);
                ReportWarning(text);
                ReportConnectionLost();
            }
            return;
        }
        if (!pair.closing) {
            YTextLong text("IO Wait Failed: ");
            text.AppendInt(static_cast<int32_t>(WSAGetLastError()));
            ReportWarning(text);
            ReportConnectionLost();
        }
        return;
    }
}

void YNetSocketClient::RunBundleThread()
{
    for (;;) {
        HANDLE events[2] = {static_cast<HANDLE>(pair.stopEvent), static_cast<HANDLE>(pair.queueEvent)};
        // Anything but the queue event ends the thread, a failed wait included. When stop and
        // queue are both set, stop wins and the waiting parts are not run.
        if (WaitForMultipleObjects(2, events, FALSE, INFINITE) != WAIT_OBJECT_0 + 1) {
            return;
        }
        RunBundleParts();
    }
}

void YNetSocketClient::ShutdownConnection(int32_t connection)
{
    const SOCKET s = AsSocket(pair.Connection(connection).socket.load());
    if (s == 0) {
        return;
    }
    // Set before the shutdown below, so readers and senders that fail because of it stay quiet.
    pair.closing = true;
    // Closing resets the connection at once.
    const linger reset = {1, 0};
    setsockopt(s, SOL_SOCKET, SO_LINGER, reinterpret_cast<const char*>(&reset), sizeof reset);
    // The first wait may last ReadWaitMs; after that, draining goes on only while more input is
    // ready at once. The limit, 1 MiB, keeps a peer that never stops sending from holding up the
    // close.
    if (!pair.skipDrain && WaitForSocket(s, false, ReadWaitMs) > 0) {
        char dropped[4096];
        size_t total = 0;
        while (total < DrainLimitBytes) {
            const int n = recv(s, dropped, sizeof dropped, 0);
            if (n <= 0) {
                break;
            }
            total += static_cast<size_t>(n);
            if (WaitForSocket(s, false, 0) <= 0) {
                break;
            }
        }
    }
    // The handle itself is closed once the threads that read it have ended.
    shutdown(s, SD_BOTH);
}

void YNetSocketClient::DisconnectServer()
{
    // Both sockets are shut first to release threads stuck in a read or send, then the stop event
    // ends those that wait, and handles are closed only after the threads have ended.
    ShutdownConnection(1);
    ShutdownConnection(2);
    {
        // The lock is let go before the waits below, so a bundle thread that needs it can still
        // finish.
        YScopedLock hold(bundleLock);
        bundleParts.clear();
        bundleReadIndex = 0;
    }
    if (pair.stopEvent != nullptr) {
        SetEvent(static_cast<HANDLE>(pair.stopEvent));
        Sleep(10);
    }
    for (void** thread : {&pair.readerThread1, &pair.readerThread2, &pair.bundleThread}) {
        if (*thread != nullptr) {
            // No time limit, so this must not be called from one of these three threads, which
            // would wait for itself, nor with a lock held that they need to finish.
            WaitForSingleObject(static_cast<HANDLE>(*thread), INFINITE);
            CloseHandleAndClear(*thread);
        }
    }
    CloseHandleAndClear(pair.stopEvent);
    for (YSocketConnection& connection : pair.connections) {
        // The exchange takes the socket out and leaves 0, so it is closed once and later users see
        // that there is no connection.
        const SOCKET s = AsSocket(connection.socket.exchange(0));
        if (s != 0) {
            closesocket(s);
        }
        CloseHandleAndClear(connection.readEvent);
    }
    connected = false;
}

void YNetSocketClient::ReleaseHandles()
{
    // Neither signals nor waits for the threads, so DisconnectServer has to come first while any
    // of them run. After it, only the queue event is normally left to close here.
    for (YSocketConnection& connection : pair.connections) {
        const SOCKET s = AsSocket(connection.socket.exchange(0));
        if (s != 0) {
            closesocket(s);
        }
        CloseHandleAndClear(connection.readEvent);
    }
    CloseHandleAndClear(pair.readerThread1);
    CloseHandleAndClear(pair.readerThread2);
    CloseHandleAndClear(pair.bundleThread);
    CloseHandleAndClear(pair.stopEvent);
    CloseHandleAndClear(pair.queueEvent);
}
