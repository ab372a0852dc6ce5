// The game socket on real connections against the scripted server peer.
#include "net/socket.h"

#include "core/byte_writer.h"
#include "net/message_frame.h"
#include "net/session_messages.h"
#include "recording_session_host.h"
#include "support/client/scripted_server_peer.h"

#include "net_test_messages.h"

#include <gtest/gtest.h>

#include <winsock2.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <random>
#include <set>
#include <thread>

namespace {

// The fixed seed gives the same bytes on every run, since the output of mt19937 is set by the
// standard. Only the low byte of each 32-bit draw is kept.
MessageBytes RandomBytes(size_t count, uint32_t seed)
{
    std::mt19937 generator(seed);
    MessageBytes bytes(count);
    for (uint8_t& b : bytes) {
        b = static_cast<uint8_t>(generator());
    }
    return bytes;
}

// Closes without waiting for the peer's last input, as after a lost connection.
void Disconnect(YorvuSocket& socket)
{
    // Set ahead of DisconnectServer, so the flag is already in place when the close runs.
    socket.pair.skipDrain = true;
    socket.DisconnectServer();
}

// Gives each test its own ticket, host and socket. The host is declared before the socket because
// the socket is built from it, and members are destroyed in reverse, so the host outlives the
// socket.
class SocketTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failed ASSERT here skips the test body, but TearDown still runs.
        ASSERT_TRUE(SetScrambleKey(TestScrambleKey));
        WSADATA data;
        ASSERT_EQ(0, WSAStartup(MAKEWORD(2, 0), &data));
        // The bytes count 0 to 255 four times over: ticket[255] is 255, ticket[256] is 0 again. A
        // copy shifted by a few bytes therefore compares unequal.
        for (size_t i = 0; i < sizeof ticket; ++i) {
            ticket[i] = static_cast<uint8_t>(i);
        }
    }
    void TearDown() override
    {
        // Must come before WSACleanup, while Winsock still works. It also runs after tests that
        // have disconnected already or never connected, so a repeated disconnect has to be
        // harmless.
        Disconnect(socket);
        WSACleanup();
    }

    // Peer steps up to and including the second connection.
    static ScriptedServerPeer& Accepting(ScriptedServerPeer& peer, uint8_t access = 0, uint32_t value = 0)
    {
        // Returns the same peer, so a test chains its own steps behind the login.
        return peer.Expect(6).Send(LoginReply(0, access, value)).Accept(2);
    }

    // The script must be complete before this call, which starts the peer and then asks for its
    // port. A peer that cannot start gives -100, which none of the tests expects as a login
    // result.
    int32_t Connect(ScriptedServerPeer& peer)
    {
        if (!peer.Start()) {
            return -100;
        }
        return socket.ConnectWithTicket("127.0.0.1", static_cast<int32_t>(peer.Port()), ticket, 40);
    }

    bool Lost() const
    {
        return host.state.GetConnectionState() == YClientState::ConnectionLost;
    }

    uint8_t ticket[1024] = {};
    RecordingSessionHost host;
    YorvuSocket socket{host};
};

TEST_F(SocketTest, ConnectsBothConnectionsAfterTheReplyAndDropsWhatCameBefore)
{
    ScriptedServerPeer peer;
    // Compares the whole login message: the number 20210525, all 1024 ticket bytes although the
    // length passed is 40, then that 40 and a zero.
    peer.Expect(6, [&](const MessageBytes& m) { return m == BuildMessage(6, ByteWriter().U32(20210525).Bytes(ticket, 1024).U32(40).U32(0)); })
        .Send(BuildMessage(18, ByteWriter().U32(1).Text("before the reply", 1024)))
        .Send(BuildMessage(53, MessageBytes(20)))
        .Send(LoginReply(0, 6, 0xA1B2C3D4))
        .Accept(2);
    EXPECT_EQ(0, Connect(peer));
    EXPECT_TRUE(peer.Finish());
    EXPECT_TRUE(socket.connected);
    EXPECT_EQ(6u, socket.loginValueA);
    EXPECT_EQ(0xA1B2C3D4u, socket.loginValueB);
    // Messages 18 and 53 were sent ahead of the login reply, so neither may have left an entry in
    // a queue.
    EXPECT_TRUE(socket.mainQueue.empty());
    EXPECT_TRUE(socket.queueB.empty());

    Disconnect(socket);
    EXPECT_FALSE(socket.connected);
    EXPECT_EQ(0u, socket.pair.Connection(1).socket.load());
    EXPECT_EQ(nullptr, socket.pair.readerThread1);
    EXPECT_TRUE(host.Alerts().empty()) << "our own close is not a lost connection";
}

TEST_F(SocketTest, RefusedLoginOpensNoSecondConnection)
{
    ScriptedServerPeer peer;
    // The peer waits for connection 1 to close, so Disconnect has to come before Finish below; the
    // script then ends whether the refusal or Disconnect closed it.
    peer.Expect(6).Send(LoginReply(11)).ExpectClosed(1);
    EXPECT_EQ(11, Connect(peer));
    EXPECT_FALSE(socket.connected);
    EXPECT_EQ(nullptr, socket.pair.readerThread1);
    Disconnect(socket);
    EXPECT_TRUE(peer.Finish());
}

TEST_F(SocketTest, LoginWithoutReplyGivesTimedOut)
{
    // Three different failures after the login was sent, all reported as LoginNoReply. Each case
    // runs on a fresh host, socket and peer, so no state carries over.
    const struct {
        const char* what;
        std::function<void(ScriptedServerPeer&)> script;
    } cases[] = {
        {"closed before replying", [](ScriptedServerPeer& p) { p.Expect(6).Close(1); }},
        {"a header out of bounds", [](ScriptedServerPeer& p) { p.Expect(6).SendRaw(Scrambled(RawHeader(5, 3u << 20, 0))); }},
        {"a reply too short for its fields", [](ScriptedServerPeer& p) { p.Expect(6).Send(BuildMessage(5, MessageBytes(40))); }},
    };
    for (const auto& c : cases) {
        RecordingSessionHost fresh;
        YorvuSocket s(fresh);
        ScriptedServerPeer peer;
        c.script(peer);
        ASSERT_TRUE(peer.Start()) << c.what;
        EXPECT_EQ(LoginNoReply, s.ConnectWithTicket("127.0.0.1", peer.Port(), ticket, 40)) << c.what;
        Disconnect(s);
        EXPECT_TRUE(peer.Finish()) << c.what;
    }
    // No connection can be made to this text, so the result differs from that of a server that
    // connects but gives no usable reply.
    EXPECT_EQ(LoginNoConnect, socket.ConnectWithTicket("not an address", 2013, ticket, 40));
}

TEST_F(SocketTest, SendsFromSeveralThreadsArriveWholeAndUninterleaved)
{
    constexpr int Threads = 4;
    constexpr int PerThread = 40;
    std::vector<MessageBytes> messages;
    for (int t = 0; t < Threads; ++t) {
        for (int i = 0; i < PerThread; ++i) {
            // Half pack well, half do not pack at all.
            MessageBytes text = (i % 2 == 0) ? MessageBytes(1024, static_cast<uint8_t>('a' + t))
                                             : RandomBytes(1024, static_cast<uint32_t>(t * 1000 + i));
            // Thread and index make each of the 160 messages unique. Without them, the 20 packable
            // messages of one thread would be identical, and a swapped or repeated one could go
            // unnoticed.
            text[0] = static_cast<uint8_t>(t);
            text[1] = static_cast<uint8_t>(i);
            messages.push_back(BuildMessage(18, ByteWriter().U32(7).Bytes(text.data(), text.size())));
        }
    }
    ScriptedServerPeer peer;
    Accepting(peer);
    // Only the id is checked on arrival, because the order between threads is not fixed. The
    // contents are compared afterwards as multisets, which ignore order but still count
    // duplicates.
    for (size_t i = 0; i < messages.size(); ++i) {
        peer.Expect(18);
    }
    ASSERT_EQ(0, Connect(peer));
    std::vector<std::thread> senders;
    for (int t = 0; t < Threads; ++t) {
        // t is captured by value because the loop changes it while earlier threads run. The other
        // captures are references, which hold because the threads are joined below.
        senders.emplace_back([&, t] {
            for (int i = 0; i < PerThread; ++i) {
                // Follows the order in which the messages were built: thread 2, index 5 sends
                // message 85.
                socket.Send(messages[static_cast<size_t>(t * PerThread + i)].data());
            }
        });
    }
    for (std::thread& sender : senders) {
        sender.join();
    }
    ASSERT_TRUE(peer.Finish());
    std::multiset<MessageBytes> sent(messages.begin(), messages.end());
    std::multiset<MessageBytes> got;
    for (const PeerMessage& m : peer.Received()) {
        if (m.Id() == 18) {
            EXPECT_EQ(1, m.connection);
            got.insert(m.message);
        }
    }
    EXPECT_TRUE(sent == got);
    EXPECT_TRUE(host.Alerts().empty());
}

TEST_F(SocketTest, SendThatCannotFinishGivesTheConnectionUp)
{
    ScriptedServerPeer peer;
    Accepting(peer).Wait(15000);  // never reads again
    ASSERT_EQ(0, Connect(peer));
    // Random bytes do not pack, so each send puts its full size on the connection and the buffers
    // fill quickly.
    const MessageBytes big = BuildMessage(19, RandomBytes(60000, 7));
    const auto start = std::chrono::steady_clock::now();
    int sent = 0;
    // Counts successful sends only. The cap of 2000, about 120 MB, ends the loop if sending never
    // fails.
    while (socket.SendRecord(big.data()) && sent < 2000) {
        ++sent;
    }
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(sent, 2000) << "the peer's buffers never filled";
    EXPECT_LT(seconds, 10);
    EXPECT_TRUE(Lost());
    EXPECT_EQ(std::vector<std::string>{"Connection To Server Lost!"}, host.Alerts());
    EXPECT_FALSE(socket.SendRecord(BuildMessage(1).data())) << "nothing more is sent";
}

TEST_F(SocketTest, SilentConnectionsSendKeepAlivesOnConnectionOne)
{
    socket.SetName("Server", 200);
    ScriptedServerPeer peer;
    const auto keepAlive = [](const MessageBytes& m) { return m == BuildMessage(1); };
    Accepting(peer).Expect(1, keepAlive, 1).Expect(1, keepAlive, 1);
    // The clock starts before Connect, so the time includes the login. Two keep-alives sent
    // straight after a quick login would stay below the 180 ms checked at the end.
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(0, Connect(peer));
    EXPECT_TRUE(peer.Finish());
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    EXPECT_GE(ms, 180);
    EXPECT_FALSE(Lost());
}

TEST_F(SocketTest, PingIsEchoedOnConnectionOneAndBundlesAreRoutedInOrder)
{
    const MessageBytes ping = BuildMessage(1, ByteWriter().U32(77));
    // Carries 78 instead of 77, so its echo and the stored ping can be told apart from the first.
    // As the last part of the bundle, it is echoed after the parts before it were taken.
    const MessageBytes lastPing = BuildMessage(1, ByteWriter().U32(78));
    ScriptedServerPeer peer;
    Accepting(peer)
        .Send(ping, 2)
        .Expect(1, [&](const MessageBytes& m) { return m == ping; }, 1)
        .SendBundle({BuildMessage(9), BuildMessage(53, MessageBytes(20)), BuildMessage(38, MessageBytes(64)),
                     BuildMessage(10), lastPing},
                    1)
        .Expect(1, [&](const MessageBytes& m) { return m == lastPing; }, 1);
    ASSERT_EQ(0, Connect(peer));
    ASSERT_TRUE(peer.Finish());
    // The peer may see the echo before the host has stored the value, so this polls instead of
    // checking once.
    EXPECT_TRUE(WaitFor([&] { return host.ping.load() == 78; }, 2000));
    {
        // The inner block releases the lock before PumpMessages is called.
        YScopedLock hold(socket.mainQueueLock);
        ASSERT_EQ(2u, socket.mainQueue.size());
        EXPECT_EQ(9, socket.mainQueue[0]->Id());
        EXPECT_EQ(10, socket.mainQueue[1]->Id());
    }
    // Messages 53 and 38 went to these two queues, one each, and so are absent from the main queue
    // and from what the pump hands to the host.
    EXPECT_EQ(1u, socket.queueB.size());
    EXPECT_EQ(1u, socket.queueC.size());
    socket.PumpMessages();
    EXPECT_EQ((std::vector<uint16_t>{9, 10}), host.Handled());
}

TEST_F(SocketTest, HostileInputsEndTheSessionWithoutHandingAnythingOn)
{
    // The header announces 1040 bytes in total, 1028 after the 12-byte header, but only 300
    // follow.
    const MessageBytes cutBody = Joined(RawHeader(18, 1040, 0), MessageBytes(300, 1));
    MessageBytes cutHeader = RawHeader(18, 1040, 0);
    // Leaves 7 of the header's 12 bytes.
    cutHeader.resize(7);
    // The inner header gives a total length of 6, less than the 12 bytes it takes up itself.
    MessageBytes badBundle = BuildMessage(220, ByteWriter().U32(0).U32(1).Bytes(RawHeader(18, 6, 0).data(), 12));
    const struct {
        const char* what;
        std::function<void(ScriptedServerPeer&)> script;
    } cases[] = {
        {"total length of 2 MiB", [](ScriptedServerPeer& p) { p.SendRaw(Scrambled(RawHeader(18, 2u << 20, 0)), 2); }},
        {"total length of 4 GiB", [](ScriptedServerPeer& p) { p.SendRaw(Scrambled(RawHeader(18, 0xFFFFFFFFu, 0)), 2); }},
        {"packed length 1", [](ScriptedServerPeer& p) { p.SendRaw(Scrambled(RawHeader(18, 1040, 1)), 1); }},
        {"packed length 11", [](ScriptedServerPeer& p) { p.SendRaw(Scrambled(RawHeader(18, 1040, 11)), 2); }},
        {"short body, then close", [&](ScriptedServerPeer& p) { p.SendRaw(Scrambled(cutBody), 2).Close(2); }},
        {"cut header, then close", [&](ScriptedServerPeer& p) { p.SendRaw(Scrambled(cutHeader), 1).Close(1); }},
        {"bundle part of 6 bytes", [&](ScriptedServerPeer& p) { p.Send(badBundle, 2); }},
        {"peer closes", [](ScriptedServerPeer& p) { p.Close(2); }},
    };
    for (const auto& c : cases) {
        RecordingSessionHost fresh;
        YorvuSocket s(fresh);
        ScriptedServerPeer peer;
        Accepting(peer);
        c.script(peer);
        // Keeps the peer from ending right after its input, so cases without a Close do not lose
        // the connection merely because the script ran out.
        peer.Wait(3000);
        ASSERT_TRUE(peer.Start()) << c.what;
        ASSERT_EQ(0, s.ConnectWithTicket("127.0.0.1", peer.Port(), ticket, 40)) << c.what;
        // The login has already succeeded here; the loss shows up later, as the input is read, and
        // has to be polled for.
        EXPECT_TRUE(WaitFor([&] { return fresh.state.GetConnectionState() == YClientState::ConnectionLost; }, 3000))
            << c.what;
        EXPECT_EQ(std::vector<std::string>{"Connection To Server Lost!"}, fresh.Alerts()) << c.what;
        Disconnect(s);
        EXPECT_TRUE(s.mainQueue.empty()) << c.what;
        EXPECT_TRUE(fresh.Handled().empty()) << c.what;
        // Checked again after Disconnect: our own close must not add a second alert.
        EXPECT_EQ(1u, fresh.Alerts().size()) << c.what;
    }
}

}  // namespace
