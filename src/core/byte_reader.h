// Bounds-checked little-endian reader over (pointer, size): the one way
// messages and files from outside are parsed.
//
// Every read goes through one range check (Take). A read that does not fit
// sets a sticky failure flag, reads nothing and yields zeros; every later
// read does the same. Parse a whole record, then check Ok() once.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/text.h"

class ByteReader {
public:
    ByteReader(const void* data, size_t size)
        : m_data(static_cast<const uint8_t*>(data)), m_size(data == nullptr ? 0 : size)
    {
    }

    bool Ok() const { return m_ok; }
    // Marks the reader failed, e.g. when a value read is out of range.
    void Fail() { m_ok = false; }

    size_t Size() const { return m_size; }
    size_t Offset() const { return m_offset; }
    size_t Remaining() const { return m_size - m_offset; }
    // True when count items of itemSize bytes fit in what remains (no
    // overflow of count * itemSize). Does not move or fail the reader.
    bool Fits(uint64_t count, size_t itemSize) const;

    // The range check: n bytes at the current offset, advancing past them;
    // null (and failed) when they do not fit or the reader has failed.
    // Inline, as are the number reads: parsers call them once per field.
    const uint8_t* Take(size_t n)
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

    uint8_t U8()
    {
        const uint8_t* p = Take(1);
        return p == nullptr ? 0 : p[0];
    }
    uint16_t U16()
    {
        const uint8_t* p = Take(2);
        return p == nullptr ? 0 : static_cast<uint16_t>(p[0] | (p[1] << 8));
    }
    uint32_t U32()
    {
        const uint8_t* p = Take(4);
        if (p == nullptr) {
            return 0;
        }
        return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
               (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
    }
    int16_t I16() { return static_cast<int16_t>(U16()); }
    int32_t I32() { return static_cast<int32_t>(U32()); }
    float F32();
    // Copies n bytes; on failure the destination is zero-filled.
    bool Bytes(void* destination, size_t n);
    // A zero-terminated text in a fixed field of fieldSize bytes. The whole
    // field is consumed; the text stops at its first zero, at the field's end
    // and at the destination's capacity. Empty on failure.
    bool Text(char* destination, size_t capacity, size_t fieldSize);
    template <size_t N>
    bool Text(char (&destination)[N], size_t fieldSize)
    {
        return Text(destination, N, fieldSize);
    }
    bool Text(YTextShort& destination, size_t fieldSize);
    bool Text(YTextLong& destination, size_t fieldSize);

    bool Skip(size_t n);
    // Moves to an absolute offset; the end itself is allowed.
    bool Seek(size_t offset);

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_offset = 0;
    bool m_ok = true;
};
