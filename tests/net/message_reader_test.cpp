/*
 * Runs ReceiveMessage over an in-memory source that replays prepared wire bytes and then closes or
 * falls silent. A call takes one message from the stream, header first and then as many bytes as
 * the header announces, and reports how that went. After Message, and after Dropped when a payload
 * does not unpack, the source stands at the next header and reading can go on. The streams are
 * scrambled by the test itself, so the key has to be set before they are built. The source's
 * offset shows how much a refused stream gave up.
 */
#include "net/message_reader.h"

#include "core/byte_writer.h"
#include "net/message_frame.h"
#include "support/writers/message_builder.h"

#include "net_test_messages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace {

// Bytes as a stream, handed out in chunks of at most `chunk`; after the
// bytes the stream either closes or stays silent.
class MemorySource final : public YByteSource {
public:
    // The default chunk of 7 is smaller than a header, so 12 bytes arrive as 7 and then 5, and
    // each message read exercises the joining of pieces.
    MemorySource(MessageBytes bytes, bool closeAtEnd, size_t chunk = 7)
        : m_bytes(std::move(bytes)), m_closeAtEnd(closeAtEnd), m_chunk(chunk)
    {
    }

    // Copies chunks until count bytes are there, keeping got up to date so that a partial read can
    // be told from none. At the end of the bytes a closing source reports Closed whatever was
    // read. A silent one reports Idle only if this request got nothing; after 5 of 12 bytes it is
    // Failed, because the stream is then stuck inside a message.
    YReadStatus ReadExact(uint8_t* out, size_t count, size_t& got) override
    {
        got = 0;
        while (got < count) {
            if (m_offset == m_bytes.size()) {
                if (m_closeAtEnd) {
                    return YReadStatus::Closed;
                }
                return got == 0 ? YReadStatus::Idle : YReadStatus::Failed;
            }
            // The limit count - got keeps bytes of the following message in the source, so each
            // request ends exactly where the next one begins.
            const size_t n = std::min({m_chunk, count - got, m_bytes.size() - m_offset});
            std::memcpy(out + got, m_bytes.data() + m_offset, n);
            m_offset += n;
            got += n;
        }
        return YReadStatus::Done;
    }

    size_t Offset() const { return m_offset; }

private:
    MessageBytes m_bytes;
    bool m_closeAtEnd;
    size_t m_chunk;
    size_t m_offset = 0;
};

class MessageReaderTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(SetScrambleKey(TestScrambleKey)); }

    YUnpackState unpack;
};

TEST_F(MessageReaderTest, ReadsWholeMessagesOneAfterAnother)
{
    const MessageBytes small = BuildMessage(1, ByteWriter().U32(42));
    const MessageBytes packed = BuildMessage(193, MessageBytes(26608, 5));
    const MessageBytes bare = BuildMessage(31);
    MemorySource source(Joined(Joined(WireBytes(small), WireBytes(packed)), WireBytes(bare)), false);
    ASSERT_LT(WireBytes(packed).size(), packed.size()) << "the large one travels packed";

    // One vector serves all three reads. It grows to 26620 bytes for the second message and has to
    // come back as 12 for the third.
    MessageBytes message;
    for (const MessageBytes* expected : {&small, &packed, &bare}) {
        ASSERT_EQ(YReceiveStatus::Message, ReceiveMessage(source, message, unpack));
        MessageBytes record = message;
        record[8] = record[9] = 0;
        EXPECT_EQ(*expected, record);
    }
    // The stream fell silent on a message boundary, with nothing of a next header read, so this is
    // a pause and not a failure.
    EXPECT_EQ(YReceiveStatus::Idle, ReceiveMessage(source, message, unpack));
}

TEST_F(MessageReaderTest, PackedSmallMessageIsCutToItsTotalLength)
{
    // Packed length above the total length of a short message: passed on as
    // received, the record being its total length.
    const MessageBytes wire = Scrambled(Joined(RawHeader(18, 20, 30), MessageBytes(18, 9)));
    MemorySource source(wire, false);
    MessageBytes message;
    ASSERT_EQ(YReceiveStatus::Message, ReceiveMessage(source, message, unpack));
    // The frame tests require UnpackMessage to keep all 30 received bytes of such a message, so
    // the cut to 20 has to come after it.
    EXPECT_EQ(20u, message.size());
}

TEST_F(MessageReaderTest, HostileStreamsEndTheReadingWithoutHandingAnythingOn)
{
    const MessageBytes body = MessageBytes(200, 1);
    MessageBytes cutHeader = Scrambled(RawHeader(18, 1040, 0));
    cutHeader.resize(5);
    // Headers with bad lengths must be refused after exactly 12 bytes, before any body is
    // requested. The cut bodies supply 200 of the 1028 bytes that a total of 1040 promises, so 12
    // + 200 = 212 are consumed before the end is noticed.
    const struct {
        const char* what;
        MessageBytes wire;
        bool closeAtEnd;
        YReceiveStatus expected;
        size_t consumed;  // bytes taken from the stream
    } cases[] = {
        {"total length above the limit", Scrambled(RawHeader(18, 2u << 20, 0)), false, YReceiveStatus::ProtocolError, 12},
        {"total length 4 GiB", Scrambled(RawHeader(18, 0xFFFFFFFFu, 0)), false, YReceiveStatus::ProtocolError, 12},
        {"total length below 12", Scrambled(RawHeader(18, 8, 0)), false, YReceiveStatus::ProtocolError, 12},
        {"packed length 1", Scrambled(RawHeader(18, 100, 1)), false, YReceiveStatus::ProtocolError, 12},
        {"packed length 11", Scrambled(RawHeader(18, 100, 11)), false, YReceiveStatus::ProtocolError, 12},
        {"wire length above 65535", Scrambled(RawHeader(18, 70000, 0)), false, YReceiveStatus::ProtocolError, 12},
        {"header cut, then closed", cutHeader, true, YReceiveStatus::Closed, 5},
        {"header cut, then silence", cutHeader, false, YReceiveStatus::Failed, 5},
        {"body cut, then closed", Scrambled(Joined(RawHeader(18, 1040, 0), body)), true, YReceiveStatus::Closed, 212},
        {"body cut, then silence", Scrambled(Joined(RawHeader(18, 1040, 0), body)), false, YReceiveStatus::Failed, 212},
        {"closed before anything", {}, true, YReceiveStatus::Closed, 0},
    };
    for (const auto& c : cases) {
        MemorySource source(c.wire, c.closeAtEnd);
        MessageBytes message;
        EXPECT_EQ(c.expected, ReceiveMessage(source, message, unpack)) << c.what;
        EXPECT_EQ(c.consumed, source.Offset()) << c.what;
        // A vector sized from the header before the lengths are checked would show here: the first
        // case alone asks for 2 MiB.
        EXPECT_LE(message.size(), 70000u) << c.what << ": nothing large is allocated";
    }
}

TEST_F(MessageReaderTest, MessageThatDoesNotUnpackIsSkippedAndTheStreamStaysInStep)
{
    // The 28 zero bytes are no zlib stream, since the first would have to carry method 8. All 40
    // announced bytes must still be taken, or the next header would be read from the middle of
    // this message.
    const MessageBytes broken = Scrambled(Joined(RawHeader(18, 1040, 40), MessageBytes(28, 0)));
    const MessageBytes next = BuildMessage(1, ByteWriter().U32(9));
    MemorySource source(Joined(broken, WireBytes(next)), false);
    MessageBytes message;
    EXPECT_EQ(YReceiveStatus::Dropped, ReceiveMessage(source, message, unpack));
    ASSERT_EQ(YReceiveStatus::Message, ReceiveMessage(source, message, unpack));
    EXPECT_EQ(next, message);
}

TEST_F(MessageReaderTest, OneMessageVectorReadsEachRecordWholeAndRefusesAPayloadLongerThanItsTotal)
{
    const MessageBytes large = BuildMessage(193, MessageBytes(26608, 5));
    // Packed length 30 on a 60-byte record: the 18 bytes after the header,
    // then zeros, never what an earlier message left in the vector.
    const MessageBytes padded = Scrambled(Joined(RawHeader(18, 60, 30), MessageBytes(18, 9)));
    // A payload that unpacks to one byte more than its total allows.
    MessageBytes overlong = PackedCopy(BuildMessage(92, MessageBytes(960, 3)));
    // Only a packed message can unpack to more than its total. Had it gone out plain, the lower
    // total would merely end the message one byte early and put the stream out of step.
    ASSERT_NE(0, overlong[8] | overlong[9]) << "it travels packed";
    // The true total is 972. 971 is stored as 203 and 3, since 3 * 256 + 203 = 971; the two upper
    // bytes are 0 already.
    overlong[4] = static_cast<uint8_t>(971 & 0xff);
    overlong[5] = static_cast<uint8_t>(971 >> 8);
    const MessageBytes next = BuildMessage(1, ByteWriter().U32(9));
    // The large message comes first so that the vector is full of fives when the padded record
    // arrives. Bytes 30 to 59 would show them if the vector were only resized.
    MemorySource source(Joined(Joined(Joined(WireBytes(large), padded), Scrambled(overlong)), WireBytes(next)),
                        false);

    MessageBytes message;
    ASSERT_EQ(YReceiveStatus::Message, ReceiveMessage(source, message, unpack));
    ASSERT_EQ(large.size(), message.size());
    ASSERT_EQ(YReceiveStatus::Message, ReceiveMessage(source, message, unpack));
    ASSERT_EQ(60u, message.size());
    EXPECT_EQ(MessageBytes(18, 9), MessageBytes(message.begin() + 12, message.begin() + 30));
    EXPECT_EQ(MessageBytes(30, 0), MessageBytes(message.begin() + 30, message.end()));
    EXPECT_EQ(YReceiveStatus::Dropped, ReceiveMessage(source, message, unpack));
    ASSERT_EQ(YReceiveStatus::Message, ReceiveMessage(source, message, unpack));
    EXPECT_EQ(next, message);
}

}  // namespace
