// Writers of zone data: ground-level and surface bitmaps as pixel arrays and
// as PNG files, and ".ywf" zone files.
#pragma once

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "world/terrain/terrain_bitmap.h"

// A ground-level bitmap: side x side BGRA pixels, rows top first. Every pixel
// starts as ground 0 without water (G 127, R 0, B 0, A 255).
class GroundBitmapFixture {
public:
    static constexpr int32_t NoWater = INT32_MIN;

    explicit GroundBitmapFixture(int32_t side);

    int32_t Side() const { return m_side; }
    // Zone cell (x, z) is pixel column x of row side - 1 - z.
    void SetPixel(int32_t x, int32_t z, uint8_t b, uint8_t g, uint8_t r, uint8_t a);
    // ground and water in tenths of a unit: ground -32512 .. 33023; water
    // -32512 .. 32767 or NoWater.
    void SetLevels(int32_t x, int32_t z, int32_t groundTenths, int32_t waterTenths);
    const uint8_t* PixelAt(int32_t x, int32_t z) const;

    ZoneBitmap Bitmap() const;
    // Colour type 6 (RGBA), or 2 (RGB, the alpha dropped) when withAlpha is
    // not set.
    std::vector<uint8_t> Png(bool withAlpha = true) const;

private:
    int32_t m_side;
    std::vector<uint8_t> m_bgra;
};

// A surface bitmap: side x side bytes, rows top first, all 0 at the start.
class SurfaceBitmapFixture {
public:
    explicit SurfaceBitmapFixture(int32_t side);

    int32_t Side() const { return m_side; }
    void SetSurface(int32_t x, int32_t z, uint8_t id);
    uint8_t SurfaceAt(int32_t x, int32_t z) const;

    ZoneBitmap Bitmap() const;
    // An 8-bit grey PNG (colour type 0).
    std::vector<uint8_t> GreyPng() const;
    // An 8-bit palette PNG (colour type 3) whose 256 colours are not grey, so
    // only a decoder that keeps the indexes gives the ids back.
    std::vector<uint8_t> PalettePng() const;

private:
    int32_t m_side;
    std::vector<uint8_t> m_bytes;
};

// One chunk of a zone file. The counts written are the lists' sizes unless
// overridden (for damaged files).
struct ZoneFileChunk {
    uint16_t minX = 0, maxX = 0, minZ = 0, maxZ = 0;
    float minY = 0.0f, maxY = 0.0f;
    float flowX = 0.0f, flowZ = 0.0f;
    std::vector<float> points;      // x, y, z per point
    std::vector<uint16_t> vertices; // 8 halves per vertex, 6 vertices per quad
    int32_t quadCountOverride = -1;
    int32_t pointCountOverride = -1;
};

// Adds one quad of 6 vertices at zone (x, z) .. (x + 1, z + 1), height y,
// normal input (0, 1) and texture coordinates (u, v) = the corner.
void AddWaterQuad(ZoneFileChunk& chunk, float x, float z, float y);
// Adds one upright quad of 6 vertices from (x0, z0) to (x1, z1), heights
// bottom to top: falling water, u across, v from 0 at the top to 1 at the
// foot.
void AddWaterfallQuad(ZoneFileChunk& chunk, float x0, float z0, float x1, float z1, float bottom, float top);

std::vector<uint8_t> BuildZoneFile(const std::vector<ZoneFileChunk>& chunks);
