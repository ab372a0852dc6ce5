// The receive path (unscramble, unpack, route with its copy into a queue)
// over a mix of server messages, against bare zlib uncompress of the same
// packed payloads in the same run.
#include "net/message_reader.h"
#include "net/socket.h"

#include "core/byte_writer.h"
#include "net/message_frame.h"
#include "net_test_messages.h"
#include "recording_session_host.h"
#include "support/bench.h"
#include "support/writers/message_builder.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <random>

namespace {

class StreamSource final : public YByteSource {
public:
    explicit StreamSource(const MessageBytes& bytes) : m_bytes(bytes) {}

    YReadStatus ReadExact(uint8_t* out, size_t count, size_t& got) override
    {
        got = std::min(count, m_bytes.size() - m_offset);
        std::memcpy(out, m_bytes.data() + m_offset, got);
        m_offset += got;
        if (got == count) {
            return YReadStatus::Done;
        }
        return got == 0 ? YReadStatus::Idle : YReadStatus::Failed;
    }

private:
    const MessageBytes& m_bytes;
    size_t m_offset = 0;
};

class QuietSocket final : public YorvuSocket {
public:
    using YorvuSocket::YorvuSocket;
    void Send(const void*) override {}
};

// Names, numbers and positions as the server fills them: partly random,
// partly zero.
MessageBytes GameRecord(uint16_t id, size_t payload, size_t filled, std::mt19937& random)
{
    MessageBytes bytes(payload, 0);
    for (size_t i = 0; i < filled && i < payload; ++i) {
        bytes[i] = static_cast<uint8_t>(random() % 64 + 32);
    }
    return BuildMessage(id, bytes);
}

// The record's count field (little-endian, width bytes at offset) set to
// the entries its payload carries, as the server sends it.
MessageBytes WithCount(MessageBytes message, size_t offset, uint32_t count, size_t width)
{
    for (size_t i = 0; i < width; ++i) {
        message[offset + i] = static_cast<uint8_t>(count >> (8 * i));
    }
    return message;
}

// One second of a busy area: many small movement and character messages,
// some chat, items and objects, now and then a large vendor list.
std::vector<MessageBytes> MessageMix()
{
    std::mt19937 random(20210525);
    std::vector<MessageBytes> mix;
    for (int round = 0; round < 20; ++round) {
        mix.push_back(BuildMessage(1, ByteWriter().U32(40 + round)));
        for (int i = 0; i < 6; ++i) {
            mix.push_back(WithCount(GameRecord(106, 4 + 68 * 8, 4 + 68 * 8, random), 12, 8, 2));  // moves: 8 entries
            mix.push_back(GameRecord(105, 60, 60, random));
            mix.push_back(GameRecord(134, 40, 40, random));
        }
        mix.push_back(BuildMessage(18, ByteWriter().U32(2).Text("Anyone selling iron ingots near the river?", 1024)));
        mix.push_back(GameRecord(92, 960, 300, random));
        mix.push_back(GameRecord(53, 20, 20, random));
        mix.push_back(GameRecord(38, 64, 12, random));
        mix.push_back(GameRecord(13, 36, 20, random));
        if (round % 4 == 0) {
            mix.push_back(WithCount(GameRecord(50, 8924, 3000, random), 12, 3, 4));
        }
        if (round % 10 == 0) {
            mix.push_back(WithCount(GameRecord(193, 26608, 6000, random), 16, 11, 4));
        }
    }
    return mix;
}

TEST(ReceiveBenchmark, ReceivePathAgainstBareUncompress)
{
    ASSERT_TRUE(SetScrambleKey(TestScrambleKey));
    const std::vector<MessageBytes> mix = MessageMix();
    MessageBytes stream;
    size_t unpackedBytes = 0;
    struct Packed {
        MessageBytes payload;
        uLong size;
    };
    std::vector<Packed> packed;
    for (const MessageBytes& message : mix) {
        const MessageBytes wire = WireBytes(message);
        ASSERT_FALSE(wire.empty());
        stream.insert(stream.end(), wire.begin(), wire.end());
        unpackedBytes += message.size();
        const MessageBytes plain = PackedCopy(message);
        if (plain.size() < message.size()) {
            packed.push_back({MessageBytes(plain.begin() + 12, plain.end()), static_cast<uLong>(message.size() - 12)});
        }
    }

    RecordingSessionHost host;
    QuietSocket socket(host);
    const int Passes = BenchSize(2, 200);
    MessageBytes message;
    YUnpackState unpack;
    MessageBytes out(70000);
    size_t routed = 0;
    size_t refused = 0;
    // The two alternate pass by pass, so a busy machine slows both alike.
    double receive = 0.0;
    double inflate = 0.0;
    for (int pass = 0; pass < Passes; ++pass) {
        BenchTimer timer;
        StreamSource source(stream);
        while (ReceiveMessage(source, message, unpack) == YReceiveStatus::Message) {
            if (socket.Route(message.data(), static_cast<uint32_t>(message.size())) == YRouteResult::Refused) {
                ++refused;
            }
            ++routed;
        }
        socket.mainQueue.clear();
        socket.ClearQueues();
        receive += timer.Seconds();

        timer.Restart();
        for (const Packed& p : packed) {
            uLongf size = static_cast<uLongf>(out.size());
            ASSERT_EQ(Z_OK, uncompress(out.data(), &size, p.payload.data(), static_cast<uLong>(p.payload.size())));
            ASSERT_EQ(p.size, size);
        }
        inflate += timer.Seconds();
    }
    ASSERT_EQ(mix.size() * Passes, routed);
    // Every message of the mix fits its record: the figure is the routing,
    // not the warnings of refused messages.
    EXPECT_EQ(0u, refused);

    std::printf("mix: %zu messages, %zu packed, %zu bytes on the wire, %zu unpacked\n", mix.size(), packed.size(),
                stream.size(), unpackedBytes);
    std::printf("receive path: %.1f ms per pass, %.0f messages/s, %.1f MB/s unpacked\n", 1000.0 * receive / Passes,
                routed / receive, unpackedBytes * Passes / receive / 1e6);
    std::printf("bare uncompress: %.1f ms per pass\n", 1000.0 * inflate / Passes);
    std::printf("ratio receive path / bare uncompress: %.2f\n", receive / inflate);
    const std::string size = std::to_string(mix.size()) + " messages, " + std::to_string(stream.size() / 1024) + " KiB";
    BenchFigure("receive path / bare uncompress", size, receive / inflate, "x", "<= 1.15");
    BenchFigure("receive path", size, 1000.0 * receive / Passes, "ms");
}

}  // namespace
