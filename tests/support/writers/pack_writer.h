// Pack files for tests: scratch folders, unique archive names and archives or
// loose folders where OpenPack looks, removed again afterwards. The pack
// format itself is written by formats/pack_writer.h.
#pragma once

#include "formats/pack_writer.h"

#include <string>
#include <vector>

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
