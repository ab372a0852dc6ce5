// The messages of one connection as its bytes arrive: each whole message is
// taken off the front, unscrambled, checked and unpacked with the client's
// own frame code (the scrambling key must be set).
#pragma once

#include "protocol/message_builder.h"

#include <cstddef>
#include <cstdint>

class MessageStream {
public:
    enum class Result { NeedMore, Message, Broken };

    void Append(const uint8_t* bytes, size_t count);
    // The next whole message, unpacked (its packed length cleared).
    // Broken when the bytes cannot be a message: the connection must end.
    Result Next(MessageBytes& message);
    size_t Buffered() const { return m_bytes.size(); }

private:
    MessageBytes m_bytes;
};
