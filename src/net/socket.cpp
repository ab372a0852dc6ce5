/*
 * Routes incoming game server messages and sends outgoing ones. A received message enters at
 * OnReceive, and RouteFrom looks up its id, then handles it at once, dispatches it or copies it
 * into one of three queues that other threads drain. A bundle is split into parts that come back
 * through OnReceive from RunBundleParts, so a part is routed like a message of its own. Outgoing
 * records are copied, packed and scrambled in SendRecord before they reach the socket. Queues are
 * guarded by their own locks, and the length check in RouteFrom comes before any handler or queue
 * sees the bytes.
 */
#include "net/socket.h"

#include "core/byte_reader.h"
#include "core/client_state.h"
#include "core/engine.h"
#include "core/error_reporter.h"
#include "net/dispatch/bundle.h"
#include "net/message_records.h"
#include "net/message_frame.h"
#include "net/message_reader.h"
#include "net/session_messages.h"
#include "world/world_constants.h"

#include <cstring>
#include <utility>

namespace {

constexpr uint16_t PingId = 1;
constexpr uint16_t DisconnectedId = 3;
constexpr uint16_t ConnectionLostId = 4;
constexpr int32_t DisconnectAlertMs = 10000;

// Reads the id from the first two bytes; used here only to name a dropped bundle part in its
// warning.
uint16_t IdOf(const uint8_t* message, uint32_t size)
{
    ByteReader reader(message, size);
    return reader.U16();
}

}  // namespace

YConnectionPair::YConnectionPair()
{
    connections[0].number = 1;
    connections[1].number = 2;
}

YNetSocketClient::YNetSocketClient() = default;

YNetSocketClient::~YNetSocketClient() { ReleaseHandles(); }

void YNetSocketClient::SetName(const char* text, uint32_t waitMilliseconds)
{
    name = text;
    waitMs = waitMilliseconds;
}

int32_t YNetSocketClient::ConnectWithTicket(const char* address, int32_t port, const uint8_t (&ticket)[1024],
                                            uint32_t length)
{
    const YMessage6 login = MakeTicketLogin(YorvuEngine::OptionsFileVersion, ticket, length);
    return OpenConnections(address, port, &login);
}

int32_t YNetSocketClient::ConnectWithAccount(const char* address, int32_t port, const char* accountName,
                                             const char* digest, uint64_t steamId)
{
    YMessage7 login = MakeAccountLink(accountName, digest, steamId);
    const int32_t result = OpenConnections(address, port, &login);
    // The wipe goes through a volatile pointer because login is about to go out of scope, and the
    // compiler could otherwise remove the writes as dead stores. It runs after OpenConnections has
    // returned, whatever the result.
    volatile char* secret = login.passwordDigest;
    for (size_t i = 0; i < sizeof login.passwordDigest; ++i) {
        secret[i] = 0;
    }
    return result;
}

bool YNetSocketClient::SendRecord(const void* message)
{
    YMessageHeader header;
    // The total length becomes the end of the copy below, so it is bounded on both sides before
    // any byte past the header is read.
    if (message == nullptr || !ReadMessageHeader(message, MessageHeaderSize, header) ||
        header.totalLength < MessageHeaderSize || header.totalLength > MaxTotalLength) {
        YTextLong text("Message not sent: bad length, id ");
        text.AppendInt(header.id);
        ReportWarning(text);
        return false;
    }
    // Packing and scrambling work in place, so they get a copy. The caller's record must stay
    // readable: the ping case in RouteFrom sends its message first and reads the value from the
    // same buffer afterwards.
    std::vector<uint8_t> wire(static_cast<const uint8_t*>(message),
                              static_cast<const uint8_t*>(message) + header.totalLength);
    // Packing may change the size, so from here on wireLength counts, not header.totalLength. Zero
    // means the record was refused.
    const uint16_t wireLength = PackMessage(wire);
    if (wireLength == 0 || !ScrambleMessage(wire.data(), wireLength)) {
        YTextLong text("Message not sent: cannot be framed, id ");
        text.AppendInt(header.id);
        ReportWarning(text);
        return false;
    }
    return SendWire(wire.data(), wireLength);
}

bool YNetSocketClient::QueueBundle(const uint8_t* bundle, uint32_t size)
{
    size_t added = 0;
    {
        YScopedLock hold(bundleLock);
        // Parts of an earlier bundle may still be waiting, so the difference is what counts: 3
        // before and 5 after gives 2 added. A bundle that adds nothing wakes nobody.
        const size_t before = bundleParts.size();
        if (!SplitBundle(bundle, size, bundleParts)) {
            return false;
        }
        added = bundleParts.size() - before;
    }
    if (added != 0) {
        WakeBundleThread();
    }
    return true;
}

// Reads by index instead of erasing the front, which would shift the remaining parts each time.
// With three parts the index goes 1, 2, 3, and at 3 the vector is cleared and the index returns to
// 0. Parts appended before that simply extend the run. False means the queue is empty.
bool YNetSocketClient::TakeBundlePart(std::vector<uint8_t>& part)
{
    YScopedLock hold(bundleLock);
    if (bundleReadIndex >= bundleParts.size()) {
        return false;
    }
    part = std::move(bundleParts[bundleReadIndex]);
    ++bundleReadIndex;
    if (bundleReadIndex == bundleParts.size()) {
        bundleParts.clear();
        bundleReadIndex = 0;
    }
    return true;
}

void YNetSocketClient::RunBundleParts()
{
    std::vector<uint8_t> part;
    // The lock is free while a part is handled, so a part that is itself a bundle can be queued by
    // OnReceive and is taken later in this same loop.
    while (TakeBundlePart(part)) {
        if (!UnpackToRecord(part, m_bundleUnpack)) {
            YTextLong text("Bundle part dropped: it does not unpack, id ");
            text.AppendInt(IdOf(part.data(), static_cast<uint32_t>(part.size())));
            ReportWarning(text);
            // One bad part does not stop the parts behind it.
            continue;
        }
        OnReceive(pair, part.data(), static_cast<uint32_t>(part.size()));
    }
}

void YNetSocketClient::ReportConnectionLost()
{
    // The exchange lets one caller through even when several threads notice the loss at the same
    // moment.
    if (m_lost.exchange(true)) {
        return;
    }
    const YMessageHeader lost = MakeMessageHeader(ConnectionLostId, MessageHeaderSize);
    uint8_t message[MessageHeaderSize];
    std::memcpy(message, &lost, sizeof message);
    OnLocalNotice(message, sizeof message);
}

YorvuSocket::YorvuSocket(YSessionHost& host) : m_host(host) {}

YorvuSocket::~YorvuSocket()
{
    {
        // ClearQueues leaves the main queue alone, so it is emptied separately, and its lock is
        // released before the other two are taken.
        YScopedLock hold(mainQueueLock);
        mainQueue.clear();
    }
    ClearQueues();
}

void YorvuSocket::OnReceive(YConnectionPair&, const uint8_t* message, uint32_t size)
{
    // Only a bundle that QueueBundle rejects gives ProtocolError; other refused or dropped
    // messages leave the connection up.
    if (Route(message, size) == YRouteResult::ProtocolError) {
        ReportWarning("Malformed bundle from the server");
        ReportConnectionLost();
    }
}

void YorvuSocket::Send(const void* message) { SendRecord(message); }

void YorvuSocket::OnLocalNotice(const uint8_t* message, uint32_t size) { RouteFrom(message, size, true); }

YRouteResult YorvuSocket::Route(const uint8_t* message, uint32_t size) { return RouteFrom(message, size, false); }

YRouteResult YorvuSocket::RouteFrom(const uint8_t* message, uint32_t size, bool local)
{
    ByteReader reader(message, size);
    const uint16_t id = reader.U16();
    if (!reader.Ok() || size < MessageHeaderSize) {
        return YRouteResult::Dropped;
    }
    // The id alone is not enough: message 4 from the server is dropped during a reload, while the
    // same id made by ReportConnectionLost passes.
    const bool passesReload = id == PingId || (local && id == ConnectionLostId);
    if (m_host.ClientState().reloading.load() && !passesReload) {
        return YRouteResult::Dropped;
    }
    const YRoute& route = RouteOf(id);
    if (route.target == YRouteTarget::Drop) {
        return YRouteResult::Dropped;
    }
    const uint32_t required = RequiredMessageLength(message, size);
    if (size < required) {
        YTextLong text("Message dropped: id ");
        text.AppendInt(id);
        text.Append(" holds ");
        text.AppendInt(static_cast<int32_t>(size));
        text.Append(" bytes of ");
        text.AppendInt(static_cast<int32_t>(required));
        ReportWarning(text);
        return YRouteResult::Refused;
    }

    if (route.target != YRouteTarget::Receiver) {
        Enqueue(route.target, message, size);
        return YRouteResult::Queued;
    }
    if (route.handler == YRouteHandler::Dispatcher) {
        DispatchMessage(message, size);
        return YRouteResult::Dispatched;
    }
    switch (id) {
    case PingId: {
        // Echoed unchanged at once; the value is the server's measure.
        Send(message);
        // The value occupies bytes 12 to 15. A ping too short to hold it is still echoed, but
        // nothing is stored.
        reader.Seek(12);
        const uint32_t value = reader.U32();
        if (reader.Ok()) {
            m_host.StorePing(static_cast<int32_t>(value));
        }
        return YRouteResult::Handled;
    }
    case DisconnectedId:
    case ConnectionLostId:
        m_host.ShowAlert(id == DisconnectedId ? "Disconnected From Server" : "Connection To Server Lost!",
                         DisconnectAlertMs);
        m_host.ClientState().SetConnectionState(YClientState::ConnectionLost);
        return YRouteResult::Handled;
    case BundleMessageId:
        return QueueBundle(message, size) ? YRouteResult::Handled : YRouteResult::ProtocolError;
    default:
        break;
    }
    if (route.lock == YRouteLock::Engine) {
        YScopedLock hold(m_host.EngineLock());
        m_host.HandleRouterMessage(message, size);
    } else {
        m_host.HandleRouterMessage(message, size);
    }
    return YRouteResult::Handled;
}

void YorvuSocket::Enqueue(YRouteTarget target, const uint8_t* message, uint32_t size)
{
    // The queued copy is the id's typed record, built from the checked bytes.
    std::vector<uint8_t> bytes;
    // The record is built before any queue lock is taken, so the lock covers just the push.
    if (!BuildMessageRecord(message, size, bytes)) {
        YTextLong text("Message dropped: its record cannot be built from ");
        text.AppendInt(static_cast<int32_t>(size));
        text.Append(" bytes");
        ReportWarning(text);
        return;
    }
    std::unique_ptr<YQueuedMessage> record(new YQueuedMessage(std::move(bytes)));
    switch (target) {
    case YRouteTarget::MainQueue: {
        YScopedLock hold(mainQueueLock);
        mainQueue.push_back(std::move(record));
        break;
    }
    case YRouteTarget::QueueB: {
        YScopedLock hold(queueBLock);
        queueB.push_back(std::move(record));
        break;
    }
    case YRouteTarget::QueueC: {
        YScopedLock hold(queueCLock);
        queueC.push_back(std::move(record));
        break;
    }
    default:
        break;
    }
}

void YorvuSocket::HandleQueued(const YQueuedMessage& record)
{
    // The route is looked up again by id, since the queue a record waited in does not tell whether
    // the router or the dispatcher handles it.
    if (RouteOf(record.Id()).handler == YRouteHandler::Router) {
        m_host.HandleRouterMessage(record.Data(), record.Size());
    } else {
        DispatchMessage(record.Data(), record.Size());
    }
}

void YorvuSocket::PumpMessages()
{
    // Receiving threads that route to the main queue wait in Enqueue until this drain ends, so a
    // slow handler here holds them up too.
    YScopedLock hold(mainQueueLock);
    // By index: a handler on this thread may queue more (the lock is
    // re-entrant); those run in this drain too.
    for (size_t i = 0; i < mainQueue.size(); ++i) {
        // The record is moved out first because a handler that queues another may make the vector
        // reallocate; the local pointer keeps the current record alive. With two records, if the
        // first handler adds a third, the size becomes 3 and the loop reaches it at index 2.
        const std::unique_ptr<YQueuedMessage> record = std::move(mainQueue[i]);
        HandleQueued(*record);
    }
    mainQueue.clear();
}

size_t YorvuSocket::DrainWorkerQueue(YRouteTarget queue)
{
    // Swapping with an empty deque keeps the lock short. Records arriving meanwhile wait for the
    // next pass, and ClearQueues no longer reaches those already taken. Any target other than
    // QueueB or QueueC returns 0.
    std::deque<std::unique_ptr<YQueuedMessage>> taken;
    if (queue == YRouteTarget::QueueB) {
        YScopedLock hold(queueBLock);
        taken.swap(queueB);
    } else if (queue == YRouteTarget::QueueC) {
        YScopedLock hold(queueCLock);
        taken.swap(queueC);
    }
    for (const std::unique_ptr<YQueuedMessage>& record : taken) {
        HandleQueued(*record);
    }
    return taken.size();
}

void YorvuSocket::ClearQueues()
{
    {
        // The inner block releases the first lock before the second is taken, as no two queue
        // locks may be held together.
        YScopedLock hold(queueBLock);
        queueB.clear();
    }
    YScopedLock hold(queueCLock);
    queueC.clear();
}

bool AreSectorsAdjacent(uint32_t a, uint32_t b)
{
    // Guards the division and the cast to unsigned below.
    if (WorldWidth <= 0) {
        return false;
    }
    const uint32_t width = static_cast<uint32_t>(WorldWidth);
    const uint32_t ax = a % width;
    const uint32_t bx = b % width;
    const uint32_t az = a / width;
    const uint32_t bz = b / width;
    // Subtracts the smaller from the larger, since unsigned 4 - 5 would wrap to a huge number. If
    // the width were 100, sectors 205 (5, 2) and 304 (4, 3) would be adjacent, but 99 (99, 0) and
    // 100 (0, 1) would not, as rows do not wrap. A sector counts as adjacent to itself.
    return (ax > bx ? ax - bx : bx - ax) <= 1 && (az > bz ? az - bz : bz - az) <= 1;
}
