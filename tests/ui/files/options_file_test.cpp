#include "core/byte_writer.h"
#include "ui/files/options_file.h"

#include <gtest/gtest.h>

namespace {

std::vector<uint8_t> OptionsBytesWithTerrain(int32_t terrainDistance)
{
    std::vector<uint8_t> bytes = WriteOptionsRecord(GameOptions());
    // Terrain distance lives at offset 38.
    bytes[38] = static_cast<uint8_t>(terrainDistance);
    bytes[39] = static_cast<uint8_t>(terrainDistance >> 8);
    bytes[40] = static_cast<uint8_t>(terrainDistance >> 16);
    bytes[41] = static_cast<uint8_t>(terrainDistance >> 24);
    return bytes;
}

} // namespace

TEST(OptionsFile, RecordIs102BytesAndRoundTrips)
{
    GameOptions written;
    written.width = 1600;
    written.height = 900;
    written.refreshRate = 75;
    written.vsync = true;
    written.windowMode = 2;
    written.textureFilter = 2;
    written.terrainDistance = 300;
    written.masterVolume = 3;
    written.musicVolume = 0;
    written.mouseCombat = 1;
    written.uiScale = 133.33333f;
    written.cameraOffset = false;
    std::vector<uint8_t> bytes = WriteOptionsRecord(written);
    ASSERT_EQ(bytes.size(), 102u);
    EXPECT_EQ(bytes[0] | bytes[1] << 8 | bytes[2] << 16 | bytes[3] << 24, 20210525);
    EXPECT_EQ(bytes[17], 2) << "window mode at offset 17";
    EXPECT_EQ(bytes[101], 0) << "camera offset is the last byte";

    GameOptions read;
    ASSERT_TRUE(ReadOptionsRecord(bytes, read));
    EXPECT_EQ(read.width, 1600);
    EXPECT_EQ(read.height, 900);
    EXPECT_EQ(read.refreshRate, 75);
    EXPECT_TRUE(read.vsync);
    EXPECT_EQ(read.windowMode, 2);
    EXPECT_EQ(read.textureFilter, 2);
    EXPECT_EQ(read.terrainDistance, 300);
    EXPECT_EQ(read.masterVolume, 3);
    EXPECT_EQ(read.musicVolume, 0);
    EXPECT_EQ(read.mouseCombat, 1);
    EXPECT_FLOAT_EQ(read.uiScale, 133.33333f);
    EXPECT_FALSE(read.cameraOffset);
}

TEST(OptionsFile, TerrainDistanceOutsideTheBoundsLoadsAsTheMaximum)
{
    for (int32_t distance : {500, 100, 255, 377}) {
        GameOptions read;
        ASSERT_TRUE(ReadOptionsRecord(OptionsBytesWithTerrain(distance), read));
        EXPECT_EQ(read.terrainDistance, 376) << distance;
    }
    GameOptions read;
    ASSERT_TRUE(ReadOptionsRecord(OptionsBytesWithTerrain(256), read));
    EXPECT_EQ(read.terrainDistance, 256);
}

TEST(OptionsFile, WrongVersionOrSizeLeavesTheRecord)
{
    std::vector<uint8_t> bytes = WriteOptionsRecord(GameOptions());
    std::vector<uint8_t> otherVersion = bytes;
    otherVersion[0] ^= 1;
    std::vector<uint8_t> shortFile(bytes.begin(), bytes.end() - 1);
    std::vector<uint8_t> longFile = bytes;
    longFile.push_back(0);
    for (const auto& file : {otherVersion, shortFile, longFile}) {
        GameOptions read;
        read.masterVolume = 7;
        EXPECT_FALSE(ReadOptionsRecord(file, read));
        EXPECT_EQ(read.masterVolume, 7);
    }
}
