// The protocol configuration file.
#include "net/protocol_config.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

// Writes the input to a file named by process id, because the loader takes a path, then loads it
// into a fresh configuration, ignoring the result and error text.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string path = "/tmp/yorvu_config_fuzz_" + std::to_string(getpid()) + ".cfg";
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    YProtocolConfig config;
    YTextLong error;
    LoadProtocolConfig(path.c_str(), config, error);
    return 0;
}
