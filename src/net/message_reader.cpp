#include "net/message_reader.h"

#include "net/message_frame.h"

namespace {

// The status of a read that did not complete: a close stays a close; a
// stream that went quiet part-way has lost its framing.
YReceiveStatus Unfinished(YReadStatus status)
{
    return status == YReadStatus::Closed ? YReceiveStatus::Closed : YReceiveStatus::Failed;
}

}  // namespace

YReceiveStatus ReceiveMessage(YByteSource& source, std::vector<uint8_t>& message)
{
    message.assign(MessageHeaderSize, 0);
    size_t got = 0;
    YReadStatus status = source.ReadExact(message.data(), MessageHeaderSize, got);
    if (status == YReadStatus::Idle && got == 0) {
        return YReceiveStatus::Idle;
    }
    if (status != YReadStatus::Done) {
        return Unfinished(status);
    }
    if (!UnscrambleBytes(message.data(), MessageHeaderSize, 0)) {
        return YReceiveStatus::Failed;
    }
    YMessageHeader header;
    if (!ReadMessageHeader(message.data(), message.size(), header) || !ValidateHeader(header)) {
        return YReceiveStatus::ProtocolError;
    }

    const uint32_t wire = WireLength(header);
    message.resize(wire);
    const size_t rest = wire - MessageHeaderSize;
    if (rest > 0) {
        status = source.ReadExact(message.data() + MessageHeaderSize, rest, got);
        if (status != YReadStatus::Done) {
            return Unfinished(status);
        }
        UnscrambleBytes(message.data() + MessageHeaderSize, rest, MessageHeaderSize);
    }
    return UnpackToRecord(message) ? YReceiveStatus::Message : YReceiveStatus::Dropped;
}

bool UnpackToRecord(std::vector<uint8_t>& message)
{
    YMessageHeader header;
    if (!UnpackMessage(message) || !ReadMessageHeader(message.data(), message.size(), header)) {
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
