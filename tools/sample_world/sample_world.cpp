/*
 * Gathers the sample world's packs in memory and writes them to a folder as archives, with a stamp
 * that tells whether the folder is up to date. BuildSampleSet fills a SampleSet, WriteSampleSet
 * stores it, and SampleSetIsCurrent reads only the stamp, not the archives. The stamp must
 * therefore stay the last thing written.
 */
#include "sample_world/sample_world.h"

#include <filesystem>
#include <fstream>
#include <system_error>

bool BuildSampleSet(SampleSet& out, std::string& error)
{
    out = SampleSet();
    SamplePack scripts;
    // Made before the others because it can fail; the caller then gets an empty set, not a partial
    // one.
    if (!SampleScriptsPack(scripts, error))
        return false;
    out.packs.push_back(SampleSourcePack());
    out.packs.push_back(SampleZonePack());
    out.packs.push_back(SampleEnvironmentPack());
    out.packs.push_back(SampleTexturePack());
    out.packs.push_back(SampleFontPack());
    out.packs.push_back(std::move(scripts));
    out.packs.push_back(SampleMeshPack());
    out.packs.push_back(SampleCharacterPack());
    out.packs.push_back(SampleAnimationPack());
    out.packs.push_back(SampleSoundPack());
    out.packs.push_back(SampleInterfacePack());
    out.workingFolderFiles.push_back(SampleCursor());
    return true;
}

bool WriteSampleSet(const SampleSet& set, const std::string& folder, std::string& error)
{
    namespace fs = std::filesystem;
    const fs::path root(folder);
    std::error_code failure;
    // Makes the root folder too when it is missing; existing folders are no error.
    fs::create_directories(root / "Data", failure);
    if (failure) {
        error = "cannot make " + (root / "Data").string() + ": " + failure.message();
        return false;
    }
    // An old stamp goes first, so that a run cut short is made again.
    fs::remove(root / SampleStampName, failure);
    for (const SamplePack& pack : set.packs) {
        const fs::path path = root / "Data" / (pack.name + ".ysip");
        if (!WriteFixtureFile(path.string(), BuildPackArchive(pack.files, 2, pack.compression).bytes)) {
            error = "cannot write " + path.string();
            return false;
        }
    }
    for (const PackFixtureFile& file : set.workingFolderFiles) {
        const fs::path path = root / file.name;
        if (!WriteFixtureFile(path.string(), file.data)) {
            error = "cannot write " + path.string();
            return false;
        }
    }
    std::ofstream stamp(root / SampleStampName, std::ios::trunc);
    stamp << SampleSetVersion << "\n";
    stamp.close();
    // Tested after closing, since buffered text may fail to reach the disk only then.
    if (!stamp) {
        error = "cannot write " + (root / SampleStampName).string();
        return false;
    }
    return true;
}

bool SampleSetIsCurrent(const std::string& folder)
{
    std::ifstream stamp(std::filesystem::path(folder) / SampleStampName);
    uint32_t version = 0;
    // A missing stamp or one without a number fails the read and counts as not current.
    return static_cast<bool>(stamp >> version) && version == SampleSetVersion;
}
