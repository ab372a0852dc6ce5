// Writers of resource packs: ".ysip" archives (version 1 or 2, stored, zlib
// or LZW entries), loose folders, and the LZW encoder matching the packs'
// decoder. Used by the test fixtures and the sample world.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct PackFixtureFile {
    std::string name;
    std::vector<uint8_t> data;
};

// Entry compression bytes.
constexpr uint8_t PackFixtureStored = 0;
constexpr uint8_t PackFixtureZlib = 1;
constexpr uint8_t PackFixtureLzw = 2;

struct PackFixtureArchive {
    std::vector<uint8_t> bytes;
    // Where each entry's table record starts, and where in the record its
    // offset field lies (always record + 4).
    std::vector<size_t> recordOffsets;
    // Where each entry's data starts.
    std::vector<uint32_t> dataOffsets;
};

// An archive of the files in order. Version 2 records carry two unused
// values; the entries' data follows the table in the same order.
PackFixtureArchive BuildPackArchive(const std::vector<PackFixtureFile>& files, uint8_t version,
                                    uint8_t compression, uint32_t lzwWidth = 12);

// Unpacked size (u32), width (u8), then width-bit codes least-significant bit
// first from bit 40; the first code is the first byte. The dictionary is
// emptied when it holds 2^width - 256 entries, as the decoder does before
// reading the next code.
std::vector<uint8_t> LzwEncode(const std::vector<uint8_t>& data, uint32_t width);
// Codes packed as LzwEncode packs them, behind the 5-byte header: for
// streams made by hand.
std::vector<uint8_t> LzwPackCodes(uint32_t unpackedSize, uint32_t width,
                                  const std::vector<uint32_t>& codes);

// Writes bytes to path, creating missing parent folders.
bool WriteFixtureFile(const std::string& path, const std::vector<uint8_t>& bytes);
// Writes each file at folder + its name.
bool WriteLooseFiles(const std::string& folder, const std::vector<PackFixtureFile>& files);
