// The options file: "Save\Options.sav", 102 bytes, the settings that the
// options window changes.
#pragma once

#include "core/game_options.h"

#include <cstdint>
#include <vector>

constexpr uint32_t OptionsFileSize = 102;
constexpr uint32_t OptionsFileVersion = 20210525;

// Fills the record from the file's bytes; false (record untouched) when the
// size or version is wrong. A terrain distance outside the record's bounds
// becomes the maximum.
bool ReadOptionsRecord(const std::vector<uint8_t>& bytes, GameOptions& options);
std::vector<uint8_t> WriteOptionsRecord(const GameOptions& options);
