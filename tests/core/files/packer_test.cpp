/*
 * Checks the packs that resources are loaded from: single-file archives read by CYPacker and
 * folders of loose files read by YDirPacker, both behind YPacker. Most tests build an archive in
 * memory, write it to a scratch folder, sometimes damage it first, then load entries and compare
 * the result code and the bytes. Archive directories are kept by path in a cache that outlives the
 * pack objects, so tests use a new path for each archive unless the cache itself is under test.
 */
#include "core/files/packer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/byte_writer.h"
#include "core/files/memory_file.h"
#include "core/files/pack_directory.h"
#include "support/writers/pack_writer.h"
#include "support/writers/text_bytes.h"

namespace {

// Result of one load. hasData is kept apart from bytes because an empty archive entry gives a
// non-null array of size 0, while a missing one gives null; bytes alone would look the same for
// both.
struct Loaded {
    int32_t code = -1;
    bool hasData = false;
    std::vector<uint8_t> bytes;
};

Loaded LoadFrom(YPacker& pack, const char* name)
{
    // Both outputs start with junk values, so Load has to set them itself even when it fails. If
    // it left the pointer alone, the test would go on to use and free address 1.
    uint8_t* data = reinterpret_cast<uint8_t*>(1);
    uint32_t size = 99;
    Loaded result;
    result.code = pack.Load(name, data, size);
    // Takes over the array at once, so it is freed however the function ends; a null pointer is
    // fine here too.
    std::unique_ptr<uint8_t[]> owned(data);
    result.hasData = data != nullptr;
    if (data != nullptr) {
        result.bytes.assign(data, data + size);
    } else {
        EXPECT_EQ(size, 0u) << name;
    }
    return result;
}

Loaded LoadFrom(const std::string& archivePath, const char* name)
{
    // The pack object lasts for this one load. Whatever a second call on the same path still knows
    // must come from the cache, which the cache tests rely on.
    CYPacker pack(archivePath.c_str());
    return LoadFrom(pack, name);
}

// Repeatable pseudo-random bytes with values from 0 to alphabet - 1. The same arguments give the
// same bytes, and a small alphabet such as the 12 used for Big.bin makes the data compressible.
std::vector<uint8_t> Pattern(size_t size, uint32_t seed, uint32_t alphabet = 256)
{
    std::vector<uint8_t> out(size);
    uint32_t state = seed;
    for (uint8_t& b : out) {
        state = state * 1103515245u + 12345u;
        b = static_cast<uint8_t>((state >> 16) % alphabet);
    }
    return out;
}

// Mixed-case names, a sub-folder, sizes from one byte to one large entry
// that crosses many LZW dictionary resets.
std::vector<PackFixtureFile> SampleFiles()
{
    return {
        {"Meshes\\Rock_01.yvb", Pattern(3000, 1)},
        {"readme.TXT", TextBytes("Packs hold every resource of the client.\r\n")},
        {"Big.bin", Pattern(70000, 2, 12)},
        {"x", TextBytes("!")},
    };
}

class PackerLooseFiles {
public:
    // The initialiser reads the old mode before the body changes it, so the destructor can put it
    // back.
    explicit PackerLooseFiles(bool loose) : m_saved(PackLooseFiles()) { SetPackLooseFiles(loose); }
    ~PackerLooseFiles() { SetPackLooseFiles(m_saved); }

private:
    bool m_saved;
};

std::string Upper(std::string text)
{
    for (char& c : text) {
        // Changes plain ASCII letters only, so digits, dots and backslashes stay as they are and
        // the result does not depend on the locale.
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return text;
}

std::string Lower(std::string text)
{
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}

} // namespace

TEST(PackArchive, EveryVersionAndCompressionReadsBackTheSameBytes)
{
    ScratchFolder scratch;
    std::vector<PackFixtureFile> files = SampleFiles();
    files.push_back({"empty.dat", {}});
    for (uint8_t version : {1, 2}) {
        for (uint8_t compression : {PackFixtureStored, PackFixtureZlib, PackFixtureLzw}) {
            const std::string what =
                "version " + std::to_string(version) + ", compression " + std::to_string(compression);
            // A path of its own for each of the 2 * 3 = 6 combinations, so that no directory
            // cached for an earlier one is used.
            const std::string path = scratch.Path() + UniquePackName("all") + ".ysip";
            ASSERT_TRUE(WriteFixtureFile(path, BuildPackArchive(files, version, compression).bytes));
            CYPacker pack(path.c_str());
            ASSERT_TRUE(pack.IsOpen()) << what;
            for (const PackFixtureFile& file : files) {
                // Names are found whatever their case.
                for (const std::string& name : {file.name, Upper(file.name), Lower(file.name)}) {
                    const Loaded loaded = LoadFrom(pack, name.c_str());
                    EXPECT_EQ(loaded.code, PackErrorNone) << what << ": " << name;
                    EXPECT_TRUE(loaded.hasData) << what << ": " << name;
                    EXPECT_TRUE(loaded.bytes == file.data) << what << ": " << name;
                    // The directory answers as a load would.
                    EXPECT_EQ(pack.HasEntry(name.c_str()), !file.data.empty()) << what << ": " << name;
                    // The qualified call runs the base class's HasEntry on the same pack, so the
                    // general answer is held to the same result as the archive's own. An empty
                    // entry counts as absent in both, although loading it succeeds with an array
                    // of size 0.
                    EXPECT_EQ(pack.YPacker::HasEntry(name.c_str()), !file.data.empty()) << what << ": " << name;
                }
            }
            const Loaded missing = LoadFrom(pack, "Meshes\\Rock_02.yvb");
            // A name that is not in the archive is no error: the code is PackErrorNone and the
            // data null. A caller has to look at the pointer as well as the code.
            EXPECT_EQ(missing.code, PackErrorNone) << what;
            EXPECT_FALSE(missing.hasData) << what;
            EXPECT_FALSE(pack.HasEntry("Meshes\\Rock_02.yvb")) << what;
        }
    }
}

TEST(PackArchive, OpenPackReadsArchivesOrLooseFoldersByMode)
{
    const std::string name = UniquePackName("Standard");
    const std::vector<PackFixtureFile> files = SampleFiles();
    StandardPackFiles standard;
    ASSERT_TRUE(standard.WriteArchive(name, BuildPackArchive(files, 2, PackFixtureZlib).bytes));
    // The same files under the same pack name in both places, so the mode alone decides which copy
    // is read.
    ASSERT_TRUE(standard.WriteLoose(name, files));

    for (bool loose : {false, true}) {
        // Must come before OpenPack, which picks the pack type from the mode at that moment.
        PackerLooseFiles mode(loose);
        std::unique_ptr<YPacker> pack(OpenPack(name.c_str()));
        if (loose) {
            // The cast gives null for another pack type, so it proves which class OpenPack chose
            // before the path is looked at.
            const YDirPacker* folder = dynamic_cast<const YDirPacker*>(pack.get());
            ASSERT_NE(folder, nullptr);
            EXPECT_STREQ(folder->Folder(), ("Base\\" + name + "\\").c_str());
        } else {
            const CYPacker* archive = dynamic_cast<const CYPacker*>(pack.get());
            ASSERT_NE(archive, nullptr);
            EXPECT_STREQ(archive->Path(), ("Data\\" + name + ".ysip").c_str());
            EXPECT_TRUE(archive->IsOpen());
        }
        for (const PackFixtureFile& file : files) {
            const Loaded loaded = LoadFrom(*pack, file.name.c_str());
            EXPECT_EQ(loaded.code, PackErrorNone) << "loose " << loose << ": " << file.name;
            EXPECT_TRUE(loaded.bytes == file.data) << "loose " << loose << ": " << file.name;
            EXPECT_EQ(pack->HasEntry(file.name.c_str()), !file.data.empty()) << "loose " << loose;
        }
        EXPECT_FALSE(pack->HasEntry("no_such_file.mesh"));
        // A folder pack whatever the mode.
        std::unique_ptr<YPacker> folderPack(OpenFolderPack(name.c_str()));
        const Loaded loaded = LoadFrom(*folderPack, "readme.TXT");
        EXPECT_EQ(loaded.code, PackErrorNone);
        EXPECT_TRUE(loaded.bytes == files[1].data);
    }

    // A missing archive still gives a pack; every load on it gives 1.
    PackerLooseFiles mode(false);
    std::unique_ptr<YPacker> missing(OpenPack(UniquePackName("Missing").c_str()));
    // OpenPack does not return null for an archive that is not there, so the failure shows only
    // when something is loaded.
    EXPECT_EQ(LoadFrom(*missing, "readme.TXT").code, PackErrorNotOpen);
    EXPECT_FALSE(missing->HasEntry("readme.TXT"));
}

TEST(PackArchive, LoadMemoryFileOwnsTheDataOrIsNotOpen)
{
    ScratchFolder scratch;
    const std::string path = scratch.Path() + "memory.ysip";
    const std::vector<PackFixtureFile> files = SampleFiles();
    ASSERT_TRUE(WriteFixtureFile(path, BuildPackArchive(files, 1, PackFixtureStored).bytes));
    CYPacker pack(path.c_str());

    std::unique_ptr<YMemoryFile> file(pack.LoadMemoryFile("README.txt"));
    ASSERT_TRUE(file->IsOpen());
    // The file carries the name as the caller spelled it, not "readme.TXT" as stored in the
    // archive.
    EXPECT_STREQ(file->GetName(), "README.txt");
    ASSERT_EQ(file->Size(), static_cast<int32_t>(files[1].data.size()));
    std::vector<uint8_t> read(files[1].data.size());
    ASSERT_TRUE(file->Read(read.data(), static_cast<int32_t>(read.size())));
    EXPECT_TRUE(read == files[1].data);

    std::unique_ptr<YMemoryFile> missing(pack.LoadMemoryFile("nothing.txt"));
    // A failed load still returns an object, which the caller must own and test with IsOpen.
    EXPECT_FALSE(missing->IsOpen());
}

TEST(PackArchive, VersionOtherThanOneOrTwoIsRefusedAndNotCached)
{
    ScratchFolder scratch;
    const std::string path = scratch.Path() + "v3.ysip";
    const std::vector<PackFixtureFile> files = SampleFiles();
    // Version 3 is laid out by the same writer and the data is intact, so the version is what the
    // load is refused for.
    ASSERT_TRUE(WriteFixtureFile(path, BuildPackArchive(files, 3, PackFixtureStored).bytes));
    const Loaded refused = LoadFrom(path, "x");
    EXPECT_EQ(refused.code, PackErrorVersion);
    EXPECT_FALSE(refused.hasData);

    // The same path as a good archive now reads: nothing of the refused one
    // was kept.
    ASSERT_TRUE(WriteFixtureFile(path, BuildPackArchive(files, 2, PackFixtureStored).bytes));
    const Loaded loaded = LoadFrom(path, "x");
    EXPECT_EQ(loaded.code, PackErrorNone);
    EXPECT_TRUE(loaded.bytes == files[3].data);
}

TEST(PackArchive, DamagedArchivesFailWithoutData)
{
    const std::vector<PackFixtureFile> files = SampleFiles();
    using Damage = std::function<void(PackFixtureArchive&)>;
    // Overwrites four bytes in place with the lowest byte first, the order in which the format
    // stores its numbers.
    const auto patchU32 = [](std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
        for (int i = 0; i < 4; ++i) {
            bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
        }
    };
    struct Case {
        const char* what;
        uint8_t version;
        uint8_t compression;
        const char* name;  // the entry loaded
        Damage damage;
        int32_t expected;
    };
    // The patches use the layout of a table record: unpacked size at +0, data offset at +4 and, in
    // version 1, name length at +8. Index 2 is Big.bin with 70000 bytes, so 70001 and 69999 each
    // miss by one. Index 3 is "x", the last entry. An entry's data ends where the next one's
    // begins, so moving the offset of entry 2 to just before entry 1 gives readme.txt a negative
    // length.
    const Case cases[] = {
        {"zlib data damaged", 2, PackFixtureZlib, "Big.bin",
         [](PackFixtureArchive& a) {
             // Flips bits in 40 bytes, starting 20 bytes into the packed data of Big.bin, so the
             // damage lies inside the stream and the table stays intact.
             for (size_t i = 20; i < 60; ++i) a.bytes[a.dataOffsets[2] + i] ^= 0x5A;
         },
         PackErrorRead},
        {"zlib unpacked size larger than the data", 2, PackFixtureZlib, "Big.bin",
         [&](PackFixtureArchive& a) { patchU32(a.bytes, a.recordOffsets[2], 70001); }, PackErrorRead},
        {"zlib unpacked size smaller than the data", 1, PackFixtureZlib, "Big.bin",
         [&](PackFixtureArchive& a) { patchU32(a.bytes, a.recordOffsets[2], 69999); }, PackErrorRead},
        {"zlib unpacked size beyond any deflate ratio", 1, PackFixtureZlib, "x",
         [&](PackFixtureArchive& a) { patchU32(a.bytes, a.recordOffsets[3], 0x7FFFFFF0u); }, PackErrorRead},
        {"offsets running backwards", 2, PackFixtureStored, "readme.txt",
         [&](PackFixtureArchive& a) { patchU32(a.bytes, a.recordOffsets[2] + 4, a.dataOffsets[1] - 1); },
         PackErrorRead},
        {"offset past the end", 1, PackFixtureStored, "x",
         [&](PackFixtureArchive& a) {
             // One past the file size, the smallest offset that lies beyond the end.
             patchU32(a.bytes, a.recordOffsets[3] + 4, static_cast<uint32_t>(a.bytes.size() + 1));
         },
         PackErrorRead},
        {"compression byte 3", 2, PackFixtureStored, "x",
         [](PackFixtureArchive& a) { a.bytes[5] = 3; }, PackErrorRead},
        {"entry count beyond the file", 2, PackFixtureStored, "x",
         [&](PackFixtureArchive& a) { patchU32(a.bytes, 6, 0xFFFFFFFFu); }, PackErrorRead},
        {"name length 261", 1, PackFixtureStored, "x",
         [&](PackFixtureArchive& a) { patchU32(a.bytes, a.recordOffsets[0] + 8, 261); }, PackErrorRead},
        {"cut in the header", 2, PackFixtureStored, "x",
         [](PackFixtureArchive& a) { a.bytes.resize(12); }, PackErrorRead},
        {"cut before the version", 2, PackFixtureStored, "x",
         [](PackFixtureArchive& a) { a.bytes.resize(1); }, PackErrorRead},
        {"cut in the table", 2, PackFixtureStored, "x",
         [](PackFixtureArchive& a) { a.bytes.resize(a.recordOffsets[3] + 6); }, PackErrorRead},
        {"cut in zlib data", 2, PackFixtureZlib, "x",
         [](PackFixtureArchive& a) { a.bytes.resize(a.bytes.size() - 3); }, PackErrorRead},
        {"cut in LZW data", 1, PackFixtureLzw, "x",
         [](PackFixtureArchive& a) { a.bytes.resize(a.bytes.size() - 2); }, PackErrorRead},
        {"LZW code past the dictionary", 2, PackFixtureLzw, "Big.bin",
         [](PackFixtureArchive& a) {
             // Code 1 of the entry (bits 52..63 at W = 12) set to 4095.
             uint8_t* at = &a.bytes[a.dataOffsets[2]];
             // At 12 bits a code, the first one fills bits 40 to 51, so byte 6 is shared: its low
             // half ends code 0 and its high half starts code 1. Setting just the high half keeps
             // code 0 valid.
             at[6] |= 0xF0;
             // The upper eight bits of code 1, which make it 4095 together with the four above.
             // After a single code the dictionary is still empty, so the value lies far outside
             // it.
             at[7] = 0xFF;
         },
         PackErrorRead},
    };
    ScratchFolder scratch;
    for (const Case& c : cases) {
        // Built anew for each case, so that damage does not add up from one case to the next.
        PackFixtureArchive archive = BuildPackArchive(files, c.version, c.compression);
        c.damage(archive);
        // A new name each time, or a directory cached from one case could answer for another.
        const std::string path = scratch.Path() + UniquePackName("damaged") + ".ysip";
        ASSERT_TRUE(WriteFixtureFile(path, archive.bytes));
        const Loaded loaded = LoadFrom(path, c.name);
        EXPECT_EQ(loaded.code, c.expected) << c.what;
        EXPECT_FALSE(loaded.hasData) << c.what;
    }
}

TEST(PackArchive, LookupNameLengths)
{
    ScratchFolder scratch;
    // The longest name that can be looked up. The second entry's 260 characters are accepted in
    // the table but are one too many for a lookup, so the entry is stored and yet cannot be
    // loaded.
    const std::string longest(259, 'n');
    const std::vector<PackFixtureFile> files = {{longest, TextBytes("longest")},
                                                {std::string(260, 'm'), TextBytes("stored only")}};
    const std::string path = scratch.Path() + "names.ysip";
    ASSERT_TRUE(WriteFixtureFile(path, BuildPackArchive(files, 2, PackFixtureStored).bytes));
    CYPacker pack(path.c_str());

    const Loaded found = LoadFrom(pack, longest.c_str());
    EXPECT_EQ(found.code, PackErrorNone);
    EXPECT_TRUE(found.bytes == files[0].data);
    // A name that cannot be looked up gives PackErrorNotOpen even though the archive is open,
    // unlike a valid name that is just missing, which gives PackErrorNone. The same holds for the
    // empty and the null name below.
    EXPECT_EQ(LoadFrom(pack, std::string(260, 'm').c_str()).code, PackErrorNotOpen);
    EXPECT_EQ(LoadFrom(pack, std::string(5000, 'm').c_str()).code, PackErrorNotOpen);
    EXPECT_EQ(LoadFrom(pack, "").code, PackErrorNotOpen);
    EXPECT_EQ(LoadFrom(pack, nullptr).code, PackErrorNotOpen);

    // An archive path longer than 259 characters is not opened.
    CYPacker tooLong((scratch.Path() + std::string(260, 'p')).c_str());
    // 260 characters behind the scratch path exceed the limit whatever the length of that path.
    EXPECT_FALSE(tooLong.IsOpen());
    EXPECT_EQ(LoadFrom(tooLong, longest.c_str()).code, PackErrorNotOpen);
}

TEST(PackFolder, LoadResults)
{
    ScratchFolder scratch;
    ASSERT_TRUE(WriteLooseFiles(scratch.Path(), {{"one.txt", TextBytes("1")}, {"empty.txt", {}}}));
    std::vector<std::string> roots = {scratch.Path()};
#ifdef _WIN32
    // Without its trailing separator the folder gets one.
    roots.push_back(scratch.Path().substr(0, scratch.Path().size() - 1));
#endif
    for (const std::string& root : roots) {
        YDirPacker pack(root.c_str());
        const Loaded one = LoadFrom(pack, "one.txt");
        EXPECT_EQ(one.code, PackErrorNone) << root;
        EXPECT_TRUE(one.bytes == TextBytes("1")) << root;
        const Loaded empty = LoadFrom(pack, "empty.txt");
        // Folders differ from archives here: an empty loose file gives an error code and null,
        // while an empty archive entry loads without error.
        EXPECT_EQ(empty.code, PackErrorShortFile) << root;
        EXPECT_FALSE(empty.hasData) << root;
        // A missing loose file is an error too, where an archive would report none and return
        // null.
        EXPECT_EQ(LoadFrom(pack, "missing.txt").code, PackErrorNotOpen) << root;
        EXPECT_EQ(LoadFrom(pack, "").code, PackErrorNotOpen) << root;
    }
}

TEST(PackFolder, EmptyFileThroughOpenPackInLooseMode)
{
    const std::string name = UniquePackName("Loose");
    StandardPackFiles standard;
    ASSERT_TRUE(standard.WriteLoose(name, {{"empty.mess", {}}}));
    // Set before OpenPack so that it returns a folder pack. The test shows that the short-file
    // result comes through the YPacker interface unchanged.
    PackerLooseFiles mode(true);
    std::unique_ptr<YPacker> pack(OpenPack(name.c_str()));
    const Loaded loaded = LoadFrom(*pack, "empty.mess");
    EXPECT_EQ(loaded.code, PackErrorShortFile);
    EXPECT_FALSE(loaded.hasData);
}

TEST(PackCache, PreloadKeepsTheDirectoryOfEveryArchiveInTheFolder)
{
    ScratchFolder scratch;
    const std::string a = scratch.Path() + "a.ysip";
    const std::string notArchive = scratch.Path() + "notes.txt";
    ASSERT_TRUE(WriteFixtureFile(a, BuildPackArchive({{"x", TextBytes("first")}}, 2, 0).bytes));
    ASSERT_TRUE(WriteFixtureFile(notArchive, TextBytes("hello, not an archive")));
    // "sub.ysip" is a folder whose name ends like an archive's, so the preload also meets an entry
    // that has the right ending but is not a file.
    ASSERT_TRUE(WriteFixtureFile(scratch.Path() + "sub.ysip" + "/inner.ysip",
                                 BuildPackArchive({{"x", TextBytes("inner")}}, 2, 0).bytes));

    PreloadPacks(scratch.Path().c_str());

    // The archive now on disk has "y" where "x" was, at the same offset: a
    // load by the old name finds it through the directory kept at preload.
    ASSERT_TRUE(WriteFixtureFile(a, BuildPackArchive({{"y", TextBytes("other")}}, 2, 0).bytes));
    Loaded loaded = LoadFrom(a, "x");
    EXPECT_EQ(loaded.code, PackErrorNone);
    EXPECT_TRUE(loaded.bytes == TextBytes("other"));
    // The directory from the preload does not know "y", so the entry is not found although it is
    // in the file now on disk.
    EXPECT_FALSE(LoadFrom(a, "y").hasData);

    // The file that was no archive was not kept.
    ASSERT_TRUE(WriteFixtureFile(notArchive, BuildPackArchive({{"z", TextBytes("zed")}}, 1, 0).bytes));
    // Had the text file been remembered as a failed archive, this load would fail; it succeeds
    // because the path is read again.
    loaded = LoadFrom(notArchive, "z");
    EXPECT_EQ(loaded.code, PackErrorNone);
    EXPECT_TRUE(loaded.bytes == TextBytes("zed"));

    // Emptied, the cache reads the archive afresh.
    FreePackCache();
    // The same load that found nothing before now succeeds, as the directory is read from the file
    // again.
    loaded = LoadFrom(a, "y");
    EXPECT_EQ(loaded.code, PackErrorNone);
    EXPECT_TRUE(loaded.bytes == TextBytes("other"));
}

TEST(PackCache, LateAdditionsFromManyThreads)
{
    // Archives first read after start-up, by several threads at once: each
    // thread walks all of them in its own order.
    ScratchFolder scratch;
    constexpr int Archives = 12;
    constexpr int Threads = 6;
    std::vector<std::string> paths;
    std::vector<std::vector<PackFixtureFile>> contents;
    for (int i = 0; i < Archives; ++i) {
        std::vector<PackFixtureFile> files;
        for (int f = 0; f < 20; ++f) {
            // Sizes run from 100 to 100 + 37 * 19 = 803 bytes. The seed i * 100 + f differs for
            // every file, since f stays below 100, so data taken from the wrong archive or entry
            // shows up as a mismatch.
            files.push_back({"file" + std::to_string(f), Pattern(100 + 37 * f, i * 100 + f)});
        }
        paths.push_back(scratch.Path() + UniquePackName("late") + ".ysip");
        ASSERT_TRUE(WriteFixtureFile(paths.back(), BuildPackArchive(files, 2, i % 3).bytes));
        contents.push_back(files);
    }
    // The threads only count, in atomics, and the checks run on the main thread after the joins.
    std::atomic<int> mismatches{0};
    std::atomic<int> loads{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < Threads; ++t) {
        // t is captured by value because the loop goes on changing it while the threads run. The
        // rest is taken by reference and is not modified until the joins.
        threads.emplace_back([&, t] {
            for (int round = 0; round < 3; ++round) {
                for (int k = 0; k < Archives; ++k) {
                    // Thread t starts at archive t and moves on by t + 1, modulo 12: thread 0
                    // takes 0, 1, 2 and thread 4 takes 4, 9, 2. The threads thus ask for the
                    // archives in different orders while the cache is being filled.
                    const int i = (k * (t + 1) + t) % Archives;
                    CYPacker pack(paths[i].c_str());
                    for (const PackFixtureFile& file : contents[i]) {
                        uint8_t* data = nullptr;
                        uint32_t size = 0;
                        const int32_t code = pack.Load(file.name.c_str(), data, size);
                        std::unique_ptr<uint8_t[]> owned(data);
                        // The order of the tests matters: memcmp runs only once the pointer is
                        // known to be set and the sizes to be equal, so it cannot read past either
                        // block.
                        if (code != PackErrorNone || data == nullptr || size != file.data.size() ||
                            std::memcmp(data, file.data.data(), size) != 0) {
                            ++mismatches;
                        }
                        ++loads;
                    }
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        // Joining comes before the counters are read and before the shared vectors go out of
        // scope.
        thread.join();
    }
    EXPECT_EQ(mismatches.load(), 0);
    // 6 threads * 3 rounds * 12 archives * 20 files = 4320 loads, which shows that no thread
    // stopped early.
    EXPECT_EQ(loads.load(), Threads * 3 * Archives * 20);
}

// Archives spelled out field by field from the format's table, without the
// fixture writer: both entry layouts, stored data, two entries.
TEST(PackArchive, ArchivesLaidOutByTheirTableRead)
{
    ScratchFolder scratch;
    for (uint8_t version : {1, 2}) {
        // Bytes of an entry before its name: size, offset and name length make 3 * 4 = 12 in
        // version 1, and version 2 has two more numbers, 5 * 4 = 20.
        const size_t entryHead = version == 1 ? 12 : 20;
        const size_t table = 22;
        // The table starts at 22, after 6 single bytes, the count and 12 unused bytes. With two
        // names of five letters the data starts at 22 + 24 + 10 = 56 in version 1 and 22 + 40 + 10
        // = 72 in version 2.
        const size_t data = table + 2 * entryHead + 5 + 5;
        ByteWriter w;
        w.U8(0xAA).U8(version).U8(0xBB).U8(0xCC).U8(0xDD).U8(0);  // compression 0: stored
        w.U32(2).Zeros(12);                                        // entry count, unused
        const auto entry = [&](uint32_t size, size_t offset, const char* name) {
            w.U32(size).U32(static_cast<uint32_t>(offset));
            if (version == 2)
                w.U32(7).U32(8);
            w.U32(5).Bytes(name, 5);
        };
        entry(5, data, "a.txt");
        entry(3, data + 5, "B.bin");
        // Confirms that the bytes written so far match the offsets already stored in the entries;
        // otherwise a failed load could be the test's own mistake.
        ASSERT_EQ(w.Size(), data);
        w.Bytes("hello", 5).U8(1).U8(2).U8(3);
        const std::string path = scratch.Path() + "laid_out_" + std::to_string(version) + ".ysip";
        ASSERT_TRUE(WriteFixtureFile(path, w.Release()));

        const Loaded first = LoadFrom(path, "A.TXT");
        EXPECT_EQ(first.code, PackErrorNone) << int{version};
        EXPECT_EQ(first.bytes, TextBytes("hello")) << int{version};
        // No entry follows this one, so its three bytes are bounded by the end of the file and not
        // by another offset.
        const Loaded last = LoadFrom(path, "b.bin");
        EXPECT_EQ(last.code, PackErrorNone) << int{version};
        EXPECT_EQ(last.bytes, (std::vector<uint8_t>{1, 2, 3})) << "to the end of the archive, version " << int{version};
    }
}
