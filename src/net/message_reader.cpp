#include "net/message_reader.h"

#include "net/message_frame.h"

#include <cstring>

namespace {

// The status of a read that did not complete: a close stays a close; a
// stream that went quiet part-way has lost its framing.
YReceiveStatus Unfinished(YReadStatus status)
{
    return status == YReadStatus::Closed ? YReceiveStatus::Closed : YReceiveStatus::Failed;
}

}  // namespace

YReceiveStatus ReceiveMessage(YByteSource& source, std::vector<uint8_t>& message, YUnpackState& state)
{
    uint8_t head[MessageHeaderSize];
    size_t got = 0;
    YReadStatus status = source.ReadExact(head, MessageHeaderSize, got);
    if (status == YReadStatus::Idle && got == 0) {
        return YReceiveStatus::Idle;
    }
    if (status != YReadStatus::Done) {
        return Unfinished(status);
    }
    if (!UnscrambleBytes(head, MessageHeaderSize, 0)) {
        return YReceiveStatus::Failed;
    }
    YMessageHeader header;
    if (!ReadMessageHeader(head, MessageHeaderSize, header) || !ValidateHeader(header)) {
        return YReceiveStatus::ProtocolError;
    }

    const uint32_t wire = WireLength(header);
    const size_t rest = wire - MessageHeaderSize;
    if (IsPackedMessage(header)) {
        // The packed bytes wait in the reader's buffer and unpack straight
        // into the message.
        std::vector<uint8_t>& packed = state.packed;
        if (packed.size() < rest) {
            packed.resize(rest);
        }
        if (rest > 0) {
            status = source.ReadExact(packed.data(), rest, got);
            if (status != YReadStatus::Done) {
                return Unfinished(status);
            }
            UnscrambleBytes(packed.data(), rest, MessageHeaderSize);
        }
        return UnpackPayload(head, header, packed.data(), rest, message, state) ? YReceiveStatus::Message
                                                                                 : YReceiveStatus::Dropped;
    }

    // Resized from its last length, not from empty: only growth is cleared.
    message.resize(wire);
    std::memcpy(message.data(), head, MessageHeaderSize);
    if (rest > 0) {
        status = source.ReadExact(message.data() + MessageHeaderSize, rest, got);
        if (status != YReadStatus::Done) {
            return Unfinished(status);
        }
        UnscrambleBytes(message.data() + MessageHeaderSize, rest, MessageHeaderSize);
    }
    // As received; a record longer than its wire bytes reads as zeros past them.
    message.resize(header.totalLength);
    return YReceiveStatus::Message;
}

bool UnpackToRecord(std::vector<uint8_t>& message, YUnpackState& state)
{
    YMessageHeader header;
    if (!UnpackMessage(message, state) || !ReadMessageHeader(message.data(), message.size(), header)) {
        return false;
    }
    message.resize(header.totalLength);
    return true;
}

const char* ReceiveStatusText(YReceiveStatus status)
{
    switch (status) {
    case YReceiveStatus::Message:
        return "message";
    case YReceiveStatus::Idle:
        return "nothing waiting";
    case YReceiveStatus::Dropped:
        return "a message that does not unpack";
    case YReceiveStatus::Closed:
        return "closed by the server";
    case YReceiveStatus::ProtocolError:
        return "a message header out of bounds";
    case YReceiveStatus::Failed:
        return "a socket error or a message cut short";
    }
    return "unknown";
}
