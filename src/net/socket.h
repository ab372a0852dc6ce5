// The connections to the game server, the threads that read them, sending,
// and the receive router with its queues.
//
//   YNetSocket        the interface: a whole message arrived; send one.
//   YNetSocketClient  the two connections, the two reader threads, the bundle
//                     thread and sending. Everything the client sends goes
//                     out on connection 1; connection 2 is only read.
//   YorvuSocket       the game socket: routes every message that arrives by
//                     the table of receive_routes.h and holds the queues.
//
// The WinSock side (opening, reading, the threads, closing) is in
// socket_win32.cpp; the native build has a twin without connections
// (socket_native.cpp), so routing, queues and bundles build and run there too.
//
// Lifetime: the engine creates one YorvuSocket per login attempt; after
// DisconnectServer it keeps the object until the next login replaces it, as
// the world may still hold the pointer.
//
// Lock order: a queue lock, then the engine lock (the main thread dispatches
// while it drains its queue); the engine lock, then the send lock. The bundle
// lock and the send lock are leaves: nothing else is taken while one is held.
// No two queue locks are ever held together.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "core/critical_section.h"
#include "core/text.h"
#include "net/message_frame.h"
#include "net/dispatch/queued_message.h"
#include "net/dispatch/receive_routes.h"

class YClientState;

// One of the two TCP connections. The socket and the event are set by the
// opening code and cleared by the closing code (main thread); the reader
// threads read them.
struct YSocketConnection {
    int32_t number = 0;
    std::atomic<uintptr_t> socket{0};  // 0 when closed
    void* readEvent = nullptr;         // signalled when data can be read; null when closed
};

struct YConnectionPair {
    YConnectionPair();

    // Connection n (1 or 2).
    YSocketConnection& Connection(int32_t n) { return connections[n == 2 ? 1 : 0]; }

    YSocketConnection connections[2];
    uint8_t peerAddress[16] = {};  // the server's IPv4 socket address
    int32_t peerAddressLength = 0; // 0 until connected, then 16
    void* readerThread1 = nullptr;
    void* readerThread2 = nullptr;
    void* bundleThread = nullptr;
    void* stopEvent = nullptr;   // manual reset; ends the three threads
    void* queueEvent = nullptr;  // auto reset; wakes the bundle thread
    // Our own side is closing the connections: readers end quietly and a
    // failed send is not a lost connection.
    std::atomic<bool> closing{false};
    // The connection is known to be gone: closing does not wait for input.
    std::atomic<bool> skipDrain{false};
};

class YNetSocket {
public:
    virtual ~YNetSocket() = default;
    // One whole message arrived, unscrambled and unpacked; message holds its
    // total length, size bytes. The buffer is the caller's and is freed when
    // this returns. Reader threads and the bundle thread, possibly at once.
    virtual void OnReceive(YConnectionPair& pair, const uint8_t* message, uint32_t size) {}
    // Sends one message record: header first, its total length says how many
    // bytes. Any thread.
    virtual void Send(const void* message) {}
};

class YNetSocketClient : public YNetSocket {
public:
    static constexpr uint32_t DefaultWaitMs = 30000;
    // How long a send may wait for the connection to take its bytes before
    // the connection is given up.
    static constexpr uint32_t SendBudgetMs = 1000;
    // How long a read waits for the next bytes of a message, and the login
    // for its reply.
    static constexpr uint32_t ReadWaitMs = 10000;

    YNetSocketClient();
    // Releases the pair's remaining handles; DisconnectServer first.
    ~YNetSocketClient() override;
    YNetSocketClient(const YNetSocketClient&) = delete;
    YNetSocketClient& operator=(const YNetSocketClient&) = delete;

    // The name used in warnings (cut at 63 characters; null gives the empty
    // name) and how long a reader waits for data before it sends a keep-alive.
    void SetName(const char* text, uint32_t waitMilliseconds);

    // Open both connections with login message 6 or 7 and wait for reply 5
    // (main thread; blocks up to ReadWaitMs per read). 0 when connected, else
    // LoginInvalidSocket, LoginNoConnect, LoginNoReply or the server's
    // non-zero result.
    int32_t ConnectWithTicket(const char* address, int32_t port, const uint8_t (&ticket)[1024], uint32_t length);
    int32_t ConnectWithAccount(const char* address, int32_t port, const char* accountName, const char* digest,
                               uint64_t steamId);
    // Closes both connections and ends the three threads. Not on those threads.
    void DisconnectServer();

    // Frames the record (pack, scramble) and sends it on connection 1, whole
    // or not at all. A record the frame refuses (total length out of bounds)
    // is dropped with a warning; a send that cannot finish within
    // SendBudgetMs gives the connection up. Any thread; sends are serialised.
    bool SendRecord(const void* message);

    // Appends the parts of a bundle to the bundle queue and wakes the bundle
    // thread. False, with nothing queued, when the bundle is malformed.
    bool QueueBundle(const uint8_t* bundle, uint32_t size);
    // Unpacks each queued part and hands it to OnReceive, in order, outside
    // the bundle lock; returns when the queue is empty. Bundle thread.
    void RunBundleParts();

    // The connection is gone: the first call hands the local message 4 to
    // OnLocalNotice ("Connection To Server Lost!"); later calls do nothing.
    // Any thread.
    void ReportConnectionLost();

    YTextShort name;
    std::atomic<bool> connected{false};
    std::atomic<uint32_t> waitMs{DefaultWaitMs};
    YConnectionPair pair;
    uint32_t loginValueA = 0;  // the account's access level, from the login reply
    uint32_t loginValueB = 1;  // a second account value, from the login reply
    YCriticalSection bundleLock;
    uint32_t bundleReadIndex = 0;                   // under bundleLock
    std::vector<std::vector<uint8_t>> bundleParts;  // under bundleLock; wire bytes

    // Thread bodies (socket_win32.cpp): reader of connection 1 or 2, bundle thread.
    void RunReader(int32_t connection);
    void RunBundleThread();

protected:
    // A message the client makes itself (the lost connection's message 4),
    // not one the server sent. By default routed as any other.
    virtual void OnLocalNotice(const uint8_t* message, uint32_t size) { OnReceive(pair, message, size); }

private:
    // Platform edge: socket_win32.cpp, or socket_native.cpp without connections.
    int32_t OpenConnections(const char* address, int32_t port, const void* loginMessage);
    bool SendWire(const uint8_t* wire, size_t count);
    void WakeBundleThread();
    void ReleaseHandles();
    // socket_win32.cpp only.
    bool ReceiveOneMessage(int32_t connection);
    void ShutdownConnection(int32_t connection);
    void DropConnection();

    bool TakeBundlePart(std::vector<uint8_t>& part);

    YCriticalSection m_sendLock;
    std::atomic<bool> m_lost{false};
    // The message last read on connection 1 and on 2, kept so that a read
    // allocates only when a message is longer than any before. Each is its
    // connection's reader thread's only.
    std::vector<uint8_t> m_received[2];
    // The unpack state of each connection's reader (connection 1's also
    // reads the login reply, before the readers start) and of the bundle
    // thread.
    YUnpackState m_unpack[2];
    YUnpackState m_bundleUnpack;
};

// What the router needs of the client: the engine in the program, a recorder
// in tests.
class YSessionHost {
public:
    virtual ~YSessionHost() = default;
    // Its reloading flag is read without the lock on the receiving threads.
    virtual YClientState& ClientState() = 0;
    // Held around the handling of the ids routed with YRouteLock::Engine.
    virtual YCriticalSection& EngineLock() = 0;
    // Id 1: the last ping the server reported. Receiving thread.
    virtual void StorePing(int32_t milliseconds) = 0;
    // Ids 3 and 4: a line on the on-screen alert list. Receiving thread.
    virtual void ShowAlert(const char* text, int32_t durationMs) = 0;
    // The router's own handlers other than ids 1, 3, 4 and 220, run on the
    // thread the route names: the main thread for the session messages, the
    // receiving thread for the weather (37) and, under the engine lock, for
    // the crafting notices.
    // message holds at least RequiredMessageLength bytes.
    virtual void HandleRouterMessage(const uint8_t* message, uint32_t size) = 0;
    // The dispatcher's case of a message with a case, run on the thread that
    // dispatches it and under the lock its row names (dispatch_table.h).
    // message holds every byte the case reads.
    virtual void HandleDispatched(const uint8_t* message, uint32_t size) {}
};

class YorvuEngine;
// The engine's session host, the one its game-server socket routes to
// (session_win32.cpp; Windows only).
YSessionHost& SessionHost(YorvuEngine& engine);

// What the router did with one message.
enum class YRouteResult : uint8_t {
    Dropped,        // not routed, or dropped while the world reloads
    Refused,        // shorter than its record: dropped with a warning
    Handled,        // the router's own handling ran
    Dispatched,     // handed to DispatchMessage on this thread
    Queued,         // copied into a queue
    ProtocolError,  // a malformed bundle: the connection must end
};

class YorvuSocket : public YNetSocketClient {
public:
    explicit YorvuSocket(YSessionHost& host);
    // Drops every record still queued.
    ~YorvuSocket() override;

    // Routes the message; a malformed bundle gives the connection up.
    void OnReceive(YConnectionPair& pair, const uint8_t* message, uint32_t size) override;
    // Sends through SendRecord; the result is not reported to the caller.
    void Send(const void* message) override;

    // The routing of one message of size bytes (its total length).
    YRouteResult Route(const uint8_t* message, uint32_t size);

    // Turns a server message into its effect (the dispatcher). False only when
    // the world is reloading and the id is not 1. Any thread that routes or
    // drains.
    bool DispatchMessage(const uint8_t* message, uint32_t size);

    // Main thread, once a frame: handles every record of the main queue in
    // order, holding mainQueueLock throughout, and empties it. A long queue
    // makes a long frame; it is drained whole so that messages keep their order.
    void PumpMessages();
    // Worker B or C, one pass: takes every waiting record of its queue under
    // the lock and dispatches them in order outside it. Returns how many.
    size_t DrainWorkerQueue(YRouteTarget queue);
    // Drops every record waiting in queues B and C (world reload). The main
    // queue is not touched.
    void ClearQueues();

    YCriticalSection mainQueueLock;
    std::vector<std::unique_ptr<YQueuedMessage>> mainQueue;  // under mainQueueLock
    YCriticalSection queueBLock;
    std::deque<std::unique_ptr<YQueuedMessage>> queueB;  // under queueBLock
    YCriticalSection queueCLock;
    std::deque<std::unique_ptr<YQueuedMessage>> queueC;  // under queueCLock
    // Set to ask the workers to end.
    std::atomic<bool> stopWorkerB{false};
    std::atomic<bool> stopWorkerC{false};

protected:
    // The local message 4 passes while the world reloads: the loss must
    // still be shown and end the session.
    void OnLocalNotice(const uint8_t* message, uint32_t size) override;

private:
    YRouteResult RouteFrom(const uint8_t* message, uint32_t size, bool local);
    void Enqueue(YRouteTarget target, const uint8_t* message, uint32_t size);
    void HandleQueued(const YQueuedMessage& record);

    YSessionHost& m_host;
};

// True when the two sector indexes lie next to each other, diagonals
// included, in a world WorldWidth sectors wide (unsigned division).
bool AreSectorsAdjacent(uint32_t a, uint32_t b);

// WinSock 2.0 start-up and clean-up (socket_win32.cpp). Failures are shown in
// the "WinSock Error" box.
bool StartWinSock();
void StopWinSock();
void ReportWinSockError(int32_t code);
