/*
 * Builds a little-endian byte stream by appending to one vector. The signed and float writers
 * convert to the unsigned type of the same width and so share its byte order. Appending calls
 * return the writer so that they can be chained, while the Patch calls overwrite bytes in place
 * and never grow the buffer, so a length can be filled in once it is known.
 */
#include "core/byte_writer.h"

#include <cstring>

ByteWriter& ByteWriter::U8(uint8_t value)
{
    m_bytes.push_back(value);
    return *this;
}

ByteWriter& ByteWriter::U16(uint16_t value)
{
    m_bytes.push_back(static_cast<uint8_t>(value & 0xff));
    m_bytes.push_back(static_cast<uint8_t>(value >> 8));
    return *this;
}

ByteWriter& ByteWriter::U32(uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8) {
        m_bytes.push_back(static_cast<uint8_t>((value >> shift) & 0xff));
    }
    return *this;
}

ByteWriter& ByteWriter::I16(int16_t value)
{
    return U16(static_cast<uint16_t>(value));
}

ByteWriter& ByteWriter::I32(int32_t value)
{
    return U32(static_cast<uint32_t>(value));
}

ByteWriter& ByteWriter::F32(float value)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return U32(bits);
}

ByteWriter& ByteWriter::Bytes(const void* data, size_t n)
{
    if (data != nullptr && n > 0) {
        const uint8_t* p = static_cast<const uint8_t*>(data);
        m_bytes.insert(m_bytes.end(), p, p + n);
    }
    return *this;
}

ByteWriter& ByteWriter::Zeros(size_t n)
{
    m_bytes.insert(m_bytes.end(), n, 0);
    return *this;
}

ByteWriter& ByteWriter::Text(const char* text, size_t fieldSize)
{
    if (fieldSize == 0) {
        return *this;
    }
    size_t n = 0;
    if (text != nullptr) {
        while (n + 1 < fieldSize && text[n] != '\0') {
            ++n;
        }
    }
    // A null text leaves n at 0, so Bytes adds nothing and the field is all zeros. With fieldSize
    // 4, "abcdef" gives n = 3 and one zero after "abc".
    Bytes(text, n);
    return Zeros(fieldSize - n);
}

bool ByteWriter::PatchU16(size_t offset, uint16_t value)
{
    if (!Fits(offset, 2)) {
        return false;
    }
    m_bytes[offset] = static_cast<uint8_t>(value & 0xff);
    m_bytes[offset + 1] = static_cast<uint8_t>(value >> 8);
    return true;
}

bool ByteWriter::PatchU32(size_t offset, uint32_t value)
{
    // All four bytes are checked before the first is written, so a failed patch changes nothing.
    // In a 10-byte buffer offset 6 is the last that works; at 7 only 3 bytes remain.
    if (!Fits(offset, 4)) {
        return false;
    }
    for (size_t i = 0; i < 4; ++i) {
        m_bytes[offset + i] = static_cast<uint8_t>((value >> (8 * i)) & 0xff);
    }
    return true;
}
