// The key-binding file's bytes: a fixture spelled from the file's layout,
// the writer's bytes, and damaged files, none of which may leave a key that
// indexes the key maps out of bounds.
#include "actions/keys/key_binding_file.h"

#include "core/byte_writer.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Appends the value in little-endian order: the shifts 0, 8, 16 and 24 bring one byte at a time
// down to the low eight bits, which the cast keeps. A key of -1 arrives as 0xFFFFFFFF and becomes
// four 0xFF bytes.
void PutU32(Bytes& bytes, uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<uint8_t>(value >> shift));
}

// The version 20201201 at 0, then the key of entry i at 4 + 4 i: entry i
// holds 200 - i, entry 1 -1 and entry 2 0.
Bytes Fixture()
{
    Bytes bytes = {0xF1, 0x3E, 0x34, 0x01};  // 20201201 = 0x01343EF1
    for (int32_t i = 0; i < 74; ++i) {
        // FixtureKey repeats this rule for the expectations, so the two must change together. The
        // keys run from 200 down to 127 at entry 73, with -1 and 0 in between, all inside -1 to
        // 255, so reading them gives no note.
        const int32_t key = i == 1 ? -1 : (i == 2 ? 0 : 200 - i);
        PutU32(bytes, static_cast<uint32_t>(key));
    }
    return bytes;
}

int32_t FixtureKey(int32_t i) { return i == 1 ? -1 : (i == 2 ? 0 : 200 - i); }

} // namespace

TEST(KeyBindingFile, AWholeFileSetsAll74KeysAndNoCommand)
{
    const Bytes bytes = Fixture();
    // 4 bytes of version and 74 keys of 4 bytes: 4 + 296 = 300.
    ASSERT_EQ(bytes.size(), 300u);
    KeyBindingTable table;
    // A marker that differs from the 195 the file holds for entry 5, so a read that also wrote the
    // edit copy would show.
    table.editKeys[5] = 99;
    std::vector<std::string> notes;
    ASSERT_EQ(ReadKeyFile(bytes.data(), bytes.size(), table, notes), KeyFileReadResult::Read);
    const KeyBindingTable defaults;
    for (int32_t i = 0; i < 74; ++i) {
        EXPECT_EQ(table.entries[i].key, FixtureKey(i)) << i;
        EXPECT_EQ(table.entries[i].command, defaults.entries[i].command) << i;
    }
    EXPECT_EQ(table.entries[73].key, 127) << "entry 73 takes its key too";
    EXPECT_EQ(table.editKeys[5], 99) << "the edit copy is the window's";
    EXPECT_TRUE(notes.empty());

    EXPECT_EQ(WriteKeyFile(table), bytes) << "written back byte for byte";
}

TEST(KeyBindingFile, ShortLongAndOtherFilesTakeWhatIsWhole)
{
    const Bytes whole = Fixture();
    Bytes otherVersion = whole;
    // Byte 0 is the version's lowest, so 0xF1 becomes 0xF2 with no carry and the version reads
    // 20201202.
    otherVersion[0] += 1;
    Bytes longer = whole;
    longer.insert(longer.end(), {1, 2, 3, 4, 5, 6, 7, 8});
    struct Case {
        const char* what;
        Bytes bytes;
        KeyFileReadResult result;
        int32_t keysTaken;  // entries 0.. that take the file's key
    } cases[] = {
        {"empty", {}, KeyFileReadResult::WrongVersion, 0},
        {"shorter than the version", Bytes(whole.begin(), whole.begin() + 3), KeyFileReadResult::WrongVersion, 0},
        {"the version alone", Bytes(whole.begin(), whole.begin() + 4), KeyFileReadResult::Read, 0},
        {"ten keys and half of the eleventh", Bytes(whole.begin(), whole.begin() + 4 + 40 + 2),
         KeyFileReadResult::Read, 10},
        {"a later version", otherVersion, KeyFileReadResult::WrongVersion, 0},
        {"bytes after the 300th", longer, KeyFileReadResult::Read, 74},
    };
    const KeyBindingTable defaults;
    for (const Case& c : cases) {
        KeyBindingTable table;
        std::vector<std::string> notes;
        EXPECT_EQ(ReadKeyFile(c.bytes.data(), c.bytes.size(), table, notes), c.result) << c.what;
        for (int32_t i = 0; i < 74; ++i) {
            // The cut case has 46 bytes: 42 after the version, which is ten whole keys and two
            // bytes over. Entry 9 takes 191 from the file, while entry 10 must keep its default
            // rather than a key built from half its bytes.
            const int32_t expected = i < c.keysTaken ? FixtureKey(i) : defaults.entries[i].key;
            EXPECT_EQ(table.entries[i].key, expected) << c.what << ", entry " << i;
        }
        EXPECT_TRUE(notes.empty()) << c.what;
    }
}

TEST(KeyBindingFile, KeysOutsideTheKeyMapFallBackToTheirDefaultWithANote)
{
    struct Case {
        int32_t entry;
        int32_t key;
        bool kept;
    } cases[] = {
        {0, 256, false}, {1, -2, false}, {2, INT_MIN, false}, {3, INT_MAX, false}, {73, 1000, false},
        {4, -1, true},   {5, 0, true},   {6, 255, true},
    };
    ByteWriter writer;
    writer.U32(KeyFileVersion);
    // Starts from the defaults, so the entries not named in the cases hold keys in range and add
    // no note to the count below.
    KeyBindingTable written;
    for (const auto& c : cases)
        written.entries[c.entry].key = c.key;
    for (const KeyBinding& binding : written.entries)
        writer.I32(binding.key);
    const Bytes bytes = writer.Release();

    KeyBindingTable table;
    std::vector<std::string> notes;
    ASSERT_EQ(ReadKeyFile(bytes.data(), bytes.size(), table, notes), KeyFileReadResult::Read);
    size_t refused = 0;
    for (const auto& c : cases) {
        const int32_t expected = c.kept ? c.key : KeyBindingTable::DefaultOf(c.entry).key;
        EXPECT_EQ(table.entries[c.entry].key, expected) << "entry " << c.entry << " key " << c.key;
        refused += c.kept ? 0 : 1;
    }
    ASSERT_EQ(notes.size(), refused);
    // Entry 0 is the lowest refused entry and its note comes first. The size check above has to
    // stop the test on a mismatch, before notes[0] is read.
    EXPECT_EQ(notes[0], "Key Bindings: entry 0 holds key 256, not -1 to 255: using its default 87");
}
