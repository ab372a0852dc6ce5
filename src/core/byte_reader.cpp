#include "core/byte_reader.h"

#include <cstring>

ByteReader::ByteReader(const void* data, size_t size)
    : m_data(static_cast<const uint8_t*>(data)), m_size(data == nullptr ? 0 : size)
{
}

bool ByteReader::Fits(uint64_t count, size_t itemSize) const
{
    if (!m_ok) {
        return false;
    }
    if (itemSize == 0 || count == 0) {
        return true;
    }
    return count <= Remaining() / itemSize;
}

const uint8_t* ByteReader::Take(size_t n)
{
    // m_offset <= m_size always holds, so the subtraction cannot wrap, and
    // comparing n with it cannot overflow the way m_offset + n could.
    if (!m_ok || n > m_size - m_offset) {
        m_ok = false;
        return nullptr;
    }
    const uint8_t* at = m_data + m_offset;
    m_offset += n;
    return at;
}

uint8_t ByteReader::U8()
{
    const uint8_t* p = Take(1);
    return p == nullptr ? 0 : p[0];
}

uint16_t ByteReader::U16()
{
    const uint8_t* p = Take(2);
    if (p == nullptr) {
        return 0;
    }
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

uint32_t ByteReader::U32()
{
    const uint8_t* p = Take(4);
    if (p == nullptr) {
        return 0;
    }
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

int16_t ByteReader::I16()
{
    return static_cast<int16_t>(U16());
}

int32_t ByteReader::I32()
{
    return static_cast<int32_t>(U32());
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
