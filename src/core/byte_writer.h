// Little-endian writer that appends to a byte vector: builds requests and
// test fixtures in the layout ByteReader reads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

class ByteWriter {
public:
    ByteWriter& U8(uint8_t value);
    ByteWriter& U16(uint16_t value);
    ByteWriter& U32(uint32_t value);
    ByteWriter& I16(int16_t value);
    ByteWriter& I32(int32_t value);
    ByteWriter& F32(float value);
    ByteWriter& Bytes(const void* data, size_t n);
    ByteWriter& Zeros(size_t n);
    // A text in a fixed field of fieldSize bytes: cut at fieldSize - 1 so it
    // stays zero-terminated, zero-padded to the field's end.
    ByteWriter& Text(const char* text, size_t fieldSize);

    // Overwrite a value already written; false (nothing written) when the
    // value does not lie within what was written.
    bool PatchU16(size_t offset, uint16_t value);
    bool PatchU32(size_t offset, uint32_t value);

    size_t Size() const { return m_bytes.size(); }
    const uint8_t* Data() const { return m_bytes.data(); }
    const std::vector<uint8_t>& Buffer() const { return m_bytes; }
    std::vector<uint8_t> Release() { return std::move(m_bytes); }

private:
    bool Fits(size_t offset, size_t n) const
    {
        return offset <= m_bytes.size() && n <= m_bytes.size() - offset;
    }

    std::vector<uint8_t> m_bytes;
};
