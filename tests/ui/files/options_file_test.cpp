/*
 * Checks how an options record turns into bytes and back, and what becomes of input that is
 * malformed or out of range. WriteOptionsRecord produces the bytes; ReadOptionsRecord first judges
 * version and size and only then fills a GameOptions; KeepOptionsInRange runs after a successful
 * read, repairs single values and returns a log line for each repair. Some tests patch bytes the
 * writer made, while one lays the file out by hand from its offsets, so a mistake shared by writer
 * and reader would still show. The tests share no state and touch no file on disk.
 */
#include "core/byte_writer.h"
#include "ui/files/options_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

namespace {

// Starts from a valid default record and replaces only the four terrain bytes, lowest byte first,
// so version and size stay right and the reader sees the distance exactly as given. 377 (0x179) is
// stored as 79 01 00 00.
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
    // Values such as master volume 3 and window mode 2 differ from the defaults 10 and 1, so a
    // field that is skipped on either side fails the comparison below.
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
    // The version is rebuilt by hand, lowest byte first, which pins the byte order of the file:
    // 20210525 is 0x0134635D, stored as 5D 63 34 01. The top byte is small, so the shift by 24
    // stays within a signed int.
    EXPECT_EQ(bytes[0] | bytes[1] << 8 | bytes[2] << 16 | bytes[3] << 24, 20210525);
    EXPECT_EQ(bytes[17], 2) << "window mode at offset 17";
    EXPECT_EQ(bytes[101], 0) << "camera offset is the last byte";

    GameOptions read;
    ASSERT_EQ(ReadOptionsRecord(bytes, read), OptionsReadResult::Read);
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
    // 255 and 377 sit just outside the accepted range of 256 to 376. A distance that is too small
    // also becomes the maximum and is not clamped to the nearer bound: 100 loads as 376, not 256.
    // The reader does this by itself, without KeepOptionsInRange.
    for (int32_t distance : {500, 100, 255, 377}) {
        GameOptions read;
        ASSERT_EQ(ReadOptionsRecord(OptionsBytesWithTerrain(distance), read), OptionsReadResult::Read);
        EXPECT_EQ(read.terrainDistance, 376) << distance;
    }
    GameOptions read;
    // The lower bound itself is accepted. A fresh record holds 376, so 256 can only have come from
    // the bytes.
    ASSERT_EQ(ReadOptionsRecord(OptionsBytesWithTerrain(256), read), OptionsReadResult::Read);
    EXPECT_EQ(read.terrainDistance, 256);
}

// Another version is told apart from a file of the current version (or of
// no version at all) that is not 102 bytes long; neither is taken.
TEST(OptionsFile, WrongVersionOrSizeLeavesTheRecord)
{
    const std::vector<uint8_t> bytes = WriteOptionsRecord(GameOptions());
    std::vector<uint8_t> otherVersion = bytes;
    // Flipping the lowest bit turns version 20210525 into 20210524 and leaves everything else
    // valid.
    otherVersion[0] ^= 1;
    // Both version and size are wrong here; the expected WrongVersion shows that the version is
    // judged first.
    std::vector<uint8_t> otherVersionShort(otherVersion.begin(), otherVersion.begin() + 20);
    std::vector<uint8_t> longFile = bytes;
    longFile.push_back(0);
    // The version can be judged only when its four bytes are present. Four correct bytes therefore
    // give WrongSize because the rest is missing, and three bytes or none give WrongSize because
    // there is no version to compare.
    const struct {
        const char* what;
        std::vector<uint8_t> file;
        OptionsReadResult result;
    } cases[] = {
        {"another version", otherVersion, OptionsReadResult::WrongVersion},
        {"another version, short", otherVersionShort, OptionsReadResult::WrongVersion},
        {"one byte short", std::vector<uint8_t>(bytes.begin(), bytes.end() - 1), OptionsReadResult::WrongSize},
        {"the version only", std::vector<uint8_t>(bytes.begin(), bytes.begin() + 4), OptionsReadResult::WrongSize},
        {"one byte long", longFile, OptionsReadResult::WrongSize},
        {"three bytes", std::vector<uint8_t>(bytes.begin(), bytes.begin() + 3), OptionsReadResult::WrongSize},
        {"empty", {}, OptionsReadResult::WrongSize},
    };
    for (const auto& c : cases) {
        GameOptions read;
        // 7 is neither the default volume nor the one in the bytes, both of which are 10, so a
        // reset or a partly filled record would be noticed.
        read.masterVolume = 7;
        EXPECT_EQ(ReadOptionsRecord(c.file, read), c.result) << c.what;
        EXPECT_EQ(read.masterVolume, 7) << c.what;
    }
}

namespace {

// Stores the value lowest byte first, as the file does: 272 (0x110) becomes 10 01 00 00. The
// vector is not grown, so it must already reach offset + 3.
void PutU32(std::vector<uint8_t>& bytes, size_t offset, uint32_t value)
{
    for (size_t i = 0; i < 4; ++i)
        bytes[offset + i] = static_cast<uint8_t>(value >> (8 * i));
}

} // namespace

// The file spelled out from the offset table, with a value at each field
// that is not its default; read and written again it is the same 102 bytes.
TEST(OptionsFile, FixtureFromTheLayoutRoundTripsByteForByte)
{
    // Bytes not set below stay zero, which is how the switches expected to be off get their value.
    std::vector<uint8_t> bytes(102, 0);
    PutU32(bytes, 0, 20210525);
    PutU32(bytes, 4, 1920);
    PutU32(bytes, 8, 1080);
    PutU32(bytes, 12, 60);
    bytes[16] = 1;
    PutU32(bytes, 17, 2);
    PutU32(bytes, 21, 1);
    PutU32(bytes, 25, 4);
    PutU32(bytes, 29, 1);
    PutU32(bytes, 33, 2);
    bytes[37] = 1;
    PutU32(bytes, 38, 272);
    PutU32(bytes, 42, 256);
    PutU32(bytes, 46, 96);
    bytes[53] = 1;  // water refraction; the other water bytes 0
    bytes[56] = 1;
    PutU32(bytes, 57, 2048);
    bytes[65] = 1;
    // The four volumes are all different, so reading one from a neighbour's offset cannot pass.
    PutU32(bytes, 68, 7);
    PutU32(bytes, 72, 6);
    PutU32(bytes, 76, 5);
    PutU32(bytes, 80, 4);
    bytes[84] = 1;
    PutU32(bytes, 85, 1);
    const float scale = 150.0f;
    uint32_t bits;
    // Copies the bit pattern of the float; a cast would store the integer 150 instead. 150.0f is
    // 0x43160000, so the file holds 00 00 16 43.
    std::memcpy(&bits, &scale, 4);
    PutU32(bytes, 90, bits);
    bytes[95] = 1;
    bytes[100] = 1;

    GameOptions read;
    ASSERT_EQ(ReadOptionsRecord(bytes, read), OptionsReadResult::Read);
    EXPECT_EQ(read.width, 1920);
    EXPECT_EQ(read.windowMode, 2);
    EXPECT_EQ(read.antiAliasing, 4);
    EXPECT_EQ(read.terrainDistance, 272);
    EXPECT_FALSE(read.waterTransparency);
    EXPECT_TRUE(read.waterRefraction);
    EXPECT_TRUE(read.advShadowsOff);
    EXPECT_EQ(read.shadowDetail, 2048);
    EXPECT_EQ(read.musicVolume, 4);
    EXPECT_FALSE(read.actionMenuTop);
    EXPECT_FLOAT_EQ(read.uiScale, 150.0f);
    EXPECT_TRUE(read.skillsBarVertical);
    EXPECT_TRUE(read.showPing);
    EXPECT_FALSE(read.cameraOffset);
    // An empty result means nothing was repaired, so the comparison that follows sees the values
    // as they were read. That comparison also covers the fields not checked one by one above.
    EXPECT_TRUE(KeepOptionsInRange(read).empty());
    EXPECT_EQ(WriteOptionsRecord(read), bytes);
}

TEST(OptionsFile, ValuesNoWindowProducesFallBackToTheirDefaultsWithALogLine)
{
    // The name serves both as failure label and as the option name expected in the log line. The
    // lambdas capture nothing, which lets them convert to plain function pointers.
    struct Case {
        const char* what;
        void (*set)(GameOptions&);
        bool (*isDefault)(const GameOptions&);
    };
    // NaN has its own case because it compares false with both ends of a range. Shadow detail 3000
    // lies between the accepted 2048 and 4096, so being between the smallest and largest size is
    // not enough.
    const Case cases[] = {
        {"Antialiasing Index", [](GameOptions& o) { o.antiAliasingIndex = 40; },
         [](const GameOptions& o) { return o.antiAliasingIndex == 0; }},
        // The sample count has no range of its own: it stays.
        {"Antialiasing Index",
         [](GameOptions& o) {
             o.antiAliasingIndex = -1;
             o.antiAliasing = 4;
         },
         [](const GameOptions& o) { return o.antiAliasingIndex == 0 && o.antiAliasing == 4; }},
        {"Interface Scale", [](GameOptions& o) { o.uiScale = 0.0f; },
         [](const GameOptions& o) { return o.uiScale == 100.0f; }},
        {"Interface Scale", [](GameOptions& o) { o.uiScale = -50.0f; },
         [](const GameOptions& o) { return o.uiScale == 100.0f; }},
        {"Interface Scale", [](GameOptions& o) { o.uiScale = std::nanf(""); },
         [](const GameOptions& o) { return o.uiScale == 100.0f; }},
        {"Interface Scale", [](GameOptions& o) { o.uiScale = 250.0f; },
         [](const GameOptions& o) { return o.uiScale == 100.0f; }},
        {"Window Mode", [](GameOptions& o) { o.windowMode = 3; },
         [](const GameOptions& o) { return o.windowMode == 1; }},
        {"Window Mode", [](GameOptions& o) { o.windowMode = -1; },
         [](const GameOptions& o) { return o.windowMode == 1; }},
        {"Shadow Detail", [](GameOptions& o) { o.shadowDetail = 3000; },
         [](const GameOptions& o) { return o.shadowDetail == 4096; }},
        {"Shadow Detail", [](GameOptions& o) { o.shadowDetail = 0; },
         [](const GameOptions& o) { return o.shadowDetail == 4096; }},
    };
    for (const Case& c : cases) {
        GameOptions written;
        written.masterVolume = 3;
        c.set(written);
        GameOptions read;
        // The bad value passes through writer and reader untouched and the read still succeeds;
        // repairing it is left to KeepOptionsInRange.
        ASSERT_EQ(ReadOptionsRecord(WriteOptionsRecord(written), read), OptionsReadResult::Read) << c.what;
        const std::vector<std::string> notes = KeepOptionsInRange(read);
        EXPECT_TRUE(c.isDefault(read)) << c.what;
        EXPECT_EQ(read.masterVolume, 3) << c.what << ": the other values stay";
        ASSERT_EQ(notes.size(), 1u) << c.what;
        // A reverse search limited to position 0 can match only at the start, so this tests for a
        // prefix such as "Options: Window Mode ".
        EXPECT_EQ(notes[0].rfind(std::string("Options: ") + c.what + " ", 0), 0u) << notes[0];
        EXPECT_NE(notes[0].find("out of range, using"), std::string::npos) << notes[0];
    }

    // Every value the options window produces is kept.
    for (int32_t mode : {0, 1, 2}) {
        for (int32_t detail : {1024, 2048, 4096, 8192}) {
            GameOptions o;
            o.windowMode = mode;
            o.shadowDetail = detail;
            o.uiScale = 200.0f;
            o.antiAliasingIndex = 3;
            o.antiAliasing = detail;  // whatever the device was given
            EXPECT_TRUE(KeepOptionsInRange(o).empty()) << mode << " " << detail;
            // Catches a value that was changed without a log line.
            EXPECT_EQ(o.antiAliasing, detail);
        }
    }
}

// The game-master flag is never read from the file: whatever bytes of the
// right version and size it holds, the flag stays off, and a record with the
// flag on writes the same bytes as one without.
TEST(OptionsFile, NoFileContentTurnsTheGameMasterFlagOn)
{
    std::vector<std::vector<uint8_t>> files;
    // Uniform fills cover bytes that are all clear, all set, or a plain 1 for every switch; the 32
    // pseudo-random files below add mixed contents.
    for (const uint8_t fill : {0x00, 0x01, 0x7F, 0xFF}) {
        std::vector<uint8_t> bytes(OptionsFileSize, fill);
        files.push_back(bytes);
    }
    uint32_t seed = 12345;
    for (int file = 0; file < 32; ++file) {
        std::vector<uint8_t> bytes(OptionsFileSize);
        for (uint8_t& b : bytes) {
            // Unsigned arithmetic wraps, and the fixed seed gives the same files on every run. The
            // byte is taken from bits 16 to 23 because the low bits of such a generator repeat
            // after short cycles.
            seed = seed * 1103515245u + 12345u;
            b = static_cast<uint8_t>(seed >> 16);
        }
        files.push_back(bytes);
    }
    for (std::vector<uint8_t>& bytes : files) {
        // Without the right version in front, the reader would refuse the file and the flag would
        // never be put to the test.
        for (int i = 0; i < 4; ++i)
            bytes[static_cast<size_t>(i)] = static_cast<uint8_t>(OptionsFileVersion >> (8 * i));
        GameOptions options;
        ASSERT_EQ(ReadOptionsRecord(bytes, options), OptionsReadResult::Read);
        KeepOptionsInRange(options);
        EXPECT_FALSE(options.gmMode);
    }
    GameOptions master;
    master.gmMode = true;
    EXPECT_EQ(WriteOptionsRecord(master), WriteOptionsRecord(GameOptions()));
}
