/*
 * Gathers received bytes in one buffer and cuts whole messages off its front, so they may arrive
 * split or joined.
 */
#include "sample_server/message_stream.h"

#include "net/message_frame.h"

void MessageStream::Append(const uint8_t* bytes, size_t count) { m_bytes.insert(m_bytes.end(), bytes, bytes + count); }

MessageStream::Result MessageStream::Next(MessageBytes& message)
{
    if (m_bytes.size() < MessageHeaderSize)
        return Result::NeedMore;
    // Unscrambled in a copy: the buffered bytes stay as received for DecodeWire and for another
    // try after NeedMore.
    uint8_t header[MessageHeaderSize];
    for (size_t i = 0; i < MessageHeaderSize; ++i)
        header[i] = m_bytes[i];
    UnscrambleBytes(header, MessageHeaderSize, 0);
    YMessageHeader fields;
    if (!ReadMessageHeader(header, MessageHeaderSize, fields) || !ValidateHeader(fields))
        return Result::Broken;
    const size_t length = WireLength(fields);
    if (m_bytes.size() < length)
        return Result::NeedMore;
    const MessageBytes wire(m_bytes.begin(), m_bytes.begin() + static_cast<std::ptrdiff_t>(length));
    // Removed before decoding, so a message that fails to decode is gone too.
    m_bytes.erase(m_bytes.begin(), m_bytes.begin() + static_cast<std::ptrdiff_t>(length));
    return DecodeWire(wire, message) ? Result::Message : Result::Broken;
}
