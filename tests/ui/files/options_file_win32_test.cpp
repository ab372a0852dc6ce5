// The options file read by the engine from its Save folder.
#include "core/engine.h"
#include "ui/files/options_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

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
    std::ofstream("Save/Options.sav", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    EXPECT_TRUE(engine.LoadOptions());
    EXPECT_EQ(engine.options.masterVolume, 4);

    bytes[0] ^= 1;
    std::ofstream("Save/Options.sav", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    engine.options = GameOptions();
    EXPECT_FALSE(engine.LoadOptions());
    EXPECT_EQ(engine.options.masterVolume, 10);
    EXPECT_FALSE(fs::exists("Save/Options.sav")) << "a file of another version is removed";
}
