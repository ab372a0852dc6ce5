/*
 * Exercises YFile on real files: binary and text modes, seeking, failed opens, and two handles on
 * one file. The fixture makes a scratch folder before a test and removes it afterwards, and tests
 * name their files inside it. What a YFile wrote is checked by reading it back through another
 * YFile or through a plain stream that shows the raw bytes on disk.
 */
#include "core/files/file.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace fs = std::filesystem;

namespace {

class YFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The clock count becomes part of the folder name, so that files left by another test or
        // run are not picked up here.
        const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
        m_dir = fs::temp_directory_path() / ("yorvu_file_test_" + std::to_string(stamp));
        fs::create_directories(m_dir);
    }
    void TearDown() override
    {
        // With an error_code argument remove_all does not throw when a deletion fails, so leftover
        // files cannot fail a test that has passed.
        std::error_code ignored;
        fs::remove_all(m_dir, ignored);
    }
    std::string PathOf(const char* name) const { return (m_dir / name).string(); }
    std::string Contents(const char* name) const
    {
        // Binary mode keeps the line ends as they are on disk, which the Windows check of log.txt
        // depends on. A file that cannot be opened reads as an empty string.
        std::ifstream in(PathOf(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    fs::path m_dir;
};

TEST_F(YFileTest, WritesAndReadsBackBinary)
{
    const std::string path = PathOf("data.bin");
    {
        YFile out(path.c_str(), YFile::WriteBinary);
        ASSERT_TRUE(out.IsOpen());
        EXPECT_STREQ(out.GetName(), path.c_str());
        EXPECT_TRUE(out.Write("0123456789", 10));
        // A count of zero is refused rather than counted as an empty success. None of the refused
        // calls may reach the file: its contents are checked below to be just the ten digits.
        EXPECT_FALSE(out.Write("x", 0));
        EXPECT_FALSE(out.Read(nullptr, 1));
        EXPECT_FALSE(out.WriteLine("text lines only in text mode"));
    }
    EXPECT_EQ(Contents("data.bin"), "0123456789");

    YFile in(path.c_str(), YFile::ReadBinary);
    ASSERT_TRUE(in.IsOpen());
    char buffer[16] = {};
    EXPECT_FALSE(in.Write("x", 1));  // not a write mode
    ASSERT_TRUE(in.Read(buffer, 4));
    EXPECT_EQ(std::string(buffer, 4), "0123");
    EXPECT_EQ(in.Tell(), 4);
    EXPECT_TRUE(in.Skip(2));
    EXPECT_EQ(in.Tell(), 6);
    // A short read at the end of the file still succeeds; the next one fails.
    std::memset(buffer, '#', sizeof(buffer));
    // From position 6 of 10 four bytes are left, so buffer[4] keeps its '#', which shows that
    // nothing was stored past the bytes read.
    ASSERT_TRUE(in.Read(buffer, 16));
    EXPECT_EQ(std::string(buffer, 5), "6789#");
    EXPECT_FALSE(in.Read(buffer, 1));
    EXPECT_FALSE(in.Read(buffer, -1));

    struct SeekCase {
        int32_t offset;
        int32_t origin;
        bool ok;
        int32_t position;
    };
    const SeekCase seeks[] = {
        {3, YFile::SeekFromStart, true, 3},
        {2, YFile::SeekFromCurrent, true, 5},
        {-1, YFile::SeekFromEnd, true, 9},
        {0, YFile::SeekFromEnd, true, 10},
        {-20, YFile::SeekFromStart, false, 10},
        {0, 7, false, 10},
    };
    // The cases share one open file, so their order matters: 3 from the start, then 3 + 2 = 5,
    // then 10 - 1 = 9, then 10. The two refused seeks must leave the position at 10.
    for (const SeekCase& c : seeks) {
        EXPECT_EQ(in.Seek(c.offset, c.origin), c.ok) << c.offset << " from " << c.origin;
        EXPECT_EQ(in.Tell(), c.position) << c.offset << " from " << c.origin;
    }
}

TEST_F(YFileTest, WriteModesTruncateAndTextModeWritesLines)
{
    const std::string path = PathOf("log.txt");
    {
        YFile out(path.c_str(), YFile::WriteBinary);
        ASSERT_TRUE(out.Write("old contents that must go", 25));
    }
    // A line holds at most 1023 characters of text. In the third line below "overflow" goes past
    // that and is dropped, while the line break is still written.
    const std::string full(1023, 'L');
    {
        YFile out(path.c_str(), YFile::WriteText);
        ASSERT_TRUE(out.IsOpen());
        EXPECT_TRUE(out.WriteLine("first"));
        EXPECT_TRUE(out.WriteLine(""));
        // A line at full length keeps its line break; a longer one is cut.
        EXPECT_TRUE(out.WriteLine((full + "overflow").c_str()));
        EXPECT_TRUE(out.WriteLine("last"));
    }
    // Read back through the C runtime's text translation, whatever the host.
    YFile in(path.c_str(), YFile::ReadText);
    ASSERT_TRUE(in.IsOpen());
    std::string text;
    char c = 0;
    while (in.Read(&c, 1)) {
        text.push_back(c);
    }
    EXPECT_EQ(text, "first\n\n" + full + "\nlast\n");
#ifdef _WIN32
    EXPECT_EQ(Contents("log.txt"), "first\r\n\r\n" + full + "\r\nlast\r\n");
#endif
}

TEST_F(YFileTest, FailedOpenLeavesAUsableClosedFile)
{
    const std::string missing = PathOf("no_such_file.bin");
    const std::string inMissingFolder = PathOf("no_such_folder/out.bin");
    struct Case {
        const char* name;
        int32_t mode;
    };
    const Case cases[] = {
        {missing.c_str(), YFile::ReadBinary},
        {missing.c_str(), YFile::ReadText},
        {inMissingFolder.c_str(), YFile::WriteBinary},
        {inMissingFolder.c_str(), YFile::WriteText},
        {missing.c_str(), 4},
        {nullptr, YFile::ReadBinary},
        {"", YFile::ReadBinary},
    };
    for (const Case& c : cases) {
        YFile file(c.name, c.mode);
        char byte = 0;
        EXPECT_FALSE(file.IsOpen());
        EXPECT_FALSE(file.Read(&byte, 1));
        EXPECT_FALSE(file.Write("x", 1));
        EXPECT_FALSE(file.WriteLine("x"));
        EXPECT_FALSE(file.Seek(0, YFile::SeekFromStart));
        EXPECT_FALSE(file.Skip(1));
        // Without an open file the position is -1, which cannot be mistaken for the start of a
        // file at 0.
        EXPECT_EQ(file.Tell(), -1);
    }
    EXPECT_FALSE(fs::exists(missing));  // an invalid mode creates nothing
}

TEST_F(YFileTest, OpenFilesAreSharedWithOtherReadersAndWriters)
{
    const std::string path = PathOf("shared.log");
    YFile writer(path.c_str(), YFile::WriteBinary);
    ASSERT_TRUE(writer.Write("abc", 3));
    // The writer is still open here, so this open must not be refused, and the three bytes must be
    // readable without waiting for the writer to close.
    YFile reader(path.c_str(), YFile::ReadBinary);
    ASSERT_TRUE(reader.IsOpen());
    char buffer[3] = {};
    ASSERT_TRUE(reader.Read(buffer, 3));
    EXPECT_EQ(std::string(buffer, 3), "abc");
}

}  // namespace
