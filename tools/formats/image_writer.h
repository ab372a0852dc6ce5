// Writers of image files for texture and font fixtures: TGA, BMP, DDS (2D and
// cube) and PNG from an ARGB pixel array, and header-only JPEG and GIF bytes.
#pragma once

#include <cstdint>
#include <vector>

// rows: height rows of width x channels bytes, top first; 8-bit samples.
std::vector<uint8_t> EncodePng(int32_t width, int32_t height, uint8_t colourType, int32_t channels,
                               const std::vector<uint8_t>& rows,
                               const std::vector<uint8_t>& palette = {});

class ImageFixture {
public:
    ImageFixture(uint32_t width, uint32_t height, uint32_t argb = 0xFF000000u);

    uint32_t Width() const { return m_width; }
    uint32_t Height() const { return m_height; }
    uint32_t At(uint32_t x, uint32_t y) const { return m_argb[y * m_width + x]; }
    void Set(uint32_t x, uint32_t y, uint32_t argb) { m_argb[y * m_width + x] = argb; }
    // Columns left..right-1 of rows top..bottom-1.
    void Fill(uint32_t left, uint32_t top, uint32_t right, uint32_t bottom, uint32_t argb);

    // 32-bit uncompressed, rows top first (descriptor 0x28).
    std::vector<uint8_t> Tga() const;
    // 24-bit, rows bottom first; the alpha dropped.
    std::vector<uint8_t> Bmp() const;
    // A8R8G8B8, one level.
    std::vector<uint8_t> Dds() const;
    // A8R8G8B8 cube map, the six faces all this image (it must be square).
    std::vector<uint8_t> CubeDds() const;
    // Colour type 6 (RGBA).
    std::vector<uint8_t> Png() const;

private:
    uint32_t m_width;
    uint32_t m_height;
    std::vector<uint32_t> m_argb;
};

// A JPEG's start: SOI, an APP0 segment and a baseline frame header of the
// given size; no scan follows, so only header readers can use it.
std::vector<uint8_t> JpegSizeHeader(uint16_t width, uint16_t height);
// A GIF89a header of the given size.
std::vector<uint8_t> GifHeader(uint16_t width, uint16_t height);
