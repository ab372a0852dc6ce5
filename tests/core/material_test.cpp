/*
 * Checks that ColorFromArgb turns a packed 32-bit colour into floats and also stores a copy with
 * red, green and blue multiplied by alpha.
 */
#include "core/material.h"

#include <gtest/gtest.h>

TEST(ColorFromArgb, BytesOver255AndTheSamePremultiplied)
{
    YColorRecord record;
    // Alpha is 0x80 = 128, red 255, green 0x40 = 64 and blue 0.
    ColorFromArgb(record, 0x80FF4000u);
    const float a = 128.0f / 255.0f;
    EXPECT_FLOAT_EQ(record.color.a, a);
    EXPECT_FLOAT_EQ(record.color.r, 1.0f);
    EXPECT_FLOAT_EQ(record.color.g, 64.0f / 255.0f);
    EXPECT_FLOAT_EQ(record.color.b, 0.0f);
    EXPECT_FLOAT_EQ(record.premultiplied.r, a);
    EXPECT_FLOAT_EQ(record.premultiplied.g, 64.0f / 255.0f * a);
    EXPECT_FLOAT_EQ(record.premultiplied.b, 0.0f);
    EXPECT_FLOAT_EQ(record.premultiplied.a, a);

    ColorFromArgb(record, 0x00FFFFFFu);
    EXPECT_FLOAT_EQ(record.color.r, 1.0f);
    EXPECT_FLOAT_EQ(record.premultiplied.r, 0.0f) << "transparent white premultiplies to nothing";
}
