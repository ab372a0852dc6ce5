// The game data's database loaders over one database file's bytes, read
// through a loose-file pack as the client reads them in that mode. The first
// byte picks the loader: 0 object classes, 1 attachments, 2 signs, 3 the
// equipment (the same bytes in all four files); the rest is the file.
//
// Packs are found relative to the working folder, so the target works in a
// scratch folder of its own; the relative paths libFuzzer was given (corpus
// folders, artifact prefix) are made absolute first.
#include "core/files/packer.h"
#include "data/game_data.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr const char* PackName = "FuzzSource";

const char* const ClassFile = "data_object_client.csv";
const char* const AttachedFile = "data_object_attached.csv";
const char* const SignFile = "data_object_signs.csv";
const char* const EquipmentFiles[] = {"data_equipment.csv", "data_equipment_action.csv",
                                      "data_equipment_female.csv",
                                      "data_equipment_female_action.csv"};

// Removed with its files when the process ends normally.
struct ScratchFolder {
    fs::path path;
    ~ScratchFolder()
    {
        std::error_code ignored;
        fs::current_path(fs::temp_directory_path(ignored), ignored);
        fs::remove_all(path, ignored);
    }
};
ScratchFolder g_scratch;

// An argument that names a path, made absolute against the starting folder.
std::string Absolute(const std::string& argument, const fs::path& start)
{
    static const char* const pathFlags[] = {"-artifact_prefix=", "-exact_artifact_path=",
                                            "-dict=", "-features_dir=", "-mutation_graph_file="};
    for (const char* flag : pathFlags) {
        const size_t n = std::strlen(flag);
        if (argument.compare(0, n, flag) == 0 && argument.size() > n && argument[n] != '/')
            return argument.substr(0, n) + (start / argument.substr(n)).string();
    }
    if (!argument.empty() && argument[0] != '-' && argument[0] != '/')
        return (start / argument).string();
    return argument;
}

void WriteFile(const char* name, const uint8_t* data, size_t size)
{
    const std::string path = std::string("Base\\") + PackName + "\\" + name;
    if (FILE* file = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
}

void UseTables(const YorvuGameData& data)
{
    YTextShort name;
    YVector3 position, rotation;
    float yaw = 0.0f;
    for (int32_t id : {1, 2, 10, -1}) {
        data.CheckClassID(id);
        data.GetObjectClientClassName(id, name);
        data.FindAttached(id);
        data.GetSignPlacement(id, position, yaw);
        for (int32_t slot = 20; slot <= 34; ++slot)
            data.GetEquipmentInfo(id, slot, position, rotation, (slot & 1) != 0, (slot & 2) != 0);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    std::error_code failure;
    const fs::path start = fs::current_path(failure);
    char** absolute = new char*[static_cast<size_t>(*argc) + 1];
    for (int i = 0; i < *argc; ++i) {
        const std::string argument = i == 0 ? std::string((*argv)[i]) : Absolute((*argv)[i], start);
        absolute[i] = new char[argument.size() + 1];
        std::memcpy(absolute[i], argument.c_str(), argument.size() + 1);
    }
    absolute[*argc] = nullptr;
    *argv = absolute;

    // In memory where the system offers it: every input is written as a file.
    const fs::path base = fs::is_directory("/dev/shm", failure) ? fs::path("/dev/shm")
                                                                : fs::temp_directory_path(failure);
    std::string pattern = (base / "yorvu_csv_fuzz_XXXXXX").string();
    if (char* folder = mkdtemp(&pattern[0])) {
        g_scratch.path = folder;
        fs::current_path(g_scratch.path, failure);
    }
    SetPackLooseFiles(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const uint8_t* file = data + 1;
    const size_t fileSize = size - 1;
    std::unique_ptr<YorvuGameData> gameData(new YorvuGameData);
    switch (data[0] % 4) {
    case 0:
        WriteFile(ClassFile, file, fileSize);
        gameData->LoadObjectClasses(PackName);
        break;
    case 1:
        WriteFile(AttachedFile, file, fileSize);
        gameData->LoadAttachedObjects(PackName);
        break;
    case 2:
        WriteFile(SignFile, file, fileSize);
        gameData->LoadSignPlacements(PackName);
        break;
    default:
        for (const char* name : EquipmentFiles)
            WriteFile(name, file, fileSize);
        gameData->LoadEquipment(PackName);
        break;
    }
    UseTables(*gameData);
    return 0;
}
