// Shared pieces of the game data tests: capturing warnings and writing the
// database files as a pack in either pack mode.
#pragma once

#include "support/recorders/report_capture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/error_reporter.h"
#include "core/files/packer.h"
#include "support/writers/csv_writer.h"
#include "support/writers/pack_writer.h"

struct PackMode {
    const char* label;
    bool loose;
    uint8_t compression;  // archives only
};

inline const std::vector<PackMode>& AllPackModes()
{
    static const std::vector<PackMode> modes = {
        {"ArchiveStored", false, PackFixtureStored},
        {"ArchiveZlib", false, PackFixtureZlib},
        {"ArchiveLzw", false, PackFixtureLzw},
        {"LooseFiles", true, PackFixtureStored},
    };
    return modes;
}

inline std::string PackModeName(const ::testing::TestParamInfo<PackMode>& info)
{
    return info.param.label;
}

// Sets the process's pack mode for its life.
class PackModeScope {
public:
    explicit PackModeScope(bool loose) : m_saved(PackLooseFiles()) { SetPackLooseFiles(loose); }
    ~PackModeScope() { SetPackLooseFiles(m_saved); }
    PackModeScope(const PackModeScope&) = delete;
    PackModeScope& operator=(const PackModeScope&) = delete;

private:
    bool m_saved;
};

inline PackFixtureFile CsvFile(const std::string& name, const std::vector<CsvRow>& rows,
                               const std::string& lineEnd = "\n")
{
    return {name, CsvBytes(rows, lineEnd)};
}

// Writes the files as the pack packName where OpenPack looks in the mode.
inline void WritePack(StandardPackFiles& standard, const PackMode& mode, const std::string& packName,
                      const std::vector<PackFixtureFile>& files)
{
    if (mode.loose) {
        ASSERT_TRUE(standard.WriteLoose(packName, files));
    } else {
        ASSERT_TRUE(standard.WriteArchive(packName, BuildPackArchive(files, 2, mode.compression).bytes));
    }
}
