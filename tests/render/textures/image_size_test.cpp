/*
 * Feeds ReadImageSize image bytes held in memory and checks the format, width and height it takes
 * from the header. Good samples come from the fixture writers; many of the refused ones are such
 * samples cut short or changed at a known byte offset. Refused data must also reset a result that
 * held something before.
 */
#include "render/textures/image_size.h"

#include "support/writers/image_writer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Cut(Bytes bytes, size_t length)
{
    bytes.resize(length);
    return bytes;
}

// A JPEG whose frame header follows a long comment segment and fill bytes.
Bytes JpegWithCommentFirst()
{
    Bytes header = JpegSizeHeader(300, 200);
    Bytes bytes(header.begin(), header.begin() + 20); // SOI + APP0
    // The length 0x0102 is 258: its own two bytes and the 0x100 of text that follow. A reader that
    // skips by any other amount misses the frame header behind it.
    bytes.insert(bytes.end(), {0xFF, 0xFE, 0x01, 0x02});
    bytes.insert(bytes.end(), 0x100, 'c');
    bytes.insert(bytes.end(), {0xFF, 0xFF});             // fill before the marker
    bytes.insert(bytes.end(), header.begin() + 20, header.end());
    return bytes;
}

} // namespace

TEST(ImageSize, EachFormatGivesTheSizeItsHeaderDeclares)
{
    const ImageFixture image(256, 128);
    struct Case {
        const char* label;
        Bytes bytes;
        ImageFormat format;
        uint32_t width;
        uint32_t height;
    };
    const Case cases[] = {
        {"tga", image.Tga(), ImageFormat::Tga, 256, 128},
        {"bmp", image.Bmp(), ImageFormat::Bmp, 256, 128},
        {"dds", image.Dds(), ImageFormat::Dds, 256, 128},
        {"cube dds", ImageFixture(32, 32).CubeDds(), ImageFormat::Dds, 32, 32},
        {"png", image.Png(), ImageFormat::Png, 256, 128},
        {"jpeg", JpegSizeHeader(640, 480), ImageFormat::Jpeg, 640, 480},
        {"jpeg, frame after a comment", JpegWithCommentFirst(), ImageFormat::Jpeg, 300, 200},
        {"tga header only", Cut(image.Tga(), 18), ImageFormat::Tga, 256, 128},
    };
    for (const Case& c : cases) {
        ImageSize size;
        EXPECT_TRUE(ReadImageSize(c.bytes.data(), c.bytes.size(), size)) << c.label;
        EXPECT_EQ(size.format, c.format) << c.label;
        EXPECT_EQ(size.width, c.width) << c.label;
        EXPECT_EQ(size.height, c.height) << c.label;
    }
}

TEST(ImageSize, TopDownBitmapsGiveAPositiveHeight)
{
    Bytes bmp = ImageFixture(8, 4).Bmp();
    const int32_t topDown = -4;
    // Offset 22 is the BMP height, after the 14-byte file header, the info header's size and the
    // width. A negative height marks rows stored from the top.
    std::memcpy(&bmp[22], &topDown, 4);
    ImageSize size;
    ASSERT_TRUE(ReadImageSize(bmp.data(), bmp.size(), size));
    EXPECT_EQ(size.height, 4u);
}

TEST(ImageSize, ShortDamagedOrUnknownDataIsNotAnImage)
{
    const ImageFixture image(64, 32);
    Bytes zeroWidth = image.Tga();
    // TGA keeps its width in bytes 12 and 13 and its image type in byte 2.
    zeroWidth[12] = zeroWidth[13] = 0;
    Bytes badTgaType = image.Tga();
    badTgaType[2] = 7;
    Bytes ddsBadHeaderSize = image.Dds();
    ddsBadHeaderSize[4] = 100;
    Bytes jpegNoFrame = JpegSizeHeader(8, 8);
    // The first 20 bytes are SOI and APP0, so the scan marker 0xFFDA follows with no frame header
    // before it.
    jpegNoFrame.resize(20);
    jpegNoFrame.insert(jpegNoFrame.end(), {0xFF, 0xDA, 0x00, 0x02});
    Bytes jpegShortSegment = JpegSizeHeader(8, 8);
    jpegShortSegment[5] = 0x01; // APP0 length below its own two bytes

    // The PNG cut at 20 still has its width at offsets 16 to 19 but has lost the height behind it.
    // The text is 18 bytes, as long as a TGA header, so it has to be refused by its field values
    // and not by its length.
    const std::pair<const char*, Bytes> cases[] = {
        {"empty", {}},
        {"gif", GifHeader(16, 16)},
        {"png signature only", Cut(image.Png(), 8)},
        {"png cut in its header", Cut(image.Png(), 20)},
        {"dds cut in its header", Cut(image.Dds(), 100)},
        {"dds header size not 124", ddsBadHeaderSize},
        {"bmp cut in its header", Cut(image.Bmp(), 20)},
        {"jpeg cut in its frame header", Cut(JpegSizeHeader(8, 8), 26)},
        {"jpeg scan before any frame", jpegNoFrame},
        {"jpeg segment length 1", jpegShortSegment},
        {"tga of width 0", zeroWidth},
        {"tga of image type 7", badTgaType},
        {"text", Bytes{'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', ' ', 't', 'e', 'x', 't', ' ', '!'}},
    };
    for (const auto& c : cases) {
        ImageSize size;
        // A value left from before, so that the zero expected below shows the reset.
        size.width = 7;
        EXPECT_FALSE(ReadImageSize(c.second.data(), c.second.size(), size)) << c.first;
        EXPECT_EQ(size.format, ImageFormat::Unknown) << c.first;
        EXPECT_EQ(size.width, 0u) << c.first;
    }
    ImageSize size;
    EXPECT_FALSE(ReadImageSize(nullptr, 100, size));
}
