/*
 * Runs a table of requested sizes, divisors and images through WorkOutTextureSize and compares
 * both sides of the result. A side of -1 is open: with a divisor above 1 a readable image fills
 * it, otherwise it stays -1. TextureSizeNeedsImage is then checked separately, from size and
 * divisor alone.
 */
#include "render/textures/texture_size.h"

#include "render/textures/image_size.h"

#include <gtest/gtest.h>

TEST(TextureSize, RuleTable)
{
    ImageSize image256x128;
    image256x128.format = ImageFormat::Tga;
    image256x128.width = 256;
    image256x128.height = 128;
    const ImageSize unknown;
    struct Case {
        int32_t width;
        int32_t height;
        uint32_t divisor;
        const ImageSize* image;
        int32_t expectedWidth;
        int32_t expectedHeight;
    };
    // Sides divide as integers and are held at 1 or more: 50 / 4 gives 12, while 2 / 4 gives 0 and
    // is raised to 1.
    const Case cases[] = {
        {-1, -1, 1, &image256x128, -1, -1},   // divisor 1: the decoder takes the image's
        {-1, -1, 0, &image256x128, -1, -1},   // 0 counts as 1
        {100, 50, 1, nullptr, 100, 50},
        {-1, -1, 4, &image256x128, 64, 32},
        {-1, -1, 512, &image256x128, 1, 1},
        {100, 50, 4, nullptr, 25, 12},        // both given: no image needed
        {6, 2, 4, nullptr, 1, 1},             // at least 1
        {-1, 64, 2, &image256x128, 128, 32},  // one side from the image
        {512, -1, 2, &image256x128, 256, 64},
        {-1, -1, 4, &unknown, -1, -1},        // unreadable image: its own size
        {-1, 40, 4, &unknown, -1, 10},
        {-1, -1, 4, nullptr, -1, -1},
    };
    for (const Case& c : cases) {
        TextureCreationSize size = WorkOutTextureSize(c.width, c.height, c.divisor, c.image);
        EXPECT_EQ(size.width, c.expectedWidth) << c.width << "x" << c.height << " / " << c.divisor;
        EXPECT_EQ(size.height, c.expectedHeight) << c.width << "x" << c.height << " / " << c.divisor;
    }
    // One open side is enough to need the image, but only with a divisor above 1.
    EXPECT_TRUE(TextureSizeNeedsImage(-1, -1, 4));
    EXPECT_TRUE(TextureSizeNeedsImage(100, -1, 2));
    EXPECT_FALSE(TextureSizeNeedsImage(-1, -1, 1));
    EXPECT_FALSE(TextureSizeNeedsImage(100, 50, 4));
}
