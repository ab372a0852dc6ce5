#include "core/files/file_replace.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace fs = std::filesystem;

namespace {

std::string Read(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

TEST(FileReplace, NewBytesTakeTheOldFilesPlaceAndAFailedWriteKeepsIt)
{
    fs::remove_all("replace");
    fs::create_directories("replace");
    const std::string path = "replace/saved.sav";
    const uint8_t first[] = {1, 2, 3};
    const uint8_t second[] = {9, 8};

    ASSERT_TRUE(WriteFileReplacing(path.c_str(), first, sizeof first));
    EXPECT_EQ(Read(path), std::string("\x01\x02\x03", 3));
    ASSERT_TRUE(WriteFileReplacing(path.c_str(), second, sizeof second));
    EXPECT_EQ(Read(path), std::string("\x09\x08", 2)) << "replaced, not appended or merged";
    EXPECT_FALSE(fs::exists(path + ".tmp"));

    // The temporary file cannot be made: the old file stays as it was.
    fs::create_directories(path + ".tmp");
    EXPECT_FALSE(WriteFileReplacing(path.c_str(), first, sizeof first));
    EXPECT_EQ(Read(path), std::string("\x09\x08", 2));
    fs::remove_all(path + ".tmp");

    // Nor can a file be made in a folder that is not there.
    EXPECT_FALSE(WriteFileReplacing("replace/missing/saved.sav", first, sizeof first));
    EXPECT_FALSE(fs::exists("replace/missing"));
}
