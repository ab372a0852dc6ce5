// The options file: "Save\Options.sav", 102 bytes, the settings that the
// options window changes.
#pragma once

#include "core/game_options.h"

#include <cstdint>
#include <string>
#include <vector>

constexpr uint32_t OptionsFileSize = 102;
constexpr uint32_t OptionsFileVersion = 20210525;

enum class OptionsReadResult {
    Read,
    WrongVersion,  // a file of another version: replaced by the next save
    WrongSize,     // the current version, or no version at all, in a file
                   // not 102 bytes long: refused, the file kept
};

// Fills the record from the file's bytes; the record is untouched unless
// the result is Read. A terrain distance outside the record's bounds
// becomes the maximum.
OptionsReadResult ReadOptionsRecord(const std::vector<uint8_t>& bytes, GameOptions& options);
std::vector<uint8_t> WriteOptionsRecord(const GameOptions& options);

// Puts the values that other code uses as sizes, indices or modes back to
// their defaults when the file held something no options window produces:
// the antialiasing index (0..16; the sample count beside it is the device's
// choice and stays), the interface scale (100..200 percent), the window
// mode (0..2) and the shadow detail (1024, 2048, 4096 or 8192). One log line
// for each value put back.
std::vector<std::string> KeepOptionsInRange(GameOptions& options);

// "Save\Options.sav", beside the working folder's other saves.
constexpr const char* OptionsFilePath = "Save\\Options.sav";
