// Directories of ".ysip" archives and the process-wide cache that keeps them.
//
// Archive layout (little-endian):
//   +0  u8  not checked
//   +1  u8  version: 1 or 2
//   +2  3   not checked
//   +5  u8  compression of every entry: 0 stored, 1 zlib, 2 LZW
//   +6  u32 entry count
//   +10 12  not used
//   +22 entry table, one record after another:
//       v1: unpacked size u32, offset u32, name length u32, name
//       v2: unpacked size u32, offset u32, two unused u32, name length u32, name
//   then the entries' data at their offsets, in table order: an entry's stored
//   length runs to the next entry's offset, the last one's to the archive's end.
//
// The cache lives from the first directory read to FreePackCache at exit; a
// directory once cached is never moved or changed. Any thread may read
// directories: the cache's search and additions take its lock.
#pragma once

#include <cstdint>
#include <vector>

#include "core/text.h"

class YFileReader;

constexpr uint32_t PackHeaderSize = 22;
constexpr uint32_t PackMaxNameLength = 260;

struct PackEntry {
    uint32_t unpackedSize = 0;
    uint32_t offset = 0;
    uint32_t nameLength = 0;
    // Read from version 2 archives, unused; 0xFFFFFFFF and 0 for version 1.
    uint32_t unused1 = 0xFFFFFFFFu;
    uint32_t unused2 = 0;
    char name[PackMaxNameLength + 1] = {};  // lower-cased
    uint32_t checksum = 0;                  // CRC-32 of name
};

struct PackDirectory {
    YTextLong path;  // the cache key
    uint8_t header[6] = {};
    uint32_t entryCount = 0;
    uint8_t unused[12] = {};
    std::vector<PackEntry> entries;

    uint8_t Version() const { return header[1]; }
    uint8_t Compression() const { return header[5]; }
};

// The cached directory of the archive at path, or one read from archive and
// added to the cache. Null with error 5 when the archive is damaged (short
// header or table, a name longer than 260, an entry count the file cannot
// hold, offsets past the end or running backwards), 6 without memory, 7 for
// a version other than 1 or 2. A refused archive is not cached.
const PackDirectory* ReadPackDirectory(YFileReader& archive, const char* path, int32_t& error);

// Reads the directory of every plain file in folder (a path ending in a
// separator) into the cache. Files that are not archives are passed over.
void PreloadPacks(const char* folder);

// Frees every cached directory. At process exit only: directories handed out
// before are gone.
void FreePackCache();
