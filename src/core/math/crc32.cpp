/*
 * Computes CRC-32 checksums with zlib, carrying the value from piece to piece.
 */
#include "core/math/crc32.h"

#include <cstring>

#include <zlib.h>

uint32_t Crc32(const void* data, size_t size)
{
    // zlib's start value, 0, is also the result for size 0.
    uLong crc = crc32(0L, Z_NULL, 0);
    const Bytef* at = static_cast<const Bytef*>(data);
    // zlib takes a 32-bit length; feed larger buffers in pieces.
    while (size > 0) {
        const uInt piece = size > 0x40000000u ? 0x40000000u : static_cast<uInt>(size);
        crc = crc32(crc, at, piece);
        at += piece;
        size -= piece;
    }
    return static_cast<uint32_t>(crc);
}

// The terminator is not counted.
uint32_t Crc32Text(const char* text)
{
    return text == nullptr ? 0u : Crc32(text, std::strlen(text));
}
