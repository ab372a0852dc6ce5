/*
 * Checks the CRC-32 functions against known results, including empty text and a zero byte inside
 * the data.
 */
#include "core/math/crc32.h"

#include <gtest/gtest.h>

TEST(Crc32, StandardCheckValues)
{
    EXPECT_EQ(Crc32Text("123456789"), 0xCBF43926u);
    EXPECT_EQ(Crc32Text("The quick brown fox jumps over the lazy dog"), 0x414FA339u);
    EXPECT_EQ(Crc32Text(""), 0u);
    EXPECT_EQ(Crc32("a\0b", 3), 0x15E87871u);
}
