// The message frame: reading and writing the header, zlib packing of the
// payload, and the XOR scrambling of the wire bytes.
//
// Sending: build the record, PackMessage, scramble a copy of the first
// wire-length bytes, send them. Receiving: read and unscramble the 12 header
// bytes (key index 0), check them with ValidateHeader, read and unscramble
// the rest of the wire length (key index 12), then UnpackMessage.
//
// Thread use: PackMessage and the header helpers keep no state; unpacking
// uses the caller's YUnpackState, one per thread that unpacks. The
// scrambling key is process state: set it once at start-up, before any
// connection opens; after that it is only read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "net/message_header.h"

class YInflater;

// What a reader keeps between messages: one inflate state, reset for each
// payload instead of set up and torn down, and the buffers packed bytes pass
// through. Owned by the reader (a connection's reader thread, a peer), never
// by the thread itself: thread-local objects with destructors end inside
// the loader's thread-exit work, where they can deadlock with a thread
// that is ending at the same time.
class YUnpackState {
public:
    YUnpackState();
    ~YUnpackState();
    YUnpackState(const YUnpackState&) = delete;
    YUnpackState& operator=(const YUnpackState&) = delete;

    // True when in holds one complete zlib stream of exactly expected bytes,
    // written to out (room bytes, at least expected). Always false when zlib
    // could not set up its state.
    bool Inflate(const uint8_t* in, size_t inSize, uint8_t* out, size_t room, size_t expected);

    std::vector<uint8_t> packed;    // a packed payload as read
    std::vector<uint8_t> unpacked;  // where a message unpacks before it trades places

private:
    std::unique_ptr<YInflater> m_inflater;
};

// Characters of the scrambling key.
constexpr size_t ScrambleKeyLength = 19;

// Reads the header from the first 12 of size bytes; false when fewer.
bool ReadMessageHeader(const void* bytes, size_t size, YMessageHeader& out);
// Writes the header over the first 12 bytes; false (nothing written) when
// the message holds fewer.
bool WriteMessageHeader(const YMessageHeader& header, std::vector<uint8_t>& message);

// What a receiver checks before it reads or allocates anything more: the
// total length lies in 12..MaxTotalLength, the packed length is 0 or at least
// 12, and the wire length is at most MaxWireLength.
bool ValidateHeader(const YMessageHeader& header);

// Packs the payload in place when the message is longer than PackThreshold
// and zlib makes the payload strictly smaller; sets the packed length (0 when
// not packed), zeroes the unused header fields and returns the wire length.
// The first wire-length bytes of message are then the message in wire form;
// the vector's size is not changed. The total length must be set and the
// vector must hold it. Returns 0, with the payload unchanged, for a message
// that cannot be sent: a header that ValidateHeader refuses, a vector shorter
// than the total length, or a wire length above MaxWireLength.
uint16_t PackMessage(std::vector<uint8_t>& message);

// Replaces a packed payload by its unpacked form. message holds the
// unscrambled wire bytes. A message whose packed length is 0, or whose total
// length is PackThreshold or less, is kept as received. On true the vector
// holds at least the total length and the record is its first total-length
// bytes. False, with message unchanged, when the header is invalid, the
// wire bytes are not all there, or the payload does not uncompress to
// exactly total length - 12 bytes: the caller drops the message.
bool UnpackMessage(std::vector<uint8_t>& message, YUnpackState& state);

// True when a message with this header carries a packed payload: a packed
// length is set and the total length passes PackThreshold.
bool IsPackedMessage(const YMessageHeader& header);

// Unpacks the payload of a packed message from its unscrambled wire bytes
// after the header (payloadSize of them). On true record holds the 12
// header bytes as received followed by the unpacked payload, exactly total
// length bytes. False, with record emptied, when the payload does not
// uncompress to exactly total length - 12 bytes. header must pass
// ValidateHeader.
bool UnpackPayload(const uint8_t* headerBytes, const YMessageHeader& header, const uint8_t* payload,
                   size_t payloadSize, std::vector<uint8_t>& record, YUnpackState& state);

// Sets the process-wide scrambling key: exactly ScrambleKeyLength printable
// ASCII characters. False, keeping the previous key, for anything else.
bool SetScrambleKey(const char* key);
// Forgets the key (shutdown, tests).
void ClearScrambleKey();
bool HasScrambleKey();

// XORs count bytes with the key from key index 0: byte i with key[i mod 19].
// False, with the bytes unchanged, when no key is set.
bool ScrambleMessage(uint8_t* bytes, size_t count);
// The same XOR from the given key index (taken modulo the key length),
// counting up and wrapping. The header is unscrambled from index 0 and the
// rest of the message from index 12.
bool UnscrambleBytes(uint8_t* bytes, size_t count, uint32_t keyIndex);
