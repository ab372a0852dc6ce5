/*
 * Feeds hand-built messages to a recording socket and checks what becomes of them: handled or
 * dispatched at once, queued, dropped, or refused as too short. Route takes one message and
 * returns its result, while OnReceive first splits a bundle into parts that wait until
 * RunBundleParts routes them. Queued records stay put until PumpMessages empties the main queue or
 * DrainWorkerQueue empties a worker queue. The host records alerts, handled ids and dispatched
 * ids, and its state carries the reload flag and the connection state that decide whether messages
 * pass and whether a loss is shown again.
 */
#include "net/message_records.h"
#include "net/socket.h"

#include "core/byte_writer.h"
#include "net/message_frame.h"
#include "recording_session_host.h"
#include "support/writers/message_builder.h"
#include "world/world_constants.h"

#include "net_test_messages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace {

// The parentheses matter: with braces this would be a list of two bytes, count and 0, instead of
// count zeros.
MessageBytes Zeros(size_t count) { return MessageBytes(count, 0); }

// A message of the given total length: zeros after the header, so every
// count in it is 0.
MessageBytes MessageOfLength(uint16_t id, uint32_t total) { return BuildMessage(id, Zeros(total - 12)); }

// A bundle whose payload is written by hand, for malformed ones.
MessageBytes RawBundle(uint32_t count, const MessageBytes& parts)
{
    // After the 12-byte header come a zero word at +12, the count at +16 and the parts from +20.
    // Nothing compares count with parts here, so a caller can make the two disagree.
    return BuildMessage(220, ByteWriter().U32(0).U32(count).Bytes(parts.data(), parts.size()));
}

// Ids are listed front to back, so comparing the result checks the order of the queue as well as
// its content.
std::vector<uint16_t> Ids(const std::vector<std::unique_ptr<YQueuedMessage>>& queue)
{
    std::vector<uint16_t> ids;
    for (const auto& record : queue) {
        ids.push_back(record->Id());
    }
    return ids;
}

std::vector<uint16_t> Ids(const std::deque<std::unique_ptr<YQueuedMessage>>& queue)
{
    std::vector<uint16_t> ids;
    for (const auto& record : queue) {
        ids.push_back(record->Id());
    }
    return ids;
}

// The fixture's host and socket are built anew for each test, so queues and recorded calls start
// empty. Table-driven tests build their own pair per case for the same reason.
class ReceiveRouterTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so no test goes on without a key.
    void SetUp() override { ASSERT_TRUE(SetScrambleKey(TestScrambleKey)); }

    YRouteResult Route(const MessageBytes& message)
    {
        return socket.Route(message.data(), static_cast<uint32_t>(message.size()));
    }
    // Goes through OnReceive, where bundles are taken apart, whereas Route above hands over a
    // single message and gives its result back.
    void Receive(const MessageBytes& message)
    {
        socket.OnReceive(socket.pair, message.data(), static_cast<uint32_t>(message.size()));
    }

    // The host must stay declared before the socket: members are built in this order, and the
    // socket is constructed from the host and destroyed before it.
    RecordingSessionHost host;
    RecordingSessionSocket socket{host};
};

TEST_F(ReceiveRouterTest, EveryIdEndsWhereItsRouteSays)
{
    size_t main = 0, b = 0, c = 0;
    // The loop runs one past each end of the protocol's ids, so 0 and MaxMessageId + 1 are checked
    // to be dropped too.
    for (uint16_t id = 0; id <= MaxMessageId + 1; ++id) {
        // Id 193 is refused at 26619 bytes as one short of the largest record, so 30000 is long
        // enough for any id. With all counts 0, no message asks for more entries than it carries.
        const MessageBytes message = MessageOfLength(id, 30000);
        const YRoute& route = RouteOf(id);
        // Ids 3 and 4 mark the connection lost early in the loop, yet later ids must still follow
        // their routes: Route does not stop on that state.
        const YRouteResult result = Route(message);
        switch (route.target) {
        case YRouteTarget::Drop:
            EXPECT_EQ(YRouteResult::Dropped, result) << "id " << id;
            break;
        case YRouteTarget::Receiver:
            // Both kinds run before Route returns; the result tells whether the router's own
            // handler or the dispatcher took the message.
            EXPECT_EQ(route.handler == YRouteHandler::Router ? YRouteResult::Handled : YRouteResult::Dispatched,
                      result)
                << "id " << id;
            break;
        case YRouteTarget::MainQueue:
            EXPECT_EQ(YRouteResult::Queued, result) << "id " << id;
            // Counting up before the comparison demands exactly one new record per message. Being
            // an ASSERT, it also stops the test before back() could be called on an empty queue.
            ASSERT_EQ(++main, socket.mainQueue.size()) << "id " << id;
            EXPECT_EQ(id, socket.mainQueue.back()->Id());
            {
                // The queued copy is the id's record built from the message.
                std::vector<uint8_t> record;
                ASSERT_TRUE(BuildMessageRecord(message.data(), static_cast<uint32_t>(message.size()), record));
                EXPECT_EQ(record, MessageBytes(socket.mainQueue.back()->Data(),
                                               socket.mainQueue.back()->Data() + socket.mainQueue.back()->Size()))
                    << "id " << id;
            }
            break;
        case YRouteTarget::QueueB:
            EXPECT_EQ(YRouteResult::Queued, result) << "id " << id;
            ASSERT_EQ(++b, socket.queueB.size()) << "id " << id;
            EXPECT_EQ(id, socket.queueB.back()->Id());
            break;
        case YRouteTarget::QueueC:
            EXPECT_EQ(YRouteResult::Queued, result) << "id " << id;
            ASSERT_EQ(++c, socket.queueC.size()) << "id " << id;
            EXPECT_EQ(id, socket.queueC.back()->Id());
            break;
        }
    }
    // The main queue takes 66 ids meant for the dispatcher and 8 that the router handles itself on
    // the main thread.
    EXPECT_EQ(66u + 8u, main);
    EXPECT_EQ(9u, b);
    EXPECT_EQ(5u, c);
    // The weather and the crafting notices went to the router's handler on
    // this thread.
    EXPECT_EQ((std::vector<uint16_t>{37, 77, 80, 81}), host.Handled());
}

TEST_F(ReceiveRouterTest, PingIsEchoedUnchangedAndStored)
{
    const MessageBytes ping = Ping(123456);
    EXPECT_EQ(YRouteResult::Handled, Route(ping));
    // The echo is already recorded when Route returns, so a ping never waits in a queue.
    ASSERT_EQ(1u, socket.Sent().size());
    EXPECT_EQ(ping, socket.Sent()[0]);
    EXPECT_EQ(123456, host.ping.load());
}

TEST_F(ReceiveRouterTest, DisconnectNoticesShowTheirTextAndMarkTheConnectionLost)
{
    const struct {
        uint16_t id;
        const char* text;
    } cases[] = {{3, "Disconnected From Server"}, {4, "Connection To Server Lost!"}};
    for (const auto& c : cases) {
        // A fresh host per case keeps the alert lists at one entry and lets the second notice
        // start from a connection that is not yet lost.
        RecordingSessionHost fresh;
        RecordingSessionSocket s(fresh);
        const MessageBytes notice = BuildMessage(c.id);
        EXPECT_EQ(YRouteResult::Handled, s.Route(notice.data(), 12)) << c.id;
        EXPECT_EQ(std::vector<std::string>{c.text}, fresh.Alerts()) << c.id;
        EXPECT_EQ(std::vector<int32_t>{10000}, fresh.alertDurations) << c.id;
        EXPECT_EQ(YClientState::ConnectionLost, fresh.state.GetConnectionState()) << c.id;
    }
}

TEST_F(ReceiveRouterTest, WhileTheWorldReloadsOnlyThePingPasses)
{
    host.state.reloading = true;
    // The ids cover the different routes: 3, 4, 77 and 220 for the router at once, 13 dispatched
    // at once, 9 and 18 for the main queue, 29 for queue B and 38 for queue C.
    for (uint16_t id : {3, 4, 9, 13, 18, 29, 38, 77, 220}) {
        EXPECT_EQ(YRouteResult::Dropped, Route(MessageOfLength(id, 30000))) << "id " << id;
    }
    EXPECT_EQ(YRouteResult::Handled, Route(Ping(5)));
    EXPECT_EQ(5, host.ping.load());
    EXPECT_TRUE(socket.mainQueue.empty());
    EXPECT_TRUE(socket.queueB.empty());
    EXPECT_TRUE(socket.queueC.empty());
    EXPECT_TRUE(host.Alerts().empty());
    EXPECT_TRUE(host.Handled().empty());
    // DispatchMessage applies the same rule when called directly, without Route: false for an
    // ordinary message during a reload, true for the ping.
    EXPECT_FALSE(socket.DispatchMessage(MessageOfLength(13, 64).data(), 64));
    EXPECT_TRUE(socket.DispatchMessage(Ping(5).data(), 16));
}

TEST_F(ReceiveRouterTest, LostConnectionIsShownWhileTheWorldReloads)
{
    host.state.reloading = true;
    // The server's own notice is dropped like any other message ...
    EXPECT_EQ(YRouteResult::Dropped, Route(BuildMessage(4)));
    EXPECT_TRUE(host.Alerts().empty());
    EXPECT_EQ(YClientState::ConnectionNormal, host.state.GetConnectionState());
    // ... the client's own is not: the session must end.
    socket.ReportConnectionLost();
    EXPECT_EQ(std::vector<std::string>{"Connection To Server Lost!"}, host.Alerts());
    EXPECT_EQ(YClientState::ConnectionLost, host.state.GetConnectionState());
    // A second report adds no alert, so callers may report the same loss more than once.
    socket.ReportConnectionLost();
    EXPECT_EQ(1u, host.Alerts().size());
}

TEST_F(ReceiveRouterTest, TreeRemovedIsKeptInTheFelledTreeRecord)
{
    const struct {
        const char* what;
        MessageBytes message;
    } cases[] = {
        // +12 sector, +16 cell x, +20 cell z: the terrain code's message.
        {"24 bytes", BuildMessage(38, ByteWriter().U32(4410).U32(3).U32(9))},
        {"40 bytes", BuildMessage(38, ByteWriter().U32(4410).U32(3).U32(9).U32(0xAAAAAAAA).Zeros(12))},
        {"100 bytes", BuildMessage(38, ByteWriter().U32(4410).U32(3).U32(9).Zeros(76))},
    };
    for (const auto& c : cases) {
        RecordingSessionHost fresh;
        RecordingSessionSocket s(fresh);
        ASSERT_EQ(YRouteResult::Queued, s.Route(c.message.data(), static_cast<uint32_t>(c.message.size())))
            << c.what;
        ASSERT_EQ(1u, s.queueC.size()) << c.what;
        // The record belongs to the queue, so this reference may be used only before the drain
        // below takes the record out.
        const YQueuedMessage& record = *s.queueC.front();
        ASSERT_EQ(76u, record.Size()) << c.what;
        // The message's bytes up to the record's length, then zeros.
        const size_t copied = std::min<size_t>(c.message.size(), 76);
        // A 24-byte message gives 24 copied bytes and 52 zeros, a 40-byte one 40 and 36, and of a
        // 100-byte one the last 24 bytes are cut off.
        EXPECT_EQ(MessageBytes(c.message.begin(), c.message.begin() + copied),
                  MessageBytes(record.Data(), record.Data() + copied))
            << c.what;
        EXPECT_EQ(MessageBytes(76 - copied, 0), MessageBytes(record.Data() + copied, record.Data() + 76)) << c.what;
        // The dispatcher takes the record.
        EXPECT_EQ(1u, s.DrainWorkerQueue(YRouteTarget::QueueC)) << c.what;
        EXPECT_EQ(std::vector<uint16_t>{38}, fresh.Dispatched()) << c.what;
    }
    // A record longer than the felled-tree request is not one.
    const MessageBytes tooLong = MessageOfLength(38, 77);
    // The result is true although nothing reaches the host, so true does not mean that the message
    // was dispatched. The fixture's own host was not used by the loop above, so its list must
    // still be empty.
    EXPECT_TRUE(socket.DispatchMessage(tooLong.data(), 77));
    EXPECT_TRUE(host.Dispatched().empty());
}

TEST_F(ReceiveRouterTest, MessagesShorterThanTheirRecordAreDropped)
{
    // Needed lengths follow from the counts inside the message. Trees have 20 bytes before the
    // entries and 24 per entry, so 3 need 20 + 72 = 92. Vendor history has 50 bytes before its
    // texts, so 10 and 20 need 80. The container count is 2^29, which times 8 is 2^32 and becomes
    // 0 in 32 bits, so the size has to be worked out wider. Object batches and vendor items also
    // have a fixed capacity, and a count above it is refused.
    const struct {
        const char* what;
        MessageBytes message;
        bool accepted;
    } cases[] = {
        {"fixed record, one byte short", MessageOfLength(18, 1039), false},
        {"fixed record, exact", MessageOfLength(18, 1040), true},
        {"fixed record, longer", MessageOfLength(18, 1100), true},
        {"largest record, short", MessageOfLength(193, 26619), false},
        {"header only for a record", MessageOfLength(92, 12), false},
        {"trees: 3 entries need 92 bytes, 91 given",
         BuildMessage(40, ByteWriter().U16(3).Zeros(2).U32(0).Zeros(72 - 1)), false},
        {"trees: 3 entries in 92 bytes", BuildMessage(40, ByteWriter().U16(3).Zeros(2).U32(0).Zeros(72)), true},
        {"container count that would wrap 32 bits",
         BuildMessage(163, ByteWriter().Zeros(56).U32(536870912).Zeros(64)), false},
        {"pets: count 0 gives 16 bytes", BuildMessage(165, ByteWriter().U32(0)), true},
        {"pets: 2 entries, one missing", BuildMessage(165, ByteWriter().U32(2).Zeros(220)), false},
        {"object batch: count 11 in a 10-entry record", BuildMessage(50, ByteWriter().U32(11).Zeros(8920)), false},
        {"object batch: count 10", BuildMessage(50, ByteWriter().U32(10).Zeros(8920)), true},
        {"vendor items: count 51", BuildMessage(193, ByteWriter().U32(0).U32(51).Zeros(26600)), false},
        {"terrain triples: 2 need 44 bytes", BuildMessage(43, ByteWriter().U32(7).U16(2).U16(0).Zeros(23)), false},
        {"vendor history: texts of 10 and 20 bytes need 80",
         BuildMessage(195, ByteWriter().Zeros(36).U8(10).U8(20).Zeros(29)), false},
        {"vendor history: 80 bytes", BuildMessage(195, ByteWriter().Zeros(36).U8(10).U8(20).Zeros(30)), true},
        {"select entry short", MessageOfLength(15, 139), false},
        {"start location short", MessageOfLength(207, 1103), false},
        {"tree removed without its cell z", MessageOfLength(38, 23), false},
        {"tree removed, as the server sends it", MessageOfLength(38, 24), true},
        {"tree removed, as a full record", MessageOfLength(38, 76), true},
    };
    for (const auto& c : cases) {
        RecordingSessionHost fresh;
        RecordingSessionSocket s(fresh);
        const YRouteResult result = s.Route(c.message.data(), static_cast<uint32_t>(c.message.size()));
        EXPECT_EQ(c.accepted ? YRouteResult::Queued : YRouteResult::Refused, result) << c.what;
        // The cases belong to different queues, so the sum is checked: an accepted message adds
        // one record somewhere, a refused one leaves nothing behind.
        const size_t queued = s.mainQueue.size() + s.queueB.size() + s.queueC.size();
        EXPECT_EQ(c.accepted ? 1u : 0u, queued) << c.what;
    }
}

TEST_F(ReceiveRouterTest, BundlePartsAreRoutedOneByOneInOrder)
{
    const MessageBytes big = BuildMessage(18, ByteWriter().U32(7).Text("a chat line that packs well well well", 1024));
    // A bundle inside a bundle counts as one part until it is routed; its own parts are split out
    // then.
    const MessageBytes nested = BuildBundle({BuildMessage(9), BuildMessage(10)});
    const MessageBytes bundle = BuildBundle({SelectEntry(7, "Alda"), Ping(99), MessageOfLength(53, 32),
                                             MessageOfLength(38, 76), nested, big});
    ASSERT_FALSE(bundle.empty());

    Receive(bundle);
    // Nothing is routed until the bundle thread runs.
    EXPECT_TRUE(socket.mainQueue.empty());
    EXPECT_TRUE(socket.Sent().empty());
    EXPECT_EQ(6u, socket.bundleParts.size());

    socket.RunBundleParts();
    EXPECT_TRUE(socket.bundleParts.empty());
    EXPECT_EQ(0u, socket.bundleReadIndex);
    // The nested bundle came before the chat line, yet 9 and 10 follow 18: its parts join the end
    // of the waiting list. The same run still routes them, since the list is empty afterwards.
    EXPECT_EQ((std::vector<uint16_t>{15, 18, 9, 10}), Ids(socket.mainQueue));
    // A packed part arrives unpacked, still carrying the packed length it
    // travelled with.
    MessageBytes record(socket.mainQueue[1]->Data(), socket.mainQueue[1]->Data() + socket.mainQueue[1]->Size());
    // The packed length sits in header bytes 8 and 9. It must be non-zero here, and is then
    // cleared because the message as built has 0 there.
    EXPECT_NE(0, record[8] | record[9]);
    record[8] = record[9] = 0;
    EXPECT_EQ(big, record);
    EXPECT_EQ((std::vector<uint16_t>{53}), Ids(socket.queueB));
    EXPECT_EQ((std::vector<uint16_t>{38}), Ids(socket.queueC));
    ASSERT_EQ(1u, socket.Sent().size());
    EXPECT_EQ(Ping(99), socket.Sent()[0]);

    // No parts: nothing queued.
    Receive(BuildBundle({}));
    // A count of 0 is a valid bundle, so unlike a malformed one it raises no alert.
    EXPECT_TRUE(socket.bundleParts.empty());
    EXPECT_TRUE(host.Alerts().empty());
}

TEST_F(ReceiveRouterTest, MalformedBundleEndsTheConnectionAndQueuesNothing)
{
    // A sound part placed ahead of a bad one shows that a bundle is taken whole or not at all: the
    // ping must not stay queued when a later part fails.
    const MessageBytes good = PackedCopy(Ping(1));
    const struct {
        const char* what;
        MessageBytes bundle;
    } cases[] = {
        {"count larger than the parts", RawBundle(2, good)},
        {"part with a wire length of 3", RawBundle(2, Joined(good, RawHeader(18, 3, 0)))},
        {"part with a packed length of 5", RawBundle(1, Joined(RawHeader(18, 100, 5), Zeros(88)))},
        {"part with a packed length of 11", RawBundle(1, Joined(RawHeader(18, 100, 11), Zeros(88)))},
        {"part with a wire length of 0", RawBundle(1, RawHeader(18, 0, 0))},
        {"part past the bundle's end", RawBundle(1, Joined(RawHeader(18, 40, 0), Zeros(20)))},
        {"part above the size limit", RawBundle(1, Joined(RawHeader(18, 2000000, 0), Zeros(20)))},
        {"bundle without its count", BuildMessage(220, ByteWriter().U32(0))},
    };
    for (const auto& c : cases) {
        RecordingSessionHost fresh;
        RecordingSessionSocket s(fresh);
        s.OnReceive(s.pair, c.bundle.data(), static_cast<uint32_t>(c.bundle.size()));
        EXPECT_TRUE(s.bundleParts.empty()) << c.what;
        EXPECT_EQ(std::vector<std::string>{"Connection To Server Lost!"}, fresh.Alerts()) << c.what;
        EXPECT_EQ(YClientState::ConnectionLost, fresh.state.GetConnectionState()) << c.what;
        // A second one is not reported again.
        s.OnReceive(s.pair, c.bundle.data(), static_cast<uint32_t>(c.bundle.size()));
        EXPECT_EQ(1u, fresh.Alerts().size()) << c.what;
    }
}

TEST_F(ReceiveRouterTest, BundlePartThatDoesNotUnpackIsDroppedAndTheNextIsRouted)
{
    // A part that claims to be packed but holds no zlib stream.
    MessageBytes broken = Joined(RawHeader(18, 1040, 40), Zeros(28));
    // The broken part's packed length of 40 matches its bytes, 12 of header and 28 of payload, so
    // the next part is still found. Wrong lengths end the connection; content that does not unpack
    // costs just that part.
    MessageBytes parts = Joined(broken, PackedCopy(SelectEntry(3, "Cato")));
    Receive(RawBundle(2, parts));
    socket.RunBundleParts();
    EXPECT_EQ((std::vector<uint16_t>{15}), Ids(socket.mainQueue));
    EXPECT_TRUE(host.Alerts().empty());
}

TEST_F(ReceiveRouterTest, MainDrainHandlesEveryRecordInOrder)
{
    // The dispatcher's 18 stands between messages of the router, so the pump has to choose the
    // handler record by record.
    for (const MessageBytes& message :
         {SelectEntry(1, "A"), MessageOfLength(18, 1040), BuildMessage(9), MessageOfLength(207, 1104)}) {
        ASSERT_EQ(YRouteResult::Queued, Route(message));
    }
    EXPECT_TRUE(host.Handled().empty()) << "queued, not yet handled";
    socket.PumpMessages();
    EXPECT_TRUE(socket.mainQueue.empty());
    // The router's own go to its handler in order; 18 went to the dispatcher.
    EXPECT_EQ((std::vector<uint16_t>{15, 9, 207}), host.Handled());
}

TEST_F(ReceiveRouterTest, WorkersTakeTheirQueuesAndAReloadClearsOnlyThem)
{
    for (uint16_t id : {53, 54, 29}) {
        ASSERT_EQ(YRouteResult::Queued, Route(MessageOfLength(id, 100)));
    }
    ASSERT_EQ(YRouteResult::Queued, Route(MessageOfLength(38, 76)));
    ASSERT_EQ(YRouteResult::Queued, Route(MessageOfLength(18, 1040)));
    EXPECT_EQ((std::vector<uint16_t>{53, 54, 29}), Ids(socket.queueB));
    // The drain returns how many records it took, hence 3 here and 0 for the emptied queue.
    EXPECT_EQ(3u, socket.DrainWorkerQueue(YRouteTarget::QueueB));
    EXPECT_TRUE(socket.queueB.empty());
    EXPECT_EQ(0u, socket.DrainWorkerQueue(YRouteTarget::QueueB));

    // Queue B is filled again and queue C still holds the 38, so the clearing below has something
    // to remove from both, while the 18 in the main queue must survive.
    ASSERT_EQ(YRouteResult::Queued, Route(MessageOfLength(46, 16)));
    socket.ClearQueues();
    EXPECT_TRUE(socket.queueB.empty());
    EXPECT_TRUE(socket.queueC.empty());
    EXPECT_EQ(1u, socket.mainQueue.size());
}

TEST_F(ReceiveRouterTest, CraftingNoticesWaitForTheEngineLock)
{
    // The test thread holds the lock, so the reader stops at 77. The notice 3 needs no lock and is
    // held up just because it comes later on the same thread.
    host.engineLock.Enter();
    std::thread reader([this] {
        Route(MessageOfLength(77, 64));
        Route(MessageOfLength(3, 12));
    });
    // Gives the reader time to start and reach the lock before the checks.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    EXPECT_TRUE(host.Handled().empty());
    EXPECT_TRUE(host.Alerts().empty());
    // The lock has to be released before the join, or the reader could never finish.
    host.engineLock.Leave();
    reader.join();
    EXPECT_EQ(std::vector<uint16_t>{77}, host.Handled());
    EXPECT_EQ(1u, host.Alerts().size());

    // A notice without the lock does not wait.
    host.engineLock.Enter();
    std::thread other([this] { Route(MessageOfLength(4, 12)); });
    // This join returns while the lock is still held, which is the proof: had id 4 needed the
    // lock, the test would hang here.
    other.join();
    host.engineLock.Leave();
    EXPECT_EQ(2u, host.Alerts().size());
}

TEST(AreSectorsAdjacent, NeighboursIncludeDiagonalsButNotTheRowWrap)
{
    // The pairs below are worked out for rows of 80 sectors, so a different width stops the test
    // at once.
    ASSERT_EQ(80, WorldWidth);
    // A sector number is row * 80 + column. 500 is row 6, column 20, so 419 (row 5, column 19)
    // touches it diagonally, while 502 and 660 are two columns and two rows away. 79 ends row 0
    // and 80 starts row 1: consecutive numbers, but not neighbours. 0xFFFFFFFF is what 0 - 1 wraps
    // to. A sector counts as adjacent to itself.
    const struct {
        uint32_t a, b;
        bool adjacent;
    } cases[] = {
        {500, 500, true},  {500, 501, true},  {500, 499, true},   {500, 420, true},  {500, 581, true},
        {500, 419, true},  {500, 502, false}, {500, 660, false},  {79, 80, false},   {80, 79, false},
        {0, 81, true},     {0, 0xFFFFFFFFu, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.adjacent, AreSectorsAdjacent(c.a, c.b)) << c.a << " " << c.b;
        // The swapped call makes sure the answer does not depend on the order of the arguments,
        // which matters for unsigned differences.
        EXPECT_EQ(c.adjacent, AreSectorsAdjacent(c.b, c.a)) << c.b << " " << c.a;
    }
}

}  // namespace
