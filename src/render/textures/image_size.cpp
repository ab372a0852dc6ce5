/*
 * Finds an image's format, width and height from its headers without decoding pixels.
 * ReadImageSize tries one reader per format in a fixed order, each from the start of the same
 * bytes, and takes the first that accepts them with both sizes non-zero. A reader may store sizes
 * before it rejects the data, so its output counts only when it returns true. TGA has no signature
 * to check and therefore comes last.
 */
#include "render/textures/image_size.h"

#include "core/byte_reader.h"

#include <cstring>

namespace {

// DDS: "DDS " then the 124-byte header {size u32 = 124, flags u32,
// height u32, width u32, ...}.
constexpr size_t kDdsHeaderSize = 4 + 124;

// PNG: 8-byte signature, then the IHDR chunk {length u32 BE, "IHDR",
// width u32 BE, height u32 BE, ...}.
const uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

// BMP: "BM", file size u32, reserved u32, pixel offset u32, then the info
// header {size u32; 12: width u16, height u16; else width i32, height i32
// (negative for top-down rows)}.

// TGA: 18 bytes {id length u8, colour-map type u8 (0, 1), image type u8
// (1-3, 9-11), colour-map origin u16, length u16, entry bits u8, x origin u16,
// y origin u16, width u16, height u16, pixel bits u8, descriptor u8}.
constexpr size_t kTgaHeaderSize = 18;

uint32_t BigEndian16(const uint8_t* p) { return (static_cast<uint32_t>(p[0]) << 8) | p[1]; }

// The casts precede the shifts because a top byte of 0x80 or more, shifted by 24, would overflow a
// signed int. Bytes 00 00 02 00 give 512.
uint32_t BigEndian32(const uint8_t* p)
{
    return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
           (static_cast<uint32_t>(p[2]) << 8) | p[3];
}

bool ReadDds(ByteReader& r, ImageSize& out)
{
    const uint8_t* magic = r.Take(4);
    if (magic == nullptr || std::memcmp(magic, "DDS ", 4) != 0 || r.Size() < kDdsHeaderSize)
        return false;
    uint32_t headerSize = r.U32();
    // Passes over the flags; the height is stored ahead of the width.
    r.U32();
    out.height = r.U32();
    out.width = r.U32();
    return r.Ok() && headerSize == 124;
}

bool ReadPng(ByteReader& r, ImageSize& out)
{
    const uint8_t* signature = r.Take(sizeof kPngSignature);
    if (signature == nullptr || std::memcmp(signature, kPngSignature, sizeof kPngSignature) != 0)
        return false;
    // Covers the chunk length (bytes 0-3), type (4-7), width (8-11) and height (12-15).
    const uint8_t* chunk = r.Take(16);
    if (chunk == nullptr || std::memcmp(chunk + 4, "IHDR", 4) != 0)
        return false;
    out.width = BigEndian32(chunk + 8);
    out.height = BigEndian32(chunk + 12);
    return true;
}

bool ReadBmp(ByteReader& r, ImageSize& out)
{
    const uint8_t* magic = r.Take(2);
    if (magic == nullptr || magic[0] != 'B' || magic[1] != 'M')
        return false;
    // Passes the file size, reserved field and pixel offset, landing on the info header at offset
    // 14.
    r.Skip(12);
    uint32_t infoSize = r.U32();
    if (infoSize == 12) {
        out.width = r.U16();
        out.height = r.U16();
    } else if (infoSize >= 40) {
        int32_t width = r.I32();
        int32_t height = r.I32();
        // INT32_MIN is refused because it cannot be negated below; -480 becomes 480. A height of 0
        // is left for ReadImageSize to reject.
        if (width <= 0 || height == INT32_MIN)
            return false;
        out.width = static_cast<uint32_t>(width);
        out.height = static_cast<uint32_t>(height < 0 ? -height : height);
    } else {
        return false;
    }
    return r.Ok();
}

bool IsJpegFrameMarker(uint8_t marker)
{
    // 0xC4, 0xC8 and 0xCC lie within the frame range but mark Huffman tables, a reserved code and
    // arithmetic coding conditions, not frame headers.
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

bool ReadJpeg(ByteReader& r, ImageSize& out)
{
    const uint8_t* soi = r.Take(2);
    if (soi == nullptr || soi[0] != 0xFF || soi[1] != 0xD8)
        return false;
    while (r.Ok()) {
        if (r.U8() != 0xFF)
            return false;
        uint8_t marker = r.U8();
        // A marker code may be preceded by any number of 0xFF fill bytes.
        while (marker == 0xFF && r.Ok())
            marker = r.U8();
        // End of image or start of scan ahead of a frame header means there is no size to read.
        if (!r.Ok() || marker == 0xD9 || marker == 0xDA)
            return false;
        // These markers stand alone, with no length field after them.
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7))
            continue;
        const uint8_t* length = r.Take(2);
        if (length == nullptr)
            return false;
        // The length counts its own two bytes: 16 leaves 14 to skip, and a value below 2 would
        // make the subtraction wrap around.
        uint32_t segment = BigEndian16(length);
        if (segment < 2)
            return false;
        if (IsJpegFrameMarker(marker)) {
            // Precision (1 byte), height (2) and width (2); with the length field that makes the 7
            // bytes required below.
            const uint8_t* frame = r.Take(5);
            if (frame == nullptr || segment < 7)
                return false;
            out.height = BigEndian16(frame + 1);
            out.width = BigEndian16(frame + 3);
            return true;
        }
        r.Skip(segment - 2);
    }
    return false;
}

bool ReadTga(ByteReader& r, ImageSize& out)
{
    const uint8_t* h = r.Take(kTgaHeaderSize);
    if (h == nullptr)
        return false;
    uint8_t mapType = h[1];
    uint8_t imageType = h[2];
    uint8_t bits = h[16];
    bool typeOk = (imageType >= 1 && imageType <= 3) || (imageType >= 9 && imageType <= 11);
    // A colour map is accepted only with the colour-mapped image types 1 and 9. These field checks
    // are all that separates TGA from arbitrary data.
    bool mapOk = mapType == 0 || (mapType == 1 && (imageType == 1 || imageType == 9));
    bool bitsOk = bits == 8 || bits == 15 || bits == 16 || bits == 24 || bits == 32;
    if (!typeOk || !mapOk || !bitsOk)
        return false;
    out.width = static_cast<uint32_t>(h[12] | (h[13] << 8));
    out.height = static_cast<uint32_t>(h[14] | (h[15] << 8));
    return true;
}

} // namespace

bool ReadImageSize(const uint8_t* data, size_t size, ImageSize& out)
{
    struct Candidate {
        ImageFormat format;
        bool (*read)(ByteReader&, ImageSize&);
    };
    static const Candidate kCandidates[] = {{ImageFormat::Dds, ReadDds},
                                            {ImageFormat::Png, ReadPng},
                                            {ImageFormat::Bmp, ReadBmp},
                                            {ImageFormat::Jpeg, ReadJpeg},
                                            {ImageFormat::Tga, ReadTga}};
    out = ImageSize();
    for (const Candidate& candidate : kCandidates) {
        ByteReader reader(data, size);
        ImageSize found;
        if (candidate.read(reader, found) && found.width != 0 && found.height != 0) {
            found.format = candidate.format;
            out = found;
            return true;
        }
    }
    return false;
}
