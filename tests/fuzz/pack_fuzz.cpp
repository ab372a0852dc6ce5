// A whole ".ysip" archive: its directory, then every entry it names.
#include "core/files/pack_directory.h"
#include "core/files/packer.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

// Writes the input to a file named by process id, so that parallel processes don't overwrite each
// other's, then reads its directory and loads each listed entry by name.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string path = "/tmp/yorvu_pack_fuzz_" + std::to_string(getpid()) + ".ysip";
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);

    CYPacker pack(path.c_str());
    int32_t error = 0;
    YFile archive(path.c_str(), YFile::ReadBinary);
    if (const PackDirectory* directory = ReadPackDirectory(archive, path.c_str(), error)) {
        for (const PackEntry& entry : directory->entries) {
            // Starts null so that delete[] does nothing if the load leaves it unset.
            uint8_t* loaded = nullptr;
            uint32_t loadedSize = 0;
            pack.Load(entry.name, loaded, loadedSize);
            delete[] loaded;
        }
    }
    // Every input reuses the same path, so nothing remembered for this archive may carry over to
    // the next.
    FreePackCache();
    return 0;
}
