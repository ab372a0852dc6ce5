// Resource packs: every resource is loaded by name through a pack, either a
// ".ysip" archive or, in loose-file mode, a folder holding the same files.
//
// A typical loader: OpenPack, Load (or LoadMemoryFile), check the data, read,
// free the data (delete[]), delete the pack. Each thread opens its own pack.
#pragma once

#include <cstdint>

#include "core/files/file.h"
#include "core/text.h"

class YMemoryFile;

// Load results.
constexpr int32_t PackErrorNone = 0;      // also: no entry of that name (data null)
constexpr int32_t PackErrorNotOpen = 1;   // no name, name too long, archive not open, loose file missing
constexpr int32_t PackErrorShortFile = 3; // loose file not read whole (also an empty one)
constexpr int32_t PackErrorRead = 5;      // archive damaged or not read
constexpr int32_t PackErrorNoMemory = 6;
constexpr int32_t PackErrorVersion = 7;   // archive version not 1 or 2

// Longest archive path and longest lookup name, in characters.
constexpr int32_t PackMaxPathLength = 259;
constexpr int32_t PackMaxLookupLength = 259;

class YPacker {
public:
    YPacker() = default;
    YPacker(const YPacker&) = delete;
    YPacker& operator=(const YPacker&) = delete;
    virtual ~YPacker();

    // Loads the named resource. On success with data, data is a new uint8_t[]
    // buffer the caller owns; otherwise data is null and size 0.
    virtual int32_t Load(const char* name, uint8_t*& data, uint32_t& size) = 0;
    // Whether Load would give a non-empty block for the name, answered
    // without reading the entry where the pack can (from the archive's
    // directory, from the loose file's size).
    virtual bool HasEntry(const char* name);

    // A new memory file named name (cut at 1023 characters) owning the loaded
    // data; not open when loading failed.
    YMemoryFile* LoadMemoryFile(const char* name);
};

// An archive, opened for reading at construction.
class CYPacker : public YPacker {
public:
    // A path longer than PackMaxPathLength is not opened.
    explicit CYPacker(const char* archivePath);

    int32_t Load(const char* name, uint8_t*& data, uint32_t& size) override;
    bool HasEntry(const char* name) override;

    bool IsOpen() const { return m_archive.IsOpen(); }
    const char* Path() const { return m_path; }

private:
    char m_path[PackMaxPathLength + 1] = {};
    YFile m_archive;
};

// A folder of loose files.
class YDirPacker : public YPacker {
public:
    // A separator is added when the folder does not end in one.
    explicit YDirPacker(const char* folder);

    int32_t Load(const char* name, uint8_t*& data, uint32_t& size) override;
    bool HasEntry(const char* name) override;

    const char* Folder() const { return m_folder.c_str(); }

private:
    YTextLong m_folder;
};

// Loose-file mode for the whole process; set once at the start of
// initialisation, off (archives) unless set.
void SetPackLooseFiles(bool looseFiles);
bool PackLooseFiles();

// "Base\\" + name + "\\" in loose-file mode, else "Data\\" + name + ".ysip"
// (a missing archive still gives a pack whose every Load gives 1). The caller
// deletes the pack.
YPacker* OpenPack(const char* name);
// "Base\\" + name + "\\" whatever the mode.
YPacker* OpenFolderPack(const char* name);
