// yorvu_sample_world <folder>: makes the sample world in the client's working
// folder when it is missing or older than this program's; says what it did
// in one line.
#include "sample_world/sample_world.h"

#include <chrono>
#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: yorvu_sample_world <client working folder>\n");
        return 2;
    }
    const std::string folder = argv[1];
    if (SampleSetIsCurrent(folder)) {
        std::printf("sample world: %s already holds the current sample set\n", folder.c_str());
        return 0;
    }
    const auto start = std::chrono::steady_clock::now();
    SampleSet set;
    std::string error;
    if (!BuildSampleSet(set, error) || !WriteSampleSet(set, folder, error)) {
        std::fprintf(stderr, "sample world: %s\n", error.c_str());
        return 1;
    }
    size_t files = set.workingFolderFiles.size();
    std::string packs;
    for (const SamplePack& pack : set.packs) {
        files += pack.files.size();
        packs += (packs.empty() ? "" : ", ") + pack.name;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("sample world: made the sample set in %s in %.1f s: %zu files in the packs %s (Data/*.ysip) "
                "and the cursor\n",
                folder.c_str(), seconds, files, packs.c_str());
    return 0;
}
