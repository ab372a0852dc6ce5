/*
 * Builds pack archives in memory, with file data stored as is, zlib-compressed or LZW-coded, and
 * writes byte vectors to disk. BuildPackArchive compresses every file first, because the table in
 * front of the data needs each packed size to work out the offsets. The LZW side appends
 * fixed-width codes through BitWriter after a small header. LzwEncode has to number and empty its
 * dictionary in step with the decoder, which rebuilds the same entries from the codes alone.
 */
#include "formats/pack_writer.h"

#include <cstdio>
#include <filesystem>
#include <system_error>
#include <unordered_map>

#include <zlib.h>

#include "core/byte_writer.h"

namespace {

// Appends bits to a vector it does not own, starting after the bytes already there. The position
// is counted in bits, so nothing else may append to the vector while a writer is in use.
class BitWriter {
public:
    explicit BitWriter(std::vector<uint8_t>& bytes) : m_bytes(bytes), m_bit(bytes.size() * 8) {}

    void Put(uint32_t code, uint32_t width)
    {
        // Lowest bit first, running across byte borders: code 257 at width 9 on a fresh byte gives
        // 01 and then sets bit 0 of the next byte. Unused bits of the last byte stay zero, and
        // code bits above width are dropped.
        for (uint32_t i = 0; i < width; ++i, ++m_bit) {
            if (m_bit / 8 >= m_bytes.size()) {
                m_bytes.push_back(0);
            }
            if ((code >> i) & 1u) {
                m_bytes[m_bit / 8] |= static_cast<uint8_t>(1u << (m_bit % 8));
            }
        }
    }

private:
    std::vector<uint8_t>& m_bytes;
    size_t m_bit;
};

std::vector<uint8_t> LzwHeader(uint32_t unpackedSize, uint32_t width)
{
    ByteWriter header;
    header.U32(unpackedSize).U8(static_cast<uint8_t>(width));
    return header.Release();
}

std::vector<uint8_t> ZlibPack(const std::vector<uint8_t>& data)
{
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    std::vector<uint8_t> packed(size);
    // An empty result means failure, as even empty input packs to a few bytes.
    if (compress(packed.data(), &size, data.data(), static_cast<uLong>(data.size())) != Z_OK) {
        return {};
    }
    packed.resize(size);
    return packed;
}

} // namespace

std::vector<uint8_t> LzwPackCodes(uint32_t unpackedSize, uint32_t width,
                                  const std::vector<uint32_t>& codes)
{
    std::vector<uint8_t> bytes = LzwHeader(unpackedSize, width);
    BitWriter bits(bytes);
    // The codes are written as given, without checking them against unpackedSize or a dictionary,
    // so a caller can form streams LzwEncode would not produce.
    for (uint32_t code : codes) {
        bits.Put(code, width);
    }
    return bytes;
}

std::vector<uint8_t> LzwEncode(const std::vector<uint8_t>& data, uint32_t width)
{
    std::vector<uint8_t> bytes = LzwHeader(static_cast<uint32_t>(data.size()), width);
    if (data.empty()) {
        return bytes;
    }
    BitWriter bits(bytes);
    // Codes below 256 stand for single bytes, so width 9 leaves 512 - 256 = 256 dictionary
    // entries. The width must be above 8 for there to be any.
    const uint32_t limit = (1u << width) - 256u;
    // (prefix code << 8 | next byte) -> code.
    std::unordered_map<uint32_t, uint32_t> dictionary;
    uint32_t count = 0;
    // From here on, current is the code of the longest known run ending at the last byte read, not
    // yet written. Four bytes of 65 come out as 65, 256, 65.
    uint32_t current = data[0];
    for (size_t i = 1; i < data.size(); ++i) {
        const uint32_t next = data[i];
        const auto found = dictionary.find((current << 8) | next);
        if (found != dictionary.end()) {
            current = found->second;
            continue;
        }
        bits.Put(current, width);
        // The decoder adds the entry for (current, next) after reading the
        // next code, emptying the dictionary first when it is full.
        bool reachable = true;
        if (count == limit) {
            dictionary.clear();
            count = 0;
            // The new entry's prefix is a code of the emptied dictionary
            // unless it is a single byte: the entry still takes its place
            // but cannot be reached by extending a code of the new one.
            reachable = current < 256;
        }
        if (reachable) {
            dictionary[(current << 8) | next] = 256 + count;
        }
        // Counted even when the entry was not stored, since the decoder uses up that number too;
        // otherwise later codes would be off by one.
        ++count;
        current = next;
    }
    // The run still pending when the data ends.
    bits.Put(current, width);
    return bytes;
}

PackFixtureArchive BuildPackArchive(const std::vector<PackFixtureFile>& files, uint8_t version,
                                    uint8_t compression, uint32_t lzwWidth)
{
    std::vector<std::vector<uint8_t>> packed;
    for (const PackFixtureFile& file : files) {
        if (compression == PackFixtureZlib) {
            packed.push_back(ZlibPack(file.data));
        } else if (compression == PackFixtureLzw) {
            packed.push_back(LzwEncode(file.data, lzwWidth));
        } else {
            packed.push_back(file.data);
        }
    }

    size_t tableSize = 0;
    for (const PackFixtureFile& file : files) {
        // The fixed part of a record is three words in version 1 and five in the others, followed
        // by the name without a terminator.
        tableSize += (version == 1 ? 12 : 20) + file.name.size();
    }

    PackFixtureArchive archive;
    ByteWriter out;
    out.U8('Y').U8(version).U8(0).U8(0).U8(0).U8(compression);
    out.U32(static_cast<uint32_t>(files.size())).Zeros(12);
    // Data starts after the 22-byte header and the table. Version 1 with names "a" and "bc" has a
    // table of 13 + 14 = 27 bytes, so the first file lies at 49.
    uint32_t offset = static_cast<uint32_t>(22 + tableSize);
    for (size_t i = 0; i < files.size(); ++i) {
        archive.recordOffsets.push_back(out.Size());
        archive.dataOffsets.push_back(offset);
        // The record holds the unpacked size, while offset advances by the packed one.
        out.U32(static_cast<uint32_t>(files[i].data.size())).U32(offset);
        if (version != 1) {
            out.U32(0xA5A5A5A5u).U32(static_cast<uint32_t>(i));
        }
        out.U32(static_cast<uint32_t>(files[i].name.size()));
        out.Bytes(files[i].name.data(), files[i].name.size());
        offset += static_cast<uint32_t>(packed[i].size());
    }
    for (const std::vector<uint8_t>& data : packed) {
        out.Bytes(data.data(), data.size());
    }
    archive.bytes = out.Release();
    return archive;
}

bool WriteFixtureFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) {
        // An error here is not reported directly: if the folder is missing, fopen fails and the
        // function returns false.
        std::error_code ignored;
        std::filesystem::create_directories(parent, ignored);
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    // An empty vector may have a null data pointer, so fwrite is skipped; the file is still
    // created, with no content.
    const size_t written = bytes.empty() ? 0 : std::fwrite(bytes.data(), 1, bytes.size(), file);
    // fclose writes out buffered bytes, so its result counts as much as that of fwrite.
    const bool closed = std::fclose(file) == 0;
    return closed && written == bytes.size();
}

bool WriteLooseFiles(const std::string& folder, const std::vector<PackFixtureFile>& files)
{
    for (const PackFixtureFile& file : files) {
        // The two strings are joined as they are, so folder must bring its own trailing separator.
        // The first failure stops the loop and leaves the files already written in place.
        if (!WriteFixtureFile(folder + file.name, file.data)) {
            return false;
        }
    }
    return true;
}
