// WinSock 2 over the loopback: a listener on a free port and a client exchange
// bytes in both directions.
#include <winsock2.h>
#include <ws2tcpip.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <thread>
#include <vector>

namespace {

// Exchanges bytes over TCP between two sockets of the same process. The fixture connects client_
// to server_ through a listener before each test; the tests then push patterned data through
// SendAll and ReceiveAll, or close one direction. Each Socket owns one handle and closes it once,
// and the fixture closes all three before WSACleanup.
class Socket {
public:
    Socket() = default;
    explicit Socket(SOCKET s) : s_(s) {}
    ~Socket() { Close(); }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    Socket& operator=(Socket&& other) noexcept
    {
        // The handle held so far is closed first. Clearing the source afterwards keeps the
        // destructor of a temporary from closing the handle that was just taken over.
        Close();
        s_ = other.s_;
        other.s_ = INVALID_SOCKET;
        return *this;
    }
    SOCKET Get() const { return s_; }
    void Close()
    {
        if (s_ != INVALID_SOCKET) closesocket(s_);
        s_ = INVALID_SOCKET;
    }

private:
    SOCKET s_ = INVALID_SOCKET;
};

// Loops because send may accept fewer bytes than asked. At most 65536 bytes go into one call, so
// 300000 bytes need at least five: four full chunks and one of 37856. A size of 0 succeeds without
// a call.
bool SendAll(SOCKET s, const uint8_t* data, size_t size)
{
    while (size > 0) {
        int chunk = size > 65536 ? 65536 : static_cast<int>(size);
        int sent = send(s, reinterpret_cast<const char*>(data), chunk, 0);
        if (sent <= 0) return false;
        data += sent;
        size -= static_cast<size_t>(sent);
    }
    return true;
}

bool ReceiveAll(SOCKET s, uint8_t* data, size_t size)
{
    while (size > 0) {
        int chunk = size > 65536 ? 65536 : static_cast<int>(size);
        int got = recv(s, reinterpret_cast<char*>(data), chunk, 0);
        // A result of 0 means the peer closed its sending side before all bytes came, so it counts
        // as a failure just like an error or a timeout.
        if (got <= 0) return false;
        data += got;
        size -= static_cast<size_t>(got);
    }
    return true;
}

std::vector<uint8_t> Pattern(size_t size, uint32_t seed)
{
    std::vector<uint8_t> bytes(size);
    uint32_t x = seed;
    for (uint8_t& b : bytes) {
        x = x * 1664525u + 1013904223u;
        // Takes the top byte because the low bits of such a modulo 2^32 generator repeat after
        // short periods. Equal size and seed give equal bytes.
        b = static_cast<uint8_t>(x >> 24);
    }
    return bytes;
}

class WinSockLoopback : public ::testing::Test {
protected:
    void SetUp() override
    {
        WSADATA data;
        ASSERT_EQ(WSAStartup(MAKEWORD(2, 2), &data), 0);
        started_ = true;

        listener_ = Socket(socket(AF_INET, SOCK_STREAM, IPPROTO_TCP));
        ASSERT_NE(listener_.Get(), INVALID_SOCKET);
        sockaddr_in address = {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system choose a free port; getsockname below reads it back for the
        // client.
        address.sin_port = 0;
        ASSERT_EQ(bind(listener_.Get(), reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
        ASSERT_EQ(listen(listener_.Get(), 1), 0);

        sockaddr_in bound = {};
        int length = sizeof(bound);
        ASSERT_EQ(getsockname(listener_.Get(), reinterpret_cast<sockaddr*>(&bound), &length), 0);
        ASSERT_NE(bound.sin_port, 0) << "no port was assigned";
        EXPECT_EQ(ntohl(bound.sin_addr.s_addr), static_cast<u_long>(INADDR_LOOPBACK));

        client_ = Socket(socket(AF_INET, SOCK_STREAM, IPPROTO_TCP));
        ASSERT_NE(client_.Get(), INVALID_SOCKET);
        // The listen backlog completes the connection before accept is called, so one thread can
        // do both in turn.
        ASSERT_EQ(connect(client_.Get(), reinterpret_cast<sockaddr*>(&bound), sizeof(bound)), 0)
            << "connect failed: " << WSAGetLastError();
        server_ = Socket(accept(listener_.Get(), nullptr, nullptr));
        ASSERT_NE(server_.Get(), INVALID_SOCKET);

        // A broken exchange fails the test instead of hanging it.
        DWORD timeoutMs = 10000;
        for (SOCKET s : {client_.Get(), server_.Get()}) {
            setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&timeoutMs),
                       sizeof(timeoutMs));
            setsockopt(s, SOL_SOCKET, SO_SNDTIMEO, reinterpret_cast<const char*>(&timeoutMs),
                       sizeof(timeoutMs));
        }
    }
    void TearDown() override
    {
        client_.Close();
        server_.Close();
        listener_.Close();
        // TearDown also runs after a failed assertion in SetUp, so the flag keeps WSACleanup
        // paired with a WSAStartup that succeeded.
        if (started_) WSACleanup();
    }

    bool started_ = false;
    Socket listener_, client_, server_;
};

TEST_F(WinSockLoopback, BytesTravelBothWays)
{
    // Sizes from one byte to more than the socket buffers hold, so large sends
    // need the other side reading at the same time.
    for (size_t size : {size_t(1), size_t(12), size_t(1500), size_t(300000)}) {
        SCOPED_TRACE(size);
        const std::vector<uint8_t> up = Pattern(size, 1u + static_cast<uint32_t>(size));
        const std::vector<uint8_t> down = Pattern(size, 7u * static_cast<uint32_t>(size));
        std::vector<uint8_t> gotUp(size), gotDown(size);

        bool serverOk = false;
        std::thread serverSide([&] {
            serverOk = ReceiveAll(server_.Get(), gotUp.data(), size) &&
                       SendAll(server_.Get(), down.data(), size);
        });
        const bool sent = SendAll(client_.Get(), up.data(), size);
        const bool received = ReceiveAll(client_.Get(), gotDown.data(), size);
        // Joined before the assertions: a failing ASSERT returns, and destroying a thread that is
        // still joinable ends the process. The join also makes serverOk and gotUp readable here.
        serverSide.join();

        ASSERT_TRUE(sent);
        ASSERT_TRUE(serverOk);
        ASSERT_TRUE(received);
        EXPECT_EQ(gotUp, up);
        EXPECT_EQ(gotDown, down);
    }
}

TEST_F(WinSockLoopback, PeerCloseEndsTheStream)
{
    const uint8_t last[3] = {1, 2, 3};
    ASSERT_TRUE(SendAll(client_.Get(), last, sizeof(last)));
    // Ends only the sending direction, after the three queued bytes, so the server reads them
    // before it sees the end.
    ASSERT_EQ(shutdown(client_.Get(), SD_SEND), 0);

    uint8_t got[3] = {};
    ASSERT_TRUE(ReceiveAll(server_.Get(), got, sizeof(got)));
    EXPECT_EQ(got[2], 3);
    char more = 0;
    EXPECT_EQ(recv(server_.Get(), &more, 1, 0), 0) << "an orderly close reads as 0 bytes";
}

}  // namespace
