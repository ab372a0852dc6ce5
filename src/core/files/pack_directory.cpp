/*
 * Reads the entry tables of pack archives and keeps them for the life of the process.
 * ReadPackDirectory looks a path up in the shared cache and, when it is new, has ParseDirectory
 * check and read the table from the open archive. PreloadPacks does this ahead of time for the
 * files of one folder. The cache owns the directories and callers get plain pointers, which stay
 * valid until FreePackCache.
 */
#include "core/files/pack_directory.h"

#include <cctype>
#include <cstring>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <system_error>

#include "core/byte_reader.h"
#include "core/math/crc32.h"
#include "core/critical_section.h"
#include "core/files/file.h"
#include "core/files/packer.h"

namespace {

// Process lifetime; filled by PreloadPacks at start-up, then by any thread
// that opens an archive not seen before. The lock guards the list: searches
// and additions alike.
struct PackCache {
    YCriticalSection lock;
    // Held by pointer so that a directory keeps its address when the vector grows; callers keep
    // such addresses.
    std::vector<std::unique_ptr<PackDirectory>> directories;
};

PackCache& Cache()
{
    // Built on the first call, which C++ makes safe even when several threads arrive together.
    static PackCache cache;
    return cache;
}

// Size of the archive, -1 when it cannot be taken.
int64_t ArchiveSize(YFileReader& archive)
{
    // Leaves the position at the end, so the caller has to seek back before reading.
    if (!archive.Seek(0, YFileReader::SeekFromEnd)) {
        return -1;
    }
    return archive.Tell();
}

std::unique_ptr<PackDirectory> ParseDirectory(YFileReader& archive, const char* path, int32_t& error)
{
    // Set first as the default: the returns below that name no other error report a read error.
    error = PackErrorRead;
    const int64_t size = ArchiveSize(archive);
    if (size < 0 || !archive.Seek(0, YFileReader::SeekFromStart)) {
        return nullptr;
    }

    std::unique_ptr<PackDirectory> directory(new (std::nothrow) PackDirectory);
    if (!directory) {
        error = PackErrorNoMemory;
        return nullptr;
    }
    directory->path = path;

    uint8_t head[PackHeaderSize];
    const uint32_t headSize = size < PackHeaderSize ? static_cast<uint32_t>(size) : PackHeaderSize;
    if (headSize < sizeof(directory->header) || !ReadExactly(archive, head, headSize)) {
        return nullptr;
    }
    ByteReader header(head, headSize);
    header.Bytes(directory->header, sizeof(directory->header));
    const uint8_t version = directory->Version();
    if (version != 1 && version != 2) {
        error = PackErrorVersion;
        return nullptr;
    }
    const uint32_t count = header.U32();
    header.Bytes(directory->unused, sizeof(directory->unused));
    if (!header.Ok()) {
        return nullptr;
    }
    directory->entryCount = count;

    // The count is checked against what the file can hold before anything is
    // allocated for it; the table is read in one piece, never more than the
    // file's rest.
    const uint64_t fixedPart = version == 1 ? 12 : 20;
    const uint64_t room = static_cast<uint64_t>(size) - PackHeaderSize;
    // With 100 bytes left, version 1 allows 100 / 12 = 8 entries, and a count of 9 is refused.
    if (count > room / fixedPart) {
        return nullptr;
    }
    // Names vary in length, so the table's true size is not known yet. This takes the longest it
    // could be, and the bytes read may run on into what follows the table.
    const uint64_t longest = static_cast<uint64_t>(count) * (fixedPart + PackMaxNameLength);
    const uint32_t tableSize = static_cast<uint32_t>(longest < room ? longest : room);
    std::unique_ptr<uint8_t[]> table(new (std::nothrow) uint8_t[tableSize == 0 ? 1 : tableSize]);
    if (!table) {
        error = PackErrorNoMemory;
        return nullptr;
    }
    if (!ReadExactly(archive, table.get(), tableSize)) {
        return nullptr;
    }
    try {
        directory->entries.reserve(count);
    } catch (const std::bad_alloc&) {
        error = PackErrorNoMemory;
        return nullptr;
    }

    ByteReader records(table.get(), tableSize);
    for (uint32_t i = 0; i < count; ++i) {
        PackEntry entry;
        entry.unpackedSize = records.U32();
        entry.offset = records.U32();
        if (version == 2) {
            entry.unused1 = records.U32();
            entry.unused2 = records.U32();
        }
        entry.nameLength = records.U32();
        // The order matters: the length is checked before it is used to copy into the name array
        // and to place the terminator.
        if (!records.Ok() || entry.nameLength > PackMaxNameLength ||
            !records.Bytes(entry.name, entry.nameLength)) {
            return nullptr;
        }
        // Entries lie in table order: an offset past the end or before the
        // previous one would make a stored length wrap.
        if (entry.offset > static_cast<uint64_t>(size) ||
            (i > 0 && entry.offset < directory->entries.back().offset)) {
            return nullptr;
        }
        entry.name[entry.nameLength] = '\0';
        for (uint32_t c = 0; c < entry.nameLength; ++c) {
            // The cast is needed because tolower is undefined for negative char values.
            entry.name[c] = static_cast<char>(std::tolower(static_cast<unsigned char>(entry.name[c])));
        }
        // Taken after the lower-casing, so names that differ only in ASCII case get the same
        // checksum.
        entry.checksum = Crc32Text(entry.name);
        directory->entries.push_back(entry);
    }

    error = PackErrorNone;
    return directory;
}

} // namespace

const PackDirectory* ReadPackDirectory(YFileReader& archive, const char* path, int32_t& error)
{
    error = PackErrorNone;
    const char* key = path == nullptr ? "" : path;
    if (std::strlen(key) > PackMaxPathLength) {
        error = PackErrorNotOpen;
        return nullptr;
    }
    PackCache& cache = Cache();
    // Held across the read too: two threads opening the same new archive
    // read it once.
    YScopedLock hold(cache.lock);
    for (const std::unique_ptr<PackDirectory>& directory : cache.directories) {
        // Paths are compared byte for byte, so another spelling of the same path gets its own
        // directory. On a match the archive is not read at all.
        if (std::strcmp(directory->path.c_str(), key) == 0) {
            return directory.get();
        }
    }
    // A failure is not remembered; the next call for this path parses again.
    std::unique_ptr<PackDirectory> directory = ParseDirectory(archive, key, error);
    if (!directory) {
        return nullptr;
    }
    cache.directories.push_back(std::move(directory));
    return cache.directories.back().get();
}

void PreloadPacks(const char* folder)
{
    if (!HasText(folder)) {
        return;
    }
    std::error_code failure;
    std::filesystem::directory_iterator it(std::filesystem::path(folder), failure);
    const std::filesystem::directory_iterator end;
    // The error_code form of increment does not throw; a failure simply ends the scan.
    for (; !failure && it != end; it.increment(failure)) {
        std::error_code statusFailure;
        if (it->is_directory(statusFailure) || statusFailure) {
            continue;
        }
        // Joined without a separator, so folder must end with one. The result is also the cache
        // key, and later lookups must spell the path the same way.
        const std::string archivePath = std::string(folder) + it->path().filename().u8string();
        if (archivePath.size() > PackMaxPathLength) {
            continue;
        }
        YFile archive(archivePath.c_str(), YFile::ReadBinary);
        if (!archive.IsOpen()) {
            continue;
        }
        int32_t error = PackErrorNone;
        // The result is ignored on purpose: a file that does not parse as a pack is passed over
        // and the scan goes on.
        ReadPackDirectory(archive, archivePath.c_str(), error);
    }
}

void FreePackCache()
{
    PackCache& cache = Cache();
    YScopedLock hold(cache.lock);
    // Destroys the directories, so no pointer from ReadPackDirectory may be used after this. A
    // later call reads its archive afresh.
    cache.directories.clear();
}
