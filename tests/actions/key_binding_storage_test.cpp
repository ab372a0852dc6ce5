// The key-binding file in a working folder of its own: read at start-up,
// written by Apply, through the engine; a failed or refused write and a
// file of another version lose nothing.
#include "actions/keys/key_binding_file.h"
#include "core/engine.h"
#include "support/recorders/report_capture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

// The path is relative, so it resolves inside whatever folder is current; the fixture has to
// change folder before a test uses it.
const fs::path KeyFile = "Save/Keybind.sav";

// A file that can't be opened yields an empty vector, not an error.
Bytes ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteAll(const fs::path& path, const Bytes& bytes)
{
    // Opening for output truncates, so a shorter file leaves no tail of a longer one. The
    // temporary stream closes at the end of the statement, so the bytes are on file before the
    // next load.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                 static_cast<std::streamsize>(bytes.size()));
}

class KeyBindingStorage : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Clears what an earlier run left behind. The name is relative to the parent folder, which
        // is why TearDown must step back out before the next SetUp.
        fs::remove_all("key_storage_run");
        fs::create_directories("key_storage_run");
        fs::current_path("key_storage_run");
        // The engine outlives each test, so its table is reset here and in TearDown to keep
        // rebound keys from leaking between tests.
        Engine().keyBindings = KeyBindingTable();
    }
    void TearDown() override
    {
        fs::current_path("..");
        Engine().keyBindings = KeyBindingTable();
    }
    static int32_t Key(int32_t entry) { return Engine().keyBindings.entries[entry].key; }
};

} // namespace

TEST_F(KeyBindingStorage, WithoutASaveFolderNothingIsWrittenAndTheDefaultsStay)
{
    ReportCapture reports;
    YorvuEngine& e = Engine();
    e.keyBindings.entries[0].key = 'Z';
    EXPECT_FALSE(e.SaveKeyBindings());
    EXPECT_FALSE(fs::exists("Save")) << "the folder is not created";
    EXPECT_TRUE(reports.Take().empty()) << "a silent failure";

    e.keyBindings = KeyBindingTable();
    EXPECT_FALSE(e.LoadKeyBindings());
    EXPECT_EQ(reports.Take(), std::vector<std::string>{"No Saved Key Bindings: Using Defaults"});
    EXPECT_EQ(Key(0), 87);
}

TEST_F(KeyBindingStorage, AppliedKeysComeBackAtTheNextStart)
{
    ReportCapture reports;
    YorvuEngine& e = Engine();
    fs::create_directories("Save");
    e.keyBindings.entries[0].key = 'Z';
    // Zero must survive the round trip as a stored value and not be replaced by the default, 104.
    e.keyBindings.entries[1].key = 0;
    e.keyBindings.entries[73].key = 120;
    ASSERT_TRUE(e.SaveKeyBindings());
    EXPECT_EQ(ReadAll(KeyFile), WriteKeyFile(e.keyBindings));
    // Four version bytes plus 74 keys of four bytes: 4 + 74 * 4 = 300. Entry 73 is the last and
    // fills bytes 296 to 299.
    EXPECT_EQ(fs::file_size(KeyFile), 300u);
    EXPECT_FALSE(fs::exists("Save/Keybind.sav.tmp"));

    // Back to defaults first, so the values checked below can only come from the file.
    e.keyBindings = KeyBindingTable();
    ASSERT_TRUE(e.LoadKeyBindings());
    EXPECT_EQ(Key(0), 'Z');
    EXPECT_EQ(Key(1), 0);
    EXPECT_EQ(Key(73), 120);
    EXPECT_EQ(e.keyBindings.entries[73].command, -1);
    EXPECT_EQ(e.keyBindings.editKeys[0], 87) << "the load leaves the window's edit copy";
    EXPECT_TRUE(reports.Take().empty());
}

TEST_F(KeyBindingStorage, AFailedWriteKeepsTheOldFile)
{
    ReportCapture reports;
    YorvuEngine& e = Engine();
    fs::create_directories("Save");
    e.keyBindings.entries[0].key = 'Z';
    ASSERT_TRUE(e.SaveKeyBindings());
    const Bytes saved = ReadAll(KeyFile);

    // The temporary file cannot be made.
    fs::create_directories("Save/Keybind.sav.tmp");
    // A key different from the saved one makes an overwritten file show up in the byte comparison.
    e.keyBindings.entries[0].key = 'Y';
    EXPECT_FALSE(e.SaveKeyBindings());
    EXPECT_EQ(reports.Take(), std::vector<std::string>{"Unable To Save Key Bindings"});
    EXPECT_EQ(ReadAll(KeyFile), saved) << "the old file is still there, whole";
    EXPECT_EQ(Key(0), 'Y') << "the applied keys stay for this run";
    fs::remove_all("Save/Keybind.sav.tmp");
}

TEST_F(KeyBindingStorage, OtherShortAndDamagedFilesAreKept)
{
    ReportCapture reports;
    YorvuEngine& e = Engine();
    fs::create_directories("Save");
    KeyBindingTable rebound;
    rebound.entries[0].key = 'Z';
    rebound.entries[2].key = 'Y';
    const Bytes whole = WriteKeyFile(rebound);
    Bytes otherVersion = whole;
    otherVersion[0] += 1;
    Bytes damaged = whole;
    // Entry 1 starts at byte 8, after the version and entry 0. Low byte first, 00 10 00 00 reads
    // as 0x1000. Only this entry falls back to its default; entry 2 after it still loads as 'Y'.
    damaged[8] = 0x00;
    damaged[9] = 0x10;  // entry 1: 4096
    // The expected keys 87, 104 and 83 are the defaults. Eight bytes hold the version and entry 0
    // only, so that load succeeds with 'Z' and leaves the rest at their defaults.
    struct Case {
        const char* what;
        Bytes bytes;
        bool read;
        int32_t key0, key1, key2;
    } cases[] = {
        {"a later version", otherVersion, false, 87, 104, 83},
        {"two bytes", Bytes(whole.begin(), whole.begin() + 2), false, 87, 104, 83},
        {"the version and one key", Bytes(whole.begin(), whole.begin() + 8), true, 'Z', 104, 83},
        {"a key out of range", damaged, true, 'Z', 104, 'Y'},
    };
    for (const Case& c : cases) {
        WriteAll(KeyFile, c.bytes);
        // Without this reset, keys loaded by one case would carry over into the next.
        e.keyBindings = KeyBindingTable();
        EXPECT_EQ(e.LoadKeyBindings(), c.read) << c.what;
        EXPECT_EQ(Key(0), c.key0) << c.what;
        EXPECT_EQ(Key(1), c.key1) << c.what;
        EXPECT_EQ(Key(2), c.key2) << c.what;
        EXPECT_EQ(ReadAll(KeyFile), c.bytes) << c.what << ": the file is kept as it was";
    }
    // Even the two refused files are reported by the return value alone, unlike a missing file,
    // which also gives a message.
    EXPECT_TRUE(reports.Take().empty());
}
