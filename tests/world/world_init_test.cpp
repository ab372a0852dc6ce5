// World initialisation helpers and the world-entry message records.
#include "core/text.h"
#include "world/world_init.h"
#include "world/world_messages.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

// Checks the number, texture and box helpers used in world setup, and the byte layouts of
// world-entry messages, against literal expected values. The helper tests pass plain numbers and
// look at the text, alpha or box that comes back, with no device or world object. The message
// tests build raw buffers with memcpy, so they rely on little-endian byte order. Each reader gets
// the buffer with an explicit size and must return false when that size is one byte short.
TEST(WorldInit, PaddedNumbersHaveThreeDigitsAtLeast)
{
    const struct {
        int32_t number;
        const char* text;
    } cases[] = {{7, "x007"}, {45, "x045"}, {123, "x123"}, {1234, "x1234"}, {0, "x000"}};
    for (const auto& c : cases) {
        YTextShort text("x");
        AppendPaddedNumber(text, c.number);
        EXPECT_STREQ(text.c_str(), c.text);
    }
    // The start text has 60 characters, so the digits 007 bring it to exactly 63 with nothing cut
    // off.
    YTextShort full("123456789012345678901234567890123456789012345678901234567890");
    AppendPaddedNumber(full, 7);
    EXPECT_EQ(std::strlen(full.c_str()), 63u);
}

TEST(WorldInit, SurfaceTextureNamesFollowTheSeason)
{
    const char* expected[4] = {"wi020", "sp020", "su020", "fa020"};
    for (int32_t season = 0; season < 4; ++season) {
        YTextShort name;
        SurfaceTextureName(name, season, 20);
        EXPECT_STREQ(name.c_str(), expected[season]);
    }
}

TEST(WorldInit, MipLevelsFadeOutWithDistance)
{
    // Alpha follows the level's relative place in the chain: level 4 of nine and level 1 of three
    // both lie halfway to the last level, and both give 50.
    const uint8_t nine[8] = {203, 152, 101, 50, 0, 0, 0, 0};
    for (uint32_t m = 1; m < 9; ++m)
        EXPECT_EQ(SurfaceMipAlpha(m, 9), nine[m - 1]) << "level " << m;
    EXPECT_EQ(SurfaceMipAlpha(1, 3), 50);
    EXPECT_EQ(SurfaceMipAlpha(2, 3), 0);
}

TEST(WorldInit, TextureQualityByDetail)
{
    EXPECT_EQ(TextureQualityLevel(0), 4);
    EXPECT_EQ(TextureQualityLevel(1), 2);
    EXPECT_EQ(TextureQualityLevel(2), 1);
}

TEST(WorldInit, CreatureWithoutSizesGetsAHumanBox)
{
    // Zero sizes stand for a box 1 wide, 2 high and 1 deep. Scale 2 makes that x and z from -1 to
    // 1 and y from 0 to 4.
    const YBoundingVolume box = CreatureClassBox(0.0f, 0.0f, 0.0f, 2.0f);
    EXPECT_FLOAT_EQ(box.minimum.x, -1.0f);
    EXPECT_FLOAT_EQ(box.minimum.y, 0.0f);
    EXPECT_FLOAT_EQ(box.maximum.y, 4.0f);
    EXPECT_FLOAT_EQ(box.maximum.z, 1.0f);
    const YBoundingVolume sized = CreatureClassBox(2.0f, 3.0f, 4.0f, 1.0f);
    EXPECT_FLOAT_EQ(sized.minimum.x, -1.0f);
    EXPECT_FLOAT_EQ(sized.maximum.y, 3.0f);
    EXPECT_FLOAT_EQ(sized.maximum.z, 2.0f);
}

TEST(WorldMessages, PlayerRequestIsSixteenBytes)
{
    // The whole struct is compared, so field order, padding and the size stored at offset 4 all
    // count.
    const YPlayerRequest request = MakePlayerRequest(SectorContentsRequestId, 0x01020304u);
    const uint8_t expected[16] = {34, 0, 0, 0, 16, 0, 0, 0, 0, 0, 0, 0, 4, 3, 2, 1};
    EXPECT_EQ(std::memcmp(&request, expected, 16), 0);
}

TEST(WorldMessages, RelocateReadsItsFieldsAndRefusesShortMessages)
{
    std::vector<uint8_t> message(36, 0);
    message[0] = 137;
    const uint32_t id = 77;
    const int32_t sector = 3281;
    const float xyz[3] = {1.5f, -2.0f, 300.25f};
    std::memcpy(&message[12], &id, 4);
    message[16] = 1;
    message[17] = 0xff;
    std::memcpy(&message[20], &sector, 4);
    std::memcpy(&message[24], xyz, 12);
    RelocateMessage relocate;
    ASSERT_TRUE(ReadRelocate(message.data(), message.size(), relocate));
    EXPECT_EQ(relocate.characterId, 77u);
    EXPECT_TRUE(relocate.afterDeath);
    EXPECT_EQ(relocate.sector, 3281);
    EXPECT_EQ(relocate.x, 1.5f);
    EXPECT_EQ(relocate.y, -2.0f);
    EXPECT_EQ(relocate.z, 300.25f);
    EXPECT_FALSE(ReadRelocate(message.data(), 35, relocate));
}

TEST(WorldMessages, ZoneLoadReadsTheNumberAndEightTexts)
{
    // Eight texts of 64 bytes after a 16-byte head give 16 + 8 * 64 = 528.
    std::vector<uint8_t> message(528, 0);
    const uint32_t zone = 801;
    std::memcpy(&message[12], &zone, 4);
    for (int i = 0; i < 8; ++i)
        message[16 + 64 * i] = static_cast<uint8_t>('a' + i);
    ZoneLoadMessage load;
    ASSERT_TRUE(ReadZoneLoad(message.data(), message.size(), load));
    EXPECT_EQ(load.zoneNumber, 801u);
    EXPECT_STREQ(load.texts[7], "h");
    EXPECT_FALSE(ReadZoneLoad(message.data(), 527, load));
}
