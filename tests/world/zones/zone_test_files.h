// Zone files where the world looks for them: the archive "Data\\Zone.ysip"
// (written once per program, since archive directories are cached for the
// life of the process) and loose folders under "Base\\".
#pragma once

#include "core/files/packer.h"
#include "support/writers/pack_writer.h"
#include "support/writers/zone_writer.h"

// The synthetic zone's number and its four sectors (row 40 and 41, columns 0
// and 1).
constexpr int32_t SyntheticZoneNumber = 800;
constexpr int32_t SyntheticZoneSectors[4] = {3200, 3201, 3280, 3281};

inline const std::vector<PackFixtureFile>& SyntheticZoneFiles()
{
    static const std::vector<PackFixtureFile> files = SyntheticZone::Files(SyntheticZoneNumber);
    return files;
}

// "Data\\Zone.ysip" holding the synthetic zone, removed at exit; true once
// written.
inline bool EnsureZoneArchive()
{
    static StandardPackFiles archive;
    static const bool written =
        archive.WriteArchive("Zone", BuildPackArchive(SyntheticZoneFiles(), 2, PackFixtureZlib).bytes);
    return written;
}

// Sets the process's pack mode for a scope.
class PackModeScope {
public:
    explicit PackModeScope(bool looseFiles) : m_saved(PackLooseFiles()) { SetPackLooseFiles(looseFiles); }
    ~PackModeScope() { SetPackLooseFiles(m_saved); }
    PackModeScope(const PackModeScope&) = delete;
    PackModeScope& operator=(const PackModeScope&) = delete;

private:
    bool m_saved;
};
