/*
 * Runs ScriptedServerPeer over real loopback connections and checks both what it puts on the wire
 * and how it reports a script that fails. A test first builds the whole script, then calls Start,
 * takes the port from the peer and connects one or two PlainClient objects; the order of
 * connecting decides which is connection 1 and which is 2. The client drives the other side by
 * hand, and Finish then yields the script's outcome, with the failing step in its message. Both
 * sides scramble with the same process-wide key, which the fixture sets before each test along
 * with WinSock.
 */
#include "support/client/scripted_server_peer.h"

#include "core/byte_reader.h"
#include "net/message_frame.h"
#include "support/writers/message_builder.h"

#include <gtest/gtest.h>

#include <winsock2.h>
#include <ws2tcpip.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr const char* TestKey = "k3Y.f0r+t3sts_0nly!";

// A plain blocking WinSock client, the other side of the peer.
class PlainClient {
public:
    // A failed ASSERT returns from the test at once, so the socket is released here and not at the
    // end of the test body.
    ~PlainClient() { Close(); }

    // Meant for a client that holds no socket: the new handle overwrites m_socket. If connect
    // fails the handle stays in m_socket and Close releases it later.
    bool Connect(uint16_t port)
    {
        m_socket = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        if (m_socket == INVALID_SOCKET) {
            return false;
        }
        sockaddr_in address = {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(port);
        return connect(m_socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    }

    // send may take fewer bytes than it was offered, so the loop goes on from the count already
    // sent. An empty message returns true without a call to send.
    bool SendAll(const MessageBytes& bytes)
    {
        size_t sent = 0;
        while (sent < bytes.size()) {
            const int n = send(m_socket, reinterpret_cast<const char*>(bytes.data() + sent),
                               static_cast<int>(bytes.size() - sent), 0);
            if (n <= 0) {
                return false;
            }
            sent += static_cast<size_t>(n);
        }
        return true;
    }

    // Exactly count bytes within the time limit; false on close or time-out.
    bool ReadExact(MessageBytes& out, size_t count, int timeoutMs = 3000)
    {
        // The buffer gets its full size up front and is filled in place, so after a failure it
        // still has count bytes, with zeros behind those that arrived.
        out.assign(count, 0);
        size_t got = 0;
        // One deadline covers the whole read. With a limit for each recv, a peer that trickles
        // single bytes could stretch the wait without end.
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (got < count) {
            if (!WaitReadable(end)) {
                return false;
            }
            // 0 means the other side closed in an orderly way and a negative value is an error;
            // both end the read, even when part of the bytes had arrived.
            const int n = recv(m_socket, reinterpret_cast<char*>(out.data() + got), static_cast<int>(count - got), 0);
            if (n <= 0) {
                return false;
            }
            got += static_cast<size_t>(n);
        }
        return true;
    }

    // One message from the stream, decoded as the client's reader does.
    bool ReadMessage(MessageBytes& message, MessageBytes* wireOut = nullptr)
    {
        // The header has to be read first, because it tells how many bytes follow. These bytes
        // stay scrambled as they came, since DecodeWire and wireOut take the message in its wire
        // form.
        MessageBytes head;
        if (!ReadExact(head, MessageHeaderSize)) {
            return false;
        }
        // Only this copy is unscrambled, to look at the lengths.
        MessageBytes clear = head;
        UnscrambleBytes(clear.data(), MessageHeaderSize, 0);
        YMessageHeader header;
        if (!ReadMessageHeader(clear.data(), clear.size(), header) || !ValidateHeader(header)) {
            return false;
        }
        MessageBytes rest;
        // The header is already consumed, so its size comes off the wire length. For a message
        // that is nothing but a header the count is 0 and ReadExact returns true without waiting.
        if (!ReadExact(rest, WireLength(header) - MessageHeaderSize)) {
            return false;
        }
        head.insert(head.end(), rest.begin(), rest.end());
        if (wireOut != nullptr) {
            *wireOut = head;
        }
        return DecodeWire(head, message);
    }

    // True when the other side closes within the time limit with nothing
    // more to read.
    bool SeesClose(int timeoutMs = 3000)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        if (!WaitReadable(end)) {
            return false;
        }
        char byte = 0;
        // An orderly close gives 0 and a reset gives an error, and both count as closed. If data
        // is still waiting, one byte is consumed and the result is false.
        return recv(m_socket, &byte, 1, 0) <= 0;
    }

    void Close()
    {
        // Resetting the handle makes a second call do nothing, which matters because tests call
        // Close themselves and the destructor calls it again.
        if (m_socket != INVALID_SOCKET) {
            closesocket(m_socket);
            m_socket = INVALID_SOCKET;
        }
    }

private:
    // select reports a closed connection as readable too, so true means that recv will not block,
    // not that there is data.
    bool WaitReadable(std::chrono::steady_clock::time_point end)
    {
        // The cast drops fractions of a millisecond, so with 0.9 ms left the time counts as used
        // up.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            return false;
        }
        // select overwrites the set with its result, so it is built anew for each wait.
        fd_set set;
        FD_ZERO(&set);
        FD_SET(m_socket, &set);
        // Split into seconds and microseconds: 1500 ms becomes 1 s and 500000 us.
        timeval wait = {static_cast<long>(left.count() / 1000), static_cast<long>((left.count() % 1000) * 1000)};
        // WinSock ignores the first argument. A time-out gives 0 and an error a negative value, so
        // both come out as false.
        return select(0, &set, nullptr, nullptr, &wait) > 0;
    }

    SOCKET m_socket = INVALID_SOCKET;
};

class ScriptedServerPeerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(SetScrambleKey(TestKey));
        WSADATA data;
        ASSERT_EQ(0, WSAStartup(MAKEWORD(2, 2), &data));
    }
    void TearDown() override { WSACleanup(); }
};

// Runs of 50 equal bytes, which pack well: size 2000 with seed 1 gives the values 1 to 40. Tests
// that want a packed message on the wire depend on these runs.
MessageBytes Compressible(size_t size, uint8_t seed)
{
    MessageBytes bytes(size);
    for (size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<uint8_t>(seed + (i / 50));
    }
    return bytes;
}

MessageBytes Joined(MessageBytes first, const MessageBytes& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

TEST_F(ScriptedServerPeerTest, ExchangesPackedMessagesOnBothConnections)
{
    // 1036 payload bytes behind a 12-byte header make 1048 bytes in all.
    const MessageBytes request = BuildMessage(6, ByteWriter().U32(20210525).Bytes(Compressible(1024, 3).data(), 1024).U32(77).U32(0));
    const MessageBytes reply = BuildMessage(5, ByteWriter().Zeros(84).U8(0).U8(2).Zeros(2).U32(9));
    const MessageBytes list = BuildMessage(15, Compressible(400, 9));
    const MessageBytes second = BuildMessage(18, ByteWriter().U32(7).Text("hello", 1024));

    ScriptedServerPeer peer;
    // The predicate sees the decoded message, so comparing it with the unpacked request also
    // checks that the peer undid the packing.
    peer.Expect(6, [&](const MessageBytes& m) { return m == request; })
        .Send(reply)
        .Accept(2)
        .Send(list, 2)
        .Expect(18, 2);
    ASSERT_TRUE(peer.Start());
    ASSERT_NE(0, peer.Port());

    PlainClient one;
    PlainClient two;
    ASSERT_TRUE(one.Connect(peer.Port()));
    ASSERT_TRUE(one.SendAll(WireBytes(request)));
    MessageBytes got;
    ASSERT_TRUE(one.ReadMessage(got));
    EXPECT_EQ(reply, got);

    // The second client connects after the first exchange, so the peer's Accept(2) step takes this
    // one as connection 2.
    ASSERT_TRUE(two.Connect(peer.Port()));
    MessageBytes wire;
    ASSERT_TRUE(two.ReadMessage(got, &wire));
    // It travelled packed.
    MessageBytes head(wire.begin(), wire.begin() + 12);
    UnscrambleBytes(head.data(), head.size(), 0);
    YMessageHeader header;
    ASSERT_TRUE(ReadMessageHeader(head.data(), head.size(), header));
    EXPECT_NE(0, header.packedLength);
    // The packed length counts the 12 header bytes as well, so it equals everything that was read
    // from the wire.
    EXPECT_EQ(header.packedLength, wire.size());
    EXPECT_EQ(list, got);
    ASSERT_TRUE(two.SendAll(WireBytes(second)));

    EXPECT_TRUE(peer.Finish());
    const std::vector<PeerMessage> received = peer.Received();
    // Received lists what the clients sent; the peer's own two messages are not in it.
    ASSERT_EQ(2u, received.size());
    EXPECT_EQ(1, received[0].connection);
    EXPECT_EQ(6, received[0].Id());
    EXPECT_LT(received[0].wire.size(), request.size());  // it travelled packed
    EXPECT_EQ(2, received[1].connection);
    EXPECT_EQ(18, received[1].Id());
}

TEST_F(ScriptedServerPeerTest, SendsBundleOfThreeParts)
{
    const std::vector<MessageBytes> parts = {
        BuildMessage(1, ByteWriter().U32(250)),
        BuildMessage(193, Compressible(2000, 1)),
        BuildMessage(53, ByteWriter().U32(1).U32(2).U32(3).U32(4).U32(5)),
    };
    ScriptedServerPeer peer;
    peer.SendBundle(parts);
    ASSERT_TRUE(peer.Start());

    PlainClient client;
    ASSERT_TRUE(client.Connect(peer.Port()));
    MessageBytes bundle;
    ASSERT_TRUE(client.ReadMessage(bundle));
    EXPECT_TRUE(peer.Finish());

    ByteReader reader(bundle.data(), bundle.size());
    // Behind the bundle's own 12-byte header come a zero and the number of parts, then the parts
    // one after another, each with its own header.
    reader.Skip(12);
    EXPECT_EQ(220, MessageId(bundle));
    EXPECT_EQ(0u, reader.U32());
    ASSERT_EQ(3u, reader.U32());
    YUnpackState unpack;
    for (size_t i = 0; i < parts.size(); ++i) {
        YMessageHeader header;
        ASSERT_TRUE(ReadMessageHeader(bundle.data() + reader.Offset(), reader.Remaining(), header));
        ASSERT_TRUE(ValidateHeader(header));
        // Taking the wire length, not the total length, puts the reader on the next part's header
        // even after a packed part.
        const uint8_t* at = reader.Take(WireLength(header));
        ASSERT_TRUE(reader.Ok());
        EXPECT_EQ(i == 1, header.packedLength != 0) << i;  // only the large part packs
        MessageBytes part(at, at + WireLength(header));
        ASSERT_TRUE(UnpackMessage(part, unpack)) << i;
        // Bytes 8 and 9 hold the packed length, which differs from zero for the middle part. They
        // are cleared so that the part compares equal to the unpacked message it was built from.
        part[8] = 0;
        part[9] = 0;
        EXPECT_EQ(parts[i], part) << i;
    }
    EXPECT_EQ(0u, reader.Remaining());
}

TEST_F(ScriptedServerPeerTest, SendsRawBytesAndClosesAndSeesTheClientClose)
{
    const MessageBytes raw = {1, 2, 3, 4, 5};
    ScriptedServerPeer peer;
    // No Accept step is scripted: the steps that name a connection have to be enough for the peer
    // to take it.
    peer.SendRaw(raw).Close(1).ExpectClosed(2);
    ASSERT_TRUE(peer.Start());

    PlainClient one;
    PlainClient two;
    ASSERT_TRUE(one.Connect(peer.Port()));
    ASSERT_TRUE(two.Connect(peer.Port()));
    MessageBytes got;
    ASSERT_TRUE(one.ReadExact(got, raw.size()));
    EXPECT_EQ(raw, got);
    EXPECT_TRUE(one.SeesClose());
    // The last step waits for this close, so it must come before Finish.
    two.Close();
    EXPECT_TRUE(peer.Finish());
}

TEST_F(ScriptedServerPeerTest, ReportsTheFirstFailingStep)
{
    struct Case {
        const char* what;
        std::function<void(ScriptedServerPeer&)> script;
        MessageBytes clientSends;  // wire bytes; empty: stays silent
        const char* expected;      // part of the failure
    };
    // In the second case message 1 satisfies step 1, so the failure must name step 2: 10 payload
    // bytes make 22 in all, not 1048. In the header cases a packed length of 5 is less than the
    // header itself, and the length bytes 0, 0, 0, 2 read as 0x02000000, which is 32 MiB.
    const Case cases[] = {
        {"wrong id", [](ScriptedServerPeer& p) { p.Expect(6); }, WireBytes(BuildMessage(7, MessageBytes(92))),
         "step 1 (Expect id 6 on connection 1): got id 7"},
        {"predicate refuses", [](ScriptedServerPeer& p) { p.Expect(1).Expect(6, [](const MessageBytes& m) { return m.size() == 1048; }); },
         Joined(WireBytes(BuildMessage(1)), WireBytes(BuildMessage(6, MessageBytes(10)))), "step 2 (Expect id 6 on connection 1): the predicate refused"},
        {"invalid header", [](ScriptedServerPeer& p) { p.Expect(6); }, Scrambled({6, 0, 0, 0, 200, 0, 0, 0, 5, 0, 0, 0}),
         "invalid header: id 6, total length 200, packed length 5"},
        {"header too long", [](ScriptedServerPeer& p) { p.Expect(6); }, Scrambled({6, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0}),
         "invalid header"},
        {"client closes", [](ScriptedServerPeer& p) { p.Expect(6); }, {}, "the client closed the connection"},
    };
    for (const Case& c : cases) {
        ScriptedServerPeer peer;
        c.script(peer);
        ASSERT_TRUE(peer.Start()) << c.what;
        PlainClient client;
        ASSERT_TRUE(client.Connect(peer.Port())) << c.what;
        if (!c.clientSends.empty()) {
            ASSERT_TRUE(client.SendAll(c.clientSends)) << c.what;
        } else {
            // Closing happens just for the case without bytes. The others keep the connection
            // open, so their failure must come from what was sent.
            client.Close();
        }
        const ::testing::AssertionResult result = peer.Finish();
        EXPECT_FALSE(result) << c.what;
        EXPECT_NE(std::string::npos, std::string(result.message()).find(c.expected))
            << c.what << ": " << result.message();
    }
}

TEST_F(ScriptedServerPeerTest, SilentClientTimesOutWithinTheBound)
{
    ScriptedServerPeer peer;
    peer.Timeout(300).Expect(6);
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(peer.Start());
    PlainClient client;
    ASSERT_TRUE(client.Connect(peer.Port()));
    const ::testing::AssertionResult result = peer.Finish();
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    EXPECT_FALSE(result);
    EXPECT_NE(std::string::npos, std::string(result.message()).find("timed out")) << result.message();
    // The lower bound sits a little under the 300 ms limit to allow for timer steps; it shows that
    // the peer really waited and did not fail at once.
    EXPECT_GE(elapsed, 250);
    EXPECT_LT(elapsed, 2000);
    EXPECT_TRUE(peer.Received().empty());

    // Nobody connects at all: the accept is bounded too.
    ScriptedServerPeer lonely;
    lonely.Timeout(200).Accept(1);
    ASSERT_TRUE(lonely.Start());
    const ::testing::AssertionResult alone = lonely.Finish();
    EXPECT_FALSE(alone);
    EXPECT_NE(std::string::npos, std::string(alone.message()).find("accepting connection 1: timed out"))
        << alone.message();
}

TEST_F(ScriptedServerPeerTest, FinishStopsAScriptThatRunsTooLong)
{
    ScriptedServerPeer peer;
    // The step would last a minute. Finish(200) has to break it off and not wait it out, which the
    // bound of 2000 ms below proves.
    peer.Wait(60000);
    ASSERT_TRUE(peer.Start());
    const auto start = std::chrono::steady_clock::now();
    const ::testing::AssertionResult result = peer.Finish(200);
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    EXPECT_FALSE(result);
    EXPECT_NE(std::string::npos, std::string(result.message()).find("did not end within 200 ms"));
    EXPECT_LT(elapsed, 2000);
}

}  // namespace
