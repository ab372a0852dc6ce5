/*
 * Frames payloads with a 12-byte header and converts the result to and from the form that travels
 * on the stream. BuildMessage makes the plain record, WireBytes packs a copy and then scrambles
 * it, and DecodeWire undoes those steps in reverse order. A bundle is itself a plain message whose
 * payload is a run of packed parts.
 */
#include "protocol/message_builder.h"

#include "net/message_frame.h"

MessageBytes BuildMessage(uint16_t id, const MessageBytes& payload)
{
    ByteWriter writer;
    writer.U16(id).U16(0).U32(static_cast<uint32_t>(MessageHeaderSize + payload.size())).U16(0).U16(0);
    writer.Bytes(payload.data(), payload.size());
    return writer.Release();
}

MessageBytes BuildMessage(uint16_t id, const ByteWriter& payload)
{
    return BuildMessage(id, payload.Buffer());
}

uint16_t MessageId(const MessageBytes& message)
{
    YMessageHeader header;
    return ReadMessageHeader(message.data(), message.size(), header) ? header.id : 0;
}

uint32_t MessageTotalLength(const MessageBytes& message)
{
    YMessageHeader header;
    return ReadMessageHeader(message.data(), message.size(), header) ? header.totalLength : 0;
}

MessageBytes PackedCopy(const MessageBytes& message)
{
    MessageBytes copy = message;
    const uint16_t wire = PackMessage(copy);
    // A wire length of 0 means the message was refused; it is passed on as an empty vector, which
    // the callers test for.
    if (wire == 0) {
        return {};
    }
    copy.resize(wire);
    return copy;
}

MessageBytes Scrambled(MessageBytes bytes)
{
    ScrambleMessage(bytes.data(), bytes.size());
    return bytes;
}

MessageBytes WireBytes(const MessageBytes& message)
{
    MessageBytes packed = PackedCopy(message);
    return packed.empty() ? packed : Scrambled(std::move(packed));
}

bool DecodeWire(const MessageBytes& wire, MessageBytes& message)
{
    if (wire.size() < MessageHeaderSize) {
        return false;
    }
    MessageBytes bytes = wire;
    // The header has to be readable before the body, because WireLength takes the expected size
    // from it.
    UnscrambleBytes(bytes.data(), MessageHeaderSize, 0);
    YMessageHeader header;
    if (!ReadMessageHeader(bytes.data(), bytes.size(), header) || !ValidateHeader(header) ||
        WireLength(header) != bytes.size()) {
        return false;
    }
    // The key index continues at the header size, since the sender scrambled header and body in
    // one run.
    UnscrambleBytes(bytes.data() + MessageHeaderSize, bytes.size() - MessageHeaderSize, MessageHeaderSize);
    YUnpackState unpack;
    if (!UnpackMessage(bytes, unpack)) {
        return false;
    }
    bytes[8] = 0;
    bytes[9] = 0;
    message = std::move(bytes);
    return true;
}

MessageBytes BuildBundle(const std::vector<MessageBytes>& parts)
{
    ByteWriter payload;
    payload.U32(0).U32(static_cast<uint32_t>(parts.size()));
    for (const MessageBytes& part : parts) {
        const MessageBytes packed = PackedCopy(part);
        // The part count is already written, so a refused part voids the whole bundle instead of
        // being skipped.
        if (packed.empty()) {
            return {};
        }
        payload.Bytes(packed.data(), packed.size());
    }
    return BuildMessage(220, payload);
}
