// Loading many small resources from loose files and from archives of each kind.
#include "core/files/packer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/bench.h"
#include "support/writers/pack_writer.h"

namespace {

const int Resources = BenchSize(20, 2000);
const int Rounds = BenchSize(1, 5);

std::vector<PackFixtureFile> SmallResources()
{
    std::vector<PackFixtureFile> files;
    // The fixed start value gives the same names, sizes and bytes on every run, so timings of
    // different runs compare the same work.
    uint32_t state = 12345;
    for (int i = 0; i < Resources; ++i) {
        state = state * 1664525u + 1013904223u;
        // The remainder is 0 to 3072, which gives sizes from 1024 to 4096 bytes.
        std::vector<uint8_t> data(1024 + (state >> 8) % 3073);
        for (uint8_t& b : data) {
            state = state * 1664525u + 1013904223u;
            // Twenty different letters leave the two compressing formats something to gain. The
            // letter comes from the high bits, as the low bits of such a generator repeat after
            // short cycles.
            b = static_cast<uint8_t>('a' + (state >> 24) % 20);
        }
        files.push_back({"res_" + std::to_string(i) + ".dat", std::move(data)});
    }
    return files;
}

// Best of several rounds of loading every resource, in milliseconds; each
// round opens the pack once, loads each resource and frees it.
double BestMilliseconds(const std::function<YPacker*()>& open, const std::vector<PackFixtureFile>& files,
                        bool openPerResource)
{
    // Larger than any real time, so the first round replaces it.
    double best = 1e30;
    for (int round = 0; round < Rounds; ++round) {
        const auto start = std::chrono::steady_clock::now();
        // Exactly one of shared and own is set: a pack for the whole round, or a new one for each
        // resource. Opening is inside the timed part in both cases.
        std::unique_ptr<YPacker> shared(openPerResource ? nullptr : open());
        size_t total = 0;
        for (const PackFixtureFile& file : files) {
            // Destroyed at the end of each pass, so the cost of closing the pack is timed along
            // with opening it.
            std::unique_ptr<YPacker> own(openPerResource ? open() : nullptr);
            YPacker& pack = openPerResource ? *own : *shared;
            uint8_t* data = nullptr;
            uint32_t size = 0;
            pack.Load(file.name.c_str(), data, size);
            EXPECT_EQ(size, file.data.size());
            total += size;
            // Load hands over an array that the caller must free. Doing it here keeps memory use
            // flat and counts the release as part of the load.
            delete[] data;
        }
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count());
        EXPECT_GT(total, 0u);
    }
    return best;
}

} // namespace

TEST(PackBenchmark, PackVersusLooseFiles)
{
    const std::vector<PackFixtureFile> files = SmallResources();
    ScratchFolder scratch;
    const std::string looseFolder = scratch.Path() + "loose" +
                                    static_cast<char>(std::filesystem::path::preferred_separator);
    ASSERT_TRUE(WriteLooseFiles(looseFolder, files));
    const std::string stored = scratch.Path() + "stored.ysip";
    const std::string zlib = scratch.Path() + "zlib.ysip";
    const std::string lzw = scratch.Path() + "lzw.ysip";
    ASSERT_TRUE(WriteFixtureFile(stored, BuildPackArchive(files, 2, PackFixtureStored).bytes));
    ASSERT_TRUE(WriteFixtureFile(zlib, BuildPackArchive(files, 2, PackFixtureZlib).bytes));
    ASSERT_TRUE(WriteFixtureFile(lzw, BuildPackArchive(files, 2, PackFixtureLzw).bytes));

    struct Run {
        const char* what;
        std::function<YPacker*()> open;
        bool openPerResource;
    };
    // The functions hold the paths by reference, which works because those strings live until the
    // end of the test.
    const Run runs[] = {
        {"loose files", [&] { return new YDirPacker(looseFolder.c_str()); }, false},
        {"archive, stored", [&] { return new CYPacker(stored.c_str()); }, false},
        {"archive, stored, pack opened per resource", [&] { return new CYPacker(stored.c_str()); }, true},
        {"archive, zlib", [&] { return new CYPacker(zlib.c_str()); }, false},
        {"archive, LZW", [&] { return new CYPacker(lzw.c_str()); }, false},
    };
    double loose = 0;
    std::printf("%d resources of 1-4 KB, best of %d rounds:\n", Resources, Rounds);
    for (const Run& run : runs) {
        const double ms = BestMilliseconds(run.open, files, run.openPerResource);
        // The first run sets the base for the ratios, so the loose files must stay first in the
        // table; their own line then shows 1.00.
        if (loose == 0) {
            loose = ms;
        }
        std::printf("  %-45s %9.2f ms  (%.2f x loose files)\n", run.what, ms, ms / loose);
        BenchFigure(std::string("resources from ") + run.what, std::to_string(Resources) + " of 1-4 KB", ms, "ms");
    }
}
