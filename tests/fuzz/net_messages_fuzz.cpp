// The portable net readers as a connection feeds them. The first byte picks
// the entry, the rest is its input:
//   0  a stream of messages, given unscrambled: each is scrambled as a
//      sender does (header from key index 0, the rest of its wire length
//      from 12), then read back by ReceiveMessage and routed.
//   1  a received bundle (id 220): split and each part unpacked, then routed.
//   2  a login reply, read by ReadLoginReply.
//   3  one received record, routed.
// A routed record has its total length set to its size and no packed
// length, as every record leaving the reader has. Bundle parts and queues
// are drained after each record, as the bundle thread, the main thread and
// the workers drain them.
#include "core/client_state.h"
#include "core/critical_section.h"
#include "net/dispatch/bundle.h"
#include "net/dispatch/dispatch_table.h"
#include "net/message_records.h"
#include "net/message_frame.h"
#include "net/message_reader.h"
#include "net/dispatch/queued_message.h"
#include "net/session_messages.h"
#include "net/socket.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

class QuietHost : public YSessionHost {
public:
    YClientState& ClientState() override { return m_state; }
    YCriticalSection& EngineLock() override { return m_engineLock; }
    void StorePing(int32_t) override {}
    void ShowAlert(const char*, int32_t) override {}
    void HandleRouterMessage(const uint8_t*, uint32_t) override {}

private:
    YClientState m_state;
    YCriticalSection m_engineLock;
};

class BytesSource : public YByteSource {
public:
    explicit BytesSource(const Bytes& bytes) : m_bytes(bytes) {}

    YReadStatus ReadExact(uint8_t* out, size_t count, size_t& got) override
    {
        got = std::min(count, m_bytes.size() - m_offset);
        if (got > 0)
            std::memcpy(out, m_bytes.data() + m_offset, got);
        m_offset += got;
        return got == count ? YReadStatus::Done : YReadStatus::Closed;
    }

private:
    const Bytes& m_bytes;
    size_t m_offset = 0;
};

// Scrambles a stream of unscrambled messages message by message; bytes
// after a header that cannot be framed are scrambled from key index 0.
Bytes ScrambleStream(const uint8_t* data, size_t size)
{
    Bytes wire(data, data + size);
    size_t at = 0;
    while (at < wire.size()) {
        YMessageHeader header;
        const size_t left = wire.size() - at;
        if (!ReadMessageHeader(wire.data() + at, left, header) || !ValidateHeader(header)) {
            ScrambleMessage(wire.data() + at, left);
            break;
        }
        const size_t length = std::min<size_t>(WireLength(header), left);
        UnscrambleBytes(wire.data() + at, MessageHeaderSize, 0);
        UnscrambleBytes(wire.data() + at + MessageHeaderSize, length - MessageHeaderSize,
                        MessageHeaderSize);
        at += length;
    }
    return wire;
}

void Drain(YorvuSocket& socket)
{
    socket.RunBundleParts();
    socket.PumpMessages();
    socket.DrainWorkerQueue(YRouteTarget::QueueB);
    socket.DrainWorkerQueue(YRouteTarget::QueueC);
}

// The record as the reader hands it on, routed.
void RouteRecord(YorvuSocket& socket, Bytes record)
{
    if (record.size() >= MessageHeaderSize) {
        YMessageHeader header;
        ReadMessageHeader(record.data(), record.size(), header);
        header.totalLength = static_cast<uint32_t>(record.size());
        header.packedLength = 0;
        WriteMessageHeader(header, record);
    }
    RequiredMessageLength(record.data(), static_cast<uint32_t>(record.size()));
    socket.OnReceive(socket.pair, record.data(), static_cast<uint32_t>(record.size()));
    Drain(socket);
}

void ReadStream(YorvuSocket& socket, const uint8_t* data, size_t size)
{
    const Bytes wire = ScrambleStream(data, size);
    BytesSource source(wire);
    Bytes message;
    YUnpackState unpack;
    for (;;) {
        const YReceiveStatus status = ReceiveMessage(source, message, unpack);
        if (status == YReceiveStatus::Dropped)
            continue;
        if (status != YReceiveStatus::Message)
            break;
        socket.OnReceive(socket.pair, message.data(), static_cast<uint32_t>(message.size()));
        Drain(socket);
    }
}

void ReadBundle(YorvuSocket& socket, const uint8_t* data, size_t size)
{
    std::vector<Bytes> parts;
    if (SplitBundle(data, static_cast<uint32_t>(size), parts)) {
        YUnpackState unpack;
        for (Bytes& part : parts)
            UnpackToRecord(part, unpack);
    }
    Bytes bundle(data, data + size);
    if (bundle.size() >= 2) {
        bundle[0] = static_cast<uint8_t>(BundleMessageId);
        bundle[1] = 0;
    }
    RouteRecord(socket, bundle);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SetScrambleKey("FuzzScrambleKey0123");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    QuietHost host;
    YorvuSocket socket(host);
    const uint8_t* rest = data + 1;
    const size_t restSize = size - 1;
    switch (data[0] % 5) {
    case 0:
        ReadStream(socket, rest, restSize);
        break;
    case 1:
        ReadBundle(socket, rest, restSize);
        break;
    case 2: {
        YLoginReply reply;
        ReadLoginReply(rest, static_cast<uint32_t>(restSize), reply);
        break;
    }
    case 3: {
        // The dispatcher's length check and the typed record of one message.
        const uint32_t length = static_cast<uint32_t>(restSize);
        DispatchLengthOk(rest, length);
        std::vector<uint8_t> record;
        BuildMessageRecord(rest, length, record);
        break;
    }
    default:
        RouteRecord(socket, Bytes(rest, rest + restSize));
        break;
    }
    return 0;
}
