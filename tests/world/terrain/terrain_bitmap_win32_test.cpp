// Zone bitmaps decoded from real PNG files by the platform's image loader.
#include "support/writers/zone_writer.h"
#include "world/world_test_support.h"
#include "world/terrain/terrain_bitmap.h"

#include <gtest/gtest.h>

namespace {

// The null check in SetUp is a fatal assertion, so gtest skips the test body when there is no
// device and no decode runs against a null one by accident.
class ZoneBitmapDecode : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NE(Device(), nullptr) << "no Direct3D device"; }

    static IDirect3DDevice9* Device() { return SharedTestDevice(); }
};

// Each channel has its own formula, wrapped to a byte, so swapped channels or flipped rows change
// the result. Pixel (10, 3) gets 33, 9, 25 and 31.
GroundBitmapFixture VariedGround(int32_t side)
{
    GroundBitmapFixture ground(side);
    for (int32_t z = 0; z < side; ++z) {
        for (int32_t x = 0; x < side; ++x)
            ground.SetPixel(x, z, static_cast<uint8_t>(x * 3 + z), static_cast<uint8_t>(x ^ z),
                            static_cast<uint8_t>(x + 5 * z), static_cast<uint8_t>(z * 7 + x));
    }
    return ground;
}

// Neighbours differ by 13 along x and by 3 along z, modulo 256, so reading the wrong neighbour
// gives a different byte.
SurfaceBitmapFixture VariedSurfaces(int32_t side)
{
    SurfaceBitmapFixture surfaces(side);
    for (int32_t z = 0; z < side; ++z) {
        for (int32_t x = 0; x < side; ++x)
            surfaces.SetSurface(x, z, static_cast<uint8_t>(x * 13 + z * 3));
    }
    return surfaces;
}

} // namespace

TEST_F(ZoneBitmapDecode, RgbaPngGivesItsBytesInBgraOrder)
{
    const GroundBitmapFixture ground = VariedGround(64);
    const std::vector<uint8_t> png = ground.Png();
    ZoneBitmap bitmap;
    ASSERT_TRUE(DecodeZoneBitmap(Device(), png.data(), static_cast<uint32_t>(png.size()),
                                 ZonePixelFormat::Bgra32, 64, bitmap));
    EXPECT_EQ(bitmap.width, 64);
    EXPECT_EQ(bitmap.height, 64);
    // 64 pixels x 4 bytes, with no padding between rows, which lets the pixel arrays be compared
    // whole.
    EXPECT_EQ(bitmap.pitch, 256);
    EXPECT_EQ(bitmap.pixels, ground.Bitmap().pixels);
}

TEST_F(ZoneBitmapDecode, PngWithoutAlphaReadsAlpha255)
{
    const GroundBitmapFixture ground = VariedGround(32);
    const std::vector<uint8_t> png = ground.Png(false);
    ZoneBitmap bitmap;
    ASSERT_TRUE(DecodeZoneBitmap(Device(), png.data(), static_cast<uint32_t>(png.size()),
                                 ZonePixelFormat::Bgra32, 32, bitmap));
    const std::vector<uint8_t>& expected = ground.Bitmap().pixels;
    // Fatal, because the loop below indexes the decoded pixels by the expected size.
    ASSERT_EQ(bitmap.pixels.size(), expected.size());
    for (size_t i = 0; i < expected.size(); i += 4) {
        EXPECT_EQ(bitmap.pixels[i + 0], expected[i + 0]);
        EXPECT_EQ(bitmap.pixels[i + 1], expected[i + 1]);
        EXPECT_EQ(bitmap.pixels[i + 2], expected[i + 2]);
        // The colour bytes must survive, while alpha must read 255 whatever the fixture holds. The
        // assertion stops at the first wrong pixel instead of failing up to 1024 times.
        ASSERT_EQ(bitmap.pixels[i + 3], 255) << "pixel " << i / 4;
    }
}

TEST_F(ZoneBitmapDecode, EightBitImagesKeepTheirBytes)
{
    const SurfaceBitmapFixture surfaces = VariedSurfaces(64);
    // The same ids written in two encodings must decode to the same array.
    const struct {
        const char* kind;
        std::vector<uint8_t> png;
    } cases[] = {{"grey", surfaces.GreyPng()}, {"palette", surfaces.PalettePng()}};
    for (const auto& c : cases) {
        ZoneBitmap bitmap;
        ASSERT_TRUE(DecodeZoneBitmap(Device(), c.png.data(),
                                     static_cast<uint32_t>(c.png.size()), ZonePixelFormat::Byte8,
                                     64, bitmap))
            << c.kind;
        EXPECT_EQ(bitmap.pitch, 64) << c.kind;
        EXPECT_EQ(bitmap.pixels, surfaces.Bitmap().pixels) << c.kind;
    }
}

TEST_F(ZoneBitmapDecode, SmallerImageIsResampledToTheNearestPixel)
{
    const SurfaceBitmapFixture surfaces = VariedSurfaces(32);
    const std::vector<uint8_t> png = surfaces.GreyPng();
    ZoneBitmap bitmap;
    ASSERT_TRUE(DecodeZoneBitmap(Device(), png.data(), static_cast<uint32_t>(png.size()),
                                 ZonePixelFormat::Byte8, 64, bitmap));
    ASSERT_EQ(bitmap.pixels.size(), 64u * 64u);
    for (int32_t row = 0; row < 64; ++row) {
        for (int32_t column = 0; column < 64; ++column) {
            // Doubling the side turns each source pixel into a 2 x 2 block: row 5, column 9 reads
            // source row 2, column 4. A blending filter would produce ids that are not in the
            // image.
            const uint8_t expected = surfaces.Bitmap().pixels[(row / 2) * 32 + column / 2];
            ASSERT_EQ(bitmap.pixels[row * 64 + column], expected) << row << "," << column;
        }
    }
}

TEST_F(ZoneBitmapDecode, DamagedFilesDoNotDecode)
{
    // The first 33 bytes of a PNG are its 8-byte signature and the 25-byte IHDR chunk, so the cut
    // file has a valid header and no pixel data. For the empty case data() may be null, with size
    // 0.
    std::vector<uint8_t> png = VariedGround(16).Png();
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"not an image", {'n', 'o', 't', ' ', 'p', 'n', 'g', 0, 1, 2, 3}},
        {"cut after the header", std::vector<uint8_t>(png.begin(), png.begin() + 33)},
    };
    for (const auto& c : cases) {
        ZoneBitmap bitmap;
        EXPECT_FALSE(DecodeZoneBitmap(Device(), c.bytes.data(),
                                      static_cast<uint32_t>(c.bytes.size()),
                                      ZonePixelFormat::Bgra32, 16, bitmap))
            << c.name;
        // A failed decode must leave the output without pixels.
        EXPECT_TRUE(bitmap.pixels.empty()) << c.name;
    }
    // The image itself is intact here, so only the null device can make the decode fail.
    ZoneBitmap bitmap;
    EXPECT_FALSE(DecodeZoneBitmap(nullptr, png.data(), static_cast<uint32_t>(png.size()),
                                  ZonePixelFormat::Bgra32, 16, bitmap));
}
