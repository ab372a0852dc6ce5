// An ambient definition file read into a biome's parameters and one-shots,
// then a one-shot drawn from what it gave.
#include "core/files/memory_file.h"
#include "environment/ambient/ambient_definitions.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    YMemoryFile file("fuzz.sns", data, static_cast<int32_t>(size), false);
    AmbientSoundParams params;
    AmbientOneShots oneShots;
    ReadAmbientDefinitions(file, params, oneShots);
    for (int32_t pick : oneShots.picks)
        if (pick < 0 || static_cast<size_t>(pick) >= oneShots.names.size())
            std::abort();
    return 0;
}
