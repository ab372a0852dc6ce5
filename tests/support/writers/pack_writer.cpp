/*
 * Hands out names and places for test packs and removes them again. The scratch folder takes its
 * name from the same generator that tests use for archives, and the pack writers note each path in
 * m_written for the destructor to delete.
 */
#include "support/writers/pack_writer.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <system_error>

std::string UniquePackName(const char* stem)
{
    static std::atomic<uint32_t> counter{0};
    // Taken once, at the first call, so names of separate runs rarely meet; the counter separates
    // names within a run.
    static const uint32_t run = static_cast<uint32_t>(
        std::chrono::steady_clock::now().time_since_epoch().count() & 0xFFFFFFu);
    return std::string(stem) + "_" + std::to_string(run) + "_" + std::to_string(++counter);
}

ScratchFolder::ScratchFolder()
{
    std::error_code failure;
    std::filesystem::path folder = std::filesystem::temp_directory_path(failure);
    if (failure) {
        folder = std::filesystem::current_path();
    }
    folder /= UniquePackName("yorvu_scratch");
    std::filesystem::create_directories(folder, failure);
    // Kept as UTF-8, which is why the destructor goes back through u8path.
    m_path = folder.u8string();
    m_path += static_cast<char>(std::filesystem::path::preferred_separator);
}

ScratchFolder::~ScratchFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(std::filesystem::u8path(m_path), ignored);
}

StandardPackFiles::~StandardPackFiles()
{
    std::error_code ignored;
    for (const std::string& path : m_written) {
        std::filesystem::remove(path, ignored);
        // Folders made for it go too when nothing else is left in them.
        for (std::filesystem::path parent = std::filesystem::path(path).parent_path();
             !parent.empty(); parent = parent.parent_path()) {
            // A folder that still holds something is not removed, which ends the climb; the last
            // file's turn clears it.
            if (!std::filesystem::remove(parent, ignored)) {
                break;
            }
        }
    }
}

bool StandardPackFiles::WriteArchive(const std::string& packName, const std::vector<uint8_t>& bytes)
{
    const std::string path = "Data\\" + packName + ".ysip";
    // Noted before writing, so a partly written file is removed too.
    m_written.push_back(path);
    return WriteFixtureFile(path, bytes);
}

bool StandardPackFiles::WriteLoose(const std::string& packName, const std::vector<PackFixtureFile>& files)
{
    const std::string folder = "Base\\" + packName + "\\";
    for (const PackFixtureFile& file : files) {
        m_written.push_back(folder + file.name);
    }
    return WriteLooseFiles(folder, files);
}
