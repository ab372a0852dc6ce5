/*
 * Turns the raw bytes that Take hands out into floats, byte blocks and fixed-width texts. Take
 * checks the range and advances the offset for every read and for Skip; Seek sets the offset
 * itself and keeps it at or below the size, which Take's subtraction depends on. Nothing here
 * clears a failure, not even a Seek back to the start.
 */
#include "core/byte_reader.h"

#include <cstring>

bool ByteReader::Fits(uint64_t count, size_t itemSize) const
{
    if (!m_ok) {
        return false;
    }
    if (itemSize == 0 || count == 0) {
        return true;
    }
    // The division rounds down, so a partial item never counts: with 10 bytes left and 4-byte
    // items, 2 fit and 3 do not.
    return count <= Remaining() / itemSize;
}

float ByteReader::F32()
{
    const uint32_t bits = U32();
    float value = 0.0f;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

bool ByteReader::Bytes(void* destination, size_t n)
{
    const uint8_t* p = Take(n);
    if (destination == nullptr || n == 0) {
        return p != nullptr;
    }
    if (p == nullptr) {
        std::memset(destination, 0, n);
        return false;
    }
    std::memcpy(destination, p, n);
    return true;
}

bool ByteReader::Text(char* destination, size_t capacity, size_t fieldSize)
{
    if (destination != nullptr && capacity > 0) {
        destination[0] = '\0';
    }
    const uint8_t* p = Take(fieldSize);
    if (p == nullptr) {
        return false;
    }
    if (destination == nullptr || capacity == 0) {
        return true;
    }
    size_t n = 0;
    // One byte stays free for the terminator: capacity 4 and a field holding "abcdef" stop at n =
    // 3 and give "abc".
    while (n < fieldSize && n + 1 < capacity && p[n] != 0) {
        ++n;
    }
    std::memcpy(destination, p, n);
    destination[n] = '\0';
    return true;
}

bool ByteReader::Text(YTextShort& destination, size_t fieldSize)
{
    return Text(destination.Buffer(), YTextShort::Capacity, fieldSize);
}

bool ByteReader::Text(YTextLong& destination, size_t fieldSize)
{
    return Text(destination.Buffer(), YTextLong::Capacity, fieldSize);
}

bool ByteReader::Skip(size_t n)
{
    return Take(n) != nullptr;
}

bool ByteReader::Seek(size_t offset)
{
    if (!m_ok || offset > m_size) {
        m_ok = false;
        return false;
    }
    m_offset = offset;
    return true;
}
