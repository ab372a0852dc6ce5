// Locked-texture bytes for the world environment's map setters, and the
// world size the maps cover in these tests.
#pragma once

#include "world/world_constants.h"

#include <cstdint>
#include <vector>

// Rows of A8R8G8B8 texels as a locked texture holds them (B, G, R, A bytes),
// each row padded to pitch bytes with 0xEE.
inline std::vector<uint8_t> LockedTexels(const std::vector<std::vector<uint32_t>>& rows, int32_t pitch)
{
    std::vector<uint8_t> bytes;
    for (const std::vector<uint32_t>& row : rows) {
        const size_t start = bytes.size();
        for (uint32_t texel : row)
            for (int32_t shift = 0; shift < 32; shift += 8)
                bytes.push_back(static_cast<uint8_t>(texel >> shift));
        bytes.resize(start + static_cast<size_t>(pitch), 0xEE);
    }
    return bytes;
}

// A world of 2 x 2 sectors of 4 units (8 x 8 units) for the test's life.
class SmallWorldSize {
public:
    SmallWorldSize() : m_width(WorldWidth), m_size(SectorSize)
    {
        WorldWidth = 2;
        SectorSize = 4.0f;
    }
    ~SmallWorldSize()
    {
        WorldWidth = m_width;
        SectorSize = m_size;
    }

private:
    int32_t m_width;
    float m_size;
};
