/*
 * Fetches resources by name from one archive or from a folder of loose files. For an archive, the
 * lookup goes from the lower-cased name to the cached directory, then to the matching entry's byte
 * range, which is read and unpacked by the method the header sets for the whole archive. For a
 * folder, the joined path is read whole. The base-class helpers rest on the virtual Load, so they
 * work for either kind. OpenPack consults the process-wide mode once per call, and a pack keeps
 * its kind afterwards.
 */
#include "core/files/packer.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include <zlib.h>

#include "core/math/crc32.h"
#include "core/files/lzw.h"
#include "core/files/memory_file.h"
#include "core/files/pack_directory.h"

namespace {

// Process lifetime; written once at the start of initialisation.
std::atomic<bool> g_looseFiles{false};

// Entry compression, the archive header's byte 5.
constexpr uint8_t PackStored = 0;
constexpr uint8_t PackZlib = 1;
constexpr uint8_t PackLzw = 2;

// Deflate never packs better than about 1032 to 1; an entry claiming more is
// damaged, and its size is not worth allocating.
constexpr uint64_t ZlibMaxRatio = 1032;


// Replaces a null or overlong path, so the constructor can hand the result to both the file and
// m_path without checks of its own.
const char* PathIfItFits(const char* path)
{
    return path != nullptr && std::strlen(path) <= static_cast<size_t>(PackMaxPathLength) ? path : "";
}

} // namespace

YPacker::~YPacker() = default;

YMemoryFile* YPacker::LoadMemoryFile(const char* name)
{
    // Load's error code is dropped here: a failure shows only as the null data passed on. The
    // caller deletes the returned object.
    uint8_t* data = nullptr;
    uint32_t size = 0;
    Load(name, data, size);
    return new YMemoryFile(name, data, static_cast<int32_t>(size), true);
}

bool YPacker::HasEntry(const char* name)
{
    uint8_t* data = nullptr;
    uint32_t size = 0;
    Load(name, data, size);
    // A buffer can come back with size 0, for an empty stored entry, so both are tested and the
    // buffer is freed either way.
    const bool found = data != nullptr && size > 0;
    delete[] data;
    return found;
}

CYPacker::CYPacker(const char* archivePath)
    : m_archive(PathIfItFits(archivePath), YFile::ReadBinary)
{
    // The path serves as the directory cache's key; 259 characters and the terminator just fill
    // m_path.
    TextCopy(m_path, PathIfItFits(archivePath));
}

int32_t CYPacker::Load(const char* name, uint8_t*& data, uint32_t& size)
{
    // Cleared before the first check, so the early returns leave no stale pointer for the caller
    // to free.
    data = nullptr;
    size = 0;
    if (!HasText(name) || !IsOpen() || std::strlen(name) > static_cast<size_t>(PackMaxLookupLength)) {
        return PackErrorNotOpen;
    }
    YTextLong lookup(name);
    // Directory names are lower-case and their checksums are taken from that form, so this must
    // come before Crc32Text: "Door.DAT" is looked up as "door.dat".
    lookup.ToLower();
    const size_t lookupLength = static_cast<size_t>(lookup.Length());
    const uint32_t checksum = Crc32Text(lookup);

    // The size is measured on every call because the last entry has no successor and ends where
    // the archive does.
    if (!m_archive.Seek(0, YFileReader::SeekFromEnd)) {
        return PackErrorRead;
    }
    const int32_t archiveSize = m_archive.Tell();
    if (archiveSize < 0) {
        return PackErrorRead;
    }
    int32_t error = PackErrorNone;
    const PackDirectory* directory = ReadPackDirectory(m_archive, m_path, error);
    if (directory == nullptr) {
        return error;
    }
    const uint8_t compression = directory->Compression();
    if (compression != PackStored && compression != PackZlib && compression != PackLzw) {
        return PackErrorRead;
    }

    const std::vector<PackEntry>& entries = directory->entries;
    size_t index = 0;
    // The checksum goes first, so text is compared only on a checksum match; the first match in
    // table order wins.
    while (index < entries.size() &&
           !(entries[index].checksum == checksum &&
             std::strncmp(entries[index].name, lookup, lookupLength) == 0)) {
        ++index;
    }
    if (index == entries.size()) {
        return PackErrorNone;
    }
    const PackEntry& entry = entries[index];

    // The directory checked its offsets against the archive as it was read;
    // check again against the archive as it is now.
    const uint32_t end =
        index + 1 < entries.size() ? entries[index + 1].offset : static_cast<uint32_t>(archiveSize);
    // With offsets 1000 and 1400 the first entry holds 400 bytes; if it were last in a 1500-byte
    // archive it would hold 500. Equal offsets pass as an empty entry.
    if (end < entry.offset || end > static_cast<uint32_t>(archiveSize)) {
        return PackErrorRead;
    }
    const uint32_t stored = end - entry.offset;
    // Measuring the size left the position at the end. The cast cannot overflow: the offset is at
    // most archiveSize, itself a non-negative int32_t.
    if (!m_archive.Seek(static_cast<int32_t>(entry.offset), YFileReader::SeekFromStart)) {
        return PackErrorRead;
    }
    uint8_t* packed = new (std::nothrow) uint8_t[stored == 0 ? 1 : stored];
    if (packed == nullptr) {
        return PackErrorNoMemory;
    }
    if (!ReadExactly(m_archive, packed, stored)) {
        delete[] packed;
        return PackErrorRead;
    }

    // The block just read becomes the caller's buffer without a copy, and its size comes from the
    // offsets, not from the table's unpacked size.
    if (compression == PackStored) {
        data = packed;
        size = stored;
        return PackErrorNone;
    }

    if (compression == PackLzw) {
        const bool decoded = LzwDecode(packed, stored, data, size);
        delete[] packed;
        return decoded ? PackErrorNone : PackErrorRead;
    }

    const uint32_t unpacked = entry.unpackedSize;
    // Tested before allocating: 10 stored bytes allow at most 10 * 1032 + 64 = 10384. The product
    // is 64-bit because a large stored length would overflow 32 bits.
    if (unpacked > static_cast<uint64_t>(stored) * ZlibMaxRatio + 64) {
        delete[] packed;
        return PackErrorRead;
    }
    uint8_t* out = new (std::nothrow) uint8_t[unpacked == 0 ? 1 : unpacked];
    if (out == nullptr) {
        delete[] packed;
        return PackErrorNoMemory;
    }
    // uncompress takes the buffer's capacity here and returns the bytes written, so output shorter
    // than the table states is refused below as well.
    uLongf outSize = unpacked;
    const int status = uncompress(out, &outSize, packed, stored);
    delete[] packed;
    if (status != Z_OK || outSize != unpacked) {
        delete[] out;
        return PackErrorRead;
    }
    data = out;
    size = unpacked;
    return PackErrorNone;
}

bool CYPacker::HasEntry(const char* name)
{
    if (!HasText(name) || !IsOpen() || std::strlen(name) > static_cast<size_t>(PackMaxLookupLength)) {
        return false;
    }
    YTextLong lookup(name);
    lookup.ToLower();
    const size_t lookupLength = static_cast<size_t>(lookup.Length());
    const uint32_t checksum = Crc32Text(lookup);
    if (!m_archive.Seek(0, YFileReader::SeekFromEnd)) {
        return false;
    }
    const int32_t archiveSize = m_archive.Tell();
    int32_t error = PackErrorNone;
    const PackDirectory* directory = archiveSize < 0 ? nullptr : ReadPackDirectory(m_archive, m_path, error);
    if (directory == nullptr) {
        return false;
    }
    const std::vector<PackEntry>& entries = directory->entries;
    for (size_t index = 0; index < entries.size(); ++index) {
        const PackEntry& entry = entries[index];
        if (entry.checksum != checksum || std::strncmp(entry.name, lookup, lookupLength) != 0) {
            continue;
        }
        const uint32_t end =
            index + 1 < entries.size() ? entries[index + 1].offset : static_cast<uint32_t>(archiveSize);
        // Unlike in Load, equal offsets fail here, since an entry without stored bytes cannot give
        // a non-empty block.
        if (end <= entry.offset || end > static_cast<uint32_t>(archiveSize)) {
            return false;
        }
        // A stored entry is already known to have bytes; a compressed one is judged by the
        // unpacked size in the table.
        return directory->Compression() == PackStored || entry.unpackedSize > 0;
    }
    return false;
}

YDirPacker::YDirPacker(const char* folder)
    : m_folder(folder)
{
    const int32_t length = m_folder.Length();
    // Either separator counts as an ending. An empty folder stays empty, so names then resolve
    // against the working folder.
    if (length > 0 && m_folder.c_str()[length - 1] != '\\' && m_folder.c_str()[length - 1] != '/') {
        m_folder.Append("\\");
    }
}

int32_t YDirPacker::Load(const char* name, uint8_t*& data, uint32_t& size)
{
    data = nullptr;
    size = 0;
    if (!HasText(name)) {
        return PackErrorNotOpen;
    }
    const std::string path = std::string(m_folder.c_str()) + name;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return PackErrorNotOpen;
    }
    long length = -1;
    if (std::fseek(file, 0, SEEK_END) == 0) {
        length = std::ftell(file);
    }
    // Where long has 64 bits, the upper limit keeps the length within int32_t. A failed seek or
    // ftell leaves -1 and ends here too.
    if (length <= 0 || length > 0x7fffffffL || std::fseek(file, 0, SEEK_SET) != 0) {
        std::fclose(file);
        return PackErrorShortFile;
    }
    uint8_t* buffer = new (std::nothrow) uint8_t[static_cast<size_t>(length)];
    if (buffer == nullptr) {
        std::fclose(file);
        return PackErrorNoMemory;
    }
    const size_t read = std::fread(buffer, 1, static_cast<size_t>(length), file);
    std::fclose(file);
    if (read != static_cast<size_t>(length)) {
        delete[] buffer;
        return PackErrorShortFile;
    }
    data = buffer;
    size = static_cast<uint32_t>(length);
    return PackErrorNone;
}

bool YDirPacker::HasEntry(const char* name)
{
    if (!HasText(name)) {
        return false;
    }
    const std::string path = std::string(m_folder.c_str()) + name;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return false;
    }
    long length = -1;
    if (std::fseek(file, 0, SEEK_END) == 0) {
        length = std::ftell(file);
    }
    std::fclose(file);
    return length > 0;
}

void SetPackLooseFiles(bool looseFiles) { g_looseFiles.store(looseFiles); }

bool PackLooseFiles() { return g_looseFiles.load(); }

YPacker* OpenPack(const char* name)
{
    if (PackLooseFiles()) {
        return OpenFolderPack(name);
    }
    YTextLong path("Data\\");
    path.Append(name);
    path.Append(".ysip");
    return new CYPacker(path);
}

YPacker* OpenFolderPack(const char* name)
{
    // The text already ends in a separator, so YDirPacker adds none. Nothing on disk is touched
    // until a resource is asked for.
    YTextLong folder("Base\\");
    folder.Append(name);
    folder.Append("\\");
    return new YDirPacker(folder);
}
