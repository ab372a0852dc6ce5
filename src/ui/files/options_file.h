// The options file: "Save\Options.sav", 102 bytes, the settings that the
// options window changes.
#pragma once

#include "core/game_options.h"

#include <cstdint>
#include <string>
#include <vector>

constexpr uint32_t OptionsFileSize = 102;
constexpr uint32_t OptionsFileVersion = 20210525;

// Fills the record from the file's bytes; false (record untouched) when the
// size or version is wrong. A terrain distance outside the record's bounds
// becomes the maximum.
bool ReadOptionsRecord(const std::vector<uint8_t>& bytes, GameOptions& options);
std::vector<uint8_t> WriteOptionsRecord(const GameOptions& options);

// Puts the values that other code uses as sizes, indices or modes back to
// their defaults when the file held something no options window produces:
// the antialiasing index and samples (0..16), the interface scale
// (100..200 percent), the window mode (0..2) and the shadow detail (1024,
// 2048, 4096 or 8192). One log line for each value put back.
std::vector<std::string> KeepOptionsInRange(GameOptions& options);

// "Save\Options.sav", beside the working folder's other saves.
constexpr const char* OptionsFilePath = "Save\\Options.sav";
