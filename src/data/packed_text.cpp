/*
 * Cuts unterminated texts out of one byte area into terminated buffers; each text starts where the
 * previous read or skip stopped, so callers must go through them in stored order.
 */
#include "data/packed_text.h"

#include "core/byte_reader.h"
#include "world/position.h"

#include <cstring>

// Continues after the text already there: with "abc" in 8 bytes and a length of 6, four characters
// are kept, two are passed over, and the position moves by 6.
void PackedTextReader::Append(char* destination, size_t capacity, size_t length)
{
    size_t kept = 0;
    if (destination != nullptr && capacity > 0) {
        while (kept < capacity && destination[kept] != '\0') {
            ++kept;
        }
        if (kept == capacity) {
            kept = capacity - 1;
        }
    }
    for (size_t i = 0; i < length && m_position < m_size; ++i) {
        const char c = static_cast<char>(m_area[m_position++]);
        if (destination != nullptr && kept + 1 < capacity) {
            destination[kept++] = c;
        }
    }
    if (destination != nullptr && capacity > 0) {
        destination[kept] = '\0';
    }
}

void PackedTextReader::Skip(size_t length)
{
    // Comparing with what is left keeps the position inside the area, whatever the length.
    const size_t left = m_size - m_position;
    m_position += length < left ? length : left;
}

size_t PackedTextCount(const uint8_t* lengths, size_t count, size_t limit)
{
    size_t total = 0;
    for (size_t i = 0; i < count; ++i) {
        total += lengths[i];
    }
    return total < limit ? total : limit;
}

void ReadPosition(ByteReader& reader, YPosition& position)
{
    position.sector = reader.I32();
    position.x = reader.F32();
    position.y = reader.F32();
    position.z = reader.F32();
    position.pitch = reader.F32();
    position.yaw = reader.F32();
    position.roll = reader.F32();
}

void CopyFieldText(char* destination, size_t capacity, const char* source, size_t sourceSize)
{
    if (destination == nullptr || capacity == 0) {
        return;
    }
    size_t n = 0;
    // The bounds are tested before source[n] is read; a null source gives an empty text.
    while (source != nullptr && n < sourceSize && n + 1 < capacity && source[n] != '\0') {
        ++n;
    }
    if (n > 0) {
        std::memmove(destination, source, n);
    }
    destination[n] = '\0';
}
