// The options file read by the engine from its Save folder.
#include "core/engine.h"
#include "ui/files/options_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

// Walks through three states of the file in order: missing, valid, and of another version. The
// engine is shared, so its options are set back to defaults before both loads that are expected to
// fail.
TEST(OptionsFile, LoadOptionsReadsTheSaveFolderAndDropsOtherVersions)
{
    fs::create_directories("Save");
    YorvuEngine& engine = Engine();

    fs::remove("Save/Options.sav");
    engine.options = GameOptions();
    EXPECT_FALSE(engine.LoadOptions());
    EXPECT_EQ(engine.options.windowMode, 1);
    EXPECT_EQ(engine.options.terrainDistance, 376);

    GameOptions saved;
    saved.masterVolume = 4;
    std::vector<uint8_t> bytes = WriteOptionsRecord(saved);
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before LoadOptions opens it.
    std::ofstream("Save/Options.sav", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    EXPECT_TRUE(engine.LoadOptions());
    EXPECT_EQ(engine.options.masterVolume, 4);

    bytes[0] ^= 1;
    std::ofstream("Save/Options.sav", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Clears the volume 4 left by the successful load; otherwise the check for the default 10
    // could not tell a refused file from an accepted one.
    engine.options = GameOptions();
    EXPECT_FALSE(engine.LoadOptions());
    EXPECT_EQ(engine.options.masterVolume, 10);
    EXPECT_FALSE(fs::exists("Save/Options.sav")) << "a file of another version is removed";
}

// A file of the current version that is not 102 bytes long is refused but
// kept, with a line for the log; the defaults apply.
TEST(OptionsFile, LoadOptionsKeepsAFileOfTheWrongSize)
{
    fs::create_directories("Save");
    YorvuEngine& engine = Engine();
    GameOptions saved;
    saved.masterVolume = 4;
    const std::vector<uint8_t> whole = WriteOptionsRecord(saved);
    std::vector<uint8_t> longer = whole;
    // Adds 48 bytes of value 9 behind the 102 valid ones. The expected note gives only a lower
    // bound, 103 or more, not the real length of 150.
    longer.resize(150, 9);
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* note;
    } cases[] = {
        {"cut short", std::vector<uint8_t>(whole.begin(), whole.begin() + 60), "is 60 bytes, not 102"},
        {"too long", longer, "is 103 bytes or more, not 102"},
        {"three bytes", std::vector<uint8_t>(whole.begin(), whole.begin() + 3), "is 3 bytes, not 102"},
        {"empty", {}, "is 0 bytes, not 102"},
    };
    for (const auto& c : cases) {
        // Opening for output truncates, so the three-byte case leaves no tail of the 150-byte file
        // before it.
        std::ofstream("Save/Options.sav", std::ios::binary)
            .write(reinterpret_cast<const char*>(c.bytes.data()), static_cast<std::streamsize>(c.bytes.size()));
        engine.options = GameOptions();
        // Notes pile up in the shared engine; emptying them lets the count below mean exactly one
        // line per load.
        engine.optionsNotes.clear();
        EXPECT_FALSE(engine.LoadOptions()) << c.what;
        EXPECT_EQ(engine.options.masterVolume, 10) << c.what;
        ASSERT_TRUE(fs::exists("Save/Options.sav")) << c.what << ": the player's file is kept";
        EXPECT_EQ(fs::file_size("Save/Options.sav"), c.bytes.size()) << c.what;
        ASSERT_EQ(engine.optionsNotes.size(), 1u) << c.what;
        EXPECT_NE(engine.optionsNotes[0].find(c.note), std::string::npos) << engine.optionsNotes[0];
        EXPECT_NE(engine.optionsNotes[0].find("kept, using defaults"), std::string::npos) << engine.optionsNotes[0];
    }
    // Leaves neither file, notes nor changed options behind for tests that use the same engine and
    // folder.
    engine.optionsNotes.clear();
    fs::remove("Save/Options.sav");
    engine.options = GameOptions();
}
