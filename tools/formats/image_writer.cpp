/*
 * Serialises an in-memory pixel array, one 32-bit ARGB value a pixel, into several image formats.
 * The pixels sit in one row-major vector, top row first, which the TGA and DDS writers copy
 * straight through while the BMP and PNG writers reorder rows or channels. PNG output goes through
 * EncodePng, which also serves callers with rows of their own and builds the file from checksummed
 * chunks. The JPEG and GIF functions take just a size and emit a header without pixel data.
 */
#include "formats/image_writer.h"

#include <zlib.h>

#include "core/byte_writer.h"

namespace {

// PNG stores its integers most significant byte first.
void PutU32BigEndian(std::vector<uint8_t>& out, uint32_t v)
{
    out.push_back(static_cast<uint8_t>(v >> 24));
    out.push_back(static_cast<uint8_t>(v >> 16));
    out.push_back(static_cast<uint8_t>(v >> 8));
    out.push_back(static_cast<uint8_t>(v));
}

// A chunk is length, type, data and CRC. The length counts the data alone, while the CRC covers
// type and data, which is why the start of the type is remembered. It is kept as an index because
// the inserts may reallocate the vector.
void PutChunk(std::vector<uint8_t>& png, const char type[4], const std::vector<uint8_t>& data)
{
    PutU32BigEndian(png, static_cast<uint32_t>(data.size()));
    const size_t typeAt = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    const uLong crc = crc32(0L, png.data() + typeAt, static_cast<uInt>(4 + data.size()));
    PutU32BigEndian(png, static_cast<uint32_t>(crc));
}

// DDS header for A8R8G8B8 pixels, one level; caps2 0xFE00 makes a cube map.
void PutDdsHeader(ByteWriter& w, uint32_t width, uint32_t height, bool cube)
{
    // The magic is not part of the 124 bytes counted next, so the pixels start at byte 128.
    w.Bytes("DDS ", 4);
    w.U32(124);                      // header size
    w.U32(0x1 | 0x2 | 0x4 | 0x1000 | 0x8); // caps, height, width, pixel format, pitch
    w.U32(height).U32(width);
    w.U32(width * 4);                // pitch
    w.U32(0).U32(1);                 // depth, levels
    w.Zeros(11 * 4);
    w.U32(32).U32(0x41);             // pixel format size, RGB | alpha
    w.U32(0).U32(32);                // four-cc, bits
    // The channel masks in the order red, green, blue, alpha; they match the bit layout of the
    // ARGB values, so pixels need no conversion.
    w.U32(0x00FF0000u).U32(0x0000FF00u).U32(0x000000FFu).U32(0xFF000000u);
    w.U32(cube ? 0x1008u : 0x1000u); // caps: texture (+ complex)
    w.U32(cube ? 0xFE00u : 0u);      // caps2: all six faces
    w.Zeros(3 * 4);
}

} // namespace

std::vector<uint8_t> EncodePng(int32_t width, int32_t height, uint8_t colourType, int32_t channels,
                               const std::vector<uint8_t>& rows,
                               const std::vector<uint8_t>& palette)
{
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    PutU32BigEndian(header, static_cast<uint32_t>(width));
    PutU32BigEndian(header, static_cast<uint32_t>(height));
    // Bit depth 8, the colour type, then the standard compression and filter methods and no
    // interlacing.
    header.insert(header.end(), {8, colourType, 0, 0, 0});
    PutChunk(png, "IHDR", header);
    // The palette has to come before the image data; colour type 3 cannot be decoded without it.
    if (!palette.empty())
        PutChunk(png, "PLTE", palette);

    // The caller's rows must hold at least rowBytes * height bytes, since the loop reads them by
    // pointer without a check.
    const size_t rowBytes = static_cast<size_t>(width) * channels;
    std::vector<uint8_t> filtered;
    filtered.reserve((rowBytes + 1) * height);
    for (int32_t y = 0; y < height; ++y) {
        filtered.push_back(0);  // filter: none
        const uint8_t* row = rows.data() + rowBytes * y;
        filtered.insert(filtered.end(), row, row + rowBytes);
    }
    // compressBound gives the worst-case size for the buffer; compress2 then replaces packedSize
    // with the real length, and the resize cuts off the unused tail.
    uLongf packedSize = compressBound(static_cast<uLong>(filtered.size()));
    std::vector<uint8_t> packed(packedSize);
    compress2(packed.data(), &packedSize, filtered.data(), static_cast<uLong>(filtered.size()), 6);
    packed.resize(packedSize);
    PutChunk(png, "IDAT", packed);
    PutChunk(png, "IEND", {});
    return png;
}

// The cast widens the product to size_t before multiplying, so large sizes do not wrap at 32 bits.
ImageFixture::ImageFixture(uint32_t width, uint32_t height, uint32_t argb)
    : m_width(width), m_height(height), m_argb(static_cast<size_t>(width) * height, argb)
{
}

void ImageFixture::Fill(uint32_t left, uint32_t top, uint32_t right, uint32_t bottom,
                        uint32_t argb)
{
    // Right and bottom are clipped here because Set does no range check: a column past the width
    // would land in the next row. A rectangle that is empty or wholly outside paints nothing.
    for (uint32_t y = top; y < bottom && y < m_height; ++y)
        for (uint32_t x = left; x < right && x < m_width; ++x)
            Set(x, y, argb);
}

std::vector<uint8_t> ImageFixture::Tga() const
{
    ByteWriter w;
    w.U8(0).U8(0).U8(2);                 // no id, no colour map, true colour
    w.Zeros(5);                          // colour-map fields
    w.U16(0).U16(0);                     // origin
    w.U16(static_cast<uint16_t>(m_width)).U16(static_cast<uint16_t>(m_height));
    w.U8(32).U8(0x28);                   // 32 bits, top-left origin, 8 alpha bits
    for (uint32_t argb : m_argb)
        w.U32(argb);                     // B, G, R, A
    return w.Release();
}

std::vector<uint8_t> ImageFixture::Bmp() const
{
    // BMP rows are padded to a multiple of four bytes: at width 5, 15 bytes of pixels become (15 +
    // 3) & ~3 = 16, one of them padding.
    const uint32_t rowBytes = (m_width * 3 + 3) & ~3u;
    const uint32_t pixelBytes = rowBytes * m_height;
    ByteWriter w;
    // The pixels start at 54, after a 14-byte file header and a 40-byte info header.
    w.Bytes("BM", 2).U32(54 + pixelBytes).U32(0).U32(54);
    w.U32(40).I32(static_cast<int32_t>(m_width)).I32(static_cast<int32_t>(m_height));
    w.U16(1).U16(24).U32(0).U32(pixelBytes).I32(2835).I32(2835).U32(0).U32(0);
    // The test comes before the decrement, so the body sees m_height - 1 down to 0 and the
    // unsigned counter ends the loop correctly; height 0 skips it.
    for (uint32_t row = m_height; row-- > 0;) {
        for (uint32_t x = 0; x < m_width; ++x) {
            uint32_t argb = At(x, row);
            w.U8(static_cast<uint8_t>(argb)).U8(static_cast<uint8_t>(argb >> 8))
                .U8(static_cast<uint8_t>(argb >> 16));
        }
        w.Zeros(rowBytes - m_width * 3);
    }
    return w.Release();
}

std::vector<uint8_t> ImageFixture::Dds() const
{
    ByteWriter w;
    PutDdsHeader(w, m_width, m_height, false);
    for (uint32_t argb : m_argb)
        w.U32(argb);
    return w.Release();
}

std::vector<uint8_t> ImageFixture::CubeDds() const
{
    ByteWriter w;
    PutDdsHeader(w, m_width, m_height, true);
    for (int face = 0; face < 6; ++face)
        for (uint32_t argb : m_argb)
            w.U32(argb);
    return w.Release();
}

std::vector<uint8_t> ImageFixture::Png() const
{
    std::vector<uint8_t> rows;
    rows.reserve(m_argb.size() * 4);
    for (uint32_t argb : m_argb) {
        // PNG wants R, G, B, A in memory: 0x80112233 becomes 11 22 33 80.
        rows.push_back(static_cast<uint8_t>(argb >> 16));
        rows.push_back(static_cast<uint8_t>(argb >> 8));
        rows.push_back(static_cast<uint8_t>(argb));
        rows.push_back(static_cast<uint8_t>(argb >> 24));
    }
    return EncodePng(static_cast<int32_t>(m_width), static_cast<int32_t>(m_height), 6, 4, rows);
}

std::vector<uint8_t> JpegSizeHeader(uint16_t width, uint16_t height)
{
    std::vector<uint8_t> bytes = {0xFF, 0xD8,                         // SOI
                                  0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F', 0x00,
                                  0x01, 0x01, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00,
                                  0xFF, 0xC0, 0x00, 0x11, 0x08};      // SOF0, 8 bits
    // The frame header puts height before width, each high byte first: 640 x 480 gives 01 E0 02
    // 80.
    bytes.push_back(static_cast<uint8_t>(height >> 8));
    bytes.push_back(static_cast<uint8_t>(height));
    bytes.push_back(static_cast<uint8_t>(width >> 8));
    bytes.push_back(static_cast<uint8_t>(width));
    bytes.insert(bytes.end(), {0x03, 0x01, 0x22, 0x00, 0x02, 0x11, 0x01, 0x03, 0x11, 0x01});
    return bytes;
}

std::vector<uint8_t> GifHeader(uint16_t width, uint16_t height)
{
    ByteWriter w;
    // Unlike JPEG, width comes first. The zero flags byte declares no global colour table.
    w.Bytes("GIF89a", 6).U16(width).U16(height).U8(0).U8(0).U8(0);
    return w.Release();
}
