/*
 * Plays a scripted server on a thread of its own. The public calls turn into Step records that are
 * queued before Start; Start opens the listener and launches the thread, where Run hands the steps
 * to RunStep in order until one fails. The socket helpers below it wait in short slices against a
 * deadline and a stop flag, so the thread can be ended at short notice. The test's thread and the
 * script's share the outcome and the received messages under one mutex, and Finish waits for the
 * outcome and joins the thread.
 */
#include "support/client/scripted_server_peer.h"

#include "net/message_frame.h"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// Waits are cut into slices so a stop request is seen quickly.
constexpr int SliceMs = 20;

// SendBundle has no kind of its own, since it queues a Send, and Ignore is no step at all but a
// setting of the whole script.
enum class StepKind { Timeout, Accept, Expect, ExpectClosed, Send, SendRaw, Close, Wait, WaitUntil };

// One flat record serves all kinds; a step fills in the fields its kind reads and leaves the rest
// at their defaults.
struct Step {
    StepKind kind = StepKind::Wait;
    int connection = 1;
    uint16_t id = 0;
    ScriptedServerPeer::Predicate predicate;
    MessageBytes bytes;
    int milliseconds = 0;
    std::function<bool()> condition;  // WaitUntil
    const char* note = "";  // why a Send step cannot be sent, when it cannot

    // Names the step in a failure text, such as "step 1 (Expect id 6 on connection 1): timed out".
    std::string Describe() const
    {
        const std::string on = " on connection " + std::to_string(connection);
        switch (kind) {
        case StepKind::Timeout:
            return "Timeout(" + std::to_string(milliseconds) + " ms)";
        case StepKind::Accept:
            return "Accept" + on;
        case StepKind::Expect:
            return "Expect id " + std::to_string(id) + on;
        case StepKind::ExpectClosed:
            return "ExpectClosed" + on;
        case StepKind::Send:
            return "Send id " + std::to_string(MessageId(bytes)) + on;
        case StepKind::SendRaw:
            return "SendRaw of " + std::to_string(bytes.size()) + " bytes" + on;
        case StepKind::Close:
            return "Close" + on;
        case StepKind::Wait:
            return "Wait(" + std::to_string(milliseconds) + " ms)";
        case StepKind::WaitUntil:
            return "WaitUntil";
        }
        return "unknown step";
    }
};

// How a socket operation ended. Closed means the client ended the connection, Stopped that the
// peer was told to quit, and Failed covers the remaining errors.
enum class IoResult { Done, Closed, TimedOut, Stopped, Failed };

// For Failed it reads the thread's last socket error, so it must be called before another socket
// call can replace that error.
std::string IoText(IoResult result)
{
    switch (result) {
    case IoResult::Done:
        return "done";
    case IoResult::Closed:
        return "the client closed the connection";
    case IoResult::TimedOut:
        return "timed out";
    case IoResult::Stopped:
        return "stopped";
    case IoResult::Failed:
        return "socket error " + std::to_string(WSAGetLastError());
    }
    return "?";
}

// Errors that count as the client having closed: a connection torn down hard ends a read the same
// way as an orderly close does.
bool IsCloseError(int error)
{
    return error == WSAECONNRESET || error == WSAECONNABORTED || error == WSAESHUTDOWN;
}

}  // namespace

// The state behind the peer. Once the thread runs, the steps, the connections, the time-out and
// the unpack state belong to it and are used without a lock; the test's thread touches the sockets
// again after joining. What both threads need meanwhile is guarded by the mutex or atomic.
struct ScriptedServerPeer::Impl {
    std::vector<Step> steps;
    // Ids an Expect of another id passes over; set before Start.
    std::vector<uint16_t> ignored;
    // Set by the first Start, even one that fails; from then on Add refuses steps and Start
    // refuses to run again.
    bool started = false;
    // Remembers a successful WSAStartup, which needs exactly one matching WSACleanup.
    bool winSockStarted = false;
    SOCKET listener = INVALID_SOCKET;
    // Accepted connections in order (connection 1 first); closedByScript
    // marks a Close step.
    std::vector<SOCKET> connections;
    // Runs parallel to connections: connection n is at index n - 1 in both.
    std::vector<bool> closedByScript;
    // Equals the size of connections, closed ones included, so numbers are not reused.
    int accepted = 0;
    // In host byte order; written by Listen before the thread starts.
    uint16_t port = 0;
    // The bound for one step, changed by a Timeout step while the script runs.
    int timeoutMs = DefaultStepTimeoutMs;
    // The script thread's, for the messages it reads.
    YUnpackState unpack;

    std::thread thread;
    // Atomic because the waits poll it without taking the mutex.
    std::atomic<bool> stop{false};
    mutable std::mutex mutex;  // guards done, failure and received
    std::condition_variable finished;
    // Also set when listening fails, so that Finish does not wait for a thread that never started.
    bool done = false;
    std::string failure;
    std::vector<PeerMessage> received;

    // The thread is joined before a socket is closed, as it may still be using one. WSACleanup
    // comes last, after the sockets.
    ~Impl()
    {
        stop = true;
        if (thread.joinable()) {
            thread.join();
        }
        for (SOCKET& s : connections) {
            if (s != INVALID_SOCKET) {
                closesocket(s);
                s = INVALID_SOCKET;
            }
        }
        if (listener != INVALID_SOCKET) {
            closesocket(listener);
        }
        if (winSockStarted) {
            WSACleanup();
        }
    }

    void Add(Step step)
    {
        // A late step is dropped, since the thread reads the steps without a lock. It is kept as a
        // failure, unless an earlier one is there already, so that Finish reports it.
        if (started) {
            std::lock_guard<std::mutex> hold(mutex);
            if (failure.empty()) {
                failure = "a step was added after Start: " + step.Describe();
            }
            return;
        }
        steps.push_back(std::move(step));
    }

    // Opens the listener and finds its port. On failure it leaves what it has opened to the
    // destructor and says why.
    bool Listen(const char* host, uint16_t wantedPort, std::string& why)
    {
        WSADATA data;
        if (WSAStartup(MAKEWORD(2, 2), &data) != 0) {
            why = "WSAStartup failed";
            return false;
        }
        winSockStarted = true;
        listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        if (listener == INVALID_SOCKET) {
            why = "cannot create the listening socket: " + IoText(IoResult::Failed);
            return false;
        }
        sockaddr_in address = {};
        address.sin_family = AF_INET;
        address.sin_port = htons(wantedPort);
        if (inet_pton(AF_INET, host, &address.sin_addr) != 1) {
            why = std::string("not an IPv4 address: ") + host;
            return false;
        }
        // The backlog lets the system complete up to about 8 connections ahead of the script, so
        // the client can connect before the step that accepts it.
        if (bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
            listen(listener, 8) != 0) {
            why = std::string("cannot listen on ") + host + ":" + std::to_string(wantedPort) + ": " +
                  IoText(IoResult::Failed);
            return false;
        }
        // With a wanted port of 0 the system picks one while binding, so the real number has to be
        // read back.
        int length = sizeof address;
        if (getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            why = "cannot read the listening port: " + IoText(IoResult::Failed);
            return false;
        }
        port = ntohs(address.sin_port);
        return true;
    }

    // Waits until the socket can be read (or written), the deadline passes or
    // the peer is stopped.
    IoResult WaitFor(SOCKET s, bool forWriting, Clock::time_point deadline)
    {
        // With 50 ms left and no data, select waits about 20, 20 and 10 ms. The stop flag is
        // looked at before each slice, so a stop request is seen within about one slice.
        for (;;) {
            if (stop) {
                return IoResult::Stopped;
            }
            // Rounded down to whole milliseconds: less than one left counts as timed out, which
            // also keeps the slice from becoming 0.
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0) {
                return IoResult::TimedOut;
            }
            const long slice = static_cast<long>(std::min<long long>(left.count(), SliceMs));
            // Built anew in each round, because select overwrites the set with its result.
            fd_set set;
            FD_ZERO(&set);
            FD_SET(s, &set);
            // The second field is in microseconds: a slice of 20 ms becomes 20000.
            timeval wait = {0, slice * 1000};
            // WinSock ignores the first argument, so 0 will do.
            const int ready = forWriting ? select(0, nullptr, &set, nullptr, &wait)
                                         : select(0, &set, nullptr, nullptr, &wait);
            if (ready == SOCKET_ERROR) {
                return IoResult::Failed;
            }
            if (ready > 0) {
                return IoResult::Done;
            }
        }
    }

    // Collects exactly count bytes, since TCP may deliver a message in pieces. The value in got
    // tells the caller how many came before a failure; a count of 0 is done at once without
    // touching the socket.
    IoResult ReadExact(SOCKET s, uint8_t* out, size_t count, size_t& got, Clock::time_point deadline)
    {
        got = 0;
        while (got < count) {
            const IoResult waited = WaitFor(s, false, deadline);
            if (waited != IoResult::Done) {
                return waited;
            }
            const int n = recv(s, reinterpret_cast<char*>(out + got), static_cast<int>(count - got), 0);
            // Zero bytes from recv means the client closed its side in an orderly way.
            if (n == 0) {
                return IoResult::Closed;
            }
            if (n == SOCKET_ERROR) {
                const int error = WSAGetLastError();
                // The socket does not block, so a read may still find nothing after select; the
                // loop waits again under the same deadline.
                if (error == WSAEWOULDBLOCK) {
                    continue;
                }
                return IsCloseError(error) ? IoResult::Closed : IoResult::Failed;
            }
            got += static_cast<size_t>(n);
        }
        return IoResult::Done;
    }

    // The counterpart of ReadExact: send may take part of the bytes when the socket's buffer is
    // nearly full, so the rest is offered again until the deadline.
    IoResult WriteAll(SOCKET s, const MessageBytes& bytes, Clock::time_point deadline)
    {
        size_t sent = 0;
        while (sent < bytes.size()) {
            const IoResult waited = WaitFor(s, true, deadline);
            if (waited != IoResult::Done) {
                return waited;
            }
            const int n = send(s, reinterpret_cast<const char*>(bytes.data() + sent),
                               static_cast<int>(bytes.size() - sent), 0);
            if (n == SOCKET_ERROR) {
                const int error = WSAGetLastError();
                if (error == WSAEWOULDBLOCK) {
                    continue;
                }
                return IsCloseError(error) ? IoResult::Closed : IoResult::Failed;
            }
            sent += static_cast<size_t>(n);
        }
        return IoResult::Done;
    }

    // The socket of a connection, accepting connections in order until it
    // exists.
    bool Connection(int number, Clock::time_point deadline, SOCKET& out, std::string& why)
    {
        // Numbers start at 1; a smaller one would index before the first connection.
        if (number < 1) {
            why = "there is no connection " + std::to_string(number);
            return false;
        }
        // Asking for connection 3 when one is accepted takes in 2 and 3, both under the same
        // deadline.
        while (accepted < number) {
            const IoResult waited = WaitFor(listener, false, deadline);
            if (waited != IoResult::Done) {
                why = "accepting connection " + std::to_string(accepted + 1) + ": " + IoText(waited);
                return false;
            }
            SOCKET s = accept(listener, nullptr, nullptr);
            if (s == INVALID_SOCKET) {
                why = "accept failed: " + IoText(IoResult::Failed);
                return false;
            }
            // Without blocking off, one recv or send could outlast the deadline and miss a stop
            // request.
            u_long nonBlocking = 1;
            ioctlsocket(s, FIONBIO, &nonBlocking);
            // Small messages go out at once instead of being held back to be joined with later
            // ones.
            BOOL noDelay = TRUE;
            setsockopt(s, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&noDelay), sizeof noDelay);
            connections.push_back(s);
            closedByScript.push_back(false);
            ++accepted;
        }
        // The slot of a closed connection holds no valid socket any more, so a later step on it
        // fails here with a clear reason.
        if (closedByScript[number - 1]) {
            why = "connection " + std::to_string(number) + " was closed by the script";
            return false;
        }
        out = connections[number - 1];
        return true;
    }

    void Record(PeerMessage message)
    {
        // Received may be copying the list on the test's thread at this moment.
        std::lock_guard<std::mutex> hold(mutex);
        received.push_back(std::move(message));
    }

    // Reads one message: header, check, rest, unpack. Done with the message
    // recorded; Closed only when the client closed before any byte.
    IoResult ReadMessage(SOCKET s, int connection, Clock::time_point deadline, PeerMessage& out,
                         std::string& why)
    {
        // The header comes first and alone, since the length of the rest is known only from it.
        MessageBytes wire(MessageHeaderSize);
        size_t got = 0;
        IoResult result = ReadExact(s, wire.data(), wire.size(), got, deadline);
        if (result != IoResult::Done) {
            // A message cut short is returned as Failed, not Closed, so that ExpectClosed does not
            // accept a client that stopped in the middle of one.
            if (got > 0) {
                why = "header cut after " + std::to_string(got) + " bytes: " + IoText(result);
                return IoResult::Failed;
            }
            why = IoText(result);
            return result;
        }
        // The last argument is the place of these bytes in the message: 0 for the header, and the
        // header's size for the rest below, so that the two calls cover the message as one run.
        UnscrambleBytes(wire.data(), MessageHeaderSize, 0);
        YMessageHeader header;
        ReadMessageHeader(wire.data(), wire.size(), header);
        // Checked before its lengths are used to size the buffer and to work out how many bytes
        // are still to come.
        if (!ValidateHeader(header)) {
            why = "invalid header: id " + std::to_string(header.id) + ", total length " +
                  std::to_string(header.totalLength) + ", packed length " + std::to_string(header.packedLength);
            return IoResult::Failed;
        }
        const uint32_t wireLength = WireLength(header);
        wire.resize(wireLength);
        result = ReadExact(s, wire.data() + MessageHeaderSize, wireLength - MessageHeaderSize, got, deadline);
        if (result != IoResult::Done) {
            // ReadExact counts from 0 again for the second part, so the header's size is added to
            // give the place in the whole message.
            why = "message id " + std::to_string(header.id) + " cut after " +
                  std::to_string(MessageHeaderSize + got) + " of " + std::to_string(wireLength) +
                  " bytes: " + IoText(result);
            return IoResult::Failed;
        }
        UnscrambleBytes(wire.data() + MessageHeaderSize, wireLength - MessageHeaderSize, MessageHeaderSize);
        out.connection = connection;
        // Two copies, because unpacking changes the message in place while wire keeps the packed
        // form.
        out.wire = wire;
        out.message = wire;
        const bool unpacked = UnpackMessage(out.message, unpack);
        if (unpacked) {
            // Bytes 8 and 9 hold the packed length. Clearing them makes the message equal to a
            // record as a test builds it, which Exactly relies on.
            out.message[8] = 0;
            out.message[9] = 0;
        }
        // Recorded before the unpacking result is judged, so a message that does not unpack can
        // still be looked at through Received.
        Record(out);
        if (!unpacked) {
            why = "message id " + std::to_string(header.id) + " does not unpack";
            return IoResult::Failed;
        }
        return IoResult::Done;
    }

    // Carries out one step and returns false with the reason in why. The deadline is set once
    // here, so accepting a connection and reading from it share one time-out.
    bool RunStep(const Step& step, std::string& why)
    {
        const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
        SOCKET s = INVALID_SOCKET;
        switch (step.kind) {
        case StepKind::Timeout:
            // The deadline of this step is already set, so the new bound holds from the next step
            // on.
            timeoutMs = step.milliseconds;
            return true;
        case StepKind::Wait: {
            // A Wait lasts its own time whatever the step time-out is; a stop request alone cuts
            // it short.
            const Clock::time_point end = Clock::now() + std::chrono::milliseconds(step.milliseconds);
            while (Clock::now() < end) {
                if (stop) {
                    why = IoText(IoResult::Stopped);
                    return false;
                }
                // Wait(50) sleeps about 20, 20 and 10 ms. The lower bound of 1 covers the case
                // where the end passes between the loop's check and this subtraction.
                std::this_thread::sleep_for(std::chrono::milliseconds(
                    std::max<long long>(1, std::min<long long>(
                        SliceMs, std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count()))));
            }
            return true;
        }
        case StepKind::WaitUntil:
            // The condition is asked first, so one that already holds passes even with a time-out
            // of 0. It runs without the mutex held.
            while (!step.condition()) {
                if (stop) {
                    why = IoText(IoResult::Stopped);
                    return false;
                }
                if (Clock::now() >= deadline) {
                    why = IoText(IoResult::TimedOut);
                    return false;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(SliceMs));
            }
            return true;
        case StepKind::Accept:
            // The socket is not used here; the step is done once the connection exists.
            return Connection(step.connection, deadline, s, why);
        case StepKind::Expect: {
            if (!Connection(step.connection, deadline, s, why)) {
                return false;
            }
            PeerMessage message;
            std::string detail;
            IoResult result = ReadMessage(s, step.connection, deadline, message, detail);
            // The expected id is never passed over, even when it is also ignored. Ignored messages
            // are recorded by ReadMessage and do not extend the deadline, so a steady flow of them
            // cannot keep the step going.
            while (result == IoResult::Done && message.Id() != step.id &&
                   std::find(ignored.begin(), ignored.end(), message.Id()) != ignored.end())
                result = ReadMessage(s, step.connection, deadline, message, detail);
            if (result != IoResult::Done) {
                why = detail;
                return false;
            }
            if (message.Id() != step.id) {
                why = "got id " + std::to_string(message.Id()) + " (total length " +
                      std::to_string(MessageTotalLength(message.message)) + ")";
                return false;
            }
            // An empty predicate accepts the message by its id alone. The predicate runs on this
            // thread, not the test's.
            if (step.predicate && !step.predicate(message.message)) {
                why = "the predicate refused the message";
                return false;
            }
            return true;
        }
        case StepKind::ExpectClosed: {
            if (!Connection(step.connection, deadline, s, why)) {
                return false;
            }
            PeerMessage message;
            std::string detail;
            // Waits for the close by trying to read a message. The ignored ids do not apply: a
            // message with one of them fails the step as well.
            const IoResult result = ReadMessage(s, step.connection, deadline, message, detail);
            if (result == IoResult::Closed) {
                return true;
            }
            why = result == IoResult::Done ? "got id " + std::to_string(message.Id()) + " instead" : detail;
            return false;
        }
        case StepKind::Send:
        case StepKind::SendRaw: {
            if (!Connection(step.connection, deadline, s, why)) {
                return false;
            }
            // Send and SendBundle leave the bytes empty when there is nothing they can send; the
            // note set with the step says which case it was.
            if (step.bytes.empty()) {
                why = step.note;
                return false;
            }
            // Framing waits until the step runs, so it uses the scrambling key in force then.
            // SendRaw skips it, which lets a test send malformed bytes.
            const MessageBytes bytes = step.kind == StepKind::Send ? WireBytes(step.bytes) : step.bytes;
            if (bytes.empty()) {
                why = "the message cannot be framed";
                return false;
            }
            const IoResult result = WriteAll(s, bytes, deadline);
            if (result != IoResult::Done) {
                why = IoText(result);
                return false;
            }
            return true;
        }
        case StepKind::Close:
            if (!Connection(step.connection, deadline, s, why)) {
                return false;
            }
            // Ends the sending direction first, so the end of the stream follows the bytes already
            // sent.
            shutdown(s, SD_SEND);
            closesocket(s);
            // The slot stays, so the numbers of later connections do not shift, and the destructor
            // does not close the same handle twice.
            connections[step.connection - 1] = INVALID_SOCKET;
            closedByScript[step.connection - 1] = true;
            return true;
        }
        why = "unknown step";
        return false;
    }

    // The thread's body. It leaves the loop at the first failing step, so an index short of the
    // end marks a failure.
    void Run()
    {
        std::string why;
        size_t index = 0;
        for (; index < steps.size(); ++index) {
            if (!RunStep(steps[index], why)) {
                break;
            }
        }
        std::lock_guard<std::mutex> hold(mutex);
        // Steps are counted from 1 in the text. A failure noted earlier by Add is kept.
        if (index < steps.size() && failure.empty()) {
            failure = "step " + std::to_string(index + 1) + " (" + steps[index].Describe() + "): " + why;
        }
        // Set under the mutex together with the failure, so Finish sees both or neither.
        done = true;
        finished.notify_all();
    }
};

ScriptedServerPeer::ScriptedServerPeer() : m_impl(new Impl) {}

// Defined here, where Impl is complete, as the unique_ptr needs its full type to delete it.
ScriptedServerPeer::~ScriptedServerPeer() = default;

// Holds for the whole script, including Expect steps added before this call.
ScriptedServerPeer& ScriptedServerPeer::Ignore(uint16_t id)
{
    m_impl->ignored.push_back(id);
    return *this;
}

ScriptedServerPeer& ScriptedServerPeer::Timeout(int milliseconds)
{
    Step step;
    step.kind = StepKind::Timeout;
    // Negative values become 0, with which a wait on a socket times out at once.
    step.milliseconds = std::max(0, milliseconds);
    m_impl->Add(std::move(step));
    return *this;
}

ScriptedServerPeer& ScriptedServerPeer::Accept(int connection)
{
    Step step;
    step.kind = StepKind::Accept;
    // The number is not checked until the step runs, where one below 1 fails.
    step.connection = connection;
    m_impl->Add(std::move(step));
    return *this;
}

ScriptedServerPeer& ScriptedServerPeer::Expect(uint16_t id, Predicate predicate, int connection)
{
    Step step;
    step.kind = StepKind::Expect;
    step.id = id;
    step.predicate = std::move(predicate);
    step.connection = connection;
    m_impl->Add(std::move(step));
    return *this;
}

ScriptedServerPeer& ScriptedServerPeer::ExpectClosed(int connection)
{
    Step step;
    step.kind = StepKind::ExpectClosed;
    step.connection = connection;
    m_impl->Add(std::move(step));
    return *this;
}

ScriptedServerPeer& ScriptedServerPeer::Send(MessageBytes message, int connection)
{
    Step step;
    step.kind = StepKind::Send;
    // Kept as built; packing and scrambling follow when the step runs.
    step.bytes = std::move(message);
    step.connection = connection;
    step.note = "the message is empty";
    m_impl->Add(std::move(step));
    return *this;
}

ScriptedServerPeer& ScriptedServerPeer::SendBundle(std::vector<MessageBytes> parts, int connection)
{
    Step step;
    step.kind = StepKind::Send;
    // The bundle is put together now, on the caller's thread, and later framed like a single
    // message. An empty result makes the step fail with the note below.
    step.bytes = BuildBundle(parts);
    step.connection = connection;
    step.note = "a part of the bundle cannot be framed";
    m_impl->Add(std::move(step));
    return *this;
}

ScriptedServerPeer& ScriptedServerPeer::SendRaw(MessageBytes bytes, int connection)
{
    Step step;
    step.kind = StepKind::SendRaw;
    step.bytes = std::move(bytes);
    step.connection = connection;
    step.note = "no bytes to send";
    m_impl->Add(std::move(step));
    return *this;
}

ScriptedServerPeer& ScriptedServerPeer::Close(int connection)
{
    Step step;
    step.kind = StepKind::Close;
    step.connection = connection;
    m_impl->Add(std::move(step));
    return *this;
}

ScriptedServerPeer& ScriptedServerPeer::Wait(int milliseconds)
{
    Step step;
    step.kind = StepKind::Wait;
    step.milliseconds = std::max(0, milliseconds);
    m_impl->Add(std::move(step));
    return *this;
}

ScriptedServerPeer& ScriptedServerPeer::WaitUntil(std::function<bool()> condition)
{
    Step step;
    step.kind = StepKind::WaitUntil;
    step.condition = std::move(condition);
    m_impl->Add(std::move(step));
    return *this;
}

// Opens the port on the calling thread, so Port is valid as soon as this returns true and the
// client can be pointed at it. A second call returns false and leaves the first run alone.
bool ScriptedServerPeer::Start(const char* address, uint16_t port)
{
    Impl& impl = *m_impl;
    if (impl.started) {
        return false;
    }
    impl.started = true;
    std::string why;
    if (!impl.Listen(address, port, why)) {
        std::lock_guard<std::mutex> hold(impl.mutex);
        // Kept for Finish, which then returns at once with this reason.
        impl.failure = why;
        impl.done = true;
        return false;
    }
    // The reference stays valid because Impl lives on the heap and its destructor joins the thread
    // before its members go.
    impl.thread = std::thread([&impl] { impl.Run(); });
    return true;
}

uint16_t ScriptedServerPeer::Port() const { return m_impl->port; }

::testing::AssertionResult ScriptedServerPeer::Finish(int timeoutMs)
{
    // Waits for the script, asks it to stop when the time is up, and joins the thread in both
    // cases, so the outcome no longer changes when it is read. A further call finds the script
    // done and the thread joined, and does not wait.
    Impl& impl = *m_impl;
    if (!impl.started) {
        return ::testing::AssertionFailure() << "the peer was not started";
    }
    bool ended = false;
    {
        std::unique_lock<std::mutex> hold(impl.mutex);
        // The condition is tested before waiting, so a script that ended before this call is not
        // missed.
        ended = impl.finished.wait_for(hold, std::chrono::milliseconds(timeoutMs), [&impl] { return impl.done; });
    }
    if (!ended) {
        impl.stop = true;
    }
    if (impl.thread.joinable()) {
        // Joined with the mutex released: Run takes it to report its end, and holding it here
        // would block both threads for good.
        impl.thread.join();
    }
    std::lock_guard<std::mutex> hold(impl.mutex);
    // After a forced stop, the failure text usually names the step that was interrupted.
    if (!ended) {
        return ::testing::AssertionFailure() << "the script did not end within " << timeoutMs << " ms; "
                                             << impl.failure;
    }
    if (!impl.failure.empty()) {
        return ::testing::AssertionFailure() << impl.failure;
    }
    return ::testing::AssertionSuccess();
}

std::vector<PeerMessage> ScriptedServerPeer::Received() const
{
    // The list is copied under the lock, so a test may call this while the script is still adding
    // messages.
    std::lock_guard<std::mutex> hold(m_impl->mutex);
    return m_impl->received;
}

ScriptedServerPeer::Predicate ScriptedServerPeer::Exactly(MessageBytes expected, std::string* mismatch)
{
    // The expected bytes are copied into the predicate, but mismatch stays the caller's string: it
    // must outlive the script, and it is written on the peer's thread without a lock, so read it
    // after Finish.
    return [expected, mismatch](const MessageBytes& m) {
        if (m == expected)
            return true;
        if (mismatch->empty()) {
            // Compares the common length. If 2 bytes arrive where 3 are expected and both agree,
            // no byte differs and the text below gives the length instead.
            for (size_t i = 0; i < m.size() && i < expected.size(); ++i) {
                if (m[i] != expected[i]) {
                    *mismatch = "id " + std::to_string(MessageId(m)) + " differs at byte " + std::to_string(i);
                    break;
                }
            }
            if (mismatch->empty())
                *mismatch = "id " + std::to_string(MessageId(m)) + " has " + std::to_string(m.size()) + " bytes";
        }
        return false;
    };
}
