// Writers of resource-pack fixtures: ".ysip" archives (version 1 or 2,
// stored, zlib or LZW entries), loose folders, and the LZW encoder matching
// the packs' decoder.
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

// A name not handed out before in this process: archives are cached by path
// for the life of the process, so every fixture gets its own.
std::string UniquePackName(const char* stem);

// A new empty folder under the system's temporary folder, removed with its
// contents on destruction. Path() ends in a separator.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

// Archives and loose folders where OpenPack looks, relative to the working
// folder ("Data\\" + name + ".ysip", "Base\\" + name + "\\" + file); every
// file written is removed on destruction.
class StandardPackFiles {
public:
    StandardPackFiles() = default;
    ~StandardPackFiles();
    StandardPackFiles(const StandardPackFiles&) = delete;
    StandardPackFiles& operator=(const StandardPackFiles&) = delete;

    bool WriteArchive(const std::string& packName, const std::vector<uint8_t>& bytes);
    bool WriteLoose(const std::string& packName, const std::vector<PackFixtureFile>& files);

private:
    std::vector<std::string> m_written;
};
