// The key-binding file "Save\Keybind.sav": 300 bytes, little-endian.
//
//   offset        size  field
//   0             4     version, unsigned, 20201201
//   4 + 4 x i     4     signed key of entry i, i = 0..73 (-1, 0 or a
//                       virtual-key code)
//
// No commands, no selected entry, no edit copy: the commands stay those of
// the defaults at the same positions. Reading and writing the bytes is
// apart from the file itself, so it builds and is fuzzed natively.
#pragma once

#include "actions/keys/key_binding_table.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

constexpr uint32_t KeyFileVersion = 20201201;
constexpr uint32_t KeyFileSize = 4 + 4 * KeyBindingTable::EntryCount;
static_assert(KeyFileSize == 300, "the key file is the version and 74 keys");

enum class KeyFileReadResult {
    Read,
    // Shorter than the version, or another version: nothing taken.
    WrongVersion,
};

// Takes the keys of the entries whose four bytes lie in the data (a short
// file leaves the others, a key cut by the end included, as they are; bytes
// after the 300th are ignored). A key outside -1..255 can only come from a
// damaged file: that entry gets its default key and notes gets a line.
// Commands and the edit copy are not touched.
KeyFileReadResult ReadKeyFile(const uint8_t* data, size_t size, KeyBindingTable& table,
                              std::vector<std::string>& notes);

// The version and the 74 live keys.
std::vector<uint8_t> WriteKeyFile(const KeyBindingTable& table);
