#include "net/message_frame.h"

#include "core/byte_reader.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

namespace {

// The scrambling key: written by SetScrambleKey at start-up, read by every
// thread that sends or receives. Empty (length 0) until set.
char g_scrambleKey[ScrambleKeyLength + 1] = {};
size_t g_scrambleKeyLength = 0;

void StoreU16(uint8_t* at, uint16_t value)
{
    at[0] = static_cast<uint8_t>(value & 0xff);
    at[1] = static_cast<uint8_t>(value >> 8);
}

void StoreU32(uint8_t* at, uint32_t value)
{
    for (int i = 0; i < 4; ++i) {
        at[i] = static_cast<uint8_t>((value >> (8 * i)) & 0xff);
    }
}

// The key written out past its end (set with the key), so that a block of
// XorBlock key bytes can be read in one piece from any key position.
constexpr size_t XorBlock = 32;
uint8_t g_keyStream[ScrambleKeyLength + XorBlock] = {};

void XorWithKey(uint8_t* bytes, size_t count, size_t keyIndex)
{
    size_t k = keyIndex % g_scrambleKeyLength;
    size_t i = 0;
    for (; i + XorBlock <= count; i += XorBlock) {
        for (size_t j = 0; j < XorBlock; j += 8) {
            uint64_t word;
            uint64_t key;
            std::memcpy(&word, bytes + i + j, 8);
            std::memcpy(&key, g_keyStream + k + j, 8);
            word ^= key;
            std::memcpy(bytes + i + j, &word, 8);
        }
        k += XorBlock % ScrambleKeyLength;
        if (k >= ScrambleKeyLength) {
            k -= ScrambleKeyLength;
        }
    }
    for (; i < count; ++i) {
        bytes[i] ^= g_keyStream[k];
        if (++k == ScrambleKeyLength) {
            k = 0;
        }
    }
}

}  // namespace

// One zlib inflate state kept for a reader's messages: reset for each
// payload instead of set up and torn down as uncompress does.
class YInflater {
public:
    YInflater() { m_ready = inflateInit(&m_stream) == Z_OK; }
    ~YInflater()
    {
        if (m_ready) {
            inflateEnd(&m_stream);
        }
    }
    YInflater(const YInflater&) = delete;
    YInflater& operator=(const YInflater&) = delete;

    // True when the input holds one complete zlib stream of exactly
    // expected bytes (what uncompress accepts with that output size). out
    // has room for room bytes, at least expected: room past the end keeps
    // zlib on its fast loop up to the last byte.
    bool Inflate(const uint8_t* in, size_t inSize, uint8_t* out, size_t room, size_t expected)
    {
        if (!m_ready || inflateReset(&m_stream) != Z_OK) {
            return false;
        }
        m_stream.next_in = const_cast<Bytef*>(in);
        m_stream.avail_in = static_cast<uInt>(inSize);
        m_stream.next_out = out;
        m_stream.avail_out = static_cast<uInt>(room);
        return inflate(&m_stream, Z_FINISH) == Z_STREAM_END && m_stream.total_out == expected;
    }

private:
    z_stream m_stream = {};
    bool m_ready = false;
};

YUnpackState::YUnpackState() : m_inflater(std::make_unique<YInflater>()) {}

YUnpackState::~YUnpackState() = default;

bool YUnpackState::Inflate(const uint8_t* in, size_t inSize, uint8_t* out, size_t room, size_t expected)
{
    return m_inflater->Inflate(in, inSize, out, room, expected);
}

namespace {

// Output room zlib's fast loop needs left over (its longest match).
constexpr size_t InflateSlack = 258;

}  // namespace

bool ReadMessageHeader(const void* bytes, size_t size, YMessageHeader& out)
{
    ByteReader reader(bytes, size);
    YMessageHeader header;
    header.id = reader.U16();
    header.unused1 = reader.U16();
    header.totalLength = reader.U32();
    header.packedLength = reader.U16();
    header.unused2 = reader.U16();
    if (!reader.Ok()) {
        return false;
    }
    out = header;
    return true;
}

bool WriteMessageHeader(const YMessageHeader& header, std::vector<uint8_t>& message)
{
    if (message.size() < MessageHeaderSize) {
        return false;
    }
    uint8_t* at = message.data();
    StoreU16(at, header.id);
    StoreU16(at + 2, header.unused1);
    StoreU32(at + 4, header.totalLength);
    StoreU16(at + 8, header.packedLength);
    StoreU16(at + 10, header.unused2);
    return true;
}

bool ValidateHeader(const YMessageHeader& header)
{
    if (header.totalLength < MessageHeaderSize || header.totalLength > MaxTotalLength) {
        return false;
    }
    if (header.packedLength != 0 && header.packedLength < MessageHeaderSize) {
        return false;
    }
    return WireLength(header) <= MaxWireLength;
}

uint16_t PackMessage(std::vector<uint8_t>& message)
{
    YMessageHeader header;
    if (!ReadMessageHeader(message.data(), message.size(), header)) {
        return 0;
    }
    header.unused1 = 0;
    header.packedLength = 0;
    header.unused2 = 0;
    WriteMessageHeader(header, message);

    const uint32_t total = header.totalLength;
    if (total < MessageHeaderSize || total > MaxTotalLength || message.size() < total) {
        return 0;
    }
    if (total <= PackThreshold) {
        return static_cast<uint16_t>(total);
    }

    const uLong payloadSize = total - MessageHeaderSize;
    std::vector<uint8_t> scratch(total + 1024);
    uLongf packedSize = static_cast<uLongf>(scratch.size());
    const int status = compress(scratch.data(), &packedSize, message.data() + MessageHeaderSize, payloadSize);
    if (status == Z_OK && packedSize < payloadSize) {
        const uint32_t wire = static_cast<uint32_t>(packedSize) + MessageHeaderSize;
        if (wire > MaxWireLength) {
            return 0;
        }
        std::memcpy(message.data() + MessageHeaderSize, scratch.data(), packedSize);
        header.packedLength = static_cast<uint16_t>(wire);
        WriteMessageHeader(header, message);
        return static_cast<uint16_t>(wire);
    }
    if (total > MaxWireLength) {
        return 0;
    }
    return static_cast<uint16_t>(total);
}

bool IsPackedMessage(const YMessageHeader& header)
{
    return header.packedLength != 0 && header.totalLength > PackThreshold;
}

bool UnpackPayload(const uint8_t* headerBytes, const YMessageHeader& header, const uint8_t* payload,
                   size_t payloadSize, std::vector<uint8_t>& record, YUnpackState& state)
{
    const size_t total = header.totalLength;
    const size_t unpackedSize = total - MessageHeaderSize;
    record.resize(total + InflateSlack);
    std::memcpy(record.data(), headerBytes, MessageHeaderSize);
    if (!state.Inflate(payload, payloadSize, record.data() + MessageHeaderSize, unpackedSize + InflateSlack,
                       unpackedSize)) {
        record.clear();
        return false;
    }
    record.resize(total);
    return true;
}

bool UnpackMessage(std::vector<uint8_t>& message, YUnpackState& state)
{
    YMessageHeader header;
    if (!ReadMessageHeader(message.data(), message.size(), header) || !ValidateHeader(header)) {
        return false;
    }
    const uint32_t total = header.totalLength;
    const uint32_t wire = WireLength(header);
    if (message.size() < wire) {
        return false;
    }
    if (!IsPackedMessage(header)) {
        // As received; a short record reads as zeros past the wire bytes.
        message.resize(std::max<size_t>(message.size(), total));
        return true;
    }

    // The payload cannot unpack over itself: it unpacks into the reader's
    // buffer, which then trades places with the message.
    if (!UnpackPayload(message.data(), header, message.data() + MessageHeaderSize, wire - MessageHeaderSize,
                       state.unpacked, state)) {
        return false;
    }
    message.swap(state.unpacked);
    return true;
}

bool SetScrambleKey(const char* key)
{
    if (key == nullptr) {
        return false;
    }
    size_t length = 0;
    while (length <= ScrambleKeyLength && key[length] != '\0') {
        const unsigned char c = static_cast<unsigned char>(key[length]);
        if (c < 0x20 || c > 0x7e) {
            return false;
        }
        ++length;
    }
    if (length != ScrambleKeyLength) {
        return false;
    }
    std::memcpy(g_scrambleKey, key, ScrambleKeyLength);
    g_scrambleKey[ScrambleKeyLength] = '\0';
    for (size_t i = 0; i < sizeof g_keyStream; ++i) {
        g_keyStream[i] = static_cast<uint8_t>(key[i % ScrambleKeyLength]);
    }
    g_scrambleKeyLength = ScrambleKeyLength;
    return true;
}

void ClearScrambleKey()
{
    std::memset(g_scrambleKey, 0, sizeof g_scrambleKey);
    std::memset(g_keyStream, 0, sizeof g_keyStream);
    g_scrambleKeyLength = 0;
}

bool HasScrambleKey() { return g_scrambleKeyLength != 0; }

bool ScrambleMessage(uint8_t* bytes, size_t count)
{
    return UnscrambleBytes(bytes, count, 0);
}

bool UnscrambleBytes(uint8_t* bytes, size_t count, uint32_t keyIndex)
{
    if (g_scrambleKeyLength == 0) {
        return false;
    }
    if (bytes != nullptr) {
        XorWithKey(bytes, count, keyIndex);
    }
    return true;
}
