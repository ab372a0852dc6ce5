// The 12-byte header that begins every message, sent or received, and the
// size limits of the message frame.
#pragma once

#include <cstdint>

// Size of the header; the payload starts here.
constexpr uint32_t MessageHeaderSize = 12;
// Messages of this total length or less are never packed.
constexpr uint32_t PackThreshold = 64;
// The wire length travels as 16 bits: nothing longer can be sent.
constexpr uint32_t MaxWireLength = 65535;
// Largest unpacked message (total length) the client accepts: 1 MiB
// (1048576 bytes). No record of the protocol comes near it; a header that
// announces more is a protocol error and ends the session.
constexpr uint32_t MaxTotalLength = 1048576;

// Field table, little-endian:
//   +0  u16 id            1..220 from the server; requests share the space
//   +2  u16 unused        zero
//   +4  u32 total length  whole message unpacked, header included
//   +8  u16 packed length 0, or 12 + compressed payload bytes (= wire length)
//   +10 u16 unused        zero
#pragma pack(push, 1)
struct YMessageHeader {
    uint16_t id = 0;
    uint16_t unused1 = 0;
    uint32_t totalLength = 0;
    uint16_t packedLength = 0;
    uint16_t unused2 = 0;
};
#pragma pack(pop)

static_assert(sizeof(YMessageHeader) == 12, "YMessageHeader is 12 bytes");
static_assert(sizeof(YMessageHeader) == MessageHeaderSize, "header size constant");

// Bytes of this message on the stream: the packed length when set, else the
// total length.
inline uint32_t WireLength(const YMessageHeader& header)
{
    return header.packedLength != 0 ? header.packedLength : header.totalLength;
}
