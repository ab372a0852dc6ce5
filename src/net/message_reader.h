// Reading one whole message from a byte stream: the header, its check, the
// rest of the wire length, unscrambling and unpacking. A message is handed on
// whole or not at all; a header the frame refuses, a message cut short or a
// closed stream ends the reading.
//
// Thread use: one reader per stream; no shared state beyond the scrambling
// key. The packed bytes of a message wait in the reader's YUnpackState.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class YUnpackState;

enum class YReadStatus : uint8_t {
    Done,    // all the bytes asked for arrived
    Idle,    // nothing arrived within the source's wait (no byte read)
    Closed,  // the peer closed the stream
    Failed,  // a socket error, or the bytes stopped coming part-way
};

// The stream a message is read from: a socket in the client, bytes in tests.
class YByteSource {
public:
    virtual ~YByteSource() = default;
    // Reads exactly count bytes into out, waiting a bounded time for them;
    // got says how many arrived whatever the result.
    virtual YReadStatus ReadExact(uint8_t* out, size_t count, size_t& got) = 0;
};

enum class YReceiveStatus : uint8_t {
    Message,        // message holds one whole message, unpacked
    Idle,           // nothing was waiting; the stream is still in step
    Dropped,        // a whole message whose payload did not unpack; skipped
    Closed,         // the peer closed the stream (also in the middle of a message)
    ProtocolError,  // a header the frame refuses: lengths below 12 or above the limits
    Failed,         // a socket error, or a message cut short
};

// Reads one message. On Message the vector holds it unscrambled and unpacked,
// exactly its total length long. Closed, ProtocolError and Failed leave the stream out of step: the
// connection must end. Needs the scrambling key.
YReceiveStatus ReceiveMessage(YByteSource& source, std::vector<uint8_t>& message, YUnpackState& state);

// Unpacks a received message (UnpackMessage) and cuts the vector to its
// total length, so that it holds exactly the record. False, with the message
// to be dropped, when the payload does not unpack.
bool UnpackToRecord(std::vector<uint8_t>& message, YUnpackState& state);

// A short text for a log line ("closed", "message cut short", ...).
const char* ReceiveStatusText(YReceiveStatus status);
