// Requests spelled from their layout tables: a zeroed record of the given
// length with little-endian values put at the tables' offsets.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

class Spelled {
public:
    explicit Spelled(size_t length) : bytes(length, 0) {}
    Spelled& U16(size_t at, uint16_t v)
    {
        bytes.at(at) = static_cast<uint8_t>(v);
        bytes.at(at + 1) = static_cast<uint8_t>(v >> 8);
        return *this;
    }
    Spelled& U32(size_t at, uint32_t v)
    {
        for (size_t i = 0; i < 4; ++i)
            bytes.at(at + i) = static_cast<uint8_t>(v >> (8 * i));
        return *this;
    }
    Spelled& F32(size_t at, float v)
    {
        uint32_t bits;
        std::memcpy(&bits, &v, 4);
        return U32(at, bits);
    }
    Spelled& Text(size_t at, const char* text)
    {
        for (size_t i = 0; text[i] != '\0'; ++i)
            bytes.at(at + i) = static_cast<uint8_t>(text[i]);
        return *this;
    }
    // The request header: id at 0, total length at 4, packed length 0 at 8.
    Spelled& Header(uint16_t id) { return U16(0, id).U32(4, static_cast<uint32_t>(bytes.size())); }

    std::vector<uint8_t> bytes;
};

template <typename T>
std::vector<uint8_t> BytesOfRecord(const T& record)
{
    const uint8_t* p = reinterpret_cast<const uint8_t*>(&record);
    return std::vector<uint8_t>(p, p + sizeof record);
}
